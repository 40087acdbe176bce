// Sending the avatar somewhere: by the compass, or to whatever a tutorial wants to show.

#include <deque>
#include <ranges>
#include <set>

#include "actors/npc/Npc.h"
#include "actors/npc/NpcTemplate.h"
#include "actors/player/Ground.h"
#include "actors/player/Player.h"
#include "actors/player/Reach.h"
#include "foundation/Tables.h"
#include "systems/game/GameHooks.h"
#include "views/guides/NoviceGuideMgr.h"
#include "world/GameMap.h"
#include "world/objects/animals/PoultryHouse.h"
#include "world/objects/buildings/Building.h"
#include "world/objects/farming/Crop.h"

namespace kyv {
namespace {

// setCompassTarget sorts ids by these two bounds, both inclusive: 20000 is still an NPC, 20001 to
// 100000 are buildings, and anything above is a place in the NPC template table.
constexpr int kLastNpcId = 20000;
constexpr int kLastBuildingId = 100000;
constexpr std::array kExactPlaceIds{100017, 100019};

constexpr int kRuinMapId = 1;
constexpr int kRuinedHouseId = 50008;
constexpr int kTroughId = 36020;
constexpr int kOrderBoardId = 22060;
constexpr int kPetHouseId = 22007;
constexpr int kHuntingMapId = 3;
constexpr MapCell kHuntingSpot{18, 36};

/// The first free cell at or below the building's bottom row, from its middle outwards.
std::optional<MapCell> entranceOf(const GameMap& map, const Building& building) {
    const int width = building.buildingEntry ? building.buildingEntry->mapOccupyWidth : 1;
    const int middle = building.mapCol + width / 2;
    const bool even = width % 2 == 0;
    std::vector columns{middle};
    for (int i = 1; i <= width / 2 - (even ? 2 : 1); ++i) {
        columns.insert(columns.end(), {middle - i, middle + i});
    }
    if (even) {
        columns.push_back(building.mapCol);
    }
    // A row is given up only when none of its columns is free, so the result can lie well below
    // the building. A map blocked down to its last row gives nothing.
    for (int row = building.mapRow; row < map.height; ++row) {
        for (const int col : columns) {
            if (const MAPBLOCK* block = map.getMapBlock(col, row); block && !block->blocked) {
                return MapCell{col, row};
            }
        }
    }
    return std::nullopt;
}

// A null map gives an empty list, so callers test only for emptiness. Buildings with a negative
// column are dropped, as they have no cell to walk to.
std::vector<Building*> buildingsOf(const GameMap* map, int itemId) {
    std::vector<Building*> buildings = map ? map->getBuildingList() : std::vector<Building*>{};
    std::erase_if(buildings,
                  [=](const Building* building) { return building->buildingId != itemId || building->mapCol < 0; });
    return buildings;
}

/// The columns or rows along one side of a search ring. The map's last one is left out.
auto sideOfRing(int from, int radius, int count) {
    // The low end is clamped to 0 and the high end is exclusive. From -2 with radius 3 and count
    // 10 this gives 0 to 3. The outer max keeps the end from falling below the start, which iota
    // does not allow; a side beyond the map becomes empty.
    const int first = std::max(from, 0);
    return std::views::iota(first, std::max(first, std::min(from + 2 * radius, count - 1)));
}

// The way leads from the outdoor map to the home building and on to the map of its interior. Null
// comes back when a link is missing, so callers must check.
const GameMap* homeInterior() {
    const GameHooks& game = *GameHooks::instance;
    const GameMap* outside = game.getMapById(game.homeBuildingMapId);
    const Building* home = outside ? outside->getBuildingById(game.homeBuildingId) : nullptr;
    return home ? game.getMapById(valueOr(fixedBuildingMapMap, home->buildingId)) : nullptr;
}

// The ground type alone is not enough: a cell whose tile type is anything but None is refused, and
// so is one without a block.
bool isOpen(const GameMap& map, MapCell cell, std::initializer_list<BlockType> grounds) {
    const MAPBLOCK* block = map.getMapBlock(cell.col, cell.row);
    return block && block->tileType == TileType::None && contains(grounds, block->blockType);
}

}  // namespace

/// A search that spreads from map to map. Trying a place to stand takes the path thread, so it goes on over frames.
struct Player::GuideSearch {
    struct Start {
        int mapId = 0;
        MapCell cell;
    };

