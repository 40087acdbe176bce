#include "engine/scene/Stage.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/TextField.h"
#include "foundation/ui/UIViewMgr.h"
#include "systems/crafting/CraftManager.h"
#include "tests/journeys/Crafting.h"
#include "tests/journeys/Lists.h"
#include "tests/support/game/Journey.h"
#include "views/crafting/BuildView.h"
#include "views/crafting/GetBuildItem.h"
#include "views/crafting/SelectCraftView.h"
#include "views/crafting/TerrainSelectView.h"
#include "views/trade/NewNpcShopView.h"
#include "world/GameMap.h"
#include "world/objects/buildings/Building.h"
#include "world/placement/BuildIndicator.h"

namespace kyv {
namespace {

using crafting::catalogue;
using crafting::chooseInCatalogue;
using crafting::pickToPlace;
using crafting::workerTile;

constexpr int kMillRecipe = 38;
constexpr int kWellRecipe = 24;
constexpr int kKitchenRecipe = 27;
constexpr int kMill = 22008;
constexpr int kWood = 12001;
constexpr int kStone = 12002;
constexpr int kAxe = 3001;
constexpr int kPickaxe = 1001;
constexpr int kShovel = 13001;
constexpr int kHelper = 2;
constexpr int kTownMapId = 7;
/// The mill's foot, as the avatar below it faces up.
constexpr MapCell kMillFrom{58, 20};
/// The first day's work by the door.
constexpr MapCell kMaple{55, 22};
constexpr std::array<MapCell, 3> kRocks{{{53, 20}, {57, 22}, {49, 20}}};
constexpr MapCell kTownGate{39, 1};
constexpr MapCell kSmithCounter{48, 14};
constexpr MapCell kFarmGate{30, 32};
/// What the mill and the well take that the maple and the rocks do not give.
constexpr int kStoneToBuy = 16;

/// The catalogue's button in its state: "OK" when ready, "NotOK" or "NotOk" when not.
std::string makeState() { return catalogue().widget("make").name(); }

int millsOnTheFarm() {
    const std::vector<Building*> buildings = Journey::game().getMapById(kHomeFarmMapId)->getBuildingList();
    return static_cast<int>(std::ranges::count(buildings, kMill, &Building::buildingId));
}

TileType occupantOf(MapCell cell) { return Journey::game().currentMap->getMapBlock(cell.col, cell.row)->tileType; }

/// Strikes until nothing is left on the cell.
void clear(Journey& journey, int tool, MapCell cell) {
    for (int blow = 0; blow < 12 && occupantOf(cell) != TileType::None; ++blow) {
        journey.selectTool(tool).useOn(cell);
    }
    journey.runFor(2);
    ASSERT_EQ(occupantOf(cell), TileType::None) << cell;
}

/// The maple and the rocks by the door, felled and broken with the tools that a new player has.
void gatherByTheDoor(Journey& journey) {
    const int wood = Journey::inBackpack(kWood);
    clear(journey, kAxe, kMaple);
    EXPECT_EQ(Journey::inBackpack(kWood), wood + 10) << "the maple and its stump";
    for (const MapCell rock : kRocks) {
        clear(journey, kPickaxe, rock);
    }
    EXPECT_EQ(Journey::inBackpack(kStone), 3 * 3);
}

/// The rest of the stone from the smith's counter in town, and back to the farm.
void buyStone(Journey& journey, int amount) {
    journey.walkTo(kTownGate);
    ASSERT_EQ(Journey::game().getCurrentMapId(), kTownMapId);
    journey.take(kSmithCounter);
    ASSERT_TRUE(Journey::isOpen(UINAME::NewNpcShop));
    journey.waitForTouches();
    EXPECT_EQ(journey.textOf("text_shopName"), "铁匠铺");
    const auto& entries = Journey::view<NewNpcShopView>(UINAME::NewNpcShop).entries();
    const auto shelf = std::ranges::find(entries, kStone, &ShopEntry::itemId);
    ASSERT_NE(shelf, entries.end());
    tapListCell(journey, "scroll_shop", static_cast<int>(shelf - entries.begin()));
    journey.tap("buyBtn");
    ASSERT_TRUE(Journey::isOpen(UINAME::BuyOrSell));
    for (int more = 1; more < amount; ++more) {
        journey.tap("right_btn");
    }
    EXPECT_EQ(journey.showing<ui::TextField>("TextField_1").string(), std::to_string(amount));
    const int copper = Journey::game().money;
    journey.snapshot("stone");
    journey.tap("buy_btn");
    journey.settle();
    ASSERT_TRUE(Journey::isOpen(UINAME::CommonPopSmall));
    journey.tap(Vec2{12, 12});
    EXPECT_EQ(Journey::game().money, copper - amount * 6);
    journey.tap(Vec2{12, 12});
    ASSERT_FALSE(Journey::isOpen(UINAME::NewNpcShop));
    journey.walkTo(kFarmGate);
    ASSERT_EQ(Journey::game().getCurrentMapId(), kHomeFarmMapId);
}

/// From a new account: wood and stone gathered by the door and bought in town, the mill and the well from the
/// catalogue, the mill sped up from the progress list and placed from the picker.
void buildTheMill(Journey& journey) {
    journey.enterFarm();
    const int mills = millsOnTheFarm();
    gatherByTheDoor(journey);
    buyStone(journey, kStoneToBuy);

    journey.tap("btn_yingzao");
    ASSERT_TRUE(Journey::isOpen(UINAME::Build));
    journey.waitForTouches();
    EXPECT_EQ(catalogue().tab(), 0);
    EXPECT_EQ(catalogue().page(), 1);
    EXPECT_EQ(journey.textOf(fmt::format("lim_text_{}", kMillRecipe)), "0/1");
    EXPECT_EQ(journey.textOf(fmt::format("lim_text_{}", kKitchenRecipe)), "1/1") << "the farm has its kitchen";
    chooseInCatalogue(journey, kMillRecipe);
    EXPECT_EQ(makeState(), "OK");
    journey.snapshot("ready");
    journey.tap(catalogue().widget("make"));
    ASSERT_TRUE(Journey::isOpen(UINAME::SelectCraft));
    journey.waitForTouches();
    journey.tap(workerTile(journey, SelectCraftView::kToolWorkerTag));
    journey.tap("yes");
    journey.settle();
    EXPECT_FALSE(Journey::isOpen(UINAME::SelectCraft));
    EXPECT_TRUE(journey.isShowing("bar")) << "the started tip";
    EXPECT_EQ(journey.textOf(fmt::format("lim_text_{}", kMillRecipe)), "1/1");
    EXPECT_NE(makeState(), "OK");
    journey.snapshot("started");

    // The tool worker is out; a card takes the well.
    chooseInCatalogue(journey, kWellRecipe);
    journey.tap(catalogue().widget("make"));
    ASSERT_TRUE(Journey::isOpen(UINAME::SelectCraft));
    journey.waitForTouches();
    EXPECT_EQ(workerTile(journey, SelectCraftView::kToolWorkerTag).childByName<ui::Text>("left")->string(), "0次");
    EXPECT_FALSE(journey.isShowing("yes"));
    journey.tap(workerTile(journey, SelectCraftView::kToolWorkerTag));
    EXPECT_FALSE(journey.isShowing("yes"));
    journey.snapshot("no tool worker");
    journey.tap(workerTile(journey, kHelper));
    journey.tap("yes");
    journey.settle();
    EXPECT_EQ(CraftManager::instance->getQueueList().size(), 2u);
    EXPECT_EQ(Journey::inBackpack(kWood), 0);
    EXPECT_EQ(Journey::inBackpack(kStone), 0);
    journey.tap(Vec2{12, 12});
    EXPECT_FALSE(Journey::isOpen(UINAME::Build));

    // The mill's job is sped up for jade, and the open list collects it.
    journey.tap("Image_jindu");
    ASSERT_TRUE(Journey::isOpen(UINAME::GetBuild));
    journey.waitForTouches();
    const int millTask = CraftManager::instance->checkCraftQueueTaskByRecipeId(kMillRecipe);
    const Node& rows = journey.showing<ui::ScrollView>("scrollList").inner();
    for (const Ref<Node>& child : rows.children()) {
        if (auto* row = dynamic_cast<GetBuildItem*>(child.get()); row && row->taskId() == millTask) {
            journey.tap(row->widget("getBtn"));
        }
    }
    ASSERT_TRUE(Journey::isOpen(UINAME::Makeaccelate));
    journey.waitForTouches();
    const int jade = Journey::game().diamond;
    const int price = std::stoi(journey.textOf("text").substr(1));
    journey.snapshot("speed-up");
    journey.tap("supple_btn");
    journey.settle();
    // The list looks at its jobs once a second.
    journey.runFor(1.5f);
    journey.settle();
    EXPECT_EQ(Journey::game().diamond, jade - price);
    EXPECT_EQ(Journey::inBackpack(kMill), 1);
    journey.snapshot("collected");
    journey.tap(Vec2{12, 12});

    // With the shovel in hand the picker lists the mill; it goes up on the open ground of the yard.
    pickToPlace(journey, kShovel, "磨坊", "picker");
    journey.walkTo(kMillFrom);
    journey.face(Direction::Up);
    journey.step();
    EXPECT_TRUE(Journey::game().currentMap->buildIndicator->placeable);
    journey.useTool();
    journey.settle();
    EXPECT_EQ(Journey::inBackpack(kMill), 0);
    EXPECT_EQ(millsOnTheFarm(), mills + 1);
    journey.snapshot("placed");

    journey.logInAgain();
    EXPECT_EQ(millsOnTheFarm(), mills + 1);
    EXPECT_EQ(Journey::game().diamond, jade - price);
    journey.tap("btn_yingzao");
    journey.waitForTouches();
    EXPECT_EQ(journey.textOf(fmt::format("lim_text_{}", kMillRecipe)), "1/1");
    chooseInCatalogue(journey, kMillRecipe);
    for (int press = 0; press < 3; ++press) {
        journey.tap("add");
    }
    EXPECT_NE(makeState(), "OK");
}

TEST_F(Journey, Build) { buildTheMill(*this); }

TEST_F(Journey, BuildInAWideWindow) {
    Stage::get().setFrameSize({2400, 1080});
    buildTheMill(*this);
}

class CatalogueInAWindow : public Journey, public testing::WithParamInterface<Size> {};

TEST_P(CatalogueInAWindow, ShowsItsCellsAndTheMillsDetail) {
    Stage::get().setFrameSize(GetParam());
    enterFarm();
    tap("btn_yingzao");
    waitForTouches();
    snapshot("open");
    chooseInCatalogue(*this, kMillRecipe);
    tap(showing(fmt::format("lim_text_{}", kMillRecipe)));
    snapshot("mill");
    tap("zhuzhai");
    snapshot("houses");
}

INSTANTIATE_TEST_SUITE_P(Aspects, CatalogueInAWindow, testing::Values(Size{1920, 1080}, Size{2400, 1080}),
                         [](const testing::TestParamInfo<Size>& info) {
                             return fmt::format("{}x{}", info.param.width, info.param.height);
                         });

}  // namespace
}  // namespace kyv
