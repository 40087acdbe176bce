/*
 * Exercises what a player owns: backpack and slots, shops, crafting and building jobs, sleep,
 * accessories, cards and squads. Tests first shape the account directly inside a request, then
 * send frames as the client would, and read the outcome through list frames. The clock is set by
 * hand and advanced, so jobs, shop limits and sleep finish on demand. Frames count slots from 1,
 * while direct access to the inventory counts from 0. Refusals are ordinary results to be
 * asserted, whereas problems stand for frames that could not be read.
 */
#include "server/rules/belongings/Belongings.h"

#include <fmt/format.h>
#include <gmock/gmock.h>

#include <fstream>
#include <numeric>

#include "engine/core/Clock.h"
#include "server/LocalServer.h"
#include "server/rules/belongings/Premises.h"
#include "server/rules/belongings/Roster.h"
#include "server/rules/progress/Records.h"
#include "server/rules/social/Visits.h"
#include "server/rules/world/Buildings.h"
#include "tests/support/Folders.h"

namespace server {
namespace {

using namespace std::chrono_literals;
using testing::AllOf;
using testing::Contains;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::Pair;
using testing::StartsWith;
using testing::UnorderedElementsAre;

class BelongingsTest : public testing::Test {
protected:
    static constexpr const char* kAccount = "farmer";
    static constexpr int kWood = 12001;

