#include <deque>
#include <ranges>
#include <set>

#include "actors/player/Ground.h"
#include "actors/player/Player.h"
#include "actors/player/Reach.h"
#include "engine/scene/Stage.h"
#include "foundation/Tables.h"
#include "server/rules/world/World.h"
#include "tests/journeys/OnScreen.h"
#include "tests/support/game/Journey.h"
#include "world/GameMap.h"
#include "world/objects/buildings/Building.h"

namespace kyv {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

constexpr MapCell kHomeDoor{50, 14};
constexpr MapCell kHomeExit{7, 10};
constexpr MapCell kEastGate{78, 24};
constexpr int kMeadowMapId = 6;
constexpr int kKitchen = 22009;

Rect areaOf(MapCell cell) { return {Vec2{cell.col, cell.row} * kTileSize, Size{kTileSize, kTileSize}}; }

constexpr int kMineEntranceItemId = 22064;

/// The portals near `cell`.
std::vector<Rect> wayOutNear(const GameMap& map, MapCell cell) {
    std::vector<Rect> cells;
    for (int row = std::max(cell.row - 5, 0); row < std::min(cell.row + 6, map.height); ++row) {
        for (int col = std::max(cell.col - 5, 0); col < std::min(cell.col + 6, map.width); ++col) {
            // The mine entrance lets one in by its ticket screen, and has no door.
            const Building* building = ground::buildingOn(map, {col, row});
            if (map.getMapBlock(col, row)->tileType == TileType::Portal ||
                (building && building->buildingId == kMineEntranceItemId)) {
                cells.push_back(areaOf({col, row}));
            }
        }
    }
    return cells;
}

/// What the sample's maps hold for a player to use: the bed, the wardrobe, the work bench and the table of the home,
/// wells, workshops, the silo, the mailbox, the teleports, what the hens need, and the mine entrance and its lift.
/// Chests are found by their kind.
constexpr std::array kThingsToUse{36001, 36006, 36202, 36002, 22004, 22005, 22008, 22009, 22046, 22003, 22079, 26388,
                                  36020, 36021, 36022, 22064, 36365, 36452, 36391, 36392, 36393, 36394, 36395, 36396};

/// Something to use: the cells it covers, what of it must show, and the free cells beside it, from which it is used.
struct Use {
    std::string what;
    std::vector<MapCell> cells;
    std::vector<Rect> shown;
    std::vector<MapCell> from;
};

/// The free cells beside the cells, below them first, where a player faces what stands there.
std::vector<MapCell> besides(const GameMap& map, const std::vector<MapCell>& cells) {
    std::vector<MapCell> free;
    for (const int facing : {2, 3, 1, 0}) {
        for (const MapCell cell : cells) {
            const MapCell next = reach::ahead(cell, facing);
            if (ground::isWalkable(map, next) && !contains(cells, next) && !contains(free, next)) {
                free.push_back(next);
            }
        }
    }
    return free;
}

std::vector<Use> thingsToUse(const GameMap& map) {
    std::map<std::pair<TileType, int>, Use> found;
    for (int row = 0; row < map.height; ++row) {
        for (int col = 0; col < map.width; ++col) {
            const MAPBLOCK& block = *map.getMapBlock(col, row);
            const Building* building = ground::buildingOn(map, {col, row});
            if (block.tileType == TileType::Box) {
                Use& use = found[{block.tileType, block.objectId}];
                use.what = fmt::format("the chest {}", block.objectId);
                use.cells.push_back({col, row});
            } else if (building && contains(kThingsToUse, building->buildingId)) {
                Use& use = found[{block.tileType, block.objectId}];
                use.what = fmt::format("the building {} ({})", building->getId(), building->buildingId);
                use.cells.push_back({col, row});
            }
        }
    }
    std::vector<Use> uses;
    for (auto& [key, use] : found) {
        use.from = besides(map, use.cells);
        // Its face: the cells it stands on, and the row above them.
        const auto [left, right] = std::ranges::minmax(use.cells | std::views::transform(&MapCell::col));
        const auto [top, bottom] = std::ranges::minmax(use.cells | std::views::transform(&MapCell::row));
        use.shown = {Rect{Vec2{left, top - 1} * kTileSize, Size{right - left + 1, bottom - top + 2} * kTileSize}};
        uses.push_back(std::move(use));
    }
    return uses;
}

/// Each stretch of water, as the water cell on its shore that lies nearest the middle of the map, where a can is
/// filled, and that shore.
std::vector<Use> watersToUse(const GameMap& map) {
    std::set<MapCell> seen;
    std::vector<Use> uses;
    const Vec2 middle = Vec2{map.width, map.height} * 0.5f;
    for (int row = 0; row < map.height; ++row) {
        for (int col = 0; col < map.width; ++col) {
            if (!map.getMapBlock(col, row)->isWater() || seen.contains({col, row})) {
                continue;
            }
            Use use{fmt::format("the water at {},{}", col, row), {}, {}, {}};
            float nearest = std::numeric_limits<float>::max();
            for (std::deque open{MapCell{col, row}}; !open.empty(); open.pop_front()) {
                const MapCell cell = open.front();
                if (!seen.insert(cell).second) {
                    continue;
                }
                for (const MapCell next : reach::neighboursOf(cell)) {
                    const MAPBLOCK* block = map.getMapBlock(next.col, next.row);
                    if (block && block->isWater()) {
                        open.push_back(next);
                    } else if (const float distance = (Vec2{next.col, next.row} - middle).length();
                               ground::isWalkable(map, next) && distance < nearest) {
                        nearest = distance;
                        use.cells = {cell};
                        use.shown = {areaOf(cell)};
                        use.from = {next};
                    }
                }
            }
            uses.push_back(std::move(use));
        }
    }
    return uses;
}

/// The game fixes the places of the hens in every hen house, and in a window 1920 wide the HUD along the left covers
/// the first, in the second column, from wherever it is used.
bool isTheFirstHenPlace(const GameMap& map, const Use& use) {
    const Vec2 place = henHousePosList.front().front();
    return map.mapId >= kFirstFlexibleMapId && MainGame::instance->windowSize.width < 2400 &&
           use.cells == std::vector{MapCell{static_cast<int>(place.x), static_cast<int>(place.y)}};
}

/// At most this much of a thing to use may be hidden.
constexpr float kMostHidden = 0.2f;

/// The client takes no move from the server that is too short to matter: the rest is walked.
void standAt(Journey& journey, int mapId, MapCell cell) {
    journey.server().act(Journey::kAccount, [&](server::Request& request) {
        server::movePlayer(request, server::Point::centreOf(mapId, {cell.col, cell.row}));
    });
    journey.settle();
    if (Journey::game().getCurrentMapId() == mapId && Journey::playerCell() != cell) {
        journey.walkTo(cell);
    }
    journey.step(5);
}

/// Where one arrives, the way back is in sight, although the camera stops at the map's edge and the HUD stands along
/// it; and so is whatever one uses, from where one uses it.
void everyWayOutAndThingToUseShows(Journey& journey) {
    journey.enterFarm();
    MainGame& game = Journey::game();
    std::vector<std::pair<int, MapCell>> arrivals;
    for (const auto& [id, portal] : game.portalTable) {
        arrivals.emplace_back(portal.mapId, MapCell{portal.x / kTileSize, portal.y / kTileSize});
    }
    for (const auto& [mapId, cell] : arrivals) {
        standAt(journey, mapId, cell);
        ASSERT_EQ(game.getCurrentMapId(), mapId);
        EXPECT_LT(hiddenPartOf(wayOutNear(*game.currentMap, cell)), 0.5f)
            << "arriving on map " << mapId << " at " << cell;
    }

    std::vector<int> mapIds;
    std::ranges::copy(game.mapTable | std::views::keys, std::back_inserter(mapIds));
    for (const int mapId : mapIds) {
        const GameMap& map = *game.getMapById(mapId);
        std::vector<Use> uses = thingsToUse(map);
        std::ranges::move(watersToUse(map), std::back_inserter(uses));
        for (const Use& use : uses) {
            if (isTheFirstHenPlace(map, use)) {
                continue;
            }
            // From one side at least.
            float least = 1;
            for (auto from = use.from.begin(); from != use.from.end() && least >= kMostHidden; ++from) {
                standAt(journey, mapId, *from);
                ASSERT_EQ(game.getCurrentMapId(), mapId);
                least = std::min(least, hiddenPartOf(use.shown));
            }
            EXPECT_TRUE(use.from.empty() || least < kMostHidden) << use.what << " on map " << mapId;
            if (mapId >= kFirstHomeMapId && &use == &uses.front()) {
                journey.snapshot(fmt::format("inside-{}", mapId));
            }
        }
    }
}

TEST_F(Journey, Walk) {
    enterFarm();
    const Player& player = *Player::instance;
    snapshot("start");

    // The stick, then the keys: 500 pixels a second.
    const Vec2 stick = screenCenter(showing("Image_yaogan"));
    Vec2 from = player.pos;
    touchDown(stick);
    touchMove(stick + Vec2{150, 0});
    runFor(1);
    touchUp(stick + Vec2{150, 0});
    step();
    EXPECT_NEAR(player.pos.x - from.x, 500, 20);
    EXPECT_EQ(player.pos.y, from.y);
    EXPECT_EQ(player.state, Player::PlayerState::IDLE);
    from = player.pos;
    pressKey(Key::Down, 30);
    EXPECT_NEAR(player.pos.y - from.y, 250, 10);

    tapCell(57, 16);
    runFor(2);
    EXPECT_EQ(playerCell(), (MapCell{57, 16}));

    // Into the house, where a diagonal slides along the left wall.
    walkTo(kHomeDoor);
    EXPECT_EQ(game().getCurrentMapId(), kFirstHomeMapId);
    runFor(1);
    snapshot("home");
    walkTo({1, 6});
    from = player.pos;
    input::queueKey(Key::Left, true);
    pressKey(Key::Down, 20);
    input::queueKey(Key::Left, false);
    step();
    EXPECT_GT(player.pos.y - from.y, 100);
    EXPECT_NEAR(player.pos.x, kTileSize + 53, 4);

    runFor(3);
    from = player.pos;
    logInAgain();
    EXPECT_EQ(game().getCurrentMapId(), kFirstHomeMapId);
    EXPECT_LT(player.pos.distanceTo(from), 2);

    // The door shows above the quick bag, and a tap on it leads out.
    walkTo({kHomeExit.col, kHomeExit.row - 1});
    snapshot("door");
    tapCell(kHomeExit.col, kHomeExit.row);
    runFor(2);
    EXPECT_EQ(game().getCurrentMapId(), kHomeFarmMapId);
    EXPECT_EQ(playerCell(), (MapCell{kHomeDoor.col, kHomeDoor.row + 1}));

    // On to the next map. The server's answers must never pull the avatar back.
    walkTo(kEastGate);
    EXPECT_EQ(game().getCurrentMapId(), kMeadowMapId);
    from = player.pos;
    input::queueKey(Key::Right, true);
    for (int frame = 0; frame < 240; ++frame) {
        const float before = player.pos.x;
        step();
        ASSERT_GE(player.pos.x, before) << "in frame " << frame;
    }
    input::queueKey(Key::Right, false);
    EXPECT_GT(player.pos.x - from.x, 1000);
    runFor(3);
    snapshot("meadow");

    from = player.pos;
    logInAgain();
    EXPECT_EQ(game().getCurrentMapId(), kMeadowMapId);
    EXPECT_LT(player.pos.distanceTo(from), 2);
    EXPECT_THAT(server().refusals(), IsEmpty());
}

/// The avatar stands `offset` pixels beside the middle of its lane and walks on by the keys or by the stick, which
/// leans a little further away from the middle. True when it reaches another map.
bool walksThrough(Journey& journey, int facing, float offset, bool byStick) {
    const Player& player = *Player::instance;
    const GameMap* map = Journey::game().currentMap;
    const bool vertical = facing % 2 == 0;
    const auto across = [&] { return vertical ? player.pos.x : player.pos.y; };
    const float wanted = across() + offset;
    const Key sideways = vertical ? (offset > 0 ? Key::Right : Key::Left) : (offset > 0 ? Key::Down : Key::Up);
    input::queueKey(sideways, true);
    EXPECT_TRUE(
        journey.waitUntil([&] { return std::abs(across() - wanted) < 5 || (offset > 0) == (across() > wanted); }));
    input::queueKey(sideways, false);
    journey.step();

    const auto arrived = [&] { return Journey::game().currentMap.get() != map; };
    const Vec2 ahead = reach::ahead(Vec2{}, facing, 1);
    if (!byStick) {
        constexpr std::array kArrowKeys{Key::Up, Key::Right, Key::Down, Key::Left};
        input::queueKey(kArrowKeys[facing], true);
        const bool made = journey.waitUntil(arrived, 120);
        input::queueKey(kArrowKeys[facing], false);
        return made;
    }
    // The stick's y grows upwards.
    const Vec2 lean = vertical ? Vec2{offset > 0 ? 0.15f : -0.15f, 0} : Vec2{0, offset > 0 ? -0.15f : 0.15f};
    const Vec2 push = (Vec2{ahead.x, -ahead.y} + lean) * 150;
    const Vec2 stick = Journey::screenCenter(journey.showing("Image_yaogan"));
    journey.touchDown(stick);
    journey.touchMove(stick + push);
    const bool made = journey.waitUntil(arrived, 120);
    journey.touchUp(stick + push);
    return made;
}

// A door lets the avatar in when it walks at it somewhere in the door's column, not only in the middle, or a little
// beside the column, with most of its box in front of the opening.
TEST_F(Journey, TheKeysAndTheStickGoThroughADoorOffItsMiddle) {
    enterFarm();
    const MapCell outside{kHomeDoor.col, kHomeDoor.row + 1};
    const MapCell inside{kHomeExit.col, kHomeExit.row - 1};
    constexpr int kUp = 0;
    constexpr int kDown = 2;
    for (const bool byStick : {false, true}) {
        for (const float offset : {-45.f, 45.f, -75.f, 75.f}) {
            const std::string how = fmt::format("{} {:+}", byStick ? "stick" : "keys", offset);
            walkTo(outside);
            ASSERT_TRUE(walksThrough(*this, kUp, offset, byStick)) << "into the home by " << how;
            ASSERT_TRUE(waitUntil([] { return !isOpen(UINAME::LoadingSwitch); }, 1200));
            settle();
            EXPECT_EQ(game().getCurrentMapId(), kFirstHomeMapId);

            walkTo(inside);
            ASSERT_TRUE(walksThrough(*this, kDown, offset, byStick)) << "out of the home by " << how;
            ASSERT_TRUE(waitUntil([] { return !isOpen(UINAME::LoadingSwitch); }, 1200));
            settle();
            EXPECT_EQ(game().getCurrentMapId(), kHomeFarmMapId);
        }
    }

    // A wall without an opening still stops the avatar where it stands.
    walkTo({kHomeDoor.col + 2, kHomeDoor.row + 1});
    const Vec2 before = Player::instance->pos;
    pressKey(Key::Up, 30);
    EXPECT_EQ(Player::instance->pos.x, before.x);
    EXPECT_EQ(game().getCurrentMapId(), kHomeFarmMapId);
}

TEST_F(Journey, TheCompassLeadsAcrossMaps) {
    enterFarm();
    Player& player = *Player::instance;
    const auto arrive = [&] { return waitUntil([&] { return player.state == Player::PlayerState::IDLE; }, 3000); };
    walkTo(kHomeDoor);

    ASSERT_TRUE(player.setCompassTarget(kKitchen));
    EXPECT_EQ(player.state, Player::PlayerState::PATHFINDING);
    runFor(2);
    EXPECT_TRUE(player.compassSprite->isVisible());
    snapshot("way");
    ASSERT_TRUE(arrive());
    EXPECT_EQ(game().getCurrentMapId(), kHomeFarmMapId);
    EXPECT_LE(player.pos.distanceTo(reach::centreOf({68, 23})), 180);
    EXPECT_FALSE(player.compassSprite->isVisible());

    // A tutorial's finder ends beside what it has found, facing it.
    player.findNearestFreshWater();
    ASSERT_TRUE(arrive());
    step(2);
    const MapCell faced = reach::ahead(playerCell(), player.faceDir);
    EXPECT_TRUE(game().currentMap->getMapBlock(faced.col, faced.row)->isWater()) << faced;

    // Land that has not been bought cannot be reached, and a tap overrules a search that is under way.
    takeToasts();
    ASSERT_TRUE(player.setCompassTarget(kHomeFarmMapId, 46, 61, true, false, false));
    step(2);
    EXPECT_THAT(takeToasts(), ElementsAre("路被堵死了走不过去！"));
    EXPECT_EQ(player.state, Player::PlayerState::IDLE);
    walkTo({56, 17});
    touchDown(cellOnScreen(58, 17));
    ASSERT_TRUE(player.setCompassTarget(kKitchen));
    touchUp(cellOnScreen(58, 17));
    ASSERT_TRUE(arrive());
    EXPECT_EQ(playerCell(), (MapCell{58, 17}));
}

TEST_F(Journey, EveryWayOutShowsBesideTheHud) { everyWayOutAndThingToUseShows(*this); }

TEST_F(Journey, EveryWayOutShowsBesideTheHudInAWideWindow) {
    Stage::get().setFrameSize({2400, 1080});
    everyWayOutAndThingToUseShows(*this);
}

}  // namespace
}  // namespace kyv
