#include "engine/scene/Stage.h"
#include "engine/ui/Controls.h"
#include "engine/ui/ScrollView.h"
#include "foundation/ui/MsgMgr.h"
#include "server/rules/belongings/Premises.h"
#include "server/rules/world/Buildings.h"
#include "tests/journeys/Tips.h"
#include "tests/support/game/Journey.h"
#include "views/crafting/BulidUpgradeView.h"
#include "views/crafting/SelectCraftView.h"
#include "world/GameMap.h"
#include "world/objects/buildings/Building.h"

namespace kyv {
namespace {

using namespace std::chrono_literals;
using testing::Contains;

constexpr int kWell = 22004;
constexpr int kStoneWell = 22005;
constexpr int kRuin = 50008;
constexpr int kCottage = 22001;
constexpr int kHome = 22013;
constexpr int kWood = 12001;
constexpr int kStone = 12002;
constexpr int kPickaxe = 1001;
constexpr int kAxe = 3001;
constexpr int kHomeTag = 4;
constexpr int kBedTag = 34;
constexpr int kHousedCard = 2;

/// Where the first building of that item stands on the farm; (0, 0) when there is none.
MapCell cellOf(int itemId) {
    for (const Building* building : Journey::game().currentMap->getBuildingList()) {
        if (building->buildingId == itemId) {
            return {building->mapCol, building->mapRow};
        }
    }
    return {};
}

/// Strikes the farm's objects of that kind with the tool, the nearest to the well first, until the backpack holds that
/// much of the item.
void gather(Journey& journey, int tool, TileType kind, int itemId, int wanted) {
    const GameMap& farm = *Journey::game().currentMap;
    const MapCell well = cellOf(kWell);
    std::vector<MapCell> found;
    for (int col = 0; col < farm.width; ++col) {
        for (int row = 0; row < farm.height; ++row) {
            if (farm.getMapBlock(col, row)->tileType == kind) {
                found.push_back({col, row});
            }
        }
    }
    std::ranges::sort(found, {}, [well](MapCell cell) {
        return (cell.col - well.col) * (cell.col - well.col) + (cell.row - well.row) * (cell.row - well.row);
    });
    constexpr int kMostBlows = 10;
    for (const MapCell cell : found) {
        if (Journey::inBackpack(itemId) >= wanted) {
            return;
        }
        for (int blows = 0; farm.getMapBlock(cell.col, cell.row)->tileType == kind && blows < kMostBlows; ++blows) {
            journey.selectTool(tool).useOn(cell);
        }
        journey.runFor(2);
    }
    EXPECT_GE(Journey::inBackpack(itemId), wanted) << "the farm gives too little of item " << itemId;
}

void gatherStone(Journey& journey, int wanted) { gather(journey, kPickaxe, TileType::Rock, kStone, wanted); }

/// The amounts of the upgrade panel's cost row, with a ! for each that is short.
std::vector<std::string> costs(BaseView& panel) {
    std::vector<std::string> shown;
    for (const Ref<Node>& child : panel.widget("frame").children()) {
        const auto* label = dynamic_cast<ui::Text*>(child.get());
        if (label && label->string().starts_with('X')) {
            shown.push_back(label->string() + (label->style().color == kToastRed ? "!" : ""));
        }
    }
    return shown;
}

/// What the player does with the panel, on the journey's farm.
struct Upgrading {
    Journey& journey;

