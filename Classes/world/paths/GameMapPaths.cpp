/*
 * Builds the flow fields that movers follow: a wave spreads distances outward from a target, and
 * then each reachable cell is pointed at its nearest neighbour. `targetToBlock` starts a search.
 * On one map it works on a copy and swaps the result in; across maps it writes in place and passes
 * through portals from map to map. `SearchBook` holds what those maps share, under its own mutex.
 * Where both are needed, a map's own lock is taken before `pathMutex_`. Each change to a field
 * gets a new number, by which a mover's memo knows that it is out of date.
 */
#include <algorithm>
#include <cmath>
#include <iterator>
#include <set>

#include "actors/cutscenes/MovieShowMgr.h"
#include "actors/player/Player.h"
#include "actors/player/Reach.h"
#include "foundation/Tables.h"
#include "foundation/Utilities.h"
#include "systems/game/GameHooks.h"
#include "world/GameMap.h"
#include "world/objects/AutoMover.h"
#include "world/paths/RouteRecord.h"
#include "world/paths/Wave.h"

namespace kyv {
namespace {

/// No route leads into the maps of this range.
constexpr int kFirstUnroutedMapId = 188;
constexpr int kLastUnroutedMapId = 197;

/// The controller's tables as a search across maps may read them while the main thread goes on changing its own.
struct Atlas {
    // An entry may outlast its map, so the searches test each map for null before using it.
    std::map<int, Weak<GameMap>> maps;
    std::map<int, Portal> portals;
};

/// What the searches of all maps share.
class SearchBook {
public:
    static SearchBook& shared() {
        static SearchBook book;
        return book;
    }

    void publish(Atlas atlas) {
        const std::lock_guard guard(mutex_);
        // The snapshot is replaced whole and never altered, so a search that already holds the
        // former one reads on undisturbed. The pointer starts with an empty atlas and is not null.
        atlas_ = std::make_shared<const Atlas>(std::move(atlas));
    }
    std::shared_ptr<const Atlas> atlas() const {
        const std::lock_guard guard(mutex_);
        return atlas_;
    }

    // The maps that the current wave of each pathfinding id has entered.

