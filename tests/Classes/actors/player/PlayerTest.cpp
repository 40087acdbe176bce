/*
 * Tests the player's avatar: which cells a tool reaches, and how walking, tool use, placing and
 * server replies change its state. The Reach tests check pure cell geometry, while the Avatar
 * tests draw a small map as text, put the player on it with standOn() and advance it frame by
 * frame with play(). An action called on the player mostly takes effect during those frames, so
 * the requests are read afterwards through uses(). Cells are written as column, then row, with row
 * 0 at the top.
 */
#include "actors/player/Player.h"

#include "actors/player/Reach.h"
#include "engine/scene/Stage.h"
#include "net/WSManager.h"
#include "systems/items/Backpack.h"
#include "systems/items/ItemProvider.h"
#include "tests/support/game/MapTest.h"
#include "world/objects/farming/Crop.h"

namespace kyv {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using Cells = std::vector<MapCell>;
using State = Player::PlayerState;

constexpr int kUp = 0, kRight = 1, kDown = 2, kLeft = 3;

// The charge is the number of cells, laid three wide across the facing and growing ahead: facing
// down, 3 covers columns 5 to 7 of one row, and 9 adds the two rows below. A charge of 4 has no
// pattern of its own and gives the single cell. The lists are compared in order, so the sequence
// of the cells is fixed too.
TEST(Reach, ChargePatterns) {
    const struct {
        int facing;
        int charge;
        Cells cells;
    } kCases[] = {
        {kUp, 1, {{5, 5}}},
        {kDown, 4, {{5, 5}}},
        {kDown, 3, {{5, 5}, {6, 5}, {7, 5}}},
        {kLeft, 3, {{5, 5}, {5, 4}, {5, 3}}},
        {kUp, 6, {{5, 5}, {6, 5}, {7, 5}, {5, 4}, {6, 4}, {7, 4}}},
        {kRight, 6, {{5, 5}, {6, 5}, {5, 4}, {6, 4}, {5, 3}, {6, 3}}},
        {kLeft, 6, {{5, 5}, {4, 5}, {5, 4}, {4, 4}, {5, 3}, {4, 3}}},
        {kDown, 9, {{5, 5}, {6, 5}, {7, 5}, {5, 6}, {6, 6}, {7, 6}, {5, 7}, {6, 7}, {7, 7}}},
    };
    for (const auto& each : kCases) {
        EXPECT_EQ(reach::chargePattern({5, 5}, each.facing, each.charge), each.cells)
            << each.facing << ' ' << each.charge;
    }
}

// The start is left out and the end included, so a line to its own cell is empty. Each step
// changes either column or row, which is why {0,3} to {1,0} takes four cells without a diagonal.
TEST(Reach, CellsOnALine) {
    EXPECT_EQ(reach::cellsOnLine({2, 2}, {2, 2}), Cells{});
    EXPECT_EQ(reach::cellsOnLine({2, 2}, {0, 2}), (Cells{{1, 2}, {0, 2}}));
    EXPECT_EQ(reach::cellsOnLine({0, 3}, {1, 0}), (Cells{{0, 2}, {0, 1}, {1, 1}, {1, 0}}));
}

class Avatar : public test::MapTest {
public:
    // Runs before the base fixture is torn down, so the player lets go of its map while the
    // fixture still exists.
    ~Avatar() override { player->setMap(nullptr); }

    /// Stands in the middle of the cell, on a map drawn as for `addMap`.
    GameMap& standOn(const std::vector<std::string>& rows, MapCell cell, int facing) {
        // A new id on each call lets one test stand on several maps in turn.
        GameMap& map = addMap(++lastMapId_, rows);
        game().currentMap = &map;
        player->setMap(&map);
        // The last checked position moves along with the player, so that being put here does not
        // count as distance walked.
        player->setPos(player->lastCheckPos = reach::centreOf(cell));
        player->setPlayerFaceTo(facing);
        play(2);
        return map;
    }

    void play(int frames) {
        // Updates the player alone; the map and the rest of the game do not advance.
        for (; frames > 0; --frames) {
            player->update(Stage::kFrameTime);
        }
    }

    /// Puts the item into the first slot, and in the avatar's hand.
    Item* hold(int itemId, int amount = 1) {
        Backpack::instance->exchange(0, ItemProvider::instance->spawnItemWithAmount(itemId, amount));
        Backpack::instance->equip(0);
        // Gives the player a frame to take notice of the newly equipped item before an action uses
        // it.
        play(1);
        return Backpack::instance->at(0);
    }

    /// The tool requests since the last call, without their command.
    test::Frames uses() {
        test::Frames found;
        // Empties the whole list of sent frames, so requests with other commands are dropped here
        // as well.
        for (const std::string& frame : sent()) {
            if (frame.starts_with("0003 ")) {
                found.push_back(frame.substr(5));
            }
        }
        return found;
    }

