/*
 * Plays the smith's crafting screen through real taps: one job is started, sped up for diamonds
 * and claimed there, while a second runs out its time and is claimed from the HUD's list. Both
 * tests share one script and differ only in the frame size. The steps lean on each other, because
 * each tap needs the view that the step before it left open.
 */
#include "engine/scene/Stage.h"
#include "engine/ui/ScrollView.h"
#include "systems/crafting/CraftManager.h"
#include "systems/items/ItemProvider.h"
#include "tests/support/game/Journey.h"
#include "views/crafting/NpcCraftNode.h"
#include "views/crafting/NpcCraftView.h"

namespace kyv {
namespace {

using namespace std::chrono_literals;

constexpr int kSmith = 5;
constexpr int kCopperIngot = 21001;
constexpr int kCopperPick = 1002;
constexpr int kCopperAxe = 3002;

std::string templateName(int itemId) { return ItemProvider::instance->getTemplate(itemId)->name; }

/// The smith's workshop, as the choice "委托锻造" of his talk opens it.
void talkToTheSmith(Journey& journey) {
    Journey::views().showView<NpcCraftView>(UINAME::NpcCraft)->initData(kSmith);
    journey.waitForTouches();
}

/// Taps the product's cell in the workshop's grid.
void pickRecipe(Journey& journey, int productId) {
    const Node& grid = journey.showing<ui::ScrollView>("scroll").inner();
    for (const Ref<Node>& child : grid.children()) {
        // Cells are matched by displayed name, not by id, so of two products with the same name
        // the first cell wins. Children of other types fail the cast and are skipped.
        if (auto* cell = dynamic_cast<NpcCraftNode*>(child.get());
            cell && cell->widget<ui::Text>("nameT").string() == templateName(productId)) {
            return journey.tap(cell->widget("frame"));
        }
    }
    // A fatal failure returns from this helper alone; the caller still runs its next step.
    FAIL() << "no cell makes " << productId;
}

/// "开始合成" opens the worker choice, on the tool worker.
void sendTheToolWorker(Journey& journey) {
    // The same button starts, speeds up and claims a job, so callers check "btnName" to know what
    // a tap will do.
    journey.tap("btn");
    ASSERT_TRUE(Journey::isOpen(UINAME::SelectCraft));
    journey.waitForTouches();
}

/// The smith's cycle, "开始合成", "加速", "领取"; then a second job that is collected from the HUD's progress list.
void forgeTwoTools(Journey& journey) {
    journey.enterFarm();
    // Nothing is granted later, so the stock held here has to last for both jobs.
    journey.grant(kCopperIngot, 6);
    journey.grant(12001, 10);
    talkToTheSmith(journey);
    EXPECT_EQ(journey.textOf("npcNameT"), "锻造工具");
    EXPECT_EQ(journey.textOf("btnName"), "开始合成");
    journey.snapshot("choose");

    // No recipe is picked for the first job: it relies on the view's initial choice, which the
    // backpack check for kCopperPick confirms.
    sendTheToolWorker(journey);
    journey.snapshot("worker");
    journey.tap("yes");
    journey.settle();
    journey.step();
    EXPECT_EQ(journey.textOf("btnName"), "加速");
    journey.snapshot("running");

    journey.tap("btn");
    ASSERT_TRUE(journey.isOpen(UINAME::Makeaccelate));
    // Read before paying, and compared again after the second job and the new login, so any
    // further change in diamonds fails the test.
    const int jade = journey.game().diamond;
    // Drops the one leading byte that stoi could not parse: a sign followed by "12" gives 12, and
    // 100 diamonds must then become 88.
    const int price = std::stoi(journey.textOf("text").substr(1));
    journey.snapshot("speed-up");
    journey.tap("supple_btn");
    journey.settle();
    journey.step();
    EXPECT_EQ(journey.game().diamond, jade - price);
    EXPECT_EQ(journey.textOf("btnName"), "领取");
    EXPECT_EQ(journey.textOf("curTimeT"), "完成");

    journey.tap("btn");
    journey.settle();
    journey.step();
    EXPECT_THAT(journey.takeToasts(), testing::Contains("获得铜镐×1！"));
    EXPECT_EQ(journey.textOf("btnName"), "开始合成");
    EXPECT_EQ(journey.inBackpack(kCopperPick), 1);

    // A second job runs to its end, lights the HUD's point, and is collected from the progress list.
    pickRecipe(journey, kCopperAxe);
    sendTheToolWorker(journey);
    journey.tap("yes");
    journey.settle();
    journey.step();
    EXPECT_EQ(journey.textOf("btnName"), "加速");
    journey.tap(Vec2{30, 540});
    ASSERT_FALSE(journey.isOpen(UINAME::NpcCraft));
    // Must be dark before the time skip, or its showing afterwards would prove nothing.
    EXPECT_FALSE(journey.isShowing("jindu_redPoint"));
    journey.skipTime(2min);
    journey.step();
    EXPECT_TRUE(journey.isShowing("jindu_redPoint"));
    journey.tap("Image_jindu");
    ASSERT_TRUE(journey.isOpen(UINAME::GetBuild));
    journey.waitForTouches();
    journey.snapshot("list");
    journey.tap("getBtn");
    journey.settle();
    journey.step();
    EXPECT_FALSE(journey.isShowing("jindu_redPoint"));
    EXPECT_EQ(journey.inBackpack(kCopperAxe), 1);
    journey.snapshot("collected");

    journey.logInAgain();
    EXPECT_EQ(journey.inBackpack(kCopperPick), 1);
    EXPECT_EQ(journey.inBackpack(kCopperAxe), 1);
    EXPECT_EQ(journey.game().diamond, jade - price);
}

TEST_F(Journey, Workshop) { forgeTwoTools(*this); }

TEST_F(Journey, WorkshopInAWideWindow) {
    // Set before the script starts, so the tap at the fixed point {30, 540} is tried in this size
    // too.
    Stage::get().setFrameSize({2400, 1080});
    forgeTwoTools(*this);
}

}  // namespace
}  // namespace kyv