    // The server member is already constructed when this body runs, so the driven time applies
    // from the first frame on.
    BelongingsTest() { engine::Clock::drive(1'767'578'400'000'000); }

    std::vector<std::string> ask(std::string_view frame) { return server.ask(kAccount, frame); }
    Json get(std::string_view frame) { return Json::parse(ask(frame).at(0).substr(5)); }
    void act(const std::function<void(Request&)>& rule) { server.act(kAccount, rule); }
    int copper() { return get("0015 ")["money"].asInt(); }

    /// Replaces the backpack with these item ids and amounts, from the first slot on.
    void fill(const std::vector<std::pair<int, int>>& stacks, int size = 10) {
        // Empties the backpack, then gives each entry a fresh slot at the end. Going through a
        // loose one-slot inventory and a transfer keeps equal items apart: two stacks of 60 wood
        // stay two stacks, where putting them in directly would join them. The backpack grows to
        // its final size last, so the remaining slots are free.
        act([&](Request& request) {
            Backpack& backpack = request.edit<Backpack>() = {};
            for (const auto& [itemId, amount] : stacks) {
                Inventory loose;
                loose.growTo(1);
                loose.put(Stack::of(catalogueOf(request).item(itemId), amount));
                backpack.growTo(backpack.size() + 1);
                loose.transfer(0, backpack, backpack.size() - 1, amount);
            }
            backpack.growTo(size);
        });
    }

    /// Puts a building on the free ground of the farm and returns its id.
    int build(int itemId) {
        // Map 5 is the farm. The spot is the same on every call, even when a test builds twice.
        int id = 0;
        act([&](Request& request) { id = placeBuilding(request, 5, itemId, {55, 18}); });
        return id;
    }

    /// The count lines' numbers of a new login, by recipe id.
    std::vector<std::pair<int, int>> limitCounts() {
        std::vector<std::pair<int, int>> counts;
        const Json list = get("0176 ");
        for (const Json& entry : list.items()) {
            counts.emplace_back(entry["recipeId"].asInt(), entry["count"].asInt());
        }
        return counts;
    }

    /// "1:12001x5 3:3001x1", with slots as on the wire.
    std::string slots() {
        const Json backpack = get("0024 ");
        std::string text;
        for (const Json& stack : backpack["list"].items()) {
            text += fmt::format("{}{}:{}x{}", text.empty() ? "" : " ", stack["id"].asInt(), stack["itemId"].asInt(),
                                stack["amount"].asInt());
        }
        return text;
    }

    // Declared before the server, whose initializer needs the path, and therefore destroyed after
    // it.
    test::TemporaryFolder folder;
    LocalServer server{
        {.dataFolder = folder.path(), .bakedFolder = {}, .developerCommands = true, .sendLoginCode = {}}};
};

TEST(Inventory, FitsAnswersForWhatPutDoes) {
    constexpr int kCarrot = 10005;
    constexpr int kHoe = 2001;
    const Stack carrots{.itemId = kCarrot, .stackable = true, .amount = 1};
    const Stack hoe{.itemId = kHoe};
    // Takes the stack by value, so the two templates stay unchanged. A portal id of -1 marks a
    // stack that stands for nothing else.
    const auto with = [](Stack stack, int amount, int portalId = -1) {
        stack.amount = amount;
        stack.portalId = portalId;
        return stack;
    };
    // A slot holds at most 99 carrots. So 50 + 49 fits, while 50 + 50 leaves one over with the hoe
    // in the other slot. Beside a full stack one free slot takes 99 but not 100. Tools do not
    // stack, so two of them need two slots.
    const struct {
        std::string_view what;
        int slots;
        std::vector<Stack> held;
        Stack incoming;
        bool fits;
    } cases[] = {
        // A stack that stands for something else still takes more of its kind.
        {"onto a stack of another portal", 2, {with(carrots, 50, 3), hoe}, with(carrots, 49), true},
        {"past what that stack holds", 2, {with(carrots, 50, 3), hoe}, with(carrots, 50), false},
        {"onto a full stack and a free slot", 2, {with(carrots, 99)}, with(carrots, 99), true},
        {"into a free slot and a half", 2, {with(carrots, 99)}, with(carrots, 100), false},
        {"two tools into one free slot", 2, {hoe}, with(hoe, 2), false},
    };
    for (const auto& [what, slots, held, incoming, fits] : cases) {
        SCOPED_TRACE(what);
        Inventory inventory;
        inventory.growTo(slots);
        for (const Stack& stack : held) {
            inventory.put(stack);
        }
        EXPECT_EQ(inventory.fits(incoming), fits);
        // The prediction has to match the real result, or a rule that asks first and takes a price
        // afterwards would be misled. The insertion is done on a copy.
        EXPECT_EQ(Inventory(inventory).put(incoming), fits);
    }
}

TEST_F(BelongingsTest, ANewAccountCanStartFarming) {
    EXPECT_THAT(slots(), StartsWith("1:2001x1 2:4001x1 3:3001x1 4:1001x1 5:7001x1 6:13001x1 7:8006x15"));
    // Index 1 is the second stack, the 4001 in slot 2.
    EXPECT_EQ(get("0024 ")["list"][1]["hp"], Json(30));
    EXPECT_EQ(get("0015 ")["aestheticDegree"], Json(50));
    EXPECT_EQ(get("0016 ")[0]["sp"], Json(176)) << "(150 + 100 / 10) and a tenth for the card's skill";
    EXPECT_THAT(ask("0017 "), ElementsAre("0017 1,2,-1"));
    EXPECT_THAT(ask("0074 "), ElementsAre("0074 1,0"));
}

TEST_F(BelongingsTest, WhatTheRulesDoNotAllowChangesNothing) {
    // Four stacks in four slots leave no room, and nine wood are one short of the ten that recipe
    // 44 takes.
    fill({{kWood, 9}, {3001, 1}, {35001, 1}, {46001, 2}}, 4);
    act([](Request& request) { request.edit<Chest>(1).growTo(2); });
    // One text of everything that a refused frame could have altered: backpack, copper, cards, the
    // chest and the squads. A rule that takes a price before it has made all its checks shows up
    // as a difference.
    const auto everything = [this] {
        return fmt::format("{} {} {}", slots(), copper(), get("0016 ").dump()) + ask("0161 1")[0] + ask("0017 ")[0];
    };
    const std::string before = everything();
    const char* const frames[] = {
        "0014 1,5",
        "0014 9,1",
        "0060 9",
        "0010 1,2",
        "0010 4,2",
        "0207 2",
        "0159 1,1,1,10",
        "0159 1,1,3,1",
        "0159 1,2,1,1",
        "0159 3,1,1,1",
        "0159 1,1,1,-1",
        "0160 1,1,1,1",
        "0044 12001,90",
        "0044 12002,1",
        "0044 777,1",
        "0045 2,1",
        "0045 1,10",
        "0324 1:1-2:1",
        "0008 -1,44,1,-1,-1",
        "0008 -1,45,1,-1,-1",
        "0009 1",
        "0171 1,1",
        "0166 1,1",
        "0167 1",
        "0168 1",
        "0018 1,9,-1,0",
        "0075 9,0",
    };
    for (const std::string frame : frames) {
        const std::size_t refusals = server.refusals().size();
        // The client waits for an answer to these two, so a refusal has to say ERROR. Other
        // refusals stay silent, apart from trades.
        const bool awaited = frame.starts_with("0008") || frame.starts_with("0009");
        // The client has paid and filled its backpack, or emptied it and been paid, before it asks to trade.
        const bool traded = frame.starts_with("0044") || frame.starts_with("0045");
        const std::vector<std::string> answers = ask(frame);
        if (traded) {
            // As the client is ahead of the server in a trade, the refusal sends it the true purse
            // and backpack again.
            EXPECT_THAT(answers, ElementsAre(StartsWith("0015 "), StartsWith("0024 "))) << frame;
        } else {
            EXPECT_EQ(answers, awaited ? std::vector{frame.substr(0, 5) + "ERROR"} : std::vector<std::string>{})
                << frame;
        }
        EXPECT_EQ(server.refusals().size(), refusals + 1) << frame;
        EXPECT_EQ(everything(), before) << frame;
    }
    // Frames that are well formed but not allowed count as refusals only and must not appear here.
    EXPECT_THAT(server.problems(), ElementsAre());
}

TEST_F(BelongingsTest, TheTownLimitsHowManyOfABuildingAreOrdered) {
    // The mill, recipe 38, takes 150 copper, 30 wood and 15 stone; one may stand from town level 1, two from level 5.
    fill({{kWood, 99}, {kWood, 99}, {12002, 99}});
    act([](Request& request) { request.edit<Town>().copper = 5000; });
    // Wood, stone and copper are plentiful throughout, so the refusals in this test come from the
    // limit. Two mills at once are one too many at level 1.
    EXPECT_THAT(ask("0008 -1,38,2,-1,-1"), ElementsAre("0008 ERROR"));
    EXPECT_THAT(ask("0008 -1,38,1,-1,-1"), ElementsAre("0008 1"));
    // The first mill still counts while it is only on order. A card is used here because the
    // beauty of a new town allows just one job without one.
    EXPECT_THAT(ask("0008 2,38,1,-1,-1"), ElementsAre("0008 ERROR"));
    EXPECT_EQ(copper(), 5000 - 150);
    act([](Request& request) {
        const std::vector<int>& steps = catalogueOf(request).townLevels;
        // The steps are the experience needed for each further level, so the sum of the first four
        // brings the town from level 1 to level 5.
        request.edit<Town>().experience = std::accumulate(steps.begin(), steps.begin() + 4, 0);
    });
    // One ordered and two more would make three, past the two that level 5 allows. A single one
    // then fits.
    EXPECT_THAT(ask("0008 2,38,2,-1,-1"), ElementsAre("0008 ERROR"));
    EXPECT_THAT(ask("0008 2,38,1,-1,-1"), ElementsAre("0008 2"));
    // What the count lines show after a new login.
    EXPECT_THAT(limitCounts(), Contains(Pair(38, 2)));
}

TEST_F(BelongingsTest, TheBuildingsThatTheFarmStartsWithCountTowardTheirLimits) {
    // The farm has a henhouse, a silo, a well, a kitchen and a furnace, and no mill.
    EXPECT_THAT(limitCounts(), UnorderedElementsAre(Pair(22, 1), Pair(23, 1), Pair(24, 1), Pair(27, 1), Pair(28, 1)));
    // The kitchen allows one at town level 1, and the farm has it.
    fill({{kWood, 99}, {12002, 99}});
    // With materials and 5000 copper at hand, the limit is what refuses the order, and the purse
    // must stay as it was.
    act([](Request& request) { request.edit<Town>().copper = 5000; });
    EXPECT_THAT(ask("0008 -1,27,1,-1,-1"), ElementsAre("0008 ERROR"));
    EXPECT_EQ(copper(), 5000);
}

TEST_F(BelongingsTest, SortingJoinsStacksAndSlotsCostJade) {
    fill({{kWood, 60}, {3001, 1}, {kWood, 60}, {3001, 1}, {8006, 2}}, 118);
    ask("0235 ");
    // The 120 wood become a full stack of 99 and a rest of 21. The two tools share an id but do
    // not stack, so they keep a slot each.
    EXPECT_EQ(slots(), "1:3001x1 2:3001x1 3:8006x2 4:12001x99 5:12001x21");
    // From 118 slots, two purchases reach 120 and the third is refused. Together they take 100 of
    // the 200 jade, and the refused one costs nothing.
    for (const char* reply : {"0234 119", "0234 120", "0234 ERROR"}) {
        EXPECT_THAT(ask("0234 1"), ElementsAre(reply));
    }
    EXPECT_EQ(get("0015 ")["rechargeableCoin"], Json(100));
}

TEST_F(BelongingsTest, ShopLimitsLastForADay) {
    // Five peach saplings a day, at 80 copper each, selling for 40.
    act([](Request& request) { request.edit<Town>().copper = 2000; });
    fill({});
    ask("0044 9001,3");
    // Three more would make six of the five allowed. The whole purchase is refused and not cut
    // down to two, as the next check shows.
    ask("0044 9001,3");
    // The number is what may still be bought today, 5 - 3 = 2. Once the day is over the item
    // leaves the list altogether.
    EXPECT_EQ(get("0081 ")["9001"]["buy"], Json(2));
    engine::Clock::advance(24h);
    EXPECT_EQ(get("0081 "), Json::object());
    ask("0044 9001,5");
    EXPECT_THAT(ask("0324 1:6"), ElementsAre(R"(0324 240,{"1":6})"));
    // Three and five saplings were bought, so 8 x 80 = 640 go out, and six sold at 40 bring 240
    // back.
    EXPECT_EQ(copper(), 2000 - 8 * 80 + 240);
}

TEST_F(BelongingsTest, OnlyWhatAShopListsIsSoldAndNoSalePaysMoreThanTheItemsOwnPrice) {
    fill({{8006, 1}}, 3);
    const auto holdings = [this] { return fmt::format("{} {}", slots(), copper()); };
    const std::string before = holdings();
    // Draw tickets, which are bought nowhere; a keepsake that costs nothing and sells for 50, a rock of the mines, a
    // stall and a teleport circle, which no shop lists.
    for (const char* frame : {"0044 33001,99", "0044 26027,99", "0044 29011,1", "0044 22066,1", "0044 26388,1"}) {
        SCOPED_TRACE(frame);
        const std::size_t refusals = server.refusals().size();
        const std::vector<std::string> answers = ask(frame);
        ASSERT_THAT(answers, ElementsAre(StartsWith("0015 "), StartsWith("0024 ")));
        // The purse sent back is the untouched 500 copper, which undoes what the client has
        // already deducted.
        EXPECT_EQ(Json::parse(answers[0].substr(5))["money"].asInt(), 500);
        EXPECT_EQ(server.refusals().size(), refusals + 1);
        EXPECT_EQ(holdings(), before);
    }
    EXPECT_THAT(server.refusals().back(), HasSubstr("no shop sells that"));
    // A listed seed costs its price, and sells back for its own, which is half of it.
    EXPECT_THAT(ask("0044 8006,10"), testing::IsEmpty());
    // Ten seeds at 8 copper take the purse from 500 to 420.
    EXPECT_EQ(holdings(), "1:8006x11 420");
    EXPECT_THAT(ask("0045 1,11"), testing::IsEmpty());
    // Eleven seeds at 4 copper bring 44. The backpack is empty now, so the text begins with the
    // separating space.
    EXPECT_EQ(holdings(), " 464");
}

TEST_F(BelongingsTest, AShopLooksForRoomBeforeItTakesThePrice) {
    // A full backpack is what refuses a purchase, whatever the purse holds.
    fill({{kWood, 99}}, 1);
    // With neither room nor copper, the reason given shows which check comes first.
    act([](Request& request) { request.edit<Town>().copper = 0; });
    ask("0044 8006,1");
    EXPECT_THAT(server.refusals().back(), HasSubstr("the backpack is full"));
    // The room that the price's own items leave counts: the strawberry cake recipe, at 120 copper
    // and three strawberries, takes their slot.
    fill({{11001, 3}}, 1);
    act([](Request& request) { request.edit<Town>().copper = 500; });
    EXPECT_THAT(ask("0044 48001,1"), testing::IsEmpty());
    EXPECT_EQ(fmt::format("{} {}", slots(), copper()), "1:48001x1 380");
}

// A unit sells for the item's own sell price scaled by its quality, rounded as the client rounds it, and then times the
// amount.
TEST_F(BelongingsTest, ASalePaysTheSellPriceOfTheStacksQuality) {
    constexpr int kCrucian = 16001;  // Sells for 25.
    // One crucian brings 25, 35 or 49 copper at qualities 1 to 3, and three are sold each time. At
    // quality 0 the sale pays nothing but still goes through and takes the fish.
    const struct {
        int quality;
        int paid;
    } cases[] = {{1, 3 * 25}, {2, 3 * 35}, {3, 3 * 49}, {0, 0}};
    for (const auto& [quality, paid] : cases) {
        SCOPED_TRACE(quality);
        fill({{kCrucian, 5}});
        // Slot 0 here is slot 1 in the frame. fill() has just placed the five fish there.
        act([quality](Request& request) { request.edit<Backpack>().at(0)->quality = quality; });
        const int before = copper();
        EXPECT_THAT(ask("0045 1,3"), testing::IsEmpty());
        EXPECT_EQ(copper() - before, paid);
        EXPECT_EQ(slots(), "1:16001x2");
    }
}

TEST_F(BelongingsTest, AJobTakesItsTimeOrJade) {
    fill({{kWood, 50}});
    // Card 2 has craft 160 and a skill of 5 percent: 10 s x (1 - 0.032 - 0.05).
    EXPECT_THAT(ask("0008 2,44,2,-1,-1"), ElementsAre("0008 1"));
    // The card's share comes to 0.032 + 0.05, which leaves 0.918 of ten seconds, in milliseconds.
    // One millisecond of tolerance allows for rounding.
    EXPECT_NEAR(get("0035 ")[0]["spendTime"].asInt(), 9180, 1);
    // Card 2 is at work and cannot take a second job. The job without a card goes ahead beside it
    // and gets the full ten seconds, so it is unfinished after nine.
    EXPECT_THAT(ask("0008 2,44,1,-1,-1"), ElementsAre("0008 ERROR"));
    EXPECT_THAT(ask("0008 -1,44,1,-1,-1"), ElementsAre("0008 2"));
    engine::Clock::advance(9s);
    EXPECT_THAT(ask("0009 2"), ElementsAre("0009 ERROR"));
    EXPECT_THAT(ask("0174 2"), ElementsAre("0174 2,15"));
    EXPECT_THAT(ask("0009 2"), ElementsAre("0009 2"));
    // Now 19 seconds have passed since the start, more than twice 9.18 seconds, so the card's two
    // pieces are done. They can be collected once.
    engine::Clock::advance(10s);
    EXPECT_THAT(ask("0009 1"), ElementsAre("0009 1", StartsWith("0089 ")));
    EXPECT_THAT(ask("0009 1"), ElementsAre("0009 ERROR"));

    // Three pieces at ten wood each leave 20 of the 50. The card gains 10 experience for its two
    // pieces, and the town 15 for all three.
    EXPECT_EQ(slots(), "1:12001x20 2:35001x1 3:35001x1 4:35001x1");
    EXPECT_EQ(get("0208 ")["35001"], Json(3));
    EXPECT_EQ(get("0016 ")[1]["exp"]["value"], Json(10));
    EXPECT_EQ(get("0015 ")["experience"]["value"], Json(15));
}

TEST_F(BelongingsTest, ACardThatSailsToAnotherTownTakesNoJob) {
    fill({{kWood, 50}, {12002, 40}});
    const int well = build(22004);
    // Places card 2 on a voyage directly. Wood and stone are in the backpack, so the voyage alone
    // stands in the way of both jobs.
    act([](Request& request) {
        request.edit<Visits>().tasks.push_back({.id = 1, .startTime = request.now, .distance = 600, .cardId = 2});
    });
    EXPECT_THAT(ask("0008 2,44,1,-1,-1"), ElementsAre("0008 ERROR"));
    EXPECT_THAT(ask(fmt::format("0021 2,31,5,{},1", well)), ElementsAre("0021 ERROR"));
    EXPECT_EQ(slots(), "1:12001x50 2:12002x40") << "nothing was taken for the refused jobs";

    act([](Request& request) { request.edit<Visits>().tasks.clear(); });
    EXPECT_THAT(ask("0008 2,44,1,-1,-1"), ElementsAre("0008 1")) << "back home, it works again";
}

TEST_F(BelongingsTest, AnUpgradeKeepsItsBuildingBusyAndThenReplacesIt) {
    fill({{12002, 40}});
    const int well = build(22004);
    const std::string upgrade = fmt::format("0021 -1,31,5,{},1", well);
    EXPECT_THAT(ask(upgrade), ElementsAre("0021 1"));
    EXPECT_THAT(ask(upgrade), ElementsAre("0021 ERROR"));
    engine::Clock::advance(60s);
    // An upgrade cannot be collected like a crafted piece even when its time is up. It takes the
    // 0022 frame, whose answer carries the new building.
    EXPECT_THAT(ask("0009 1"), ElementsAre("0009 ERROR"));
    EXPECT_THAT(ask("0022 1"), ElementsAre(testing::AllOf(StartsWith("0022 1,5,{"), testing::HasSubstr("22005"))));
    EXPECT_EQ(get("0015 ")["aestheticDegree"], Json(60));
    // One upgrade took 20 of the 40 stone, and the refused second request took nothing.
    EXPECT_EQ(slots(), "1:12002x20");
}

TEST_F(BelongingsTest, JobsWithoutACardAreAsManyAsTheBeautyAllows) {
    fill({{kWood, 60}});
    const auto sign = [this] { return ask("0008 -1,40,1,-1,-1"); };
    EXPECT_THAT(sign(), ElementsAre("0008 1")) << "beauty 50 allows one";
    EXPECT_THAT(sign(), ElementsAre("0008 ERROR"));
    act([](Request& request) { addBeauty(request, 150); });
    EXPECT_THAT(sign(), ElementsAre("0008 2"));
    EXPECT_THAT(ask(fmt::format("0021 -1,31,5,{},1", build(22004))), ElementsAre("0021 ERROR")) << "upgrades count too";
    engine::Clock::advance(11s);
    EXPECT_THAT(ask("0009 1"), ElementsAre("0009 1"));
    // Collecting job 1 freed its place while job 2 still holds the other. The refused orders used
    // up no ids, so this job is number 3.
    EXPECT_THAT(sign(), ElementsAre("0008 3"));
}

TEST_F(BelongingsTest, AHomeWaitsForItsSleepersAndARuinBecomesItsBuilding) {
    fill({{kWood, 99}, {kWood, 99}, {12002, 99}, {12005, 10}});
    int home = 0;
    int interior = 0;
    // Finds the starting home and the map inside it, which is separate from the farm's map 5. The
    // stamina is lowered so that the card has a reason to sleep, and the copper pays for the
    // upgrade.
    act([&](Request& request) {
        home = buildingsTagged(request, 4).at(0).buildingId;
        interior = interiorOf(request, {5, home}).value();
        request.edit<Roster>().card(2).stamina = 100;
        addCopper(request, 1000);
    });
    int bed = 0;
    act([&](Request& request) { bed = placeBuilding(request, interior, 36001, {3, 3}); });
    // Puts card 2 to bed inside the house. The same upgrade is sent before and after the card gets
    // up, so its sleep is the one thing that differs.
    ask(fmt::format("0100 {},{},2,0", interior, bed));
    const std::string upgrade = fmt::format("0021 1,32,5,{},1", home);
    EXPECT_THAT(ask(upgrade), ElementsAre("0021 ERROR"));
    ask(fmt::format("0101 {},{},2", interior, bed));
    EXPECT_THAT(ask(upgrade), ElementsAre("0021 1"));

    const int ruin = build(50008);
    EXPECT_THAT(ask(fmt::format("0021 -1,33,5,{},1", ruin)), ElementsAre("0021 2"));
    engine::Clock::advance(180s);
    EXPECT_THAT(ask("0022 2"), ElementsAre(AllOf(StartsWith(fmt::format("0022 2,5,{{\"id\":{}", ruin)),
                                                 HasSubstr("\"typeId\":22001"))));
    EXPECT_THAT(ask("0022 1").at(0), HasSubstr("\"typeId\":22014"));
    // Both buildings keep their ids and change only their item. Anything that refers to a building
    // by id therefore stays valid through an upgrade.
    act([&](Request& request) {
        EXPECT_EQ(findBuilding(request, {5, ruin}).itemId, 22001);
        EXPECT_EQ(findBuilding(request, {5, home}).itemId, 22014);
    });
}

TEST_F(BelongingsTest, ACardMovesOutOfTheHomeAndSleeps) {
    int home = 0;
    act([&](Request& request) {
        home = buildingsTagged(request, 4).at(0).buildingId;
        request.edit<Roster>().card(2).stamina = 100;
    });
    const int cottage = build(22001);
    const auto residents = [this](int house) { return get(fmt::format("0082 {},5", house))["cardRoom"].asInts(); };
    EXPECT_THAT(residents(home), ElementsAre(1, 2));
    ask(fmt::format("0058 2,{},5,2", cottage));
    // The third place of the cottage already belongs to card 2, so card 1 must stay where it is
    // and not be lost from both houses.
    ask(fmt::format("0058 1,{},5,2", cottage));
    EXPECT_THAT(residents(home), ElementsAre(1, -1));
    EXPECT_THAT(residents(cottage), ElementsAre(-1, -1, 2));

    const int bed = build(36001);
    ask(fmt::format("0100 5,{},2,0", bed));
    // Stamina comes back in whole steps of ten points per ten seconds. The 59 points need six
    // steps, hence 60 seconds, the last step being a partial one.
    EXPECT_EQ(get("0102 ")[0]["endTime"], Json(60'000)) << "59 points missing, at ten for ten seconds";
    EXPECT_EQ(get("0016 ")[1]["taskType"], Json("CardSleep"));
    engine::Clock::advance(29s);
    ask(fmt::format("0101 5,{},2", bed));
    // After 29 seconds two steps are complete, so the card gets up with 100 + 20, and the nine
    // seconds begun count for nothing.
    EXPECT_EQ(get("0016 ")[1]["sp"], Json(120));
    EXPECT_EQ(get("0102 "), Json::array());
}

TEST_F(BelongingsTest, CardsAndAccessoriesGrow) {
    fill({{45002, 1}, {44001, 99}, {45001, 1}, {45002, 1}});
    // An accessory gets a number of its own when it is first needed. Slot 3 receives number 1
    // here, and wearing the one in slot 1 then makes that number 2. Later frames name the
    // accessory by number and the food by slot.
    EXPECT_THAT(ask("0362 3"), ElementsAre("0362 3,1"));
    ask("0166 2,1");
    EXPECT_EQ(get("0016 ")[1]["treasureId"], Json(2));
    EXPECT_THAT(ask("0363 1,3:1"), ElementsAre("0363 ERROR")) << "an accessory cannot eat itself";
    // Amounts are joined by "-", so a negative one leaves the field before it empty; the log says which.
    EXPECT_THAT(ask("0363 1,28:-1"), ElementsAre("0363 ERROR"));
    EXPECT_THAT(server.problems(), ElementsAre(R"("0363 1,28:-1": field 2 of "28:" is empty where a number belongs)"));
    const Json fed = get("0363 2,2:60-3:1");
    EXPECT_EQ(fed["exp"]["value"], Json(5063)) << "the bars up to level 20, the last of its class";
    EXPECT_EQ(fed["craft"], Json(120));
    EXPECT_THAT(ask("0169 2,2"), ElementsAre("0169 ERROR")) << "a class costs a copy, not a stone";
    // Slot 4 holds another 45002, the same item as accessory 2, and is used up in raising the
    // class.
    EXPECT_EQ(get("0169 2,4")["skill"]["level"], Json(2));
    ask("0167 2");
    EXPECT_EQ(get("0024 ")["list"][0]["portalId"], Json(2));

    // The player owns card 2 already, so gaining it again yields fragments, and the raise spends
    // them all.
    act([](Request& request) { gainCard(request, 2); });
    const Json raised = get("0168 2");
    EXPECT_EQ(raised["fragmentCount"], Json(0));
    // Four classes make three steps between 160 and 800: 160 + 640 / 3 is 373 after rounding down.
    EXPECT_EQ(raised["craft"], Json(373)) << "a third of the way from 160 to 800, over four classes";
}

TEST_F(BelongingsTest, AnAccessoryStopsAtItsLastClassAndCountsItsWearer) {
    fill({{45001, 1}, {45001, 1}, {45001, 1}, {45001, 1}, {45001, 1}});
    ask("0166 2,1");
    std::int64_t worn = 0;
    // The tally is kept under the number of the card that wears the accessory, here card 2.
    act([&](Request& request) { worn = request.read<Tally>().count(Deed::WearAccessory, 2); });
    EXPECT_EQ(worn, 1);
    EXPECT_EQ(get("0169 1,2")["skill"]["level"], Json(2)) << "one without a record is of the first class";
    EXPECT_THAT(ask("0169 1,3"), ElementsAre("0169 ERROR")) << "the copy must be of the second class now";
    // Prepares a copy of the second class: the accessory in slot 3 gets number 2, and the one in
    // slot 4 is spent on raising it. Then it can serve for the step to the third class.
    EXPECT_THAT(ask("0362 3"), ElementsAre("0362 3,2"));
    EXPECT_EQ(get("0169 2,4")["skill"]["level"], Json(2));
    EXPECT_EQ(get("0169 1,3")["skill"]["level"], Json(3));
    EXPECT_THAT(ask("0169 1,5"), ElementsAre("0169 ERROR")) << "the third class is the last";
    // Of the five, one is worn and out of the backpack, and three were used up, one for each
    // raise. The refused raise left the last one alone.
    EXPECT_EQ(slots(), "5:45001x1");
}

TEST_F(BelongingsTest, TheFourthClassIsTheLast) {
    // Plenty of fragments are set, so that the class is what stops the raise. They must still be
    // there afterwards.
    act([](Request& request) {
        Card& card = request.edit<Roster>().card(1);
        card.rank = 4;
        card.fragments = 500;
    });
    EXPECT_THAT(ask("0168 1"), ElementsAre());
    EXPECT_EQ(get("0016 ")[0]["fragmentCount"], Json(500));
}

TEST(AccessoryTable, AClassWithoutACapKeepsWhatItWasFed) {
    namespace fs = std::filesystem;
    // The sample's baked files, with a table of accessories that gives no caps.
    const test::TemporaryFolder folder;
    const fs::path baked = folder.path() / "baked";
    // The bucket folder is created for real and filled with links file by file, so that a single
    // table can differ without touching the shared baked files.
    fs::create_directories(baked / "bucket");
    for (const fs::directory_entry& entry : fs::directory_iterator(test::bakedFolder())) {
        if (entry.path().filename() != "bucket") {
            fs::create_directory_symlink(entry.path(), baked / entry.path().filename());
        }
    }
    for (const fs::directory_entry& entry : fs::directory_iterator(test::bakedFolder() / "bucket")) {
        if (entry.path().filename() != "treasures.json") {
            fs::create_symlink(entry.path(), baked / "bucket" / entry.path().filename());
        }
    }
    // The stream is a temporary and closes at the end of this statement, so the table is
    // completely on disk before the server below reads it.
    std::ofstream(baked / "bucket" / "treasures.json")
        << R"([{"itemId": 45001, "rarity": 0, "skill": {"levelLength": 3}}])";
    LocalServer server{
        {.dataFolder = folder.path() / "data", .bakedFolder = baked, .developerCommands = true, .sendLoginCode = {}}};
    const auto ask = [&server](std::string_view frame) { return server.ask("farmer", frame); };
    // The developer command appends to the new account's starting items, so the accessory lands in
    // slot 22 and the stones in slot 23.
    ask(R"(1009 1,{"itemList": [{"itemId": 45001, "amount": 1}, {"itemId": 44001, "amount": 5}]})");
    EXPECT_THAT(ask("0362 22"), ElementsAre("0362 22,1"));
    const std::vector<std::string> fed = ask("0363 1,23:5");
    // Stops the test here if the answer is not a single frame, as the next line indexes it.
    ASSERT_EQ(fed.size(), 1);
    // Five stones at 100 each. Without a cap in the table the whole amount is kept and not cut to
    // zero.
    EXPECT_EQ(Json::parse(fed[0].substr(5))["exp"]["value"], Json(500));
}

TEST_F(BelongingsTest, ALoginAlwaysFindsItsCardInTheActiveSquad) {
    // Squads are separated by colons, and the last number is the active one, counted from 0. This
    // sends two, with card 2 in the second, which is active.
    ask("0018 1,-1,-1:-1,2,-1,1");
    act([](Request& request) { EXPECT_EQ(request.read<Tally>().count(Deed::MakeSquad, 0), 1); });
    EXPECT_THAT(ask("0074 "), ElementsAre("0074 2,1"));
    // A single empty squad with an active index beyond the list. The next login has to repair
    // both: card 2 goes into the first squad, and that one becomes active.
    ask("0018 -1,-1,-1,1");
    EXPECT_THAT(ask("0017 "), ElementsAre("0017 2,-1,-1"));
    EXPECT_THAT(ask("0074 "), ElementsAre("0074 2,0"));
}

TEST_F(BelongingsTest, ASquadListKeepsToTheTenSquadsThatTheClientAllows) {
    const auto squads = [](int count) {
        std::vector<std::string> texts(count, "-1,-1,-1");
        // One squad has a card in it, so the list is not empty throughout. Ten squads are joined
        // by nine colons, which is what the checks count.
        texts.front() = "1,-1,-1";
        return fmt::format("0018 {},0", fmt::join(texts, ":"));
    };
    ask(squads(10));
    EXPECT_EQ(std::ranges::count(ask("0017 ").at(0), ':'), 9);
    ask(squads(11));
    EXPECT_EQ(std::ranges::count(ask("0017 ").at(0), ':'), 9) << "an eleventh is refused and the ten are kept";
    // Ten squads sent in one list count as one deed, and the refused list adds none.
    act([](Request& request) { EXPECT_EQ(request.read<Tally>().count(Deed::MakeSquad, 0), 1); });
}

TEST_F(BelongingsTest, ARewardMeetsTheCapAndAnnouncesANewLevel) {
    EXPECT_THAT(ask(R"(1009 1,{"money": 499500, "cityExp": 59})"), ElementsAre(StartsWith("0089 ")));
    // The first reward filled the purse exactly, 500 + 499'500, so these 7 copper are dropped. The
    // experience reaches 59 + 121 = 180 and passes two levels at once, which is announced a single
    // time with the level reached.
    EXPECT_THAT(ask(R"(1009 1,{"money": 7, "cityExp": 121})"), ElementsAre(StartsWith("0089 "), "0318 3"));
    EXPECT_EQ(copper(), 500'000);
    EXPECT_THAT(ask("1002 1,777,1"), ElementsAre());
}

}  // namespace
}  // namespace server
