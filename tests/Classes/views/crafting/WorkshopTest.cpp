/*
 * Exercises the townsfolk's crafting panel: its recipe grid, count bar, cost cells and the one
 * button that starts, speeds up or collects a craft. The fixture tops the scribe's books up to
 * thirteen and hands out town level, copper and materials before a panel opens. open() shows the
 * view and then fills it through initData. The craft queue advances in frame(), so a test changes
 * the queue or the clock and then steps to see the new state.
 */
#include "engine/render/SpriteFrame.h"
#include "engine/ui/Controls.h"
#include "engine/ui/ScrollView.h"
#include "foundation/Utilities.h"
#include "systems/crafting/CraftManager.h"
#include "tests/Classes/systems/Holdings.h"
#include "views/crafting/NpcCraftNode.h"
#include "views/crafting/NpcCraftView.h"

namespace kyv {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

/// The workshops of the sample's townsfolk. The scribe has thirteen books: the sample's, then ours, of which the
/// first is locked.
class Workshop : public Holdings {
protected:
    static constexpr int kSmith = 5;
    static constexpr int kScribe = 13;
    static constexpr int kCopperPick = 71;
    static constexpr int kCopperIngot = 21001;

    // The sample's books are counted in the initializer, before loadJson adds more. The count
    // decides how many to add and is also the grid index of the first of ours. With ten in the
    // sample, ids 960 to 962 would be added; 960 alone carries the amountLimitList that locks it.
    Workshop() : sampleBooks(static_cast<int>(CraftManager::instance->getRecipeListByType(20).size())) {
        std::string books = "[";
        for (int index = 0; index < 13 - sampleBooks; ++index) {
            books += fmt::format(R"({}{{"id": {}, "type": 20, "output": {{"itemId": 12001, "amount": 1}},
                                     "recipe": "12002:1", "time": 1500{}}})",
                                 index ? "," : "", 960 + index, index ? "" : R"(, "amountLimitList": "9:1")");
        }
        CraftManager::instance->loadJson(Json::parse(books + "]"));
        frames::loadSheet("plist/common.plist");
        game().townLevel = 3;
        game().money = 1000;
        CraftManager::instance->unlockRecipe(kCopperPick);
        fill({{kCopperIngot, 3}, {kWood, 5}});
    }

    // The crafts are updated before the events go out, so a change made by update() can reach the
    // panel in the same frame.
    void frame(float dt) override {
        Holdings::frame(dt);
        CraftManager::instance->update();
        deliverEvents();
    }

    /// Opens the scribe's panel on the first of our books.
    NpcCraftView& openOurBooks() {
        NpcCraftView& scribe = open(kScribe);
        tap(cells(scribe).at(sampleBooks)->widget("frame"));
        return scribe;
    }

    const int sampleBooks;

    NpcCraftView& open(int npcId) {
        auto& workshop = *views().showView<NpcCraftView>(UINAME::NpcCraft);
        workshop.initData(npcId);
        waitForTouches();
        return workshop;
    }
    static std::vector<NpcCraftNode*> cells(const NpcCraftView& workshop) {
        std::vector<NpcCraftNode*> found;
        for (const Ref<Node>& child : workshop.findWidget<ui::ScrollView>("scroll")->inner().children()) {
            if (auto* cell = dynamic_cast<NpcCraftNode*>(child.get())) {
                found.push_back(cell);
            }
        }
        return found;
    }
    std::string button() { return textOf("btnName"); }
    std::string buttonPicture() { return showing<ui::Image>("btn").frame()->name; }
    // The share is measured from the bar's left edge, while the drag starts at the middle. Shares
    // below 0 or above 1 let go beyond the ends, and 0.5 releases where it pressed.
    void dragBarTo(float share) {
        const Node& bar = showing("barFrame");
        const Vec2 left = screenCenter(bar) - Vec2{bar.size().width / 2, 0};
        drag(screenCenter(bar), left + Vec2{bar.size().width * share, 0});
    }
};

