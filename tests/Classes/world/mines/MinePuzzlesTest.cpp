/*
 * Plays the mine puzzles against server replies given as text: stones pushed to goals, gears
 * switched on, copper doors opened by keys, and locked stairs that explain themselves. One fixture
 * lays out a layer with its grid, stones and buildings; a second builds on it with a player and an
 * empty backpack. Replies change the shared controller and the map, which the tests check along
 * with frames, toasts and mission progress. Frames and toasts are taken out as they are read, so
 * some tests read them just to clear them.
 */
#include "actors/player/BuildingUse.h"
#include "actors/player/Player.h"
#include "foundation/Tables.h"
#include "systems/items/Backpack.h"
#include "systems/items/ItemProvider.h"
#include "systems/missions/MissionSystem.h"
#include "tests/support/game/MapTest.h"
#include "world/mines/Mine.h"
#include "world/mines/MineSystemController.h"
#include "world/objects/buildings/Building.h"

namespace kyv {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

constexpr int kSmallRock = 29001;
constexpr int kBigRock = 29003;

/// Layers of the mines laid out by each test: a floor of rock, stones, gears and doors.
class MinePuzzles : public test::MapTest {
protected:
    MinePuzzles() {
        MineSystemController::clear();
        // The stairs' figure, until the package draws it.
        if (!frames::find("prop_36363")) {
            frames::add("prop_36363", frames::get("item_12001"));
        }
    }

    /// The frames of that command sent since the last call.
    test::Frames sentOf(std::string_view command) {
        test::Frames found;
        for (const std::string& frame : sent()) {
            if (frame.starts_with(command)) {
                found.push_back(frame);
            }
        }
        return found;
    }

    static MineSystemController& mines() { return *MineSystemController::getInstance(); }
    static MissionSystem& missions() { return *MissionSystem::instance; }

    /// The map of that layer, all floor, with an empty mine grid; the current map.
    GameMap& layer(int number, int columns, int rows) {
        GameMap& map = addMap(mines().layerMapMap.at(number), columns, rows);
        for (int row = 0; row < rows; ++row) {
            for (int col = 0; col < columns; ++col) {
                map.getMapBlock(col, row)->blockType = BlockType::Floor;
            }
        }
        // The grid needs one cell for each block. The result is checked because `stone` writes
        // straight into these cells.
        EXPECT_TRUE(map.setMineCells(std::vector<MineCell>(static_cast<std::size_t>(columns * rows))));
        game().currentMap = &map;
        return map;
    }

    /// A stone of that item as the map's grid brings it.
    static Mine& stone(GameMap& map, MapCell cell, int rockId, int itemId = kSmallRock) {
        *map.getMineMapBlock(cell.col, cell.row) = {.secondType = 1,
                                                    .itemIndex = static_cast<std::uint16_t>(itemId - 29000),
                                                    .hp = 3,
                                                    .rockId = static_cast<std::uint16_t>(rockId)};
        // The cell is written before the stone is spawned, so grid and object agree on rock id and
        // hp. The cell keeps the item as its distance from 29000, such as 3 for 29003. The whole
        // cell is overwritten, so a test sets traps or locks after calling this.
        map.spawnMineResource(cell.col, cell.row, 3, 0, rockId, itemId, true);
        return *map.getMine(rockId);
    }

    static Building& building(GameMap& map, int itemId, MapCell cell, int id) {
        const PlaceData place{cell.col, cell.row, 1, 1, {0xa0}};
        return *map.spawnBuilding(itemId, static_cast<float>(cell.col * kTileSize),
                                  static_cast<float>((cell.row + 1) * kTileSize), &place, id, -1, true);
    }

    static std::int64_t progressOf(int missionId) {
        return missions().getMissionById(missionId)->objectives[0].progress;
    }