    const Ref<Player> player = [] {
        // The sprite set is chosen after init(), on an object that is already set up.
        Ref<Player> made = make<Player>();
        made->init();
        made->setSpriteSet("chr1");
        return made;
    }();

private:
    int lastMapId_ = 20;
};

TEST_F(Avatar, SowsTheNearestCellAndPrefersWhatIsAhead) {
    const struct {
        std::vector<std::string> rows;
        test::Frames uses;
    } kCases[] = {
        {{"..f..", ".f.f.", "....."}, {"1,3,1,3"}},
        // Of equals the upper one, and a detour counts.
        {{"..f..", ".....", "..f.."}, {"1,2,0,3"}},
        {{"...#.", "f..#f", "...#."}, {"1,0,1,3"}},
        {{"........", ".......f", "........"}, {}},
    };
    for (const auto& each : kCases) {
        standOn(each.rows, {2, 1}, kRight);
        player->seed(hold(8006));
        play(120);
        EXPECT_EQ(uses(), each.uses) << each.rows[1];
        EXPECT_EQ(player->state, State::IDLE);
    }
}

TEST_F(Avatar, WalkingCancelsAnActionThatHasNotBegun) {
    standOn({".....f"}, {1, 0}, kRight);
    player->seed(hold(8006));
    EXPECT_EQ(player->state, State::MOVETOTARGETANDTOOL);
    // A step to the left drops the pending walk to the field and turns the avatar, so the hoe
    // strikes column 0. The single request ends in 2, the hoe, and none ends in 3 for sowing.
    player->moveToward({-1, 0});
    player->moveToward({});
    player->hoe(hold(2001));
    play(60);
    EXPECT_THAT(uses(), ElementsAre("1,0,0,2"));
}

TEST_F(Avatar, StopsAtWallsLockedLandAndTheEdge) {
    GameMap& map = standOn({"...", "..#", "..."}, {1, 1}, kUp);
    // Locks the cell below the start, which is open ground otherwise.
    map.changeLockCount({1, 2}, {1, 2}, 1);
    const struct {
        Vec2 direction;
        Vec2 end;
    } kCases[] = {{{1, 0}, {206, 192}}, {{0, 1}, {192, 241}}, {{-1, 0}, {50, 192}}, {{-1, -0.2f}, {50, 50}}};
    // Cells are 128 px wide. The wall begins at x 256 and stops the avatar 50 px before it, at
    // 206, as the map's edge does at 50. The locked cell begins at y 256 and lets it come as near
    // as 241. The slanted walk slides up along the edge into the corner.
    for (const auto& each : kCases) {
        player->setPos({192, 192});
        player->moveToward(each.direction);
        play(120);
        EXPECT_LT(player->pos.distanceTo(each.end), 9) << each.direction << " ends at " << player->pos;
    }
}

TEST_F(Avatar, ReportsOnceUntilAnsweredAndIsOnlyPulledFromAfar) {
    const GameMap& map = standOn({std::string(60, '.')}, {0, 0}, kRight);
    const auto reports = [this] {
        return std::ranges::count_if(sent(), [](auto& frame) { return frame.starts_with("0001 "); });
    };
    game().bootState = BootState::Running;
    player->moveToward({1, 0});
    play(400);
    // The walk lasts 400 frames, yet a second report has to wait for the answer to the first.
    EXPECT_EQ(reports(), 1);

    const Vec2 reached = player->pos;
    const int reportedX = static_cast<int>(player->lastCheckPos.x);
    // The answer is measured against the reported position, not the present one: 300 px off is let
    // pass, while 500 px off moves the avatar there.
    receive(fmt::format("0001 {},{},64", map.mapId, reportedX - 300));
    EXPECT_EQ(player->pos, reached);
    receive(fmt::format("0001 {},{},64", map.mapId, reportedX - 500));
    EXPECT_EQ(player->pos, Vec2(reportedX - 500, 64));
    play(1);
    // The answers have cleared the way, so the next frame reports again.
    EXPECT_EQ(reports(), 1);
}

TEST_F(Avatar, ALateConfirmationTakesTheBuildingAndNotWhatIsHeldNow) {
    standOn({"......", "......", "......", "......"}, {1, 2}, kRight);
    player->checkPlace(hold(22004));
    EXPECT_EQ(player->state, State::WAITINGFORREPLY);
    // No reply comes, but the avatar must not stay blocked: within these frames it is free for
    // other actions.
    play(35);
    EXPECT_FALSE(player->isOccupied());

    Backpack::instance->putAndClean(ItemProvider::instance->spawnItem(2001));
    player->hoe(Backpack::instance->at(1));
    // By now slot 0 still holds the building while the tool in slot 1 is in use. The confirmation
    // has to find its item by the id 22004, or it would take the tool.
    player->place(22004, 2, 2, 2, 2, "", 1);
    EXPECT_FALSE(Backpack::instance->at(0));
    EXPECT_TRUE(Backpack::instance->at(1));
}

TEST_F(Avatar, TheCanSaysWhyItDoesNotPour) {
    GameMap& map = standOn({".f"}, {0, 0}, kRight);
    map.plantCrop(1, 0, 8006, nullptr, GameMap::kNewId);
    Item* can = hold(4001);
    can->useLeft = 0;
    player->waterCan(can, false);
    EXPECT_THAT(takeToasts(), ElementsAre("请到河边取水！"));

    // Tired, the avatar only goes through the motions.
    can->useLeft = 1;
    // The tired round comes first with one filling in the can; that the second round still sends a
    // request shows that the filling was not used up.
    for (const bool tired : {true, false}) {
        player->waterCan(can, tired);
        play(40);
        EXPECT_EQ(uses().size(), tired ? 0u : 1u);
    }

    runFor(2.1f);
    // The cell ahead becomes sea, and the can refuses it with a message of its own.
    map.getMapBlock(1, 0)->blockType = BlockType::DeepWater;
    player->waterCan(can, false);
    EXPECT_THAT(takeToasts(), ElementsAre("不能盛海水！"));
}

TEST_F(Avatar, UnsoundRepliesChangeNothing) {
    GameMap& map = standOn({".ff"}, {0, 0}, kRight);
    map.plantCrop(1, 0, 8006, nullptr, GameMap::kNewId);
    hold(8006, 5);
    game().bootState = BootState::Running;
    const std::string before = describe(map);
    // Bad values of several kinds: text for a number, missing fields, unknown maps, cells and
    // slots, and numbers too large for 32 or even 64 bits. Each frame must leave both the map's
    // description and the player's position as they were.
    for (const char* frame : {"0245 7,13001,2,0,4,{}",
                              "0245 7,13001,2,0,-1,{}",
                              "0245 7,13001,x,0,3,{}",
                              "0245 {}",
                              "0248 {},1,0,4001,9,1,5",
                              "0248 {},0,0,4001,3,-2147483648,5",
                              "0248 {},0,0,4001,3,1,5",
                              "0249 {},2,0,0,8006",
                              "0249 {},2,0,999,8006",
                              "0249 {},2,0,2,8006",
                              "0253 {},1",
                              "0001 {},500",
                              "0001 9999,500,500",
                              "0025 9999,500,500",
                              "0007 -5,99999,[]",
                              "0001 {},5000,64",
                              "0001 {},64,88888888888888888888",
                              "0001 {},-900,64",
                              "0025 {},99999999999,64",
                              "0025 {},64,-1"}) {
        // The frames are chosen at run time, so the format string needs fmt::runtime; those
        // without braces ignore the map id.
        receive(fmt::format(fmt::runtime(frame), map.mapId));
        EXPECT_EQ(describe(map), before) << frame;
        EXPECT_EQ(player->pos, Vec2(64, 64)) << frame;
    }
    EXPECT_FALSE(map.getCrop(1, 0)->watered);
    EXPECT_EQ(Backpack::instance->at(0)->amount, 5);
    EXPECT_EQ(Backpack::instance->at(0)->useLeft, 0);
    EXPECT_EQ(player->pos, Vec2(64, 64));
}

TEST_F(Avatar, CutSceneWalksAreSlowAndTriggersFireOnce) {
    const GameMap& map = standOn({"......"}, {0, 0}, kRight);
    // A reference to the player's own list, so the assignment installs the trigger and later
    // checks see it being removed.
    auto& triggers = player->getMovieShowTriggerInfos();
    // A document that does not exist, so that the show that the area starts ends at once.
    triggers = {{.docId = 99, .mapId = map.mapId, .maxX = 400, .minX = 300, .maxY = 128}};
    player->moveToPositionSlowlyAsyn(564, 64);
    play(30);
    // Half a second at 250 px a second gives 125 px, still short of the area that begins at x 300.
    EXPECT_NEAR(player->pos.x, 64 + 125, 5);
    EXPECT_EQ(triggers.size(), 1u);
    // Without the trigger these frames would be enough to reach 564.
    play(100);
    EXPECT_NEAR(player->pos.x, 300, 5) << "the show that the area starts stops the walk where it entered";
    EXPECT_EQ(player->state, State::IDLE);
    EXPECT_THAT(triggers, IsEmpty());
    player->moveToPositionSlowlyAsyn(564, 64);
    play(100);
    EXPECT_NEAR(player->pos.x, 564, 9) << "the area fired once";
    EXPECT_EQ(player->state, State::IDLE);
}

}  // namespace
}  // namespace kyv
