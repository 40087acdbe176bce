/*
 * Feeds the mine controller result strings of the form the server sends and steps the map until
 * the rocks, grid cells, cards and stairs have reacted. A result passes through three stages: the
 * controller parses it, holds it in pendingBlockUpdates under its map's id, and applies it during
 * later map steps once its cell is free of a waiting action. Tests therefore check some effects
 * straight after the callback and others after a few steps. The controller, the current map and
 * the card system are reached through static instances, so the fixture resets or replaces what it
 * relies on.
 */
#include "actors/player/Player.h"
#include "foundation/Tables.h"
#include "foundation/ui/UINAME.h"
#include "foundation/ui/UIViewMgr.h"
#include "systems/cards/CharacterCard.h"
#include "systems/cards/CharacterSystem.h"
#include "systems/missions/MissionSystem.h"
#include "tests/support/game/MapTest.h"
#include "world/mines/Mine.h"
#include "world/mines/MineSystemController.h"

namespace kyv {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using Kind = MapObjectKind;

constexpr int kLayerOne = 133;
// The tenth layer, as map ids run on from the first: 133 + 9 = 142.
constexpr int kClosedPassage = 142;
constexpr int kChest = 29021;

// Supplies a cleared controller, a player and builders for layers, rocks, result strings and
// cards. Call layer() before rock(), because a rock is written into the grid that layer()
// installs.
class MineRocksTest : public test::MapTest {
protected:
    MineRocksTest() {
        MineSystemController::clear();
        frames::add("prop_36363", frames::get("item_12001"));
        Player::instance = avatar_;
    }

    /// A layer of floor, with a mine grid of empty cells, that the player stands on.
    GameMap& layer(int mapId, int columns, int rows) {
        GameMap& map = addMap(mapId, columns, rows);
        for (int row = 0; row < rows; ++row) {
            for (int col = 0; col < columns; ++col) {
                map.getMapBlock(col, row)->blockType = BlockType::Floor;
            }
        }
        // The grid holds columns * rows default cells. It has to exist before rock() writes
        // through getMineMapBlock().
        map.setMineCells(std::vector<MineCell>(static_cast<std::size_t>(columns * rows)));
        MainGame::instance->currentMap = &map;
        return map;
    }

    /// A rock of that kind on the cell, as the map makes it from its grid.
    static Mine& rock(GameMap& map, int col, int row, int itemId, MineCell cell = {}) {
        // The counter is static, so ids stay distinct between rocks and also between tests.
        static int nextId = 1;
        cell.secondType = 1;
        // The grid stores the kind as an offset from 29000, so 29011 is kept as 11.
        cell.itemIndex = static_cast<std::uint16_t>(itemId - 29000);
        // An hp of 0 means the caller gave none, and it becomes 3. A rock that is already broken
        // can't be made this way.
        cell.hp = cell.hp ? cell.hp : 3;
        cell.rockId = static_cast<std::uint16_t>(nextId++);
        *map.getMineMapBlock(col, row) = cell;
        // The cell is filled in first, so that the spawned rock and its grid entry agree on hp,
        // hardness and id.
        map.spawnMineResource(col, row, cell.hp, cell.hardness, cell.rockId, itemId, true);
        return *map.getMine(cell.rockId);
    }

    // Builds nine comma-separated fields. A broken rock at 2,1 on layer one gives
    // "2,1,0,0,1,0,133,0,0"; the fourth field is the remaining hp and the seventh the map id.
    static std::string result(int mapId, int col, int row, int hp, int openIt = 0, int crushed = 0) {
        return fmt::format("{},{},0,{},1,{},{},0,{}", col, row, hp, openIt, mapId, crushed);
    }

    /// The current card, a new one each time.
    static CharacterCard& card(int stamina) {
        static int nextId = 1;
        auto made = std::make_unique<CharacterCard>();
        made->id = nextId++;
        made->sp = stamina;
        made->effectiveSpMax = 100;
        CharacterSystem& cards = *CharacterSystem::instance;
        CharacterCard* added = cards.addCard(std::move(made));
        // The card is placed in a squad of its own, and that squad, being the last in the list, is
        // made active by the index size - 1 before the card becomes current.
        cards.addSquad()->cards[0] = added;
        cards.setActiveSquad(static_cast<int>(cards.getAllSquads().size()) - 1);
        cards.setCurrent(added->id, false);
        return *added;
    }

