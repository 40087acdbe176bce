/*
 * Sends cards by boat from Ann's dock to other towns and lets her walk there as a guest. 0113 or
 * 0173 looks for a host, 0114 sends a card to the host that was offered, 0115 lists the journeys,
 * 0116 enters the town, 0117 goes home and 0118 ends the journey. The order matters: a card can't
 * sail without an offer, and Ann can't enter before it has arrived. The tests advance a driven
 * clock to get there, and change cards, jobs or experience directly on the account.
 */
#include <fmt/format.h>

#include <gmock/gmock.h>

#include "engine/core/Clock.h"
#include "server/LocalServer.h"
#include "server/rules/belongings/Belongings.h"
#include "server/rules/belongings/Roster.h"
#include "server/rules/belongings/Workshop.h"
#include "server/rules/social/Friends.h"
#include "server/rules/social/Neighbours.h"
#include "server/rules/world/Buildings.h"
#include "tests/support/Folders.h"

namespace server {
namespace {

using Frames = std::vector<std::string>;
using engine::Json;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::StartsWith;

constexpr int kDockTag = 22;
constexpr int kSignTag = 12;
/// What the first fourteen levels take.
constexpr int kLevel15 = 13'580;

/// Ann, of town level 15, with the dock that stands in every town, and the server's neighbours as strangers.
class VisitRules : public testing::Test {
protected:
    VisitRules() {
        // The clock is set before the server is made, so that its accounts begin at a known time.
        engine::Clock::drive(1'767'578'400'000'000);
        server.emplace(
            Options{.dataFolder = saves.path(), .bakedFolder = test::bakedFolder(), .developerCommands = true});
        server->act("ann", [this](Request& request) {
            request.edit<Town>().experience = kLevel15;
            const std::vector<Site> docks = buildingsTagged(request, kDockTag);
            // A failed ASSERT returns from the function around it, which a constructor does not
            // allow; inside this lambda it may stand. It also guards `front()` below, which needs
            // at least one dock.
            ASSERT_EQ(docks.size(), 1U);
            dock = docks.front();
            sign = buildingsTagged(request, kSignTag).front();
            for (const auto& [id, card] : request.read<Roster>().cards) {
                cards.push_back(id);
            }
        });
        server->act("bob", [this](Request& request) { bob = request.userId(); });
    }
    void TearDown() override { EXPECT_EQ(server->problems(), Frames{}); }

    Frames ask(std::string_view frame) { return server->ask("ann", frame); }
    // Meant for a frame answered by exactly one JSON body. No answer, or more than one, gives a
    // null Json, which the tests use to tell that nobody was found.
    Json answer(std::string_view frame) {
        const Frames frames = ask(frame);
        return frames.size() == 1 ? Json::parse(frames[0].substr(5)) : Json();
    }
    // Map first, then building, as the dock frames want it.
    std::string atDock() const { return fmt::format("{},{}", dock.mapId, dock.buildingId); }
    // Friendship is kept on both accounts, so one request writes both sides.
    void befriendBob() {
        server->act("ann", [this](Request& request) {
            request.edit<Friendships>().friends.push_back(bob);
            request.onAccount(bob).edit<Friendships>().friends.push_back(request.userId());
        });
    }

    test::TemporaryFolder saves;
    std::optional<LocalServer> server;
    Site dock;
    Site sign;
    std::vector<int> cards;
    int bob = 0;
};

TEST_F(VisitRules, ACardSailsToAStrangerAndThePlayerWalksThatTownUntilGoingHome) {
    const Json stranger = answer("0113 " + atDock());
    ASSERT_TRUE(stranger.isObject());
    EXPECT_TRUE(Neighbours::isNeighbour(stranger["uid"].asInt()));
    EXPECT_EQ(stranger["distance"].asInt(), 600);
    ASSERT_GE(cards.size(), 2U);

    // The frame names only the card. Its host is the stranger offered by the 0113 before, which
    // the next lines confirm.
    const Json task = answer(fmt::format("0114 {}", cards[0]));
    EXPECT_EQ(task["targetUid"].asInt(), stranger["uid"].asInt());
    EXPECT_EQ(task["username"].asString(), stranger["username"].asString());
    EXPECT_THAT(ask(fmt::format("0114 {}", cards[0])), ElementsAre("0114 ERROR")) << "the card travels";
    EXPECT_THAT(ask(fmt::format("0114 {}", cards[1])), ElementsAre("0114 ERROR")) << "a card is on its way there";
    EXPECT_EQ(answer("0115 " + atDock()).items().size(), 1U);

    const std::string enter = fmt::format("0116 {}", task["id"].asInt());
    EXPECT_THAT(ask(enter), ElementsAre("0116 ERROR")) << "the card is on its way";
    engine::Clock::advance(std::chrono::minutes(10));
    EXPECT_THAT(ask(enter), ElementsAre("0116 ERROR")) << "its boat is in, but a journey takes half an hour";
    // 10 + 20 minutes make the full half hour, and from that moment the town can be entered.
    engine::Clock::advance(std::chrono::minutes(20));
    EXPECT_THAT(ask(enter), ElementsAre("0116 OK"));
    EXPECT_THAT(ask(enter), ElementsAre("0116 ERROR")) << "a guest already";
    const Json history = answer("0175 ");
    // One visit, though 0116 was sent four times: the tries that ended in ERROR leave no trace
    // here.
    ASSERT_EQ(history.items().size(), 1U);
    EXPECT_EQ(history.items().front()["username"].asString(), stranger["username"].asString());

    // The guest is shown the host's buildings, and changes nothing.
    const std::string listed = ask(fmt::format("0036 {},22", dock.mapId)).at(0);
    // The answer has other text ahead of its list, so the JSON is cut out from the first bracket.
    const Json buildings = Json::parse(listed.substr(listed.find('[')));
    EXPECT_EQ(buildings.items().front()["ownerId"].asInt(), stranger["uid"].asInt());
    // Here the building comes before the map, the other way round from `atDock`. The sign is Ann's
    // own, yet writing on it is refused while she is a guest elsewhere.
    const std::string write = fmt::format("0095 {},{},你好", sign.buildingId, sign.mapId);
    EXPECT_THAT(ask(write), ElementsAre("0095 ERROR"));
    // Gets no answer and ends nothing while Ann is in that town. The same frame works below, once
    // 0117 has brought her home.
    EXPECT_THAT(ask(fmt::format("0118 {}", task["id"].asInt())), IsEmpty());
    EXPECT_EQ(answer("0115 " + atDock()).items().size(), 1U) << "not while in that town";

    EXPECT_THAT(ask("0117 "), ElementsAre("0117 OK"));
    EXPECT_THAT(ask("0117 "), ElementsAre("0117 ERROR"));
    ask(fmt::format("0118 {}", task["id"].asInt()));
    EXPECT_THAT(answer("0115 " + atDock()).items(), IsEmpty());
}

TEST_F(VisitRules, OnlyAFriendIsFoundByName) {
    // Bob's account exists, but until he is a friend the search gives nothing, not even an error.
    EXPECT_TRUE(answer(fmt::format("0173 {},{}", atDock(), bob)).isNull());
    befriendBob();
    const Json found = answer(fmt::format("0173 {},{}", atDock(), bob));
    EXPECT_EQ(found["uid"].asInt(), bob);
    EXPECT_EQ(found["distance"].asInt(), 600);
    EXPECT_NE(answer("0113 " + atDock())["uid"].asInt(), bob) << "a friend is no stranger";
}

TEST_F(VisitRules, TwoCardsTravelAtMostAndEachTakesABoat) {
    EXPECT_EQ(ask("0180 "), Frames{"0180 0"}) << "a dock starts with all of its boats";
    for (const int card : {cards[0], cards[1]}) {
        // An offer is used up by the card that sails on it, so each card is given a new one.
        ASSERT_TRUE(answer("0113 " + atDock()).isObject());
        EXPECT_THAT(ask(fmt::format("0114 {}", card)), ElementsAre(StartsWith("0114 {")));
    }
    // Twelve boats a day, two of them gone: the counter stands ten steps of two hours back.
    const std::int64_t now = engine::Clock::millis();
    // 12 - 2 = 10 steps of 7'200'000 ms put the counter 20 hours before now. The clock does not
    // move between the calls, so the time can be compared exactly.
    EXPECT_EQ(ask("0180 "), Frames{fmt::format("0180 {}", now - 10 * 7'200'000)});

    // Indexing the map creates a third card, whose id has to match its key. With it, the refusal
    // below comes from the limit of two and not from a missing card.
    server->act("ann", [](Request& request) { request.edit<Roster>().cards[777].id = 777; });
    ASSERT_TRUE(answer("0113 " + atDock()).isObject());
    EXPECT_THAT(ask("0114 777"), ElementsAre("0114 ERROR")) << "two travel already";
    EXPECT_THAT(ask("0114 778"), ElementsAre("0114 ERROR")) << "no such card";

    EXPECT_THAT(ask("1021 1"), ElementsAre(StartsWith("0115 [")));
    const Json tasks = answer("0115 " + atDock());
    // Refers into `tasks`, so the list has to stay in a variable of its own while `first` is used.
    const Json& first = tasks.items().front();
    EXPECT_THAT(ask(fmt::format("0116 {}", first["id"].asInt())), ElementsAre("0116 OK")) << "hurried there";
}

TEST_F(VisitRules, ACardAtWorkOrAsleepStaysHome) {
    const int worker = cards[0];
    const int sleeper = cards[1];
    server->act("ann", [&](Request& request) {
        // A card is at work when a job in the workshop names it, so the card itself stays
        // unchanged. The sleeper has a minute of sleep that starts now, and the clock stands
        // still, so it does not wake during the test.
        request.edit<Workshop>().jobs[1] = {.recipeId = 44, .count = 1, .start = request.now, .cardId = worker};
        request.edit<Roster>().cards.at(sleeper).sleep = Card::Sleep{.start = request.now, .duration = 60'000};
    });
    for (const int card : {worker, sleeper}) {
        // There is an offer each time, which leaves the card as the only reason for the ERROR.
        ASSERT_TRUE(answer("0113 " + atDock()).isObject());
        EXPECT_THAT(ask(fmt::format("0114 {}", card)), ElementsAre("0114 ERROR")) << card;
    }
    EXPECT_EQ(ask("0180 "), Frames{"0180 0"}) << "no boat went";

    server->act("ann", [&](Request& request) { request.edit<Workshop>().jobs.clear(); });
    // No new 0113 is sent: the offer made in the last round of the loop is still open, because a
    // refused card does not use it up.
    EXPECT_THAT(ask(fmt::format("0114 {}", worker)), ElementsAre(StartsWith("0114 {"))) << "its job done, it sails";
}

TEST_F(VisitRules, BelowLevelFifteenTheDockFindsNobody) {
    // One point short of the level, 13'579. The dock then gives no answer at all, and since
    // nothing was offered the card can't sail either.
    server->act("ann", [](Request& request) { request.edit<Town>().experience = kLevel15 - 1; });
    EXPECT_THAT(ask("0113 " + atDock()), IsEmpty());
    EXPECT_THAT(ask(fmt::format("0114 {}", cards[0])), ElementsAre("0114 ERROR")) << "nothing was offered";
    EXPECT_THAT(ask("0113 7,99999"), IsEmpty()) << "no such dock";
}

}  // namespace
}  // namespace server
