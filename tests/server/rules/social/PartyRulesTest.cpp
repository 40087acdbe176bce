/*
 * Plays the life of a team party through its frames: 0283 plans one, 0289 answers the invitation,
 * and 0290 closes it once its time is over. The farmer acts through `ask` and bob through his
 * socket, so a test can compare what host and guest are told of the same party. What they are told
 * is read from the 0263 PARTY notices by `partiesIn`. Time moves only by the driven clock, which
 * each test advances from `kNow` to the moment it needs.
 */
#include <fmt/format.h>

#include "engine/core/Clock.h"
#include "server/rules/belongings/Belongings.h"
#include "server/rules/social/Team.h"
#include "server/rules/world/World.h"
#include "tests/support/server/ServerTest.h"

namespace server {
namespace {

using namespace std::chrono_literals;
using testing::Contains;
using testing::HasSubstr;
using testing::IsEmpty;

constexpr int kPotatoes = 14001;
constexpr int kSoup = 14002;
constexpr int kEggs = 14005;
constexpr std::int64_t kNow = 1'767'578'400'000;
// In milliseconds, as the frames carry it: 1'767'578'400'000 + 86'400'000 = 1'767'664'800'000.
constexpr std::int64_t kTomorrow = kNow + 24 * 3'600'000;

/// The farmer and bob in one team; bob plays on a connection and hears what comes to him.
class PartyRules : public ServerTest {
protected:
    void SetUp() override {
        // The clock is driven in microseconds, hence the factor of 1000. It is set before bob logs
        // in, so that the whole test runs on the same time.
        engine::Clock::drive(kNow * 1000);
        logIn(bob, "bob");
        bobId = userIdOf("bob");
        act([&](Request& request) {
            farmerId = request.userId();
            // A copy of the farmer's record serves as the base for both accounts, so bob's record
            // carries the farmer's team id and the same members in the same order.
            TeamState team = request.read<TeamState>();
            team.members = {farmerId, bobId};
            request.edit<TeamState>() = team;
            request.onAccount(bobId).edit<TeamState>() = team;
            // What a new account starts with is the test's own.
            for (const int dish : {kPotatoes, kEggs, kSoup}) {
                request.edit<Backpack>().take(dish, request.read<Backpack>().count(dish));
            }
            // One level 2 party takes 2 potatoes, 2 eggs and 1 soup, so this pays for exactly one
            // and leaves 3 potatoes over.
            give(request, kPotatoes, 5);
            give(request, kEggs, 2);
            give(request, kSoup, 1);
        });
        // Drops what bob was sent during the set-up, so that a test hears only its own frames.
        bob->heard();
    }
    void TearDown() override { EXPECT_EQ(local->problems(), Frames{}); }

    int held(int itemId) {
        int amount = 0;
        act([&](Request& request) { amount = request.read<Backpack>().count(itemId); });
        return amount;
    }
    /// The party list of the last notice of parties among these frames.
    static Json partiesIn(const Frames& frames) {
        // Goes from the back because one answer may hold several notices, and the last one has the
        // newest list. Without any notice the result is an empty Json.
        for (auto frame = frames.rbegin(); frame != frames.rend(); ++frame) {
            if (frame->starts_with("0263 PARTY,")) {
                // The prefix "0263 PARTY," is 11 characters long, and the JSON begins right after
                // it.
                return Json::parse(frame->substr(11))["partyList"];
            }
        }
        return Json();
    }
    // Plans a level 2 party with bob for tomorrow and returns its id, or 0 when no party was told.
    // It takes the first entry of the list, so it suits a team that has no other party yet.
    int plan() {
        const Frames told = ask(fmt::format("0283 2,{},{}", kTomorrow, bobId));
        const Json parties = partiesIn(told);
        return parties.items().empty() ? 0 : parties[0]["id"].asInt();
    }