    // Gives the server's answer to a push. `from` is the cell the stone leaves, and the directions
    // are 0 for row - 1, 1 for row + 1, 2 for column - 1 and 3 for column + 1.
    void push(int mapId, int direction, MapCell from) {
        receive(fmt::format("0305 {},{},{},{}", mapId, direction, from.col, from.row));
    }
};

TEST_F(MinePuzzles, EachPuzzleAsksOnlyOnItsLayers) {
    // Gears and doors are asked for by map id, the configuration by layer number: layer 30 sends
    // `0375 179` but `0376 30`. An empty list means that nothing is sent for that layer.
    const struct {
        void (MineSystemController::*ask)(int);
        int layer;
        std::vector<std::string> frames;
    } kCases[] = {
        {&MineSystemController::getGearInfo, 1, {"0374 133"}},
        {&MineSystemController::getGearInfo, 15, {"0374 164"}},
        {&MineSystemController::getDoorInfo, 15, {}},
        {&MineSystemController::getDoorInfo, 25, {"0375 174"}},
        {&MineSystemController::getDoorInfo, 30, {"0375 179"}},
        {&MineSystemController::getLayerConfig, 25, {}},
        {&MineSystemController::getLayerConfig, 30, {"0376 30"}},
    };
    sent();
    for (const auto& each : kCases) {
        (mines().*each.ask)(mines().layerMapMap.at(each.layer));
        EXPECT_EQ(sent(), each.frames) << "layer " << each.layer;
    }
    // The request holds only direction and cell, while the reply puts the map id in front.
    mines().pushStone(3, 5, 6);
    // The frame counts backpack slots from 1, so slot 3 is sent as 4.
    mines().useKeyUnLockDoor(11, 3);
    EXPECT_THAT(sent(), ElementsAre("0305 3,5,6", "0360 11,4"));
}

TEST_F(MinePuzzles, APushMovesTheStoneAndSwapsItsCellWithTheNext) {
    GameMap& map = layer(1, 10, 8);
    Mine& rock = stone(map, {5, 5}, 7);
    // Differs from what `stone` leaves here, to show that the whole cell moves and not just the
    // rock id.
    map.getMineMapBlock(5, 5)->trapType = 2;
    mines().pushPending = true;
    receive("0305 ERROR");
    EXPECT_FALSE(mines().pushPending);
    EXPECT_EQ(map.getMineMapBlock(5, 5)->rockId, 7);

    mines().pushPending = true;
    push(133, 3, {5, 5});
    EXPECT_FALSE(mines().pushPending);
    EXPECT_EQ(std::pair(rock.mapCol, rock.mapRow), std::pair(6, 5));
    EXPECT_EQ(rock.getPos(), Vec2(832, 752));
    const MineCell& moved = *map.getMineMapBlock(6, 5);
    // The unary plus turns the narrow fields into int, so that both tuples have the same type.
    EXPECT_EQ(std::tuple(+moved.rockId, +moved.trapType, +moved.hp), std::tuple(7, 2, 3));
    EXPECT_EQ(map.getMineMapBlock(5, 5)->rockId, 0);
    const auto block = [&map](int col, int row) {
        return std::pair(map.getMapBlock(col, row)->tileType, +map.getMapBlock(col, row)->blocked);
    };
    EXPECT_EQ(block(5, 5), std::pair(TileType::None, 0));
    EXPECT_EQ(block(6, 5), std::pair(TileType::Mine, 1));

    // Each push starts where the last one ended: from (6, 5) to (6, 4), back to (6, 5), then to
    // (5, 5). The start is copied below because the push changes `rock`.
    for (const auto& [direction, to] : {std::pair(0, MapCell{6, 4}), {1, {6, 5}}, {2, {5, 5}}}) {
        const MapCell from{rock.mapCol, rock.mapRow};
        push(133, direction, from);
        EXPECT_EQ(std::pair(rock.mapCol, rock.mapRow), std::pair(to.col, to.row)) << "direction " << direction;
        EXPECT_EQ(map.getMineMapBlock(to.col, to.row)->rockId, 7);
    }
}

TEST_F(MinePuzzles, ABadPushReplyIsALogLineAndMovesNothing) {
    GameMap& map = layer(1, 10, 8);
    const Mine& rock = stone(map, {5, 5}, 7);
    // A corner of the 10 x 8 map: direction 0 would lead to row -1 and direction 3 to column 10,
    // so both pushes are refused.
    stone(map, {9, 0}, 8);
    const std::string before = describe(map);
    expectLog("rejected 0305");
    const std::string kReplies[] = {
        "0305 133,4,5,5",  "0305 133,-1,5,5", "0305 133,x,5,5", "0305 133,0,9,0", "0305 133,3,9,0",   "0305 133,3,10,5",
        "0305 133,3,5,-1", "0305 150,3,5,5",  "0305 134,3,5,5", "0305 133,3,5",   "0305 133,3,5,5,1", "0305 ",
    };
    int count = 0;
    for (const std::string& reply : kReplies) {
        // Set again for each reply, because a refused one must still end the wait.
        mines().pushPending = true;
        receive(reply);
        EXPECT_EQ(logCount("rejected 0305"), ++count) << reply;
        EXPECT_FALSE(mines().pushPending) << reply;
    }
    EXPECT_EQ(describe(map), before);
    EXPECT_EQ(std::pair(rock.mapCol, rock.mapRow), std::pair(5, 5));
    EXPECT_EQ(map.getMineMapBlock(5, 5)->rockId, 7);
}

TEST_F(MinePuzzles, GearsOfLayer15TurnOnceAndStayOnWithoutAReply) {
    GameMap& map = layer(15, 8, 6);
    Building& first = building(map, 36509, {2, 2}, 3);
    Building& second = building(map, 36509, {5, 2}, 4);
    // A gear can be turned on when the list names it and its `open` is not true. The number 1 does
    // not count as true, so gear 4 can still be turned.
    receive(R"(0374 [{"mapIndex":164,"open":false,"id":3},{"mapIndex":164,"open":1,"id":4},)"
            R"({"mapIndex":164,"open":true,"id":5}])");
    EXPECT_TRUE(mines().checkIsCanTurnOn(164, 3));
    EXPECT_TRUE(mines().checkIsCanTurnOn(164, 4)) << "only true is on";
    EXPECT_FALSE(mines().checkIsCanTurnOn(164, 5));
    EXPECT_FALSE(mines().checkIsCanTurnOn(164, 6)) << "a gear that the list does not name";
    EXPECT_FALSE(mines().checkIsCanTurnOn(165, 3));

    missions().startMission(556);
    sent();
    // The first gear is used twice. The use itself marks it as on, so the third use sends nothing
    // and the progress is 2, not 3.
    for (Building* gear : {&first, &second, &first}) {
        useBuilding({map, *gear, {gear->mapCol, gear->mapRow}, {}});
    }
    EXPECT_THAT(sentOf("0349 "), ElementsAre("0349 3", "0349 4"));
    EXPECT_FALSE(mines().checkIsCanTurnOn(164, 3));
    EXPECT_FALSE(mines().checkIsCanTurnOn(164, 4));
    EXPECT_EQ(progressOf(556), 2);

    expectLog("rejected 0374");
    // The last list has a good entry before the bad one. A list is taken whole or not at all, so
    // gear 9 stays unknown and gear 3 stays on.
    for (const std::string reply : {"0374 {", R"(0374 {"mapIndex":164})", R"(0374 [{"mapIndex":164,"id":9},3])"}) {
        receive(reply);
    }
    EXPECT_EQ(logCount("rejected 0374"), 3);
    EXPECT_FALSE(mines().checkIsCanTurnOn(164, 9));
    EXPECT_FALSE(mines().checkIsCanTurnOn(164, 3));
}

TEST_F(MinePuzzles, TheFivePushGoalsOfLayer20CountOnceAllHoldStones) {
    GameMap& map = layer(20, 20, 10);
    const MapCell goals[] = {{13, 6}, {14, 7}, {15, 6}, {16, 6}, {17, 6}};
    for (int index = 0; index < 5; ++index) {
        // Each stone starts one row below its goal, so a push in direction 0 brings it there: (14,
        // 8) goes to (14, 7).
        stone(map, {goals[index].col, goals[index].row + 1}, 20 + index, kBigRock);
    }
    missions().startMission(557);
    for (int index = 0; index < 5; ++index) {
        // Checked before each push, so even four stones on their goals are seen as incomplete. The
        // fifth brings the single step of progress.
        EXPECT_FALSE(mines().checkIsCompletePushTask(557, 169));
        EXPECT_EQ(progressOf(557), 0);
        push(169, 0, {goals[index].col, goals[index].row + 1});
    }
    EXPECT_TRUE(mines().checkIsCompletePushTask(557, 169));
    EXPECT_FALSE(mines().checkIsCompletePushTask(556, 169));
    EXPECT_EQ(logCount("push layer_20 stone"), 1);
    EXPECT_EQ(progressOf(557), 1);
}

TEST_F(MinePuzzles, OnLayer25APushLeavesLockedStairsUntil558IsDone) {
    GameMap& map = layer(25, 8, 6);
    const Mine& rock = stone(map, {3, 3}, 5);
    missions().startMission(558);
    // The stone goes from (3, 3) to (4, 3), and the cell it leaves becomes the locked stairs while
    // 558 is not done.
    push(174, 3, {3, 3});
    EXPECT_EQ(map.getMapBlock(3, 3)->tileType, TileType::LockedMinePortal);
    EXPECT_TRUE(map.getMapBlock(3, 3)->blocked);
    EXPECT_EQ(map.objectsOf(MapObjectKind::MinePortal).size(), 1u);
    EXPECT_EQ(progressOf(558), 1);

    missions().forceMissionComplete(558);
    // With 558 done the cell left behind is plain and open, and the portal count stays at 1
    // because no second stairs appear.
    push(174, 3, {4, 3});
    EXPECT_EQ(std::pair(rock.mapCol, rock.mapRow), std::pair(5, 3));
    EXPECT_EQ(map.getMapBlock(4, 3)->tileType, TileType::None);
    EXPECT_FALSE(map.getMapBlock(4, 3)->blocked);
    EXPECT_EQ(map.objectsOf(MapObjectKind::MinePortal).size(), 1u);
}

TEST_F(MinePuzzles, Layer30TakesItsGoalsAndBarriersAndAStoneOnItsGoalOpensOne) {
    GameMap& map = layer(30, 12, 8);
    stone(map, {5, 2}, 6, kBigRock);
    stone(map, {5, 4}, 7, kSmallRock);
    building(map, 36509, {8, 2}, 9);
    building(map, 36509, {8, 4}, 10);
    // Dashes separate the layer, a part that these checks do not use, the goals by stone item and
    // the barriers by stone item. Of the two barriers under 29003 the task keeps 9 at (8, 2), not
    // the one at (0, 0).
    receive(R"(0376 30-{"a":1}-{"29003":{"x":6,"y":2},"29001":{"x":7,"y":5}}-)"
            R"({"29003":{"1":{"x":0,"y":0},"9":{"x":8,"y":2}},"29001":{"10":{"x":8,"y":4}}})");
    ASSERT_EQ(mines().layer30Tasks.size(), 2u);
    const MineSystemController::TaskData_30& task = mines().layer30Tasks.at(kBigRock);
    EXPECT_EQ(std::tuple(task.stoneId, task.goalCol, task.goalRow, task.barrierId, task.barrierCol, task.barrierRow),
              std::tuple(kBigRock, 6, 2, 9, 8, 2));

    EXPECT_TRUE(mines().checkPushable(179, 5, 2, kBigRock));
    // The small stone lands on (6, 4) while its goal is (7, 5), so barrier 10 stays.
    push(179, 3, {5, 4});
    EXPECT_NE(map.getBuildingById(10), nullptr) << "not the small stone's goal";
    push(179, 3, {5, 2});
    EXPECT_EQ(map.getBuildingById(9), nullptr);
    EXPECT_NE(map.getBuildingById(10), nullptr);
    EXPECT_THAT(takeToasts(), ElementsAre("推到指定位置了。"));
    EXPECT_FALSE(mines().checkPushable(179, 6, 2, kBigRock)) << "a stone on its goal stays";
    EXPECT_TRUE(mines().checkPushable(179, 6, 2, kSmallRock));
    EXPECT_TRUE(mines().checkPushable(174, 6, 2, kBigRock)) << "only layer 30 has goals";
}

TEST_F(MinePuzzles, ALayer30ConfigurationOffTheMapOrNotOfNumbersIsALogLine) {
    layer(30, 12, 8);
    expectLog("rejected 0376");
    // Columns run from 0 to 11 and rows from 0 to 7, so x 12 and the barrier's y 8 are just off
    // the map. The replies with a good goal but a bad barrier show that a reply which fails late
    // leaves no task behind.
    const std::string kReplies[] = {
        R"(30-0-{"29003":{"x":12,"y":2}}-{})",
        R"(30-0-{"29003":{"x":-1,"y":2}}-{})",
        R"(30-0-{"29003":{"x":"4","y":2}}-{})",
        R"(30-0-{"29003":{"x":4.5,"y":2}}-{})",
        R"(30-0-{"29003":{"x":4}}-{})",
        R"(30-0-{"stone":{"x":4,"y":2}}-{})",
        R"(30-0-{"29003":{"x":4,"y":2}}-{"29003":{"9":{"x":4,"y":8}}})",
        R"(30-0-{"29003":{"x":4,"y":2}}-{"29003":{"door":{"x":4,"y":3}}})",
        R"(30-0-{"29003":{"x":4,"y":2}}-{"29003":[]})",
        R"(30-0-{"29003":{"x":4,"y":2}}-{)",
        R"(30-0-[]-{})",
        R"(30-0-{"29003":{"x":4,"y":2}})",
        R"(29-0-{"29003":{"x":4,"y":2}}-{})",
    };
    for (const std::string& reply : kReplies) {
        receive("0376 " + reply);
        EXPECT_TRUE(mines().layer30Tasks.empty()) << reply;
    }
    EXPECT_EQ(logCount("rejected 0376"), std::ssize(kReplies));
}

class MineDoors : public MinePuzzles {
protected:
    MineDoors() {
        for (int slot = 0; slot < Backpack::kMaxSlots; ++slot) {
            Backpack::instance->exchange(slot, nullptr);
        }
    }
    // This runs before the base fixture is torn down, so the player leaves its map while that
    // fixture still stands.
    ~MineDoors() override { player->setMap(nullptr); }