TEST_F(Workshop, TheSmithsPanelOffersItsRecipesAndKeepsItsOwnCaption) {
    NpcCraftView& smith = open(kSmith);
    EXPECT_EQ(textOf("npcNameT"), "锻造工具");
    EXPECT_EQ(textOf("amountT"), "6/6");
    EXPECT_EQ(textOf("craftNameT"), "锻造材料");
    EXPECT_EQ(showing<ui::Image>("npcFrame").frame()->name, "ui/npcCraft/frame_npc_tool.png");
    ASSERT_EQ(cells(smith).size(), 6u);
    EXPECT_EQ(cells(smith)[0]->widget<ui::Text>("timeT").string(), "60秒");
    EXPECT_EQ(smith.selected()->id, kCopperPick);
    EXPECT_EQ(button(), "开始合成");
    EXPECT_EQ(textOf("curTimeT"), "锻造时间60秒");
    EXPECT_EQ(textOf("money"), "1000");
    // Two materials and the copper.
    EXPECT_EQ(showing("recipeNode").children().size(), 6u);
    EXPECT_TRUE(smith.craftable());
    EXPECT_EQ(buttonPicture(), "ui/npcCraft/btn.png");
}

TEST_F(Workshop, ThirteenRecipesMakeAFourthRowAndALockShowsOnly) {
    NpcCraftView& scribe = openOurBooks();
    EXPECT_EQ(textOf("craftNameT"), "需要材料");
    // Twelve of thirteen count as available, since our first book is locked. The lock does not
    // keep a book from being selected: openOurBooks() taps that very one, and its cost is shown
    // below.
    EXPECT_EQ(textOf("amountT"), "12/13");
    const auto& scroll = showing<ui::ScrollView>("scroll");
    EXPECT_EQ(scroll.innerSize().height, 882);
    const std::vector<NpcCraftNode*> grid = cells(scribe);
    ASSERT_EQ(grid.size(), 13u);
    // Four cells make a row: index 12 opens row 3 at y 882 - 684 = 198, and index 5 is row 1,
    // column 1.
    EXPECT_EQ(grid[12]->position(), (Vec2{83.5f, 882 - 3 * 228}));
    EXPECT_EQ(grid[5]->position(), (Vec2{83.5f + 191, 882 - 228}));
    EXPECT_EQ(grid[sampleBooks]->widget<ui::Image>("frame").frame()->name, "ui/npcCraft/lockFrame.png");
    EXPECT_EQ(grid[sampleBooks + 1]->widget<ui::Image>("frame").frame()->name, "ui/npcCraft/itemFrame.png");
    EXPECT_EQ(grid[sampleBooks + 1]->widget<ui::Text>("timeT").string(), "1秒");
    // No copper: the materials alone.
    EXPECT_EQ(showing("recipeNode").children().size(), 2u);
}

TEST_F(Workshop, TheCountStaysFromOneTo99) {
    NpcCraftView& scribe = openOurBooks();
    tap("subAdd");
    EXPECT_EQ(scribe.count(), 1);
    tap("addBtn");
    tap("addBtn");
    EXPECT_EQ(scribe.count(), 3);
    // A book takes 1500 ms, which is cut to one second before it is multiplied, so three books
    // read 3 seconds and not 4.
    EXPECT_EQ(textOf("curTimeT"), "锻造时间3秒");
    EXPECT_EQ(textOf("barT"), "3");
    dragBarTo(1.5f);
    EXPECT_EQ(scribe.count(), 99);
    tap("addBtn");
    EXPECT_EQ(scribe.count(), 99);
    EXPECT_FLOAT_EQ(showing<ui::LoadingBar>("bar").percent(), 100);
    dragBarTo(-0.5f);
    EXPECT_EQ(scribe.count(), 1);
    dragBarTo(0.5f);
    // Half of 99 is 49.5, cut down to 49.
    EXPECT_EQ(scribe.count(), 49);
}

