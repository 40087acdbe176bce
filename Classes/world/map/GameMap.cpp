/*
 * Holds the map's cell grid with its parallel arrays, builds its scene layers and runs culling for
 * the objects registered on it. `setGridSize` comes first and empties the arrays; `setBlocks` and
 * `setMineCells` then accept data of just that size. Writes to blocks and lock counts are made
 * under the map's lock, since path searches work on the same cells. In each frame `updateVisible`
 * stores the view, asks the culling index for candidates and lets them decide for themselves
 * whether to show. `eradicate` empties a map for good or for another load, and leaves a grid of no
 * cells.
 */
#include "world/GameMap.h"
#include "systems/game/GameHooks.h"

#include "actors/player/Player.h"
#include "engine/scene/Sprite.h"
#include "systems/items/ItemProvider.h"
#include "world/map/CullingIndex.h"
#include "world/map/DebugOverlay.h"
#include "world/map/ObjectRegistry.h"
#include "world/mines/MineSystemController.h"
#include "world/objects/AutoMover.h"
#include "world/placement/BuildIndicator.h"
#include "world/terrain/TileLayer.h"

namespace kyv {
namespace {

constexpr int kIndicatorOrder = 65532;
constexpr float kIndicatorDepth = 3;
constexpr int kObjectLayerOrder = 65534;
constexpr float kObjectLayerWidth = 16100;
constexpr float kGroundDepth = 65535;
/// Keys the streams of chance of the maps apart from every other stream made from the seed.
constexpr std::uint64_t kChanceKey = 0x4d41500000000000;

MapObjectKind kindAt(int index) { return static_cast<MapObjectKind>(index); }

}  // namespace

Ref<GameMap> GameMap::create() { return make<GameMap>(); }

GameMap::GameMap() : registry_(std::make_unique<ObjectRegistry>()), culling_(std::make_unique<CullingIndex>()) {
    objectLayer = make<Layer>();
    objectLayer->setSize({kObjectLayerWidth, kObjectLayerHeight});
    objectLayer->setPosition({0, -kObjectLayerHeight});
    addChild(objectLayer, kObjectLayerOrder);

    for (int index = 0; index < kTerrainLayerCount; ++index) {
        terrain_[index] = make<TileLayer>();
        // A later layer is nearer by one and drawn later: layer 0 has depth 65535 and order 1,
        // layer 1 has 65534 and 2.
        terrain_[index]->setZ(kGroundDepth - index);
        addChild(terrain_[index], index + 1);
    }

    buildIndicator = make<BuildIndicator>(*this);
    buildIndicator->setZ(kIndicatorDepth);
    addChild(buildIndicator, kIndicatorOrder);
    setCameraMask(kWorldCameraMask);
}

GameMap::~GameMap() {
    for (AutoMover* mover : getAutoMoverList()) {
        mover->stopSearch();
    }
    // NPCs, animals and chests have other owners, and outlive the map.
    for (int kind = 0; kind < kMapObjectKindCount; ++kind) {
        for (const auto& [id, object] : objectsOf(kindAt(kind))) {
            // The slot points back at this map, and `onBoundaryChanged` follows that pointer, so
            // an object that lives on must lose it here.
            object->cullingSlot = {};
        }
    }
}

// The order matters: searches end before the grid goes, registered objects leave through
// `removeObject`, and then whatever remains in the scene is destroyed.
void GameMap::eradicate() {
    if (Player::instance) {
        Player::instance->joinPathThread();
    }
    for (AutoMover* mover : getAutoMoverList()) {
        mover->stopSearch();
    }
    for (int kind = 0; kind < kMapObjectKindCount; ++kind) {
        // One at a time, since an object may take others with it.
        const ObjectTable& objects = objectsOf(kindAt(kind));
        // The table is a live reference and is asked again after each removal. An iterator kept
        // across the call could be left pointing at an entry that went along with its neighbour.
        while (!objects.empty()) {
            removeObject(kindAt(kind), objects.rbegin()->first);
        }
    }
    // What has left the registry to fall, fade or fly is still in the scene.
    for (const Ref<Node>& child : std::vector(children())) {
        if (auto* object = dynamic_cast<MapObject*>(child.get())) {
            object->destroy();
        }
    }
    removeAllChildren();
    objectLayer->removeAllChildren();
    guideSprite_.reset();
    debugOverlay_.reset();
    pendingDrops.clear();
    setGridSize(0, 0);
}

// Everything kept per cell starts afresh, including lock counts and facility ranges, so those must
// be applied again afterwards. Both locks are held throughout, so that whoever takes them never
// meets a new width with old arrays.
void GameMap::setGridSize(int columns, int rows) {
    const auto held = lock();
    const std::unique_lock path(pathMutex_);
    ++gridGeneration_;
    width = std::clamp(columns, 0, kMaxSide);
    height = std::clamp(rows, 0, kMaxSide);
    const std::size_t cells = static_cast<std::size_t>(width) * height;
    blocks_ = std::vector<MAPBLOCK>(cells);
    facilityRanges_ = std::vector<FacilityRange>(cells);
    lockCounts_ = std::vector<std::int8_t>(cells);
    // Left empty until `setMineCells`, which is how `getMineMapBlock` tells a map without mine
    // cells.
    mineCells_ = {};
    heatMaps_.clear();
    noteEveryFlowChanged();
    movers_.clear();
    moversByLeft_.clear();
    culling_->resize(width * kTileSize, height * kTileSize);
    for (const Ref<TileLayer>& tiles : terrain_) {
        tiles->reset(width, height);
    }
}

// The size must match the current grid exactly: 40 x 30 takes 1200 cells. A refusal leaves the old
// cells untouched.
bool GameMap::setBlocks(std::vector<MAPBLOCK> blocks) {
    if (blocks.size() != blocks_.size()) {
        log::warning("map {}: refused a grid of {} cells for {} x {}", mapId, blocks.size(), width, height);
        return false;
    }
    // In place: a search that is busy on another map comes back to these very cells.
    const auto held = lock();
    std::ranges::copy(blocks, blocks_.begin());
    return true;
}

bool GameMap::setMineCells(std::vector<MineCell> cells) {
    if (cells.size() != blocks_.size()) {
        log::warning("map {}: refused a mine grid of {} cells for {} x {}", mapId, cells.size(), width, height);
        return false;
    }
    // Replaces the storage, so pointers obtained earlier from `getMineMapBlock` must not be used
    // after this.
    mineCells_ = std::move(cells);
    // What the server said of the old grid's cells no longer holds.
    MineSystemController::getInstance()->pendingBlockUpdates.erase(mapId);
    return true;
}

// Cells

MineCell* GameMap::getMineMapBlock(int col, int row) {
    return isInside(col, row) && !mineCells_.empty() ? &mineCells_[indexOf(col, row)] : nullptr;
}

FacilityRange GameMap::getFacilityRange(int col, int row) const {
    return isInside(col, row) ? facilityRanges_[indexOf(col, row)] : FacilityRange{};
}

// A count and not a flag, so that overlapping areas can be released one by one: +1 twice and -1
// once leaves 1. The sum is formed as an int and held within 0 to 127 before it is narrowed, and
// cells start at 0 after `setGridSize`.
void GameMap::changeLockCount(MapCell first, MapCell last, int change) {
    const auto held = lock();
    forEachCell(first, last, [&](int col, int row, MAPBLOCK&) {
        std::int8_t& count = lockCounts_[indexOf(col, row)];
        count = static_cast<std::int8_t>(std::clamp(count + change, 0, INT8_MAX));
    });
}

void GameMap::freeCell(int col, int row) {
    if (MAPBLOCK* block = getMapBlock(col, row)) {
        const auto held = lock();
        block->clearOccupant();
        block->blocked = false;
    }
}

// Sets occupant and block flag under one lock, so that a search holding it sees both or neither;
// `freeCell` undoes both the same way. A cell outside the map is ignored.
void GameMap::occupyCell(int col, int row, TileType type, int id) {
    if (MAPBLOCK* block = getMapBlock(col, row)) {
        const auto held = lock();
        block->setOccupant(type, id);
        block->blocked = true;
    }
}

// An id means something only together with its type, so a cell held by another type answers
// `kNewId`, as does one outside the map.
int GameMap::occupantId(int col, int row, TileType type) const {
    const MAPBLOCK* block = getMapBlock(col, row);
    return block && block->tileType == type ? block->objectId : kNewId;
}

// Searches from the bottom row upwards and from left to right, so a portal over several cells
// gives the leftmost cell of its lowest row. The result counts in cells, not pixels, and is a
// default `Vec2` if no cell holds the portal.
Vec2 GameMap::getPortalPosById(int portalId) const {
    for (int row = height - 1; row >= 0; --row) {
        for (int col = 0; col < width; ++col) {
            const MAPBLOCK& block = blocks_[indexOf(col, row)];
            if (block.tileType == TileType::Portal && block.objectId == portalId) {
                return {col, row};
            }
        }
    }
    return {};
}

// `mapId` must be set before the first draw, as a later change does not alter the stream.
Random& GameMap::chance() {
    // Made when first drawn from, since the id comes after the map is made.
    if (!chance_) {
        chance_ = Random::stream(kChanceKey + static_cast<std::uint64_t>(mapId));
    }
    return *chance_;
}

bool GameMap::acceptsCell(std::string_view what, int col, int row) const {
    if (!isInside(col, row)) {
        log::warning("map {}: refused a {} at {},{}, outside the map", mapId, what, col, row);
    }
    return isInside(col, row);
}

// The item is checked first, so a request that is wrong in both respects logs one warning.
bool GameMap::acceptsItem(std::string_view what, int itemId, int col, int row) const {
    if (!ItemProvider::instance->getTemplate(itemId)) {
        log::warning("map {}: refused a {} of the unknown item {}", mapId, what, itemId);
        return false;
    }
    return acceptsCell(what, col, row);
}

// Culling

void GameMap::updateVisible(float left, float right, float top, float bottom) {
    view_ = {left, right, top, bottom};
    // The list is kept from frame to frame, and taken while it is walked, in case an object's culling culls again.
    std::vector<Ref<MapObject>> candidates = std::exchange(cullingCandidates_, {});
    culling_->candidates(view_, candidates);
    for (const Ref<MapObject>& object : candidates) {
        // The culling of an earlier candidate may have taken this one off the map. The reference
        // in the list keeps it alive, and the slot tells that it no longer belongs here.
        if (object->cullingSlot.map == this) {
            object->updateVisible(left, right, top, bottom);
        }
    }
    // Lets go of the objects but keeps the capacity for the next frame.
    candidates.clear();
    cullingCandidates_ = std::move(candidates);

    if (GameHooks::instance && DebugOverlay::isWanted(GameHooks::instance->debugOverlays)) {
        if (!debugOverlay_) {
            debugOverlay_ = std::make_unique<DebugOverlay>(*this);
        }
        debugOverlay_->redraw(GameHooks::instance->debugOverlays);
    } else {
        // Destroying the overlay also removes its nodes, so switching off the last flag clears the
        // screen.
        debugOverlay_.reset();
    }
}

void GameMap::clearAllVisible() {
    for (int kind = 0; kind < kMapObjectKindCount; ++kind) {
        // Nothing would bring a static picture back.
        if (kindAt(kind) != MapObjectKind::Static) {
            for (const auto& [id, object] : objectsOf(kindAt(kind))) {
                object->detach();
            }
        }
    }
}

// Rounds outwards and then cuts to the grid. If tiles were 64 wide, a view from 70 to 130 would
// give columns 1 to 3, one beyond the last it touches. On a map without cells the last index is
// -1, so a loop from first to last does not run.
std::pair<MapCell, MapCell> GameMap::getVisibleCells() const {
    const auto first = [](float pixels, int side) { return std::max(0, static_cast<int>(std::floor(pixels / side))); };
    const auto last = [](float pixels, int side, int count) {
        return std::min(count - 1, static_cast<int>(std::ceil(pixels / side)));
    };
    return {{first(view_.left, tileWidth), first(view_.top, tileHeight)},
            {last(view_.right, tileWidth, width), last(view_.bottom, tileHeight, height)}};
}

// Goes by the map noted in the object's slot; an object that is on no map is passed over. This may
// run on a worker thread, which `noteMoved` allows for.
void GameMap::onBoundaryChanged(MapObject& object) {
    if (GameMap* holder = object.cullingSlot.map) {
        holder->culling_->noteMoved(object);
    }
}

}  // namespace kyv