    std::optional<Socket> bob;
    int bobId = 0;
    int farmerId = 0;
};

TEST_F(PartyRules, APlanTakesTheLevelsDishesAndAsksTheGuests) {
    // The fields are the level, the start in milliseconds and then the ids of the guests.
    const Frames told = ask(fmt::format("0283 2,{},{}", kTomorrow, bobId));
    const Json mine = partiesIn(told);
    ASSERT_EQ(mine.items().size(), 1u);
    EXPECT_EQ(mine[0]["status"].asString(), "PLANNED");
    EXPECT_EQ(mine[0]["startTime"].asInt64(), kTomorrow);
    EXPECT_EQ(mine[0]["config"]["duration"].asInt64(), 2 * 3'600'000);
    EXPECT_EQ(mine[0]["hostId"].asInt(), farmerId);
    EXPECT_EQ(held(kPotatoes), 3);
    EXPECT_EQ(held(kEggs), 0);
    EXPECT_EQ(held(kSoup), 0);

    // The status depends on who reads it: the host sees PLANNED, while a guest who has not
    // answered sees INVITATION for the same party.
    const Json bobs = partiesIn(bob->heard());
    ASSERT_EQ(bobs.items().size(), 1u);
    EXPECT_EQ(bobs[0]["status"].asString(), "INVITATION");
}

TEST_F(PartyRules, APlanThatCannotBeIsRefusedAndTheBackpackToldAgain) {
    const std::string other = fmt::format("{}", bobId + 1);
    // In order: level 4, no guest at all, the host as his own guest, bob twice, level 1 with bob
    // and the id after his, a start one second ago, and a start four days ahead.
    for (const std::string& frame : {
             fmt::format("0283 4,{},{}", kTomorrow, bobId),
             fmt::format("0283 2,{}", kTomorrow),
             fmt::format("0283 2,{},{}", kTomorrow, farmerId),
             fmt::format("0283 2,{},{},{}", kTomorrow, bobId, bobId),
             fmt::format("0283 1,{},{},{}", kTomorrow, bobId, other),
             fmt::format("0283 2,{},{}", kNow - 1000, bobId),
             fmt::format("0283 2,{},{}", kNow + 4 * 24 * 3'600'000, bobId),
         }) {
        SCOPED_TRACE(frame);
        const Frames answers = ask(frame);
        EXPECT_THAT(answers, Contains(HasSubstr("0024 "))) << "the client has spent the dishes already";
        // Still 5 after each refusal, so every case starts from the same full backpack and fails
        // for its own reason, not for missing dishes.
        EXPECT_EQ(held(kPotatoes), 5);
    }
    ASSERT_NE(plan(), 0);
    // Restocks what the plan took, 3 + 2 potatoes, 2 eggs and 1 soup. The next plan could be paid
    // for, so the taken hour is what stops it.
    act([&](Request& request) { give(request, kEggs, 2), give(request, kSoup, 1), give(request, kPotatoes, 2); });
    EXPECT_THAT(ask(fmt::format("0283 2,{},{}", kTomorrow, bobId)), Contains(HasSubstr("0024 ")))
        << "the hour is taken";
    EXPECT_EQ(held(kSoup), 1);
    bob->heard();
}

TEST_F(PartyRules, AGuestAnswersOnceBeforeItBegins) {
    const int id = plan();
    bob->heard();
    // A 0 declines and a 1 accepts. Declining puts bob among `refuseMembers`, yet the party stays
    // in his list, now as PLANNED.
    const Json answered = partiesIn(bob->asks(fmt::format("0289 0,{}", id)));
    EXPECT_EQ(answered[0]["status"].asString(), "PLANNED");
    EXPECT_EQ(answered[0]["refuseMembers"].dump(), fmt::format("[{}]", bobId));
    EXPECT_THAT(bob->asks(fmt::format("0289 1,{}", id)), IsEmpty()) << "answered already";
    EXPECT_THAT(bob->asks("0289 1,99"), IsEmpty());
}

TEST_F(PartyRules, TheEndBringsThoseWhoCameCloserOnce) {
    const int id = plan();
    bob->asks(fmt::format("0289 1,{}", id));
    EXPECT_THAT(bob->asks(fmt::format("0290 {}", id)), IsEmpty()) << "not over yet";

    // 24 hours bring the clock to the start and one more puts it in the middle of a party of two
    // hours.
    engine::Clock::advance(std::chrono::milliseconds(kTomorrow - kNow) + 1h);
    const Json running = partiesIn(ask("0261 "));
    ASSERT_EQ(running.items().size(), 1u) << "the team's record is followed by its parties";
    EXPECT_EQ(running[0]["status"].asString(), "PARTYING");
    EXPECT_THAT(bob->asks(fmt::format("0314 {}", id)), IsEmpty());
    EXPECT_THAT(bob->asks(fmt::format("0290 {}", id)), IsEmpty()) << "still going";
    // Now exactly start + 2 hours. The end itself already counts as over, so 0290 works from this
    // moment on.
    engine::Clock::advance(1h);
    const Frames ended = bob->asks(fmt::format("0290 {}", id));
    EXPECT_EQ(partiesIn(ended).items().size(), 0u);
    int intimacy = 0;
    act([&](Request& request) { intimacy = intimacyOf(request, farmerId, bobId); });
    EXPECT_EQ(intimacy, 300);
    EXPECT_THAT(bob->asks(fmt::format("0290 {}", id)), IsEmpty()) << "over and gone";
    // Asked with the ids the other way round, and after the second 0290: both orders give 300, and
    // the repeat has added nothing.
    act([&](Request& request) { intimacy = intimacyOf(request, bobId, farmerId); });
    EXPECT_EQ(intimacy, 300);
}

TEST_F(PartyRules, AMemberHasTheTeamsPartiesAndNoneOfATeamLeft) {
    const int id = plan();
    bob->heard();
    // Bob names himself in 0265, which means leaving. The party goes from his list, but it stays
    // with the farmer's team.
    EXPECT_EQ(partiesIn(bob->asks(fmt::format("0265 {}", bobId))).items().size(), 0u);
    EXPECT_THAT(bob->asks(fmt::format("0289 1,{}", id)), IsEmpty()) << "no longer asked";

    // With a gathering place of his own, bob is asked back and finds the party that still waits for his answer.
    local->act("bob", [](Request& request) {
        Building place;
        place.itemId = 22065;
        editMap(request, 7).buildings[9000] = place;
    });
    int teamId = 0;
    // The id is read from the farmer, as bob's own record no longer belongs to this team.
    act([&](Request& request) { teamId = request.read<TeamState>().id; });
    ask(fmt::format("0262 {}", bobId));
    const Json back = partiesIn(bob->asks(fmt::format("0264 {},1", teamId)));
    ASSERT_EQ(back.items().size(), 1u);
    EXPECT_EQ(back[0]["id"].asInt(), id);
    // Bob's 0289 after leaving was not counted, so on his return the party asks him afresh.
    EXPECT_EQ(back[0]["status"].asString(), "INVITATION");
}

TEST_F(PartyRules, ANeighbourComesWhenAsked) {
    constexpr int kNeighbour = 101;
    act([&](Request& request) {
        TeamState team = request.read<TeamState>();
        team.members.push_back(kNeighbour);
        // The neighbour is written straight into the record instead of being invited. Each of the
        // three members needs the same copy, and for the farmer `onAccount` leads back to this
        // very request.
        for (const int member : team.members) {
            request.onAccount(member).edit<TeamState>() = team;
        }
    });
    ask(fmt::format("0283 2,{},{}", kTomorrow, kNeighbour));
    const Json parties = partiesIn(ask("0261 "));
    ASSERT_EQ(parties.items().size(), 1u);
    EXPECT_EQ(parties[0]["refuseMembers"].dump(), "[]");
    const Json bobs = partiesIn(bob->heard());
    ASSERT_EQ(bobs.items().size(), 1u);
    // Bob hears of the party as a member of the team, but he is not on its guest list and so has
    // nothing to answer.
    EXPECT_EQ(bobs[0]["status"].asString(), "PLANNED") << "bob is not asked";
    // 24 + 2 hours, the exact end. No 0289 or 0314 is sent for the neighbour on the way, and the
    // 300 points come all the same.
    engine::Clock::advance(std::chrono::milliseconds(kTomorrow - kNow) + 2h);
    ask(fmt::format("0290 {}", parties[0]["id"].asInt()));
    int intimacy = 0;
    act([&](Request& request) { intimacy = intimacyOf(request, farmerId, kNeighbour); });
    EXPECT_EQ(intimacy, 300) << "it said yes, and came";
}

}  // namespace
}  // namespace server