    static MineSystemController& mines() { return *MineSystemController::getInstance(); }

private:
    // Members are initialised before the constructor body runs, so the player exists when it is
    // assigned to Player::instance.
    const Ref<Player> avatar_ = make<Player>();
};

// A blow needs a strength greater than the hardness: against 2, strengths 1 and 2 fail and 3
// succeeds. With false as the second argument, hurt() answers without changing the state.
TEST_F(MineRocksTest, ABlowCountsOnlyAboveTheHardnessAndShakesTheRockForAFifthOfASecond) {
    GameMap& map = layer(kLayerOne, 4, 2);
    Mine& stone = rock(map, 1, 0, 29011, {.hardness = 2});
    EXPECT_FALSE(stone.hurt(2, true)) << "as hard as the pickaxe";
    EXPECT_FALSE(stone.hurt(1, true));
    EXPECT_TRUE(stone.hurt(3, false)) << "only asked";
    EXPECT_EQ(stone.state, Mine::State::Idle);

    EXPECT_TRUE(stone.hurt(3, true));
    EXPECT_EQ(stone.state, Mine::State::Hit);
    stepMap(map, 6);
    EXPECT_TRUE(stone.hurt(3, true)) << "a second blow within the fifth of a second";
    // Fifteen steps have now passed since the first blow but only nine since the second. The state
    // is still Hit here and Idle four steps later, so the time is counted from the latest blow.
    stepMap(map, 9);
    EXPECT_EQ(stone.state, Mine::State::Hit) << "the timer began again";
    stepMap(map, 4);
    EXPECT_EQ(stone.state, Mine::State::Idle);
}

TEST_F(MineRocksTest, AKindShowsItsOwnFramesAndSkeletonOrThoseItBorrows) {
    EXPECT_EQ(Mine::spineNumberOf(29034), 29001);
    EXPECT_EQ(Mine::spineNumberOf(29032), 29024);
    EXPECT_EQ(Mine::spineNumberOf(29012), 29012);

    GameMap& map = layer(kLayerOne, 4, 2);
    const Mine& own = rock(map, 0, 0, 29012);
    EXPECT_EQ(own.frame()->name, "rock_12");
    // Crack frames are indexed from 0 but named from 1, so index 2 is the name ending in _3.
    EXPECT_EQ(own.crackFrames[2]->name, "rock_12_3");
    EXPECT_EQ(own.spineRes, "spine/rock/29012");
    EXPECT_EQ(own.getPos(), Vec2(64, 112));

    // Kind 29077 falls back to the frames of rock_1 instead of being left without a picture.
    const Mine& stranger = rock(map, 3, 1, 29077);
    EXPECT_EQ(stranger.frame()->name, "rock_1");
    EXPECT_EQ(stranger.crackFrames[0]->name, "rock_1_1");
}

TEST_F(MineRocksTest, AReportedBreakWaitsForTheBlowThenCrumblesAndLeavesTheCellFree) {
    GameMap& map = layer(kLayerOne, 4, 2);
    const Weak<Mine> stone = &rock(map, 2, 1, 29011);
    // The id is read while the rock is alive, because the lookup by id must later show that the
    // map has let go of it.
    const int id = stone->getId();
    // The waiting action stands for a pickaxe in mid-swing and holds back the result for this
    // cell.
    map.setMapObjectWaitAction(2, 1);
    mines().callBackUpdateMine(result(kLayerOne, 2, 1, 0));
    stepMap(map, 5);
    EXPECT_EQ(stone->state, Mine::State::Idle) << "the pickaxe is still swinging";
    EXPECT_EQ(map.getMapBlock(2, 1)->tileType, TileType::Mine);

    map.clearMapObjectWaitAction(2, 1);
    stepMap(map, 2);
    EXPECT_EQ(stone->state, Mine::State::Crumbling);
    // The rock leaves the map's table and unblocks its cell as soon as it starts to crumble, while
    // the object itself lives on until the crumbling ends.
    EXPECT_EQ(map.getMine(id), nullptr);
    EXPECT_EQ(map.getMapBlock(2, 1)->tileType, TileType::None);
    EXPECT_FALSE(map.getMapBlock(2, 1)->blocked);
    stepMap(map, 40);
    EXPECT_FALSE(stone);
}

TEST_F(MineRocksTest, AnIdleRockTakenByTheMapGoesAtOnceButABreakingOneFinishes) {
    GameMap& map = layer(kLayerOne, 4, 2);
    const Weak<Mine> idle = &rock(map, 0, 0, 29011);
    const Weak<Mine> breaking = &rock(map, 1, 0, 29011);
    // Marks the rock as already due to break, which is what makes clearSelf() let it finish where
    // the idle rock goes within a step.
    breaking->deathPending = true;
    stepMap(map, 2);
    map.removeMine(0, 0, true);
    breaking->clearSelf();
    step();
    EXPECT_FALSE(idle);
    ASSERT_TRUE(breaking);
    stepMap(map, 40);
    EXPECT_FALSE(breaking);
}

TEST_F(MineRocksTest, ATrapSpringsWhenItsRockHasBrokenAndCostsTheCardByItsKind) {
    struct Case {
        int trapType;
        int stamina;
        int left;
    };
    // The costs are 30 - 18 = 12 for kind 3 and 30 - 28 = 2 for kind 7, while a card holding 4
    // loses nothing to kind 1.
    for (const auto [trapType, stamina, left] : {Case{3, 30, 18}, Case{7, 30, 28}, Case{1, 4, 4}}) {
        SCOPED_TRACE(trapType);
        // Adding the kind to the map id gives each case a layer of its own: 136, 140 and 134.
        GameMap& map = layer(kLayerOne + trapType, 3, 2);
        CharacterCard& paying = card(stamina);
        rock(map, 1, 1, 29011, {.trapType = static_cast<std::uint16_t>(trapType)});
        mines().callBackUpdateMine(result(map.mapId, 1, 1, 0));
        EXPECT_EQ(paying.sp, stamina) << "not before the rock has broken";
        stepMap(map, 3);
        EXPECT_EQ(paying.sp, left);
        EXPECT_EQ(map.getMineMapBlock(1, 1)->hp, 0);
        EXPECT_NE(map.objectLayer->childByName(std::to_string(1 * 3 + 1 * 2)), nullptr) << "its creature jumps out";
        stepMap(map, 40);
    }
}

TEST_F(MineRocksTest, ResultsThatArriveTogetherEachWaitForTheirOwnRock) {
    GameMap& map = layer(kLayerOne, 5, 3);
    // The locked rock below stands on this cell, so breaking it uncovers the stairs.
    map.mineDoorCell = {4, 2};
    CharacterCard& paying = card(50);
    rock(map, 0, 0, 29011, {.trapType = 2});
    rock(map, 4, 2, 29011, {.locked = 1});
    Mine& later = rock(map, 2, 0, 29011, {.hp = 2});
    later.beingMined = true;
    mines().callBackUpdateMine(result(kLayerOne, 0, 0, 0));
    mines().callBackUpdateMine(result(kLayerOne, 4, 2, 0));
    // The beingMined flag and the grid's hp change during the callback itself, without waiting for
    // a map step.
    mines().callBackUpdateMine(result(kLayerOne, 2, 0, 1));
    EXPECT_FALSE(later.beingMined) << "the server has answered its blow";
    EXPECT_EQ(map.getMineMapBlock(2, 0)->hp, 1);
    mines().callBackUpdateMine(result(kLayerOne, 2, 0, 0));
    // Four results were sent for three cells. The later one for 2,0, with hp 0, took the place of
    // the one with hp 1.
    EXPECT_EQ(mines().pendingBlockUpdates.at(kLayerOne).size(), 3u) << "a cell's newer result replaced its older";

    stepMap(map, 3);
    EXPECT_EQ(paying.sp, 45) << "the first cell's trap";
    EXPECT_EQ(map.getMapBlock(4, 2)->tileType, TileType::LockedMinePortal) << "the second cell's stairs";
    EXPECT_EQ(map.objectsOf(Kind::MinePortal).size(), 1u);
    EXPECT_THAT(mines().pendingBlockUpdates, IsEmpty());
}

TEST_F(MineRocksTest, AnOpenedOreCellShowsWhatItHolds) {
    GameMap& map = layer(kLayerOne, 3, 1);
    rock(map, 1, 0, 29012, {.hp = 4, .hardness = 1});
    // The rock is looked up again by id after the result, since the object first spawned may have
    // been replaced by then.
    const int id = map.getMineMapBlock(1, 0)->rockId;
    mines().callBackUpdateMine(result(kLayerOne, 1, 0, 4, 1));
    stepMap(map, 3);
    const Mine* ore = map.getMine(id);
    ASSERT_NE(ore, nullptr) << "a rock of the cell's own kind in its place";
    EXPECT_EQ(std::tuple(ore->itemId, ore->hp, ore->hardness, ore->breakable), std::tuple(29012, 4, 1, true));
    EXPECT_EQ(map.getMineMapBlock(1, 0)->openIt, 1);
}

TEST_F(MineRocksTest, TheChestOverLayerTensStairsClosesThePassageAndAsksForTheLayerAgain) {
    if (!contains(mineChestList, kChest)) {
        mineChestList.push_back(kChest);
    }
    GameMap& map = layer(kClosedPassage, 9, 5);
    map.mineDoorCell = {7, 3};
    // Reading sent() also empties it, so this drops earlier messages and the later check sees only
    // those the chest causes.
    sent();
    Mine& chest = rock(map, 7, 3, kChest, {.locked = 1, .hp = 1});
    ASSERT_TRUE(chest.chest);
    mines().callBackUpdateMine(result(kClosedPassage, 7, 3, 0));
    stepMap(map, 3);
    EXPECT_EQ(map.getMapBlock(7, 3)->tileType, TileType::LockedMinePortal);
    EXPECT_THAT(sent(), ElementsAre("0053 474", "0285 142")) << "the chest starts the mission that opens the way";
    views().processQueue();
    EXPECT_FALSE(isOpen(UINAME::MineCommon)) << "not before the fade";
    runFor(3);
    EXPECT_TRUE(isOpen(UINAME::MineCommon));
    EXPECT_THAT(textOf("text_word"), testing::StartsWith("向下的通道是关闭着的，你可以得去询问别人怎么才能打开……"));
}

// The reply "OK" names no cell. The chest at 7,3 is freed although the request named 2,2, and
// "ERROR" frees neither.
TEST_F(MineRocksTest, AChestReplyFreesTheRequestOfLayerTensChestAlone) {
    GameMap& map = layer(kClosedPassage, 9, 5);
    Mine& answered = rock(map, 7, 3, kChest);
    Mine& other = rock(map, 2, 2, kChest);
    answered.chestRequested = other.chestRequested = true;
    mines().openMineChesh(kClosedPassage, 2, 2);
    EXPECT_THAT(sent(), ElementsAre("0304 142,2,2"));
    mines().callBackopenChesh("ERROR");
    EXPECT_TRUE(answered.chestRequested);
    mines().callBackopenChesh("OK");
    EXPECT_FALSE(answered.chestRequested);
    EXPECT_TRUE(other.chestRequested);
}

TEST_F(MineRocksTest, ARockResultThatCannotBeUsedIsLoggedAndChangesNothing) {
    GameMap& map = layer(kLayerOne, 3, 2);
    rock(map, 1, 1, 29011);
    const std::string before = describe(map);
    // In turn: a map that was not added, a column one past the last, a negative column, seven
    // fields instead of nine, and an hp that is not a number.
    for (const std::string& bad : {result(150, 1, 1, 0), result(kLayerOne, 3, 1, 0), result(kLayerOne, -1, 0, 0),
                                   std::string("1,1,0,0,1,0,133"), std::string("1,1,0,x,1,0,133,0,0")}) {
        SCOPED_TRACE(bad);
        expectLog("refused a rock result");
        const int logged = logCount("refused a rock result");
        mines().callBackUpdateMine(bad);
        EXPECT_EQ(logCount("refused a rock result"), logged + 1);
    }
    mines().callBackUpdateMine("");
    // Gives a result that had been queued by mistake the time to show up in the map's description.
    stepMap(map, 3);
    EXPECT_EQ(describe(map), before);
    EXPECT_THAT(mines().pendingBlockUpdates, IsEmpty());
}

TEST_F(MineRocksTest, ANewGridDropsTheResultsOfTheOldOne) {
    GameMap& map = layer(kLayerOne, 3, 1);
    rock(map, 1, 0, 29011, {.trapType = 1});
    // Keeps the result pending, so that there is something for the new grid to drop.
    map.setMapObjectWaitAction(1, 0);
    mines().callBackUpdateMine(result(kLayerOne, 1, 0, 0));
    ASSERT_FALSE(mines().pendingBlockUpdates.empty());
    map.setMineCells(std::vector<MineCell>(3));
    EXPECT_THAT(mines().pendingBlockUpdates, IsEmpty());
}

}  // namespace
}  // namespace kyv
