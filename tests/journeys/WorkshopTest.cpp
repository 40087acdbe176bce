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
constexpr int kCopperPickRecipe = 71;
constexpr int kCopperAxe = 3002;
constexpr int kCopperAxeRecipe = 73;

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
        if (auto* cell = dynamic_cast<NpcCraftNode*>(child.get());
            cell && cell->widget<ui::Text>("nameT").string() == templateName(productId)) {
            return journey.tap(cell->widget("frame"));
        }
    }
    FAIL() << "no cell makes " << productId;
}

TEST_F(Journey, Workshop) {
    enterFarm();
    grant(kCopperIngot, 6);
    grant(12001, 10);
    talkToTheSmith(*this);
    EXPECT_EQ(textOf("npcNameT"), "锻造工具");
    EXPECT_EQ(textOf("btnName"), "开始合成");
    snapshot("choose");

    // The worker choice's screen comes with its own change; until then the craft goes to the model, as it would.
    ASSERT_TRUE(CraftManager::instance->craft(kCopperPickRecipe, 1, nullptr, nullptr));
    settle();
    step();
    EXPECT_EQ(textOf("btnName"), "加速");
    snapshot("running");

    tap("btn");
    ASSERT_TRUE(isOpen(UINAME::Makeaccelate));
    const int jade = game().diamond;
    const int price = std::stoi(textOf("text").substr(1));
    snapshot("speed-up");
    tap("supple_btn");
    settle();
    step();
    EXPECT_EQ(game().diamond, jade - price);
    EXPECT_EQ(textOf("btnName"), "领取");
    EXPECT_EQ(textOf("curTimeT"), "完成");

    tap("btn");
    settle();
    step();
    EXPECT_THAT(takeToasts(), testing::Contains("获得铜镐×1！"));
    EXPECT_EQ(textOf("btnName"), "开始合成");
    EXPECT_EQ(inBackpack(kCopperPick), 1);

    // A second job runs to its end, lights the HUD's point, and is collected from the progress list.
    pickRecipe(*this, kCopperAxe);
    ASSERT_TRUE(CraftManager::instance->craft(kCopperAxeRecipe, 1, nullptr, nullptr));
    settle();
    step();
    EXPECT_EQ(textOf("btnName"), "加速");
    tap(Vec2{30, 540});
    ASSERT_FALSE(isOpen(UINAME::NpcCraft));
    EXPECT_FALSE(isShowing("jindu_redPoint"));
    skipTime(2min);
    step();
    EXPECT_TRUE(isShowing("jindu_redPoint"));
    tap("Image_jindu");
    ASSERT_TRUE(isOpen(UINAME::GetBuild));
    waitForTouches();
    snapshot("list");
    tap("getBtn");
    settle();
    step();
    EXPECT_FALSE(isShowing("jindu_redPoint"));
    EXPECT_EQ(inBackpack(kCopperAxe), 1);
    snapshot("collected");

    logInAgain();
    EXPECT_EQ(inBackpack(kCopperPick), 1);
    EXPECT_EQ(inBackpack(kCopperAxe), 1);
    EXPECT_EQ(game().diamond, jade - price);
}

}  // namespace
}  // namespace kyv
