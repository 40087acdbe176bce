/*
 * Drives the upgrade panel from outside: a test sets up copper, a backpack and a building, opens
 * the panel on a recipe and reads back labels, toasts and sent commands. The fixture loads four
 * recipes into the shared CraftManager, and open() hands one of them to the panel with the
 * building it is for. A tap on the upgrade button leads to the worker choice, where a second tap
 * sends the craft. Toasts from earlier steps are taken first, so that the next check sees only its
 * own.
 */
#include "views/crafting/BulidUpgradeView.h"

#include "engine/ui/Controls.h"
#include "systems/crafting/CraftManager.h"
#include "tests/Classes/systems/Holdings.h"
#include "views/crafting/SelectCraftView.h"
#include "world/GameMap.h"
#include "world/objects/buildings/Bed.h"

namespace kyv {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

class BuildingUpgrade : public Holdings {
protected:
    static constexpr int kWell = 22004;
    static constexpr int kHome = 22013;
    static constexpr int kHenHouse = 22002;
    static constexpr int kBed = 36001;
    static constexpr int kWellUpgrade = 911;
    static constexpr int kHomeUpgrade = 912;
    static constexpr int kRepair = 913;

    BuildingUpgrade() {
        crafts().loadJson(Json::parse(R"([
            {"id": 911, "type": 9, "require_id": [22004], "output": {"itemId": 22005, "amount": 1}, "money": 30,
             "recipe": "12002:5,12001:2", "time": 119999},
            {"id": 912, "type": 9, "require_id": [22013], "output": {"itemId": 22001, "amount": 1}, "money": 0,
             "recipe": "12001:3", "time": 600000},
            {"id": 913, "type": 9, "require_id": [22002], "output": {"itemId": 22003, "amount": 1}, "money": 0,
             "recipe": "12001:1", "time": 60000},
            {"id": 914, "type": 9, "require_id": [22777], "output": {"itemId": 22005, "amount": 1}, "money": 0,
             "time": 0}])"));
        game().money = 100;
        game().beauty = 120;
        fill({{kStone, 3}, {kWood, 3}, {kStone, 2}});
        playAs(1);
    }

    // Events are delivered at the end of each frame, so what a tap posts is handled before the
    // test looks at the result.
    void frame(float dt) override {
        Holdings::frame(dt);
        deliverEvents();
    }

    static CraftManager& crafts() { return *CraftManager::instance; }

