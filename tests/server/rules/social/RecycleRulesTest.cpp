/*
 * Checks the team recycle box, which keeps stacks that a guest's side hands back until the owner
 * takes them into the backpack. `returned` fills the box, 0280 lists it, 0307 takes one entry and
 * 0282 takes as many as fit. `crowd` sets the room in the backpack beforehand, since free slots
 * decide what comes back. Entries are numbered from 1 in the order they were added and keep their
 * numbers when others leave.
 */
#include <fmt/format.h>

#include "engine/core/Clock.h"
#include "server/rules/belongings/Belongings.h"
#include "server/rules/social/Recycle.h"
#include "tests/support/server/ServerTest.h"

namespace server {
namespace {

using testing::ElementsAre;

constexpr int kWoodItem = 12001;
constexpr int kAxe = 3001;
constexpr int kGuest = 12;

/// The team recycle box of an account whose backpack holds what a test leaves in it.
class RecycleRules : public ServerTest {
protected:
    // Takes pairs of item id and amount and adds them in one request, so their order here gives
    // the entry ids.
    void returned(const std::vector<std::pair<int, int>>& stacks) {
        act([&](Request& request) {
            for (const auto& [itemId, amount] : stacks) {
                addToTeamRecycle(request, kGuest, Stack::of(catalogueOf(request).item(itemId), amount));
            }
        });
    }
    /// "id:itemId x amount" of each entry of an answer.
    static std::vector<std::string> entriesOf(const Json& list) {
        std::vector<std::string> found;
        for (const Json& entry : list.items()) {
            found.push_back(fmt::format("{}:{}x{}", entry["id"].asInt(), entry["item"]["itemId"].asInt(),
                                        entry["item"]["amount"].asInt()));
        }
        return found;
    }
    int held(int itemId) {
        int amount = 0;
        act([&](Request& request) { amount = request.read<Backpack>().count(itemId); });
        return amount;
    }
    /// Leaves `free` slots of the backpack empty.
    void crowd(int free) {
        act([&](Request& request) {
            // Empties the backpack first, then fills two slots with one axe each. `crowd(1)` makes
            // 3 slots with one free, and the axe count starts at 2.
            Backpack& backpack = request.edit<Backpack>() = {};
            backpack.growTo(free + 2);
            backpack.put(Stack::of(catalogueOf(request).item(kAxe)));
            backpack.put(Stack::of(catalogueOf(request).item(kAxe)));
        });
    }
};

TEST_F(RecycleRules, EntriesListWithTheirGuestAndTime) {
    engine::Clock::drive(1'767'578'400'000'000);
    EXPECT_EQ(get("0280 "), Json::array());
    returned({{kWoodItem, 5}, {kAxe, 1}});
    const Json list = get("0280 ");
    EXPECT_THAT(entriesOf(list), ElementsAre("1:12001x5", "2:3001x1"));
    EXPECT_EQ(list[0]["sourceId"].asInt(), kGuest);
    // The clock was driven in microseconds, but the entry has milliseconds, a thousandth of that
    // number.
    EXPECT_EQ(list[0]["recycleTime"].asInt64(), 1'767'578'400'000);
    EXPECT_EQ(list[1]["item"]["type"].asInt(), 3);
}

TEST_F(RecycleRules, OneComesBackOnlyWhenItFits) {
    crowd(1);
    returned({{kAxe, 1}, {kAxe, 1}});
    // The second entry may go before the first. It fills the one free slot, which makes 2 + 1 = 3
    // axes.
    EXPECT_THAT(ask("0307 2"), ElementsAre(R"(0307 {"id":2})"));
    EXPECT_EQ(held(kAxe), 3);
    EXPECT_THAT(ask("0307 1"), ElementsAre()) << "no room, and no answer";
    EXPECT_THAT(ask("0307 2"), ElementsAre()) << "it came back already";
    EXPECT_THAT(entriesOf(get("0280 ")), ElementsAre("1:3001x1"));
}

TEST_F(RecycleRules, AllComesBackThatFitsInOrder) {
    crowd(2);
    returned({{kAxe, 1}, {kWoodItem, 5}, {kAxe, 1}, {kWoodItem, 3}});
    // Entry 1 takes the first free slot and entry 2 the second. Entry 3, an axe, finds none and is
    // passed over, while entry 4 still fits because its 3 wood join the stack of 5.
    EXPECT_THAT(entriesOf(get("0282 ")), ElementsAre("1:3001x1", "2:12001x5", "4:12001x3"));
    EXPECT_EQ(held(kWoodItem), 8);
    EXPECT_EQ(held(kAxe), 3);
    EXPECT_THAT(entriesOf(get("0280 ")), ElementsAre("3:3001x1"));
    EXPECT_EQ(get("0282 "), Json::array());
}

TEST_F(RecycleRules, TheOwnerHearsOfEachNewEntry) {
    Frames frames;
    act([&](Request& request) {
        addToTeamRecycle(request, kGuest, Stack::of(catalogueOf(request).item(kWoodItem), 2));
        // Taken inside the request, before its frames go out. The notice has no body, so the list
        // itself has to be asked for with 0280.
        frames = request.takeFrames();
    });
    EXPECT_THAT(frames, ElementsAre("0281 "));
}

}  // namespace
}  // namespace server
