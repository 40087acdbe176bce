/*
 * Follows one player's dealings with residents: chatting, favour, talk progress, and handing in
 * goods for a mission. The tests set the clock by hand, because favour depends on the UTC day.
 * State is read back through list frames, or directly from the records where no frame shows it.
 * Refused frames get an empty answer here, so tests compare the state before and after and count
 * the server's refusals, while TearDown expects no problems.
 */
#include <fmt/format.h>

#include <gmock/gmock.h>

#include "engine/core/Clock.h"
#include "server/LocalServer.h"
#include "server/rules/belongings/Belongings.h"
#include "server/rules/progress/Records.h"
#include "server/rules/progress/Townsfolk.h"
#include "tests/support/Folders.h"

namespace server {
namespace {

using Frames = std::vector<std::string>;
using engine::Json;

/// On the sample's townsfolk: residents 1 and 2 at home on map 6.
class TownsfolkRules : public testing::Test {
protected:
    TownsfolkRules() {
        // Microseconds, for 02:00 UTC. The clock is set before the server starts, and its distance
        // from midnight matters to the tests that advance it.
        engine::Clock::drive(1'767'578'400'000'000);
        restart();
    }
    void TearDown() override { EXPECT_EQ(server->problems(), Frames{}); }

    void restart() {
        server.reset();
        Options options;
        options.dataFolder = folder.path();
        options.developerCommands = true;
        server.emplace(options);
    }
    Frames ask(std::string_view frame) { return server->ask("ann", frame); }
    // Asks for the list afresh on every call, so it shows the current state. An unknown id gives a
    // null Json.
    Json resident(int id) {
        const Frames answer = ask("0037 ");
        const Json list = Json::parse(answer.at(0).substr(5));
        for (const Json& row : list.items()) {
            if (row["id"].asInt() == id) {
                return row;
            }
        }
        return {};
    }

    /// The counters of an ongoing mission.
    std::vector<int> progress(int missionId) {
        const Json list = Json::parse(ask("0057 ").at(0).substr(5));
        for (const Json& row : list.items()) {
            if (row["id"].asInt() == missionId) {
                return row["complete"].asInts();
            }
        }
        return {};
    }
    /// The stacks of the item, by slot.
    std::string stacksOf(int itemId) {
        std::string slots;
        server->act("ann", [&](Request& request) {
            const Backpack& bag = request.read<Backpack>();
            for (int slot = 0; slot < bag.size(); ++slot) {
                // An empty slot yields a null pointer. Slots count from 0 here, unlike in the
                // frames, and a stack of three carrots in slot 7 reads "7:10005x3".
                if (const Stack* stack = bag.at(slot); stack && stack->itemId == itemId) {
                    slots += fmt::format("{}{}:{}x{}", slots.empty() ? "" : " ", slot, stack->itemId, stack->amount);
                }
            }
        });
        return slots;
    }

    test::TemporaryFolder folder;
    std::optional<LocalServer> server;
};

TEST_F(TownsfolkRules, ANewAccountFindsEveryResidentAtHome) {
    const Json first = resident(1);
    EXPECT_EQ(first["approve"].asInt(), 0);
    EXPECT_EQ(first["talkProgress"].asInt(), 0) << "the client keeps the table's script";
    EXPECT_EQ(first["npcPosition"]["mapIndex"].asInt(), 6);
    EXPECT_EQ(first["npcPosition"]["mapPosition"]["x"].asInt(), 20);
    EXPECT_EQ(first["npcPosition"]["mapPosition"]["y"].asInt(), 20);
    EXPECT_EQ(first["approveGiftMap"].size(), 3U) << "every favour reward is still to come";
    EXPECT_FALSE(resident(2).isNull());
}

TEST_F(TownsfolkRules, ChatRaisesFavourOnceADayAndProgressIsKept) {
    constexpr std::int64_t kDay = 86'400'000;
    EXPECT_EQ(ask("0038 1"), Frames{});
    // The second chat of the day is accepted, but the favour stays at 1.
    ask("0038 1");
    EXPECT_EQ(resident(1)["approve"].asInt(), 1);
    // The integer division drops the two hours since midnight: 20458 whole days, or
    // 1'767'571'200'000. The stored time is thus the start of the day and not the moment of the
    // chat.
    EXPECT_EQ(resident(1)["lastTalkTime"].asInt64(), 1'767'578'400'000 / kDay * kDay);

    // From 02:00 this lands exactly on the next midnight, so a new day has begun although fewer
    // than 24 hours have passed.
    engine::Clock::advance(std::chrono::hours(22));
    ask("0038 1");
    EXPECT_EQ(resident(1)["approve"].asInt(), 2) << "a new UTC day";

    ask("0090 2,205");
    restart();
    EXPECT_EQ(resident(2)["talkProgress"].asInt(), 205);
    EXPECT_EQ(resident(1)["approve"].asInt(), 2);
}

TEST_F(TownsfolkRules, TheChatsPointOfFavourCountsForFavourMissionsAsOnTheClient) {
    // Reads the tally of favour deeds for resident 1 directly, which is what favour missions
    // count, as opposed to the favour itself.
    const auto favourGiven = [this] {
        std::int64_t given = 0;
        server->act("ann", [&](Request& request) { given = request.read<Tally>().count(Deed::AddFavour, 1); });
        return given;
    };
    ask("0038 1");
    ask("0038 1");
    EXPECT_EQ(favourGiven(), 1) << "once, with the favour";

    // 800 is where favour stops. A day is then added so that the daily limit cannot be the reason
    // why the next chat raises nothing.
    server->act("ann", [](Request& request) { request.edit<Townsfolk>().resident(1).favour = 800; });
    engine::Clock::advance(std::chrono::hours(24));
    ask("0038 1");
    EXPECT_EQ(favourGiven(), 1) << "the stop holds the favour, and nothing is counted";
    EXPECT_EQ(resident(1)["approve"].asInt(), 800);
}

TEST_F(TownsfolkRules, AnUnknownResidentChangesNothing) {
    const Json before = Json::parse(ask("0037 ").at(0).substr(5));
    // Residents 77 and 3 are not among the townsfolk. The whole list is compared, so a record
    // created for either of them would show up.
    ask("0038 77");
    ask("0090 3,5");
    EXPECT_EQ(Json::parse(ask("0037 ").at(0).substr(5)), before);
    EXPECT_EQ(server->refusals().size(), 2U);
}

constexpr int kCarrotsForTian = 2101;
constexpr int kCarrot = 10005;

TEST_F(TownsfolkRules, ChatsAndAHandInCountForTheResidentsMission) {
    ask("0053 2101");
    ask("0038 1");
    ask("0038 1");
    EXPECT_EQ(resident(1)["approve"].asInt(), 1) << "the favour rises once a day";
    EXPECT_EQ(progress(kCarrotsForTian), (std::vector<int>{2, 0})) << "every chat counts";

    // Three carrots against the two that the mission wants, so that one has to remain.
    server->act("ann", [](Request& request) {
        request.edit<Backpack>().put({.itemId = kCarrot, .stackable = true, .amount = 3});
    });
    const std::string before = stacksOf(kCarrot);
    ask("0063 10005,2,1,1,2101");
    // The text ends in "x3", and swapping its last character for a 1 gives the expected rest. This
    // works as long as the amount has a single digit.
    EXPECT_EQ(stacksOf(kCarrot), before.substr(0, before.size() - 1) + "1");
    EXPECT_EQ(progress(kCarrotsForTian), (std::vector<int>{2, 2}));
    EXPECT_EQ(ask("0054 2101").back(), "0054 2101");
}

TEST_F(TownsfolkRules, AHandInThatCannotBeMadeChangesNothing) {
    ask("0063 10005,2,1,1,2101");
    ask("0053 2101");
    ask("0063 10005,2,1,1,2101");
    // The counters can be read only once the mission is accepted, so this one check covers both
    // hand-ins, the one before the acceptance included.
    EXPECT_EQ(progress(kCarrotsForTian), (std::vector<int>{0, 0}));
    EXPECT_EQ(server->refusals().size(), 2U) << "not under way, then no carrots";
}

TEST_F(TownsfolkRules, AHandInTakesOnlyWhatTheMissionStillAsksFor) {
    constexpr int kCarrotSeed = 8006;
    ask("0053 2101");
    // Mission 1001 is started as well, so that the refusal of carrots for it comes from what it
    // asks for and not from its not being under way.
    ask("0053 1001");
    // Five carrots cover every request below, even the last one after two are gone, so no refusal
    // is due to a shortage.
    server->act("ann", [](Request& request) {
        request.edit<Backpack>().put({.itemId = kCarrot, .stackable = true, .amount = 5});
    });
    const auto held = [this] { return stacksOf(kCarrot) + " " + stacksOf(kCarrotSeed); };
    // A refusal must be silent, leave both items and the counters untouched, and add exactly one
    // entry to the refusals.
    const auto expectRefused = [&](std::string_view frame) {
        SCOPED_TRACE(frame);
        const std::string before = held();
        const std::size_t refused = server->refusals().size();
        const std::vector<int> counted = progress(kCarrotsForTian);
        EXPECT_EQ(ask(frame), Frames{});
        EXPECT_EQ(held(), before);
        EXPECT_EQ(progress(kCarrotsForTian), counted);
        EXPECT_EQ(server->refusals().size(), refused + 1);
    };
    // Seeds that the mission does not ask for, more carrots than it asks for, and carrots for a mission of chores.
    expectRefused("0063 8006,1,1,1,2101");
    expectRefused("0063 10005,3,1,1,2101");
    expectRefused("0063 10005,2,1,1,1001");

    ask("0063 10005,2,1,1,2101");
    EXPECT_EQ(progress(kCarrotsForTian), (std::vector<int>{0, 2}));
    // Three carrots are left, but the mission has its two and asks for no more.
    expectRefused("0063 10005,1,1,1,2101");
    EXPECT_EQ(ask("0054 2101"), Frames{"0054 ERROR"}) << "the carrots are in, the chats are not";
}

TEST_F(TownsfolkRules, ACardsTalkProgressIsKept) {
    ask("0091 1,333");
    ask("0092 1");
    restart();
    const Json cards = Json::parse(ask("0016 ").at(0).substr(5));
    int progress = 0;
    for (const Json& card : cards.items()) {
        // Takes the value from card 1 and carries it past the other cards. It stays 0 if the card
        // is not in the list, which fails the check.
        progress = card["id"].asInt() == 1 ? card["talkProgress"].asInt() : progress;
    }
    EXPECT_EQ(progress, 333);
    ask("0091 99,1");
    // The refusals belong to the new server, so the list holds this one alone.
    EXPECT_EQ(server->refusals().size(), 1U) << "a card that the player does not own";
}

}  // namespace
}  // namespace server