TEST_F(Workshop, CopperBelowTheCraftsCostLeavesTheButtonInert) {
    // The fixture's materials are enough for the pick, so the copper alone blocks the craft.
    game().money = 99;
    NpcCraftView& smith = open(kSmith);
    EXPECT_FALSE(smith.craftable());
    EXPECT_EQ(buttonPicture(), "ui/npcCraft/noBtn.png");
    tap("btn");
    EXPECT_FALSE(isOpen(UINAME::SelectCraft));
    EXPECT_THAT(sent(), IsEmpty());
}

TEST_F(Workshop, TheButtonSpeedsUpARunningCraftAndCollectsItWhenDone) {
    NpcCraftView& smith = open(kSmith);
    // Two picks under task id 9, started now and taking 60 seconds apiece: that gives the 120
    // seconds read below, and three more minutes on the clock finish them.
    CraftManager::instance->addQueue(kCopperPick, 2, currentTimeMillis(), 9, 0, 0, 0);
    postEvent(GameCustomEvent::UPDATE_NPC_CRAFT_VIEW);
    step();
    EXPECT_EQ(button(), "加速");
    EXPECT_EQ(buttonPicture(), "ui/npcCraft/gBtn.png");
    EXPECT_TRUE(isShowing("currentNode/bar"));
    tap("addBtn");
    dragBarTo(0.5f);
    // While a craft runs, neither the button nor the bar changes the count.
    EXPECT_EQ(smith.count(), 1);
    EXPECT_THAT(textOf("curTimeT"), testing::StartsWith("锻造时间12"));

    tap("btn");
    EXPECT_TRUE(isOpen(UINAME::Makeaccelate));
    views().hideView(UINAME::Makeaccelate);
    Clock::advance(std::chrono::minutes(3));
    step(2);
    EXPECT_EQ(textOf("curTimeT"), "完成");
    EXPECT_EQ(button(), "领取");
    EXPECT_EQ(buttonPicture(), "ui/npcCraft/btn.png");

    sent();
    tap("btn");
    EXPECT_THAT(sent(), ElementsAre("0009 9"));
    // Collecting waits for the server: the tap sends the request, and after this reply the pieces
    // are in the backpack and the task id is back to -1.
    receive("0009 9");
    step();
    EXPECT_EQ(button(), "开始合成");
    EXPECT_EQ(smith.taskId(), -1);
    EXPECT_EQ(bag().getItemAmountByItemId(1002), 2);
}

TEST_F(Workshop, ACostCellOpensItsTooltipAndASecondTapOnlyClosesIt) {
    open(kSmith);
    Node& costs = showing("recipeNode");
    const auto areas = [&costs] {
        std::vector<ui::Layout*> found;
        for (const Ref<Node>& child : costs.children()) {
            if (auto* area = dynamic_cast<ui::Layout*>(child.get())) {
                found.push_back(area);
            }
        }
        return found;
    };
    // An open tooltip is a child of its cost area, so areas with children are the open ones.
    const auto tooltips = [&] {
        return std::ranges::count_if(areas(), [](const ui::Layout* area) { return !area->children().empty(); });
    };
    // The materials in the order of their ids: wood, whose cell lists where it grows, then the ingot, which alone has
    // a source to tell.
    tap(*areas()[1]);
    EXPECT_EQ(tooltips(), 1);
    tap(*areas()[1]);
    EXPECT_EQ(tooltips(), 0);
    tap(*areas()[0]);
    EXPECT_EQ(tooltips(), 0);
    ASSERT_TRUE(isOpen(UINAME::CollectionItemNavigate));
    views().hideView(UINAME::CollectionItemNavigate);
    tap(*areas()[1]);
    EXPECT_FALSE(areas()[1]->children().empty());
}

TEST_F(Workshop, ATownspersonWithoutAWorkshopGetsAnEmptyPanel) {
    // The log line is announced as expected beforehand and then has to appear exactly once.
    expectLog("NPC 8 has no workshop");
    const NpcCraftView& nobody = open(8);
    EXPECT_EQ(logCount("NPC 8 has no workshop"), 1);
    EXPECT_THAT(cells(nobody), IsEmpty());
    tap("btn");
    EXPECT_FALSE(isOpen(UINAME::SelectCraft));
}

}  // namespace
}  // namespace kyv