    void setEntered(int id, int mapId, bool entered) {
        const std::lock_guard guard(mutex_);
        if (entered) {
            heatMapGenerated_[id].insert(mapId);
        } else {
            heatMapGenerated_[id].erase(mapId);
        }
    }
    bool hasEntered(int id, int mapId) {
        const std::lock_guard guard(mutex_);
        // Looking up an unknown id adds an empty set for it, which is why this method is not
        // const.
        return heatMapGenerated_[id].contains(mapId);
    }
    void forgetEntered(int id) {
        const std::lock_guard guard(mutex_);
        heatMapGenerated_.erase(id);
    }

private:
    mutable std::mutex mutex_;
    std::shared_ptr<const Atlas> atlas_ = std::make_shared<const Atlas>();
    std::map<int, std::set<int>> heatMapGenerated_;
};

// Takes the cells under the four corners of each other mover's box. A box across columns 3 and 4
// within row 7 gives (3, 7) and (4, 7) twice each, so whoever removes a cell must remove every
// copy.
std::vector<MapCell> cellsOfOthers(const std::vector<MoverFootprint>& movers, int id) {
    std::vector<MapCell> cells;
    cells.reserve(movers.size() * 4);
    for (const MoverFootprint& mover : movers) {
        if (mover.pathfindingId != id) {
            const Rect& box = mover.rect;
            const MapCell first = reach::cellAt(box.origin());
            const MapCell last = reach::cellAt({box.maxX(), box.maxY()});
            cells.insert(cells.end(), {first, {last.col, first.row}, {first.col, last.row}, last});
        }
    }
    return cells;
}

bool walksThroughObstacles(int id) {
    // The class sits above the low 24 bits: an `UnrealNpc` numbered 5 has the id 0x02000005, and
    // the shift gives 2. The player's id of 1 has no class and shifts to 0, so it needs its own
    // test.
    return id >> 24 == static_cast<int>(MoverClass::UnrealNpc) ||
           (id == kPlayerPathfindingId && MovieShowMgr::getInstance()->getCurShowId() != 0);
}

/// How a wave of `id` on map `mapId` goes, short of portals.
WaveRules rulesFor(int id, const WaveRequest& request, int mapId, std::span<const MapCell> occupied) {
    WaveRules rules;
    rules.weighted = id == kPlayerPathfindingId && !request.noRoadCost;
    rules.throughObstacles = walksThroughObstacles(id);
    // This is only a view, so the caller's vector must outlive the rules and must not change after
    // they are made.
    rules.occupied = occupied;
    // The early stop applies only on the map where the start lies; on the others the wave runs on
    // to its end.
    if (request.stopAtStart && request.startMapId == mapId) {
        rules.stopAt = request.start;
    }
    return rules;
}

}  // namespace

// Copies the movers' boxes and the player's cell under the lock, so that searches and `moverMeets`
// read this copy and not the live objects. Movements made afterwards are not seen until the next
// call.
void GameMap::publishMovers() {
    const auto held = lock();
    movers_.clear();
    for (const MapObjectKind kind :
         {MapObjectKind::Npc, MapObjectKind::Pet, MapObjectKind::Animal, MapObjectKind::WildAnimal}) {
        for (const auto& [id, object] : objectsOf(kind)) {
            if (const AutoMover* mover = object->asMover()) {
                movers_.push_back({mover->getPathfindingId(),
                                   mover->collisionRect,
                                   {mover->mapCol, mover->mapRow},
                                   kind == MapObjectKind::Npc});
            }
        }
    }
    const Player* player = Player::instance;
    // The cell (-1, -1) fails every `isInside` test, so a player on another map covers nothing
    // here.
    playerCell_ = player && player->currentMap.get() == this ? reach::cellAt(player->pos) : MapCell{-1, -1};

    // A box whose left edge is not a number meets nothing.
    moversByLeft_.clear();
    // Such a box would also break the ordering that the sort and the binary search depend on.
    std::ranges::copy_if(movers_, std::back_inserter(moversByLeft_),
                         [](const MoverFootprint& mover) { return !std::isnan(mover.rect.x); });
    std::ranges::sort(moversByLeft_, {}, [](const MoverFootprint& mover) { return mover.rect.x; });
    widestMover_ = 0;
    for (const MoverFootprint& mover : movers_) {
        widestMover_ = std::max(widestMover_, mover.rect.width);
    }
}

// Searches the boxes sorted by left edge, starting at the first that could still reach the given
// one and ending at the first that starts beyond its right edge. With a widest mover of 60 and a
// box at 500 it starts at 439: a mover at 438 ends by 498.
bool GameMap::moverMeets(const Rect& box, int pathfindingId) const {
    // Only a box that starts no further left than this can reach the given one; a pixel more allows for rounding.
    const float leftmost = box.x - widestMover_ - 1;
    auto mover = std::ranges::lower_bound(moversByLeft_, leftmost, {},
                                          [](const MoverFootprint& footprint) { return footprint.rect.x; });
    for (; mover != moversByLeft_.end() && mover->rect.x <= box.maxX(); ++mover) {
        if (mover->pathfindingId != pathfindingId && box.intersects(mover->rect)) {
            return true;
        }
    }
    return false;
}

// Reads the controller's live tables, so `targetToBlock` and `generateHeatMap` call it only on the
// main thread.
void GameMap::publishPortals() {
    Atlas atlas;
    atlas.portals = GameHooks::instance->portalTable;
    for (const auto& [id, map] : GameHooks::instance->mapTable) {
        atlas.maps[id] = map;
    }
    SearchBook::shared().publish(std::move(atlas));
}

// Starts a search for the ways to one cell. A search on one map is handed to `searchOnCopy`; one
// across maps clears all old heat, spreads from here through the portals, and points this map's
// cells last.
void GameMap::targetToBlock(int id, int col, int row, bool diag, bool allMaps, bool stopAtStart, int startMapId,
                            int startCol, int startRow, bool noRoadCost) {
    const WaveRequest request{{col, row},           0,         -1, diag, allMaps, stopAtStart, startMapId,
                              {startCol, startRow}, noRoadCost};
    if (!allMaps) {
        return searchOnCopy(id, request);
    }
    // On another thread the search uses the atlas that was published last.
    if (std::this_thread::get_id() == mainThread_) {
        publishPortals();
    }
    // Across maps a search holds one lock at a time.
    {
        const auto held = lock();
        const std::unique_lock path(pathMutex_);
        pathPlayerCell_ = {-1, -1};
    }
    // Waves only lower distances, so what a former search left would hold back the new one. Every
    // map must therefore be cleared before the first wave.
    clearHeat(id);
    const std::shared_ptr<const Atlas> atlas = SearchBook::shared().atlas();
    for (const auto& [otherId, other] : atlas->maps) {
        if (GameMap* map = other) {
            map->clearHeat(id);
        }
    }
    // Otherwise the maps entered by the last search would refuse this one at their portals.
    clearHeatMapGenerated(id);

    const std::int64_t started = currentTimeMicros();
    generateHeatMap(id, request);
    const std::int64_t spread = currentTimeMicros();
    generateVectorMap(id, diag);
    if (id == kPlayerPathfindingId) {
        logSearchTimes(started, spread);
    }
}

// Runs the wave and the pointing on local data between two short locked sections: the first copies
// the entry costs and movers, the second swaps the finished field in.
void GameMap::searchOnCopy(int id, const WaveRequest& request) {
    // The lock is held only to copy what the wave reads and to hand over its result, so that the movers that follow
    // their ways meanwhile need not wait for it. No reader sees the search half done.
    std::vector<MapCell> occupied;
    MapCell covered{-1, -1};
    WaveRules rules;
    std::vector<std::uint16_t> costs;
    int columns = 0;
    int rows = 0;
    std::uint64_t generation = 0;
    {
        const auto held = lock();
        clearHeatMapGenerated(id);
        SearchBook::shared().setEntered(id, mapId, true);
        occupied = cellsOfOthers(movers_, id);
        // The player's own cell is opened to the wave even when a mover overlaps it. `covered`
        // remembers this, and `pointDownhill` then gives that cell no diagonal way.
        if (isInside(playerCell_.col, playerCell_.row) && std::erase(occupied, playerCell_) > 0) {
            covered = playerCell_;
        }
        // The rules view `occupied`, so they must come after the erasure, which shortens it.
        rules = rulesFor(id, request, mapId, occupied);
        costs = entryCosts({width, height, blocks_, lockCounts_}, rules);
        columns = width;
        rows = height;
        // Remembered to tell, at the end, whether the grid is still the one copied here.
        generation = gridGeneration_;
    }

    const std::int64_t started = currentTimeMicros();
    std::vector<FlowBlock> heat(costs.size(), FlowBlock{.distance = kNoPath});
    // The cost table stands in for the blocks and locks, and these rules have no portal callback,
    // so the grid needs only its size. A target outside the map fails here; the field stays at
    // `kNoPath` and is still handed over, leading nowhere.
    if (!spreadWave({columns, rows, {}, {}}, costs, heat, request.cell, request.startDistance, rules)) {
        covered = {-1, -1};
    }
    const std::int64_t spread = currentTimeMicros();
    pointDownhill(columns, rows, heat, request.diag, covered);

    {
        const auto held = lock();
        const std::unique_lock path(pathMutex_);
        // A grid that was replaced meanwhile has dropped its heat maps, and this one does not belong to it.
        if (generation == gridGeneration_) {
            // After the swap `heat` holds the former field, which is freed only when the function
            // ends, with the locks already released.
            heatMapOf(id).swap(heat);
            pathPlayerCell_ = covered;
            noteFlowChanged(id);
        }
    }
    if (id == kPlayerPathfindingId) {
        logSearchTimes(started, spread);
    }
}

void GameMap::logSearchTimes(std::int64_t started, std::int64_t spread) {
    const std::int64_t ended = currentTimeMicros();
    log::info("HEAT:{}us VEC:{}us TOTAL:{}us.", spread - started, ended - spread, ended - started);
}

void GameMap::generateHeatMap(int id, int col, int row, int startDistance, int fromMapId, bool diag, bool allMaps,
                              bool stopAtStart, int startMapId, int startCol, int startRow, bool noRoadCost) {
    // The values fill `WaveRequest` by position, so the order of its fields must match this list.
    generateHeatMap(id, {{col, row},
                         startDistance,
                         fromMapId,
                         diag,
                         allMaps,
                         stopAtStart,
                         startMapId,
                         {startCol, startRow},
                         noRoadCost});
}

// Spreads one map's part of a search into its existing heat map. For a search across maps it is
// re-entered, through `continueThroughPortal`, on each further map while the wave here is paused
// at a portal.
void GameMap::generateHeatMap(int id, const WaveRequest& request) {
    // A negative `fromMapId` marks the first map of a search; a map reached through a portal keeps
    // the atlas already published.
    if (request.allMaps && request.fromMapId < 0 && std::this_thread::get_id() == mainThread_) {
        publishPortals();
    }
    // Entered before the wave starts, so that a portal further on cannot lead back into this map
    // while its wave is still running.
    SearchBook::shared().setEntered(id, mapId, true);
    auto held = lock();
    std::unique_lock path(pathMutex_);

    std::vector<MapCell> occupied = cellsOfOthers(movers_, id);
    const bool playerIsCovered = isInside(playerCell_.col, playerCell_.row) && std::erase(occupied, playerCell_) > 0;

    WaveRules rules = rulesFor(id, request, mapId, occupied);
    if (request.allMaps) {
        // Both locks are released before the next map takes its own. Holding them would let two
        // searches crossing in opposite directions wait for each other forever. They are taken
        // again in the usual order.
        rules.onPortal = [&](int portalId, int distance) {
            noteFlowChanged(id);
            path.unlock();
            held.unlock();
            continueThroughPortal(id, portalId, distance, request);
            held.lock();
            path.lock();
        };
    }
    const bool spread =
        spreadWave({width, height, blocks_, lockCounts_}, heatMapOf(id), request.cell, request.startDistance, rules);
    noteFlowChanged(id);
    // The wave refuses a start outside the map or one that already has a shorter distance:
    // arriving with 55 at a cell of heat 40 changes nothing.
    if (!spread) {
        return;
    }
    if (playerIsCovered) {
        pathPlayerCell_ = playerCell_;
    }
    if (id == kPlayerPathfindingId) {
        recordRoute(request);
    }
}

// Carries a wave on into the map behind a portal. It does nothing if the portal is unknown or its
// map is missing, is the one the wave came from, is closed to routes, or was already entered.
void GameMap::continueThroughPortal(int id, int portalId, int distance, const WaveRequest& request) const {
    const std::shared_ptr<const Atlas> atlas = SearchBook::shared().atlas();
    const auto found = atlas->portals.find(portalId);
    if (found == atlas->portals.end()) {
        return;
    }
    const Portal& portal = found->second;
    const auto loaded = atlas->maps.find(portal.mapId);
    GameMap* next = loaded == atlas->maps.end() ? nullptr : loaded->second.get();
    if (!next || portal.mapId == request.fromMapId ||
        (portal.mapId >= kFirstUnroutedMapId && portal.mapId <= kLastUnroutedMapId) ||
        SearchBook::shared().hasEntered(id, portal.mapId)) {
        return;
    }

    WaveRequest onward = request;
    // A linked portal gives the arrival cell directly. Otherwise the portal's pixel position is
    // divided into a cell, and a portal tile is looked for beside it.
    const auto linked = portal.linkedId >= 0 ? atlas->portals.find(portal.linkedId) : atlas->portals.end();
    onward.cell = linked != atlas->portals.end() ? MapCell{linked->second.col, linked->second.row}
                                                 : next->portalCellBeside({portal.x / kTileSize, portal.y / kTileSize});
    // Going through costs one step: a portal reached at 120 starts the next map at 121.
    onward.startDistance = distance + 1;
    // `mapId` is the map being left, so the next wave does not turn straight back.
    onward.fromMapId = mapId;
    next->generateHeatMap(id, onward);
    // Points the next map's cells here, since the caller that started the search points only its
    // own map.
    next->generateVectorMap(id, request.diag);
}

MapCell GameMap::portalCellBeside(MapCell exit) const {
    const auto held = lock();
    // The order decides between several portals: for an exit at (5, 8) it tries (5, 9), (4, 8),
    // (6, 8) and then (5, 7). If none is a portal the answer is (1, 1).
    for (const MapCell offset : {MapCell{0, 1}, MapCell{-1, 0}, MapCell{1, 0}, MapCell{0, -1}}) {
        const MapCell cell{exit.col + offset.col, exit.row + offset.row};
        if (const MAPBLOCK* block = getMapBlock(cell.col, cell.row); block && block->tileType == TileType::Portal) {
            return cell;
        }
    }
    return {1, 1};
}

// Keeps the wave that brings the least heat to the avatar's cell, then lets the map be entered
// again. Heats of 300, 260 and 280 in turn leave the second one recorded.
void GameMap::recordRoute(const WaveRequest& request) {
    // Only a search across maps has routes to choose from.
    if (!request.allMaps || !Player::instance) {
        return;
    }
    RouteRecord& route = Player::instance->routeRecord;
    // A replay leaves the record as it is, and so does a wave on a map other than the avatar's.
    if (route.routeReplaying || route.routeSearchMapId != mapId) {
        return;
    }
    // `generateHeatMap` already holds `pathMutex_` here, so this must be `heatAt`; `getHeatValue`
    // would lock it again.
    const int heat = heatAt(kPlayerPathfindingId, route.routeSearchCell.col, route.routeSearchCell.row);
    if (heat != kNoPath && (!route.routeFound || heat < route.routeBestHeat)) {
        route.routeFound = true;
        route.routeBestHeat = heat;
        route.routeBestMapId = mapId;
        // The whole request is kept so that the same wave can be run again.
        route.routeBestWave = request;
    }
    // Another portal may lead here by a shorter way.
    SearchBook::shared().setEntered(kPlayerPathfindingId, mapId, false);
}

// Derives the directions from the distances as they stand, so it must run after the wave and again
// after any later one.
void GameMap::generateVectorMap(int id, bool diag) {
    const auto held = lock();
    const std::unique_lock path(pathMutex_);
    pointDownhill(width, height, heatMapOf(id), diag, pathPlayerCell_);
    noteFlowChanged(id);
}

void GameMap::clearHeat(int id) {
    const auto held = lock();
    const std::unique_lock path(pathMutex_);
    for (FlowBlock& cell : heatMapOf(id)) {
        // Only the distance is reset; the directions stay until `generateVectorMap` rewrites them.
        cell.distance = kNoPath;
    }
    noteFlowChanged(id);
}

void GameMap::clearHeatMapGenerated(int id) { SearchBook::shared().forgetEntered(id); }

// An id without a field, or a cell outside the map, gives a default `Vec2`.
Vec2 GameMap::getPathVector(int id, int col, int row) const {
    const std::shared_lock path(pathMutex_);
    const auto heat = heatMaps_.find(id);
    return heat != heatMaps_.end() && isInside(col, row) ? flowIndex[heat->second[indexOf(col, row)].direction]
                                                         : Vec2{};
}

// Answers from the memo without a lock while the id, the cell and the field's change number are
// the same; otherwise it reads the field and refills the memo.
Vec2 GameMap::getPathVector(int id, int col, int row, FlowMemo& memo) const {
    // Acquires what the writer of the change wrote before it, as its lock would.
    const std::atomic<std::uint64_t>& change = flowChanges_[flowChangeSlot(id)];
    if (memo.change != 0 && memo.id == id && memo.col == col && memo.row == row &&
        memo.change == change.load(std::memory_order_acquire)) {
        return memo.way;
    }
    const std::shared_lock path(pathMutex_);
    const auto heat = heatMaps_.find(id);
    const Vec2 way =
        heat != heatMaps_.end() && isInside(col, row) ? flowIndex[heat->second[indexOf(col, row)].direction] : Vec2{};
    // A relaxed load is enough under the shared lock, because the writers here number their
    // changes while holding `pathMutex_` exclusively.
    memo = {change.load(std::memory_order_relaxed), id, col, row, way};
    return way;
}

namespace {

/// Shared by every map, so that a mover that goes to another map finds no count of its own there.
std::atomic<std::uint64_t> flowChangeCount = 0;

}  // namespace

void GameMap::noteFlowChanged(int id) {
    // The count is raised before it is stored, so the first number is 1 and never matches a memo's
    // initial 0. The release makes the field's new contents visible to a reader that acquires this
    // number.
    flowChanges_[flowChangeSlot(id)].store(++flowChangeCount, std::memory_order_release);
}

// Gives each slot a fresh number, so every memo of this map's fields fails its next comparison.
void GameMap::noteEveryFlowChanged() {
    for (std::atomic<std::uint64_t>& change : flowChanges_) {
        change.store(++flowChangeCount, std::memory_order_release);
    }
}

int GameMap::getHeatValue(int id, int col, int row) const {
    const std::shared_lock path(pathMutex_);
    return heatAt(id, col, row);
}

// The caller must hold `pathMutex_`. Outside the map the answer is `kNoPath`, but an id that has
// no field yet gives 0.
int GameMap::heatAt(int id, int col, int row) const {
    if (!isInside(col, row)) {
        return kNoPath;
    }
    const auto heat = heatMaps_.find(id);
    return heat == heatMaps_.end() ? 0 : heat->second[indexOf(col, row)].distance;
}

// May insert, so callers need `pathMutex_` exclusively. A new field starts with distance 0 in
// every cell, which no wave can lower; `clearHeat` must therefore come before the first wave.
std::vector<FlowBlock>& GameMap::heatMapOf(int id) { return heatMaps_.try_emplace(id, blocks_.size()).first->second; }

}  // namespace kyv
