#include "actors/player/Player.h"
#include "engine/scene/Stage.h"
#include "engine/ui/Image.h"
#include "foundation/labels/PLabel.h"
#include "systems/cards/CharacterSystem.h"
#include "systems/items/Backpack.h"
#include "systems/missions/MissionSystem.h"
#include "tests/journeys/Errands.h"
#include "tests/journeys/Mining.h"
#include "tests/journeys/Tips.h"
#include "world/GameMap.h"
#include "world/mines/LightSystemController.h"
#include "world/mines/Mine.h"
#include "world/mines/MineSystemController.h"
#include "world/objects/props/MapLight.h"

namespace kyv {
namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::IsSupersetOf;
using enum Mine::State;
using namespace errands;
using namespace mining;

constexpr int kStone = 12002;
constexpr int kCoal = 12009;
constexpr int kIronOre = 12007;
constexpr int kChestItemId = 29021;
constexpr int kLampMission = 164;

constexpr int kFifthLayerMapId = 137;
constexpr MapCell kLift{11, 5};
constexpr MapCell kFifthLayerLift{7, 2};
/// Where one stands on coming down to a layer.
constexpr MapCell kArrival{3, 3};
constexpr MapCell kChest{3, 6};
/// The traps of kinds 1 to 4, on the first layer: two under plain rock, two under coal.
constexpr std::array<MapCell, 4> kTraps{{{4, 9}, {6, 9}, {8, 9}, {10, 9}}};
/// What each kind of trap costs the card.
constexpr std::array kTrapCosts{10, 5, 12, 6};
/// The fifth layer's lamps on its back wall.
constexpr std::array<MapCell, 3> kLamps{{{5, 1}, {10, 1}, {15, 1}}};

MineSystemController& mines() { return *MineSystemController::getInstance(); }
LightSystemController& light() { return *LightSystemController::getInstance(); }

int kindOn(MapCell cell) {
    const MineCell* mineCell = here().getMineMapBlock(cell.col, cell.row);
    return mineCell && here().getMapBlock(cell.col, cell.row)->tileType == TileType::Mine
               ? Mine::kFirstItemId + mineCell->itemIndex
               : 0;
}

const MapLight* lampOn(MapCell cell) {
    const MAPBLOCK* block = here().getMapBlock(cell.col, cell.row);
    return block ? dynamic_cast<const MapLight*>(here().getObject(MapObjectKind::Light, block->attachedId)) : nullptr;
}

/// The texts of the labels that code has put on the node.
Journey::Texts labelsIn(const Node& parent) {
    Journey::Texts found;
    for (const Node* child : parent.children()) {
        if (const auto* label = dynamic_cast<const PLabel*>(child)) {
            found.push_back(label->getString());
        }
    }
    return found;
}

/// Where the torch's circle stands, in parts of the darkness.
Vec2 torchCircle() {
    const std::vector<float>& value = light().lightState->uniforms().at("playerLight");
    return {value.at(0), value.at(1)};
}

/// Lights each of the fifth layer's lamps with the fire starter in hand.
void lightTheLamps(Journey& journey) {
    journey.selectTool(kFireStarter);
    for (const MapCell lamp : kLamps) {
        journey.walkTo({lamp.col, lamp.row + 1});
        journey.face(Direction::Up);
        journey.useTool();
        EXPECT_TRUE(lampOn(lamp) && lampOn(lamp)->lit) << lamp;
    }
}

TEST_F(Journey, Mines) {
    Miner miner(*this);
    enterFarm();
    walkTo(kTownGate);
    ASSERT_EQ(game().getCurrentMapId(), kTownMapId);

    // The entrance asks once, however long one stands before it; without a ticket "进入" is only a word.
    approach(kEntrance);
    ASSERT_TRUE(waitUntil([] { return isOpen(UINAME::MineTicket); }, 60));
    snapshot("ticket");
    waitForTouches();
    tap("cancel");
    runFor(2);
    EXPECT_FALSE(isOpen(UINAME::MineTicket)) << "it does not ask again until one walks away";
    walkTo(kAwayFromTheEntrance);
    approach(kEntrance);
    ASSERT_TRUE(waitUntil([] { return isOpen(UINAME::MineTicket); }, 60));
    waitForTouches();
    takeToasts();
    tap("enter");
    settle();
    EXPECT_THAT(takeToasts(), Contains("采矿卷不足!"));
    EXPECT_EQ(logCount("SEND ENTER_MINE_CAVES"), 0);
    EXPECT_FALSE(isOpen(UINAME::MineTicket));
    EXPECT_EQ(mapId(), kTownMapId);

    miner.buyForTheMine(2);
    ASSERT_EQ(inBackpack(kTicket), 2);
    ASSERT_EQ(inBackpack(kFireStarter), 1);

    // In: the hall is dark, the HUD shows the way out and the floor, and the torch is suggested the first time.
    miner.enterTheMine();
    EXPECT_TRUE(miner.faded);
    EXPECT_EQ(inBackpack(kTicket), 1);
    ASSERT_NE(light().darkLayer.get(), nullptr);
    EXPECT_TRUE(isShowing("Button_2")) << "the exit";
    EXPECT_EQ(textOf("mineFloor"), "第  0  层");
    ASSERT_TRUE(isOpen(UINAME::MineCommon));
    EXPECT_THAT(textOf("text_word"), testing::HasSubstr("这么暗的矿洞，你需要使用包袱里的火折子。"));
    snapshot("hall");
    waitForTouches();
    tap("oneBtn");
    EXPECT_FALSE(isOpen(UINAME::MineCommon));

    // The torch from the backpack: its circle goes where the avatar goes.
    miner.lightTheTorch();
    EXPECT_TRUE(light().torchOn);
    const Vec2 circle = torchCircle();
    snapshot("torch");
    walkTo(kHallStairs);
    ASSERT_TRUE(waitUntil([] { return mapId() == kFirstLayerMapId; }));
    miner.waitForTheFade();
    EXPECT_EQ(textOf("mineFloor"), "第  1  层");
    walkTo({kArrival.col + 1, kArrival.row});
    EXPECT_NE(torchCircle(), circle);
    snapshot("first layer by torchlight");

    // The pickaxe: a rock shakes at each blow, breaks and crumbles, and what it held drops into the backpack. Under
    // these lie traps: a creature jumps out, and the card pays.
    const int stones = inBackpack(kStone);
    for (std::size_t kind = 0; kind < kTraps.size(); ++kind) {
        const MapCell trap = kTraps.at(kind);
        const Miner::Struck struck = miner.breakRock(trap);
        EXPECT_THAT(struck.states, IsSupersetOf({Hit, Crumbling})) << trap;
        const std::string creature = std::to_string(trap.row * 3 + trap.col * 2);
        EXPECT_NE(here().objectLayer->childByName(creature), nullptr) << trap;
        ASSERT_GE(struck.costs.size(), 2U) << trap;
        EXPECT_EQ(struck.costs.back() - struck.costs.front(), kTrapCosts.at(kind)) << "beside the blow, at " << trap;
        if (kind == 0) {
            snapshot("trap");
        }
        // The creature goes after a while.
        runFor(2.5f);
    }
    EXPECT_GT(inBackpack(kStone), stones);
    EXPECT_GT(inBackpack(kCoal), 0) << "two of the traps lay under coal";

    // The chest, by the context button: it gives up what it held, and is gone.
    ASSERT_EQ(kindOn(kChest), kChestItemId);
    const int iron = inBackpack(kIronOre);
    take(kChest);
    EXPECT_GT(inBackpack(kIronOre), iron);
    EXPECT_EQ(tileOn(kChest), TileType::None);
    snapshot("chest opened");

    // Down to the fifth layer, by the stairs under a rock on each.
    for (int layer = 1; layer <= 4; ++layer) {
        miner.goDownFrom(layer);
    }
    ASSERT_EQ(mapId(), kFifthLayerMapId);
    EXPECT_TRUE(MissionSystem::instance->isInOngoingList(kLampMission));

    // Its stairs are locked: they say why, until the lamps are lit.
    const MapCell stairs = kStairs.back();
    miner.breakRock(stairs);
    ASSERT_EQ(tileOn(stairs), TileType::LockedMinePortal);
    take(stairs);
    ASSERT_TRUE(isOpen(UINAME::MineCommon));
    EXPECT_THAT(textOf("text_word"), testing::HasSubstr("墙上的灯笼可能是线索"));
    waitForTouches();
    tap("oneBtn");

    lightTheLamps(*this);
    snapshot("lamps lit");
    takeToasts();
    useTool();
    EXPECT_THAT(takeToasts(), Contains("已经点亮！"));
    EXPECT_TRUE(MissionSystem::instance->isMissionFinish(kLampMission));
    approach(stairs);
    runFor(1);
    EXPECT_EQ(tileOn(stairs), TileType::MinePortal);
    ASSERT_TRUE(isOpen(UINAME::MineCommon));
    EXPECT_THAT(textOf("text_word"), testing::HasSubstr("以后可以直接用垂梯直接到达第5层了"));
    waitForTouches();
    tap("oneBtn");
    EXPECT_EQ(mines().archiveLevel, 5);

    // Out by the HUD: back at the entrance, in daylight.
    tap("Button_2");
    ASSERT_TRUE(waitUntil([] { return mapId() == kTownMapId; }));
    miner.waitForTheFade();
    EXPECT_LE(std::abs(playerCell().col - kEntrance.col) + std::abs(playerCell().row - kEntrance.row), 2)
        << playerCell();
    EXPECT_EQ(light().darkLayer.get(), nullptr);
    EXPECT_FALSE(light().torchOn);
    EXPECT_FALSE(isShowing("Button_2"));
    snapshot("out again");

    logInAgain();
    EXPECT_EQ(mines().archiveLevel, 5);
    EXPECT_EQ(inBackpack(kTicket), 1);

    // A second time in: no hint, and the first layer as it was left.
    miner.enterTheMine();
    EXPECT_EQ(inBackpack(kTicket), 0);
    EXPECT_FALSE(isOpen(UINAME::MineCommon)) << "the torch is suggested once";
    walkTo(kHallStairs);
    ASSERT_TRUE(waitUntil([] { return mapId() == kFirstLayerMapId; }));
    miner.waitForTheFade();
    EXPECT_EQ(tileOn(kChest), TileType::None) << "the chest stays open";
    for (const MapCell trap : kTraps) {
        EXPECT_EQ(tileOn(trap), TileType::None) << trap;
    }
    EXPECT_EQ(tileOn(kStairs.front()), TileType::MinePortal);
    for (int layer = 1; layer <= 4; ++layer) {
        miner.goDownFrom(layer);
    }
    for (const MapCell lamp : kLamps) {
        EXPECT_TRUE(lampOn(lamp) && lampOn(lamp)->lit) << lamp;
    }
    EXPECT_EQ(tileOn(stairs), TileType::MinePortal);
    EXPECT_THAT(server().refusals(), IsEmpty());
}

/// Which picture each of the lift's buttons shows: 1 usable, 2 locked, 3 chosen.
std::string liftButtons(Journey& journey) {
    std::string shown;
    for (int layer = 5; layer <= 50; layer += 5) {
        const SpriteFrame* picture = journey.showing<ui::Image>(fmt::format("layer{}", layer)).frame();
        char mark = '?';
        for (const char kind : {'1', '2', '3'}) {
            if (picture == frames::get(fmt::format("mineView/enter_{}.png", kind))) {
                mark = kind;
            }
        }
        shown += mark;
    }
    return shown;
}

TEST_F(Journey, MineLift) {
    Miner miner(*this);
    enterFarm();
    walkTo(kTownGate);
    miner.buyForTheMine(2);
    miner.enterTheMine();
    tap("oneBtn");
    miner.lightTheTorch();
    walkTo(kHallStairs);
    ASSERT_TRUE(waitUntil([] { return mapId() == kFirstLayerMapId; }));
    miner.waitForTheFade();
    for (int layer = 1; layer <= 4; ++layer) {
        miner.goDownFrom(layer);
    }
    miner.breakRock(kStairs.back());
    lightTheLamps(*this);
    approach(kStairs.back());
    runFor(1);
    ASSERT_EQ(mines().archiveLevel, 5);
    waitForTouches();
    tap("oneBtn");
    tap("Button_2");
    ASSERT_TRUE(waitUntil([] { return mapId() == kTownMapId; }));
    miner.waitForTheFade();

    // The lift in the hall goes to the fifth layer, and no deeper yet.
    miner.enterTheMine();
    take(kLift);
    ASSERT_TRUE(isOpen(UINAME::MineLift));
    waitForTouches();
    EXPECT_EQ(liftButtons(*this), "1222222222");
    EXPECT_EQ(floatingGuideTip(), nullptr) << "the mine's tip, said over the hall, waits hidden under the screen";
    snapshot("lift");
    for (int locked = 10; locked <= 50; locked += 5) {
        takeToasts();
        tap(fmt::format("layer{}", locked));
        EXPECT_THAT(takeToasts(), Contains("未解锁")) << locked;
        EXPECT_FALSE(isOpen(UINAME::MineCommon));
    }
    // Until the toasts, which show one after another, have gone.
    runFor(7);

    tap("layer5");
    settle();
    ASSERT_TRUE(isOpen(UINAME::MineCommon));
    const auto& notice = *views().getView<Node>(UINAME::MineCommon);
    EXPECT_THAT(labelsIn(notice), Contains("第5矿洞"));
    const Texts ores = labelsIn(showing("bg"));
    EXPECT_THAT(ores, ElementsAre("产出矿石: ", "铜矿石", "煤炭", "铁矿石"));
    EXPECT_EQ(liftButtons(*this), "3222222222");
    expectTheFloatingTipClear(*this);
    snapshot("fifth layer's ores");
    miner.tapOutside();
    EXPECT_FALSE(isOpen(UINAME::MineCommon));
    EXPECT_TRUE(isOpen(UINAME::MineLift)) << "only the notice closes";

    tap("layer5");
    settle();
    ASSERT_TRUE(isOpen(UINAME::MineCommon));
    waitForTouches();
    tap("oneBtn");
    ASSERT_TRUE(waitUntil([] { return mapId() == kFifthLayerMapId; }));
    miner.waitForTheFade();
    EXPECT_FALSE(isOpen(UINAME::MineLift));
    EXPECT_EQ(textOf("mineFloor"), "第  5  层");

    // Up again at once, without a notice.
    take(kFifthLayerLift);
    ASSERT_TRUE(isOpen(UINAME::MineLift));
    waitForTouches();
    tap("layer0");
    EXPECT_FALSE(isOpen(UINAME::MineCommon));
    ASSERT_TRUE(waitUntil([] { return mapId() == kHallMapId; }));
    miner.waitForTheFade();
    EXPECT_EQ(textOf("mineFloor"), "第  0  层");

    logInAgain();
    EXPECT_EQ(mines().archiveLevel, 5);
    EXPECT_THAT(server().refusals(), IsEmpty());
}

// The first layer by torchlight in the widest window that the game is played in.
TEST_F(Journey, MinesInAWideWindow) {
    Stage::get().setFrameSize({2400, 1080});
    Miner miner(*this);
    enterFarm();
    walkTo(kTownGate);
    miner.buyForTheMine(1);
    miner.enterTheMine();
    waitForTouches();
    tap("oneBtn");
    miner.lightTheTorch();
    walkTo(kHallStairs);
    ASSERT_TRUE(waitUntil([] { return mapId() == kFirstLayerMapId; }));
    miner.waitForTheFade();
    walkTo({kArrival.col + 1, kArrival.row});
    EXPECT_TRUE(light().torchOn);
    EXPECT_EQ(textOf("mineFloor"), "第  1  层");
    snapshot("first layer");
}

}  // namespace
}  // namespace kyv