    Predicate accepts;
    // Taken from the front and filled at the back, so maps fewer portals away are searched first.
    std::deque<Start> starts;
    // An id is entered when its map is queued, not when it is searched. Each map is thus queued
    // once, and portals leading in a circle cannot keep the search running.
    std::set<int> seenMapIds;
    int mapId = 0;
    std::deque<MapCell> stands;  ///< Beside the cell found on `mapId`, and not tried yet.

    // Serves findBlockWholeMap as its predicate but also collects: each portal met on the way
    // queues the map behind it, and the answer false lets the search go on. It dereferences the
    // block unchecked, relying on being asked only about cells inside the map.
    bool visit(const GameMap& map, MapCell cell) {
        const MAPBLOCK& block = *map.getMapBlock(cell.col, cell.row);
        if (block.tileType == TileType::Portal) {
            const Portal* portal = GameHooks::instance->getPortal(block.objectId);
            // The insertion stands last because it has an effect: a map refused for its id is not
            // marked as seen.
            if (portal && portal->mapId < kFirstHomeMapId && seenMapIds.insert(portal->mapId).second) {
                starts.push_back({portal->mapId, reach::cellAt({portal->x, portal->y})});
            }
            return false;
        }
        // A match with no walkable neighbour is passed over, since the avatar could not stand
        // beside it.
        return accepts(map, cell) && std::ranges::any_of(reach::neighboursOf(cell),
                                                         [&](MapCell near) { return ground::isWalkable(map, near); });
    }
};

// True means that the id was resolved, not that a route exists. A map id of 0 or less starts no
// walk and still returns true.
bool Player::setCompassTarget(int id) {
    const auto walkTo = [this](int mapId, MapCell cell, bool exact) {
        if (mapId > 0) {
            setCompassTarget(mapId, cell.col, cell.row, true, exact, false);
        }
        return true;
    };
    if (id <= kLastNpcId) {
        const Npc* npc = GameHooks::instance->getNpcById(id);
        if (!npc) {
            return false;
        }
        // An NPC that is on no map at the moment is sought on the map its mapIndex names.
        const GameMap* map = npc->parentMap.get();
        return walkTo(map ? map->mapId : npc->mapIndex, {npc->mapCol, npc->mapRow}, false);
    }
    if (id > kLastBuildingId) {
        const NpcTemplate* place = findValue(Npc::npcTemplateMap, id);
        return place && walkTo(place->mapId, {place->x, place->y}, contains(kExactPlaceIds, id));
    }
    for (const auto& [mapId, map] : GameHooks::instance->mapTable) {
        for (const Building* building : buildingsOf(map, id)) {
            // A building without a free entrance is skipped, and the search goes on to the next
            // one with this id, on this map or a later one.
            if (const std::optional<MapCell> entrance = entranceOf(*map, *building)) {
                return walkTo(mapId, *entrance, false);
            }
        }
    }
    return false;
}

// Tests square rings of growing radius and leaves the first match in targetCol and targetRow;
// without a match they stay as they were. The radius starts at 1, so the centre itself is not
// tested.
bool Player::findBlockWholeMap(const GameMap& map, MapCell centre, const Predicate& accepts) {
    const auto found = [&](int col, int row) {
        if (!map.isInside(col, row) || !accepts(map, {col, row})) {
            return false;
        }
        targetCol = col;
        targetRow = row;
        return true;
    };
    for (int radius = 1;; ++radius) {
        const int left = centre.col - radius;
        const int right = centre.col + radius;
        const int top = centre.row - radius;
        const int bottom = centre.row + radius;
        // The search ends only when all four sides lie outside, since a centre near an edge still
        // has cells to test on the other sides.
        if (left < 0 && top < 0 && right >= map.width && bottom >= map.height) {
            return false;
        }
        const auto onRow = [&](int row, int from) {
            return std::ranges::any_of(sideOfRing(from, radius, map.width), [&](int col) { return found(col, row); });
        };
        const auto onColumn = [&](int col, int from) {
            return std::ranges::any_of(sideOfRing(from, radius, map.height), [&](int row) { return found(col, row); });
        };
        // Each side covers 2 * radius cells and leaves its last corner to a neighbouring side, so
        // no cell is tested twice. Around (5, 5) with radius 1, the top takes columns 4 and 5, the
        // right rows 4 and 5, the bottom columns 5 and 6, and the left rows 5 and 6.
        if (onRow(top, left) || onColumn(right, top) || onRow(bottom, left + 1) || onColumn(left, top + 1)) {
            return true;
        }
    }
}

void Player::findBesideFreeCell(Predicate accepts) {
    // Shared, because the route callbacks go on using the search after this method has returned.
    const auto search = std::make_shared<GuideSearch>();
    search->accepts = std::move(accepts);
    search->starts.push_back({currentMap->mapId, reach::cellAt(pos)});
    // Marked at once, so that a portal leading back does not queue the starting map again.
    search->seenMapIds.insert(currentMap->mapId);
    genericAutoFindTargetBlock(search);
}

// Runs once at the start and again after each failed route. Remaining stands of the current match
// are tried first; when they run out, the search moves on to the next queued map, so each map
// offers one match.
void Player::genericAutoFindTargetBlock(const std::shared_ptr<GuideSearch>& search) {
    while (search->stands.empty() && !search->starts.empty()) {
        const auto [mapId, start] = search->starts.front();
        search->starts.pop_front();
        const GameMap* map = GameHooks::instance->getMapById(mapId);
        // Even a search without a match may have queued further maps through visit, which is what
        // keeps the loop going.
        if (!map || !findBlockWholeMap(*map, start, std::bind_front(&GuideSearch::visit, search.get()))) {
            continue;
        }
        // The sides towards the start come first.
        const int colStep = targetCol > start.col ? -1 : 1;
        // With the start in row 5 and the target in row 9 the step is -1, so row 8 is tried before
        // row 10.
        const int rowStep = targetRow > start.row ? -1 : 1;
        search->mapId = mapId;
        search->stands = {{targetCol + colStep, targetRow},
                          {targetCol, targetRow + rowStep},
                          {targetCol - colStep, targetRow},
                          {targetCol, targetRow - rowStep}};
        std::erase_if(search->stands, [map](MapCell cell) { return !ground::isWalkable(*map, cell); });
    }
    if (search->stands.empty()) {
        return;
    }
    const MapCell stand = search->stands.front();
    search->stands.pop_front();
    // The callback holds a share of the search and so keeps it alive until the route is decided.
    // The target cell still holds the match, which the avatar turns to on arrival.
    startRoute({.mapId = search->mapId, .cell = stand, .exact = true, .noRoadCost = true},
               [this, search](bool found) { found ? awaitGuideArrival() : genericAutoFindTargetBlock(search); });
}

// The route ends at `stand`, while `faced` is kept as the target for the turn on arrival. If no
// route is found, nothing more happens and the guide stays at its stage.
void Player::guideTo(int mapId, MapCell faced, MapCell stand) {
    targetCol = faced.col;
    targetRow = faced.row;
    startRoute({.mapId = mapId, .cell = stand, .exact = true}, [this](bool found) {
        if (found) {
            awaitGuideArrival();
        }
    });
}

void Player::awaitGuideArrival() {
    arrivalCallback_ = [this] { noviceGuideCallback(); };
    state = PlayerState::MOVETOTARGETANDCALLBACK;
}

void Player::noviceGuideCallback() {
    // Points from the avatar to the middle of the target cell; setDraw takes the facing angle from
    // this vector.
    moveDir = reach::centreOf(target()) - pos;
    NoviceGuideMgr::getInstance()->goNextStage();
}

void Player::findNearestWater() {
    findBesideFreeCell([](const GameMap& map, MapCell cell) {
        return isOpen(map, cell, {BlockType::Water, BlockType::DeepWater});
    });
}

// Unlike findNearestWater, this does not accept DeepWater.
void Player::findNearestFreshWater() {
    findBesideFreeCell([](const GameMap& map, MapCell cell) { return isOpen(map, cell, {BlockType::Water}); });
}

void Player::findHarvestableCrop() {
    findBesideFreeCell([](const GameMap& map, MapCell cell) {
        const Crop* crop = map.getCrop(cell.col, cell.row);
        return crop && crop->isHarvestable();
    });
}

void Player::findBlankFarmland() { findBesideFreeCell(ground::isBlankFarmland); }

void Player::findDecorableWall() {
    const GameMap* home = homeInterior();
    if (!home) {
        return;
    }
    const auto isBareWall = [](const GameMap& map, MapCell cell) {
        // The cell below must be empty, because that is where the avatar is sent to stand.
        return ground::holds(map, cell, TileType::Wall) && map.getMapBlock(cell.col, cell.row)->attachedId == 0 &&
               ground::holds(map, {cell.col, cell.row + 1}, TileType::None);
    };
    // From outside, the search begins at the interior's portal exit, where the avatar would come
    // in.
    const Vec2 start = currentMap.get() == home ? pos : valueOr(fixedBuildingPortalExitList, home->mapId);
    if (findBlockWholeMap(*home, reach::cellAt(start), isBareWall)) {
        guideTo(home->mapId, target(), {targetCol, targetRow + 1});
    }
}

void Player::findWorkbenchPlaceBlock() {
    const auto hasRoom = [](const GameMap& map, MapCell cell) {
        const auto isFloor = [&](int right, int up) {
            // Rows grow downwards, so `up` is subtracted and the tested cell is the lower left of
            // a two by two square. For (5, 8) these are columns 5 and 6 in rows 8 and 7.
            return isOpen(map, {cell.col + right, cell.row - up}, {BlockType::Floor});
        };
        return isFloor(0, 0) && isFloor(1, 0) && isFloor(0, 1) && isFloor(1, 1) &&
               ground::isWalkable(map, {cell.col, cell.row + 1});
    };
    // The empty cell is (0, 0), so the rings spread from the map's top left corner and not from
    // the avatar.
    if (const GameMap* home = homeInterior(); home && findBlockWholeMap(*home, {}, hasRoom)) {
        guideTo(home->mapId, target(), {targetCol + 2, targetRow + 1});
    }
}

// True only says that the ruin stands on its map; whether a route exists is known later, in the
// callback of guideTo.
bool Player::findHouse() {
    const auto ruins = buildingsOf(GameHooks::instance->getMapById(kRuinMapId), kRuinedHouseId);
    if (ruins.empty()) {
        return false;
    }
    const MapCell door{ruins.front()->mapCol + 4, ruins.front()->mapRow};
    guideTo(kRuinMapId, {door.col, door.row - 1}, door);
    return true;
}

void Player::findGrassFeeder() {
    const GameMap* coop = nullptr;
    for (const auto& [mapId, owner] : GameHooks::instance->interiorMapBuildings) {
        // A later poultry house replaces an earlier one, so the last in the table counts. Without
        // one, coop stays null and the list of troughs is empty.
        coop = dynamic_cast<PoultryHouse*>(owner.get()) ? GameHooks::instance->getMapById(mapId) : coop;
    }
    const std::vector<Building*> troughs = buildingsOf(coop, kTroughId);
    if (troughs.empty()) {
        return;
    }
    const Building* trough = troughs.back();
    // Goes right along the trough's row for as long as the same building covers the cell, and
    // takes the first cell with walkable ground below.
    for (MapCell cell{trough->mapCol, trough->mapRow}; ground::buildingOn(*coop, cell) == trough; ++cell.col) {
        if (const MapCell below{cell.col, cell.row + 1}; ground::isWalkable(*coop, below)) {
            return guideTo(coop->mapId, cell, below);
        }
    }
}

void Player::findDispatchCenter() {
    // The table is read backwards, so when several maps have a board, the last of them wins.
    for (const auto& [mapId, map] : GameHooks::instance->mapTable | std::views::reverse) {
        if (const auto boards = buildingsOf(map, kOrderBoardId); !boards.empty()) {
            const MapCell counter{boards.front()->mapCol + 3, boards.front()->mapRow};
            return guideTo(mapId, counter, {counter.col, counter.row + 1});
        }
    }
}

// Only the current map is searched; a pet house elsewhere starts no walk.
void Player::findPetHouse() {
    if (const auto houses = buildingsOf(currentMap, kPetHouseId); !houses.empty()) {
        const MapCell cell{houses.front()->mapCol, houses.front()->mapRow};
        guideTo(currentMap->mapId, cell, {cell.col, cell.row + 1});
    }
}

void Player::findShouLiePos() { guideTo(kHuntingMapId, kHuntingSpot, kHuntingSpot); }

// Arrival runs the same callback as the other walks started by guideTo, so this too moves the
// novice guide to its next stage.
void Player::moveToMapPos(int mapId, int col, int row) { guideTo(mapId, {col, row}, {col, row}); }

}  // namespace kyv