    // The recipe and the building go in before initdata(), which fills the panel from them. The
    // panel gets the building's address, so the building has to outlive it.
    BulidUpgradeView& open(int recipeId, Building& building) {
        auto& panel = *views().showView<BulidUpgradeView>(UINAME::BulidUpgrade);
        panel.getCraftRecipe(crafts().getRecipe(recipeId), &building);
        panel.initdata();
        waitForTouches();
        return panel;
    }
    /// "X30 X5 X2", red ones marked with a !.
    std::string costs(BulidUpgradeView& panel) {
        // The text follows the order of the frame's children: copper first, then the materials.
        // Recipe 911 lists stone before wood, yet the row reads "X30 X2 X5", with wood (12001)
        // before stone (12002).
        std::string text;
        for (const Ref<Node>& child : panel.widget("frame").children()) {
            const auto* label = dynamic_cast<ui::Text*>(child.get());
            if (label && label->string().starts_with('X')) {
                text += fmt::format("{}{}{}", text.empty() ? "" : " ", label->string(),
                                    label->style().color == kToastRed ? "!" : "");
            }
        }
        return text;
    }
    // Readiness is read from the button's picture. The button still takes a tap when it is not
    // ready, and answers with a toast.
    static bool ready(BulidUpgradeView& panel) {
        return panel.widget<ui::Button>("upgrade").frame() == frames::get("common/btn_common_b1.png");
    }
    /// The home's interior with a bed in it.
    Bed& furnish(Building& home) {
        // The home reaches its interior in two steps: inPortalId 9 finds the portal, and the
        // portal names map 40. The closing sent() is called only to drop what the setup sent.
        GameMap& inside = addMap(40, 10, 10);
        home.inPortalId = 9;
        game().portalTable[9] = Portal{.id = 9, .mapId = 40};
        auto* bed = dynamic_cast<Bed*>(inside.spawnBuilding(kBed, 3 * kTileSize, 3 * kTileSize, nullptr, 1, -1, true));
        sent();
        return *bed;
    }
};

TEST_F(BuildingUpgrade, TheCostRowAddsUpTheBackpackAndMarksWhatIsShort) {
    Building& well = build(kWell, 7);
    BulidUpgradeView& panel = open(kWellUpgrade, well);
    EXPECT_EQ(costs(panel), "X30 X2 X5") << "the stone of two stacks is enough";
    EXPECT_TRUE(ready(panel));
    // Times are in milliseconds and whole minutes are shown: 119999 / 60000 is cut to 1, not
    // rounded to 2.
    EXPECT_EQ(textOf("time"), "1分钟");
    views().hideView(UINAME::BulidUpgrade);

    // Copper is now one short of the price of 30, and the new backpack replaces the old one: five
    // stone and no wood.
    game().money = 29;
    fill({{kStone, 5}});
    BulidUpgradeView& poorer = open(kWellUpgrade, well);
    EXPECT_EQ(costs(poorer), "X30! X2! X5") << "copper and the wood that the backpack lacks";
    EXPECT_FALSE(ready(poorer));
    takeToasts();
    tap("upgrade");
    EXPECT_THAT(takeToasts(), ElementsAre("资源不足！"));
    EXPECT_FALSE(isOpen(UINAME::SelectCraft));
}

TEST_F(BuildingUpgrade, AFreeUpgradeStillShowsItsCopper) {
    BulidUpgradeView& panel = open(kHomeUpgrade, build(kHome, 3));
    EXPECT_EQ(costs(panel), "X0 X3");
}

// Recipe 914 requires 22777. Its output, 22005, is the same as that of recipe 911, so the required
// id is what sets it apart. Without materials, price or time it still counts as ready.
TEST_F(BuildingUpgrade, AnUnknownBuildingIsLoggedAndTheRestShows) {
    expectLog("upgrade recipe 914 names no known building");
    BulidUpgradeView& panel = open(914, build(kWell, 7));
    EXPECT_EQ(logCount("upgrade recipe 914 names no known building"), 1);
    EXPECT_EQ(costs(panel), "X0");
    EXPECT_EQ(textOf("time"), "0分钟");
    EXPECT_TRUE(ready(panel));
}

TEST_F(BuildingUpgrade, TheToolWorkerUpgradesAndTheRuinIsRepaired) {
    Building& well = build(kWell, 7);
    open(kWellUpgrade, well);
    tap("upgrade");
    ASSERT_TRUE(isOpen(UINAME::SelectCraft));
    EXPECT_TRUE(view<SelectCraftView>(UINAME::SelectCraft).isFrom(FromView::BuildingUpgrade));
    takeToasts();
    tap("yes");
    EXPECT_THAT(takeToasts(), ElementsAre("开始升级！"));
    // 911 is the recipe and 7 the id the well was built with; the two commands must go out in this
    // order.
    EXPECT_THAT(sent(), ElementsAre("0021 -1,911,5,7,1", "1008 7,0035 "));
    EXPECT_FALSE(isOpen(UINAME::SelectCraft) || isOpen(UINAME::BulidUpgrade));

    // The template's type alone turns the wording from upgrade to repair. It is set before the
    // ruin is built and its panel opened.
    templateOf(kHenHouse).type = ItemType::RepairBuilding;
    BulidUpgradeView& ruin = open(kRepair, build(kHenHouse, 8));
    // These calls stand in for the worker choice: a null card is handed over and the craft is
    // finished directly.
    ruin.getCurrentCard(nullptr);
    ruin.finishBulid();
    EXPECT_THAT(takeToasts(), ElementsAre("开始修复！"));
    EXPECT_FALSE(isOpen(UINAME::BulidUpgrade));
}

TEST_F(BuildingUpgrade, WhatIsNoLongerCraftableIsNotStarted) {
    BulidUpgradeView& panel = open(kWellUpgrade, build(kWell, 7));
    // The backpack is emptied after the panel has opened, so finishBulid() has to test the
    // materials again instead of relying on what was drawn. It refuses, sends nothing and still
    // closes the panel.
    fill({});
    takeToasts();
    panel.finishBulid();
    EXPECT_THAT(takeToasts(), ElementsAre("无法升级！"));
    EXPECT_THAT(sent(), IsEmpty());
    EXPECT_FALSE(isOpen(UINAME::BulidUpgrade));
}

TEST_F(BuildingUpgrade, AHomeWhoseBedIsInUseWaits) {
    Building& home = build(kHome, 3);
    Bed& bed = furnish(home);
    bed.berths = {1};
    open(kHomeUpgrade, home);
    takeToasts();
    tap("upgrade");
    EXPECT_THAT(takeToasts(), ElementsAre("宅屋的床正在被使用，请先唤醒。"));
    EXPECT_FALSE(isOpen(UINAME::SelectCraft));

    // The panel stays open and only the berth changes, which shows that the bed is looked up at
    // each tap and not once at opening.
    bed.berths = {0};
    tap("upgrade");
    EXPECT_TRUE(isOpen(UINAME::SelectCraft));
    views().hideView(UINAME::SelectCraft);

    // Without its interior loaded, nothing is checked.
    bed.berths = {1};
    // Removing the portal breaks the way from the home to map 40, so the occupied berth no longer
    // holds the upgrade back.
    game().portalTable.erase(9);
    tap("upgrade");
    EXPECT_TRUE(isOpen(UINAME::SelectCraft));
}

TEST_F(BuildingUpgrade, AMaterialTapTogglesItsSourceTip) {
    BulidUpgradeView& panel = open(kWellUpgrade, build(kWell, 7));
    Node& frame = panel.widget("frame");
    // Touchable images are the cost icons; the second cast leaves out buttons, which may pass for
    // images too. The order is that of the costs: 0 is copper, 1 wood and 2 stone.
    const auto icons = [&] {
        std::vector<Node*> found;
        for (const Ref<Node>& child : frame.children()) {
            if (auto* icon = dynamic_cast<ui::Image*>(child.get());
                icon && icon->isTouchEnabled() && !dynamic_cast<ui::Button*>(icon)) {
                found.push_back(icon);
            }
        }
        return found;
    };
    // Tells whether a tip is showing, as 0 or 1, not how many there are.
    const auto tips = [&] { return static_cast<int>(findShowing("sourceTip") != nullptr); };
    ASSERT_EQ(icons().size(), 3U);
    Node& stone = *icons()[2];
    Node& wood = *icons()[1];
    tap(stone);
    EXPECT_EQ(tips(), 1);
    tap(wood);
    EXPECT_EQ(tips(), 0) << "a second material only closes the open tip";
    tap(stone);
    EXPECT_EQ(tips(), 1);
}

}  // namespace
}  // namespace kyv