    /// `across` columns right of the building's lower left corner, which keeps the walk clear of a door.
    BulidUpgradeView& actOn(int itemId, int across = 0) {
        const MapCell cell = cellOf(itemId);
        EXPECT_NE(cell.col, 0) << itemId << " stands nowhere";
        journey.take({cell.col + across, cell.row});
        journey.waitForTouches();
        return Journey::view<BulidUpgradeView>(UINAME::BulidUpgrade);
    }
    void closePanel() {
        journey.tap(Vec2{40, 40});
        EXPECT_FALSE(Journey::isOpen(UINAME::BulidUpgrade));
    }
    /// From the HUD's progress list, once the work is over.
    void collect() {
        journey.skipTime(3min);
        journey.step();
        journey.collectFromProgressList();
        journey.tap(Vec2{40, 40});
    }
    /// The saved state puts the housed card to sleep in the bed of the home.
    void sleepInTheHome() {
        journey.server().act(Journey::kAccount, [](server::Request& request) {
            const int interior = *server::interiorOf(request, server::buildingsTagged(request, kHomeTag).at(0));
            for (const server::Site bed : server::buildingsTagged(request, kBedTag)) {
                if (bed.mapId == interior) {
                    request.edit<server::Roster>().card(kHousedCard).sleep =
                        server::Card::Sleep{{bed, 0}, request.now, 600'000};
                }
            }
        });
    }
};

/// The well short of stone and then upgraded, the ruin repaired, and the home held by its sleeper.
void upgradeTheFarm(Journey& journey) {
    Upgrading farm{journey};
    journey.enterFarm();

    // Short of stone, the costs are red and the button refuses.
    BulidUpgradeView& short_ = farm.actOn(kWell);
    EXPECT_THAT(costs(short_), Contains("X20!"));
    journey.snapshot("short");
    journey.takeToasts();
    journey.tap("upgrade");
    EXPECT_THAT(journey.takeToasts(), Contains("资源不足！"));
    farm.closePanel();

    // Stone from the farm's rocks, then the housed card does the work.
    gatherStone(journey, 20);
    farm.actOn(kWell);
    journey.snapshot("ready");
    journey.tap("upgrade");
    ASSERT_TRUE(Journey::isOpen(UINAME::SelectCraft));
    journey.waitForTouches();
    auto& choice = Journey::view<SelectCraftView>(UINAME::SelectCraft);
    ASSERT_TRUE(choice.widget<ui::ScrollView>("scrollList").childByTag(kHousedCard));
    journey.tap(*choice.widget<ui::ScrollView>("scrollList").childByTag(kHousedCard));
    journey.snapshot("workers");
    journey.tap("yes");
    EXPECT_THAT(journey.takeToasts(), Contains("开始升级！"));
    EXPECT_FALSE(Journey::isOpen(UINAME::BulidUpgrade));
    journey.settle();
    farm.collect();
    EXPECT_NE(cellOf(kStoneWell).col, 0);
    EXPECT_EQ(cellOf(kWell).col, 0);

    // Wood from the farm's trees and stone from its rocks; the tool worker repairs the ruin into a cottage.
    gather(journey, kAxe, TileType::Tree, kWood, 20);
    gatherStone(journey, 10);
    farm.actOn(kRuin);
    EXPECT_EQ(floatingGuideTip(), nullptr)
        << "the buildings' tip, said as the avatar came by, waits hidden under the screen";
    journey.snapshot("ruin");
    journey.tap("upgrade");
    ASSERT_TRUE(Journey::isOpen(UINAME::SelectCraft));
    journey.waitForTouches();
    journey.tap("yes");
    EXPECT_THAT(journey.takeToasts(), Contains("开始修复！"));
    journey.settle();
    farm.collect();
    EXPECT_EQ(cellOf(kRuin).col, 0);
    EXPECT_NE(cellOf(kCottage).col, 0);

    // While a card sleeps in its bed, the home waits.
    farm.sleepInTheHome();
    journey.logInAgain();
    farm.actOn(kHome, 5);
    journey.takeToasts();
    journey.tap("upgrade");
    EXPECT_THAT(journey.takeToasts(), Contains("宅屋的床正在被使用，请先唤醒。"));
    EXPECT_FALSE(Journey::isOpen(UINAME::SelectCraft));
    farm.closePanel();

    journey.logInAgain();
    EXPECT_NE(cellOf(kStoneWell).col, 0);
    EXPECT_NE(cellOf(kCottage).col, 0);
    EXPECT_EQ(cellOf(kRuin).col, 0);
}

TEST_F(Journey, Upgrade) { upgradeTheFarm(*this); }

TEST_F(Journey, UpgradeInAWideWindow) {
    Stage::get().setFrameSize({2400, 1080});
    upgradeTheFarm(*this);
}

}  // namespace
}  // namespace kyv