    GameMap& doorLayer() {
        GameMap& map = layer(30, 12, 8);
        player->setMap(&map);
        // Door 11 is tied to portal 40, which starts closed; door 12 gets no portal here. The 0375
        // reply then records both as shut, and the tests read and change that record.
        building(map, 36535, {2, 2}, 11).inPortalId = 40;
        building(map, 36536, {6, 2}, 12);
        game().addPortal(40, 183, 0, 0, -1, false);
        receive(R"(0375 [{"mapIndex":179,"open":false,"id":11},{"mapIndex":179,"open":false,"id":12}])");
        return map;
    }

    bool useAt(MapCell cell) {
        player->targetCol = cell.col;
        player->targetRow = cell.row;
        return player->minePortalHandler();
    }

    const Ref<Player> player = [] {
        Ref<Player> made = make<Player>();
        made->init();
        return made;
    }();
};

TEST_F(MineDoors, AKeyFromTheBackpackUnlocksItsDoorAndTheLowerOneLeadsOn) {
    doorLayer();
    missions().startMission(598);
    sent();
    EXPECT_TRUE(useAt({2, 2}));
    EXPECT_THAT(takeToasts(), ElementsAre("锁着的铜门，你需要钥匙。"));
    EXPECT_THAT(sent(), IsEmpty());

    Backpack::instance->exchange(3, ItemProvider::instance->spawnItemWithAmount(57002, 1));
    // Key 57001 fits door 11. It lies in slot 5, behind a key in slot 3 that does not fit, and is
    // sent as slot 6.
    Backpack::instance->exchange(5, ItemProvider::instance->spawnItemWithAmount(57001, 2));
    EXPECT_TRUE(useAt({1, 1})) << "the cell above and left of the door";
    EXPECT_THAT(sentOf("0360 "), ElementsAre("0360 11,6"));
    EXPECT_THAT(takeToasts(), ElementsAre("解锁成功。"));
    // The key is spent with the request, 2 to 1, before any reply comes. The door's state and its
    // portal change only with the reply.
    EXPECT_EQ(Backpack::instance->getItemAmountByItemId(57001), 1);
    EXPECT_EQ(Backpack::instance->getItemAmountByItemId(57002), 1);
    EXPECT_EQ(progressOf(598), 1);

    receive("0360 ERROR");
    EXPECT_FALSE(game().getPortal(40)->flag);
    receive("0360 11,179");
    EXPECT_TRUE(mines().doorStates.at(179).at(11));
    EXPECT_TRUE(game().getPortal(40)->flag);
    EXPECT_FALSE(mines().doorStates.at(179).at(12));
}

TEST_F(MineDoors, TheLowerDoorOnceOpenUnlocksItsLayerAndThenLeadsDown) {
    GameMap& map = doorLayer();
    GameMap& town = addMap(7, 4, 4);
    const Ref<Building> entrance = Building::create();
    entrance->setId(4);
    entrance->parentMap = &town;
    game().interiorMapBuildings[kMineEntranceMapId] = entrance;
    game().currentMap = &map;
    sent();

    receive("0360 11,179");
    EXPECT_THAT(sent(), ElementsAre("0286 4,30,7")) << "the door's reply unlocks layer 30";
    EXPECT_TRUE(useAt({2, 2}));
    EXPECT_THAT(sent(), ElementsAre("0286 4,30,7")) << "until layer 30 is reached, the open door asks again";
    // Progress at 30 turns the same open door from asking for the unlock into the way to layer 31.
    mines().archiveLevel = 30;
    EXPECT_TRUE(useAt({1, 1}));
    EXPECT_THAT(sentOf("0268 "), ElementsAre("0268 31"));
    EXPECT_TRUE(mines().goingDown);
    EXPECT_THAT(takeToasts(), IsEmpty());
    game().interiorMapBuildings.clear();
}

TEST_F(MineDoors, OnlyLayer30sCopperDoorsAnswerAndABadDoorReplyIsALogLine) {
    GameMap& map = doorLayer();
    EXPECT_FALSE(useAt({4, 4})) << "nothing there, nor below and right of it";
    const Building& other = building(map, 36509, {9, 5}, 13);
    EXPECT_FALSE(useAt({other.mapCol, other.mapRow})) << "not a door";

    const std::string before = describe(map);
    expectLog("rejected 0360");
    // Map 150 is no layer, 133 has no such door on record and 99 is no door of 179. The other
    // replies lack a usable number.
    for (const std::string reply : {"0360 11,150", "0360 11,133", "0360 99,179", "0360 x,179", "0360 11", "0360 "}) {
        receive(reply);
    }
    EXPECT_EQ(logCount("rejected 0360"), 6);
    EXPECT_FALSE(mines().doorStates.at(179).at(11));
    EXPECT_FALSE(game().getPortal(40)->flag);
    EXPECT_EQ(describe(map), before);

    receive("0360 12,179");
    sent();
    EXPECT_TRUE(useAt({6, 2}));
    EXPECT_THAT(sent(), IsEmpty()) << "an open door that does not lead down";
    EXPECT_THAT(takeToasts(), IsEmpty());

    GameMap& lower = layer(25, 8, 6);
    player->setMap(&lower);
    building(lower, 36535, {2, 2}, 11);
    EXPECT_FALSE(useAt({2, 2})) << "a copper door off layer 30";
}

TEST_F(MineDoors, LockedStairsExplainThemselvesUntilTheirMissionIsDone) {
    const struct {
        int mapId;
        std::string hint;
    } kCases[] = {
        {137, "        你要先破解机关,才能进入下一层,墙上的灯笼可能是线索?"},
        {142, "        向下的通道是关闭着的，你要再这一层找到可能被石头压着的钥匙..."},
        {164, "        需要打开两个开关才能解锁下去的入口。"},
        {169, "        需要将所有的龙骨头推倒对应的位置，才能解锁机关。"},
        {150, ""},
    };
    for (const auto& each : kCases) {
        GameMap& map = addMap(each.mapId, 4, 4);
        player->setMap(&map);
        // This mission decides whether the stairs explain themselves, and the map id decides which
        // hint they show. Map 150 has no hint, yet the window still opens.
        map.lockValueId = 474;
        map.getMapBlock(1, 1)->tileType = TileType::LockedMinePortal;
        EXPECT_TRUE(useAt({1, 1}));
        ASSERT_TRUE(isOpen(UINAME::MineCommon)) << each.mapId;
        const std::string shown = textOf("text_word");
        // Cuts the spaces at the end. For a text of spaces alone the search gives npos, and npos +
        // 1 wraps to 0, so the result is empty, as the case of map 150 expects.
        EXPECT_EQ(shown.substr(0, shown.find_last_not_of(' ') + 1), each.hint);
        views().hideView(UINAME::MineCommon);
    }
    missions().forceMissionComplete(474);
    EXPECT_TRUE(useAt({1, 1}));
    EXPECT_FALSE(isOpen(UINAME::MineCommon)) << "the mission that opens them is done";
}

TEST_F(MineDoors, AChestIsAskedForOnceAndThenTheDoorBesideItAnswers) {
    GameMap& map = doorLayer();
    Mine& chest = stone(map, {4, 4}, 8);
    chest.chest = true;
    // The request is remembered on the chest, so the next use passes it by and looks for a door at
    // (4, 4) and (5, 5).
    EXPECT_TRUE(useAt({4, 4}));
    EXPECT_TRUE(chest.chestRequested);
    EXPECT_FALSE(useAt({4, 4})) << "asked for already, and no door below and right of it";
    Mine& beside = stone(map, {1, 1}, 9);
    // Marked as already asked for, so the use goes on to door 11 at (2, 2), one cell right and
    // below.
    beside.chest = true;
    beside.chestRequested = true;
    EXPECT_TRUE(useAt({1, 1}));
    EXPECT_THAT(takeToasts(), ElementsAre("锁着的铜门，你需要钥匙。"));
}

TEST_F(MineDoors, LayerTensClosedPassageExplainsItselfUntilAStoneIsCrushed) {
    constexpr int kChest = 29021;
    // The list is shared and keeps the entry after the test, so the chest is added only when
    // missing.
    if (!contains(mineChestList, kChest)) {
        mineChestList.push_back(kChest);
    }
    GameMap& map = layer(10, 9, 5);
    player->setMap(&map);
    map.mineDoorCell = {7, 3};
    map.lockValueId = 474;
    stone(map, {7, 3}, 3, kChest).chest = true;
    // Set after `stone`, which overwrites the whole cell and would clear the lock.
    map.getMineMapBlock(7, 3)->locked = 1;
    stone(map, {2, 2}, 4);
    receive("0287 7,3,0,0,1,0,142,0,0");
    stepMap(map, 3);
    ASSERT_EQ(map.getMapBlock(7, 3)->tileType, TileType::LockedMinePortal);
    EXPECT_TRUE(missions().isInOngoingList(474));
    runFor(3);
    // Closes a window opened so far, so that the next check sees only what the use opens.
    views().hideView(UINAME::MineCommon);

    EXPECT_TRUE(useAt({7, 3}));
    ASSERT_TRUE(isOpen(UINAME::MineCommon));
    EXPECT_THAT(textOf("text_word"), testing::StartsWith("        向下的通道是关闭着的，你要再这一层找到"));
    views().hideView(UINAME::MineCommon);

    receive("0287 2,2,0,0,1,0,142,0,1");
    EXPECT_EQ(progressOf(474), 1) << "a crushed stone finds the key";
    missions().forceMissionComplete(474);
    EXPECT_TRUE(useAt({7, 3}));
    EXPECT_FALSE(isOpen(UINAME::MineCommon));
}

}  // namespace
}  // namespace kyv
