#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <shared_mutex>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <vector>

#include "engine/core/Random.h"
#include "engine/scene/Layers.h"
#include "foundation/Common.h"
#include "foundation/Tiles.h"
#include "world/MapBlock.h"
#include "world/MapObjectKind.h"
#include "world/map/MapRecords.h"
#include "world/paths/Flow.h"
#include "world/terrain/TerrainLayer.h"

namespace engine {
class Json;
}

namespace kyv {

class Animal;
class AutoMover;
class Box;
class BuildIndicator;
class Building;
class Carpet;
class CharacterCard;
class Crabcage;
class Crop;
class CullingIndex;
class DebugOverlay;
class DropItem;
class Flower;
class Grass;
class House;
class HuntingTrap;
class Item;
class MapLight;
class MapObject;
class Mine;
class MinePortal;
class MultiBlockResource;
class Npc;
class ObjectRegistry;
class PetObj;
class Stump;
class TileLayer;
class Tree;
class Wall;
class WallDecor;
class WildAnimal;
struct WaveRequest;

/// Where a mover stood when the frame's object pass began.
struct MoverFootprint {
    int pathfindingId = 0;
    Rect rect;
    MapCell cell;
    bool isNpc = false;  ///< It is registered as `MapObjectKind::Npc`.
};

/// One map of the world: its grids, its drawn ground, every object on it, and the movers' distance fields.
///
/// Only the main thread changes grids and registry, never during the object pass, and it holds `lock()` while it does.
/// So the main thread and the object workers read them freely, and a path search reads them under the lock.
/// Positions are map pixels, y downwards. An operation given a cell outside the map does nothing, and a spawn that is
/// refused gives null. A spawn takes `kNewId` for the lowest free id of its kind.
class GameMap : public Layer {
public:
    static constexpr int kNewId = -1;
    /// The most cells that a map may have along one side.
    static constexpr int kMaxSide = 2048;
    /// How far above the map's top edge the positions in `objectLayer` begin.
    static constexpr float kObjectLayerHeight = 12000;

    using ObjectTable = std::map<int, Ref<MapObject>>;
    using CellPredicate = bool (GameMap::*)(int col, int row, int value) const;

    // Loading and life cycle

    static Ref<GameMap> create();
    GameMap();
    ~GameMap() override;

    /// `mapId` is set first. A file that is missing or damaged leaves a map without cells.
    void loadTmj(const std::string& path);
    /// Gives the map its size and empty grids, as the map file does.
    void setGridSize(int columns, int rows);
    /// Replaces the grid. False, and nothing changes, unless there is one cell for each of the map's.
    bool setBlocks(std::vector<MAPBLOCK> blocks);
    bool setMineCells(std::vector<MineCell> cells);
    /// Reads the table "/mapIdList".
    static void parseFixedFlexibleData(const Json& table);
    static void loadGidMap();
    /// Forgets the gid table, so that the next map file read loads it again.
    static void forgetGidMap();

    /// Releases the pending drops whose source has stopped moving. Called for the current map only.
    void update(float dt) override;
    /// A map that is shown has its ground laid.
    void setVisible(bool visible) override;
    /// Stops the searches, then lets go of every object, grid and heat map.
    void eradicate();

    [[nodiscard]] std::unique_lock<std::recursive_mutex> lock() const { return std::unique_lock(mutex_); }

    bool isOutdoor() const { return mapId <= 100; }
    bool isInSelfHouse() const { return mapId >= kFirstHomeMapId && mapId < kFirstHomeMapId + 5; }

    // Cells

    bool isInside(int col, int row) const { return col >= 0 && row >= 0 && col < width && row < height; }
    /// Null outside the map. Until the server's grid arrives every cell is empty.
    MAPBLOCK* getMapBlock(int col, int row) { return isInside(col, row) ? &blocks_[indexOf(col, row)] : nullptr; }
    const MAPBLOCK* getMapBlock(int col, int row) const {
        return isInside(col, row) ? &blocks_[indexOf(col, row)] : nullptr;
    }
    /// Null outside the map, and on a map that has no mine grid.
    MineCell* getMineMapBlock(int col, int row);
    /// All zero outside the map.
    FacilityRange getFacilityRange(int col, int row) const;
    /// The number of locked areas over the cell.
    int getLockCount(int col, int row) const { return isInside(col, row) ? lockCounts_[indexOf(col, row)] : 0; }
    bool isLocked(int col, int row) const { return getLockCount(col, row) > 0; }
    /// Adds `change` to the lock count of every cell from `first` to `last`.
    void changeLockCount(MapCell first, MapCell last, int change);
    /// Empties the cell and makes it walkable.
    void freeCell(int col, int row);
    /// The (column, row) of the portal's cell, or (0, 0).
    Vec2 getPortalPosById(int portalId) const;

    // The registry

    const ObjectTable& objectsOf(MapObjectKind kind) const;
    MapObject* getObject(MapObjectKind kind, int id) const;
    /// The lowest free id of the kind.
    int getNewId(MapObjectKind kind) const;
    int getNewPropId() const { return getNewId(MapObjectKind::Prop); }
    int getNewCarpetId() const { return getNewId(MapObjectKind::Carpet); }
    /// Enters the object under `id`. Another object that held the id is removed.
    void registerObject(MapObjectKind kind, int id, Ref<MapObject> object);
    /// Takes the object out of the registry and the culling, and leaves it as it is: one that is in the scene lives on
    /// there, as a falling tree does.
    Ref<MapObject> unregisterObject(MapObjectKind kind, int id);
    /// The same on whichever map holds the object in its registry, if any does.
    static void unregisterWherever(MapObject& object);
    /// Unregisters the object and ends it. Its cells stay as they are.
    void removeObject(MapObjectKind kind, int id);

    Crop* getCrop(int col, int row) const;
    Flower* getFlower(int col, int row) const;
    Tree* getTree(int col, int row) const;
    /// The crop, stump, tree, grass, rock, trunk or mine rock on the cell.
    MapObject* getMapObjectByPosition(int col, int row) const;
    Crop* getCropById(int id) const;
    Flower* getFlowerById(int id) const;
    Tree* getTreeById(int id) const;
    Stump* getStumpById(int id) const;
    Grass* getGrassById(int id) const;
    MultiBlockResource* getMultiblockResourceById(int id) const;
    Building* getBuildingById(int id) const;
    Npc* getNpc(int id) const;
    Mine* getMine(int id) const;
    WildAnimal* getWildAnimal(int id) const;
    MapObject* getStaticById(int id) const;

    /// NPCs and other players, pets, farm animals, wild animals.
    std::vector<AutoMover*> getAutoMoverList() const;
    std::vector<AutoMover*> getOtherPlayerList() const;
    std::vector<AutoMover*> getAutoNpcList() const;
    std::vector<Tree*> getTreeList() const;
    std::vector<DropItem*> getDropItemList() const;
    std::vector<Building*> getBuildingList() const;
    std::vector<House*> getHouseList() const;

    /// While the mark is set the object on the cell neither dies nor drops anything: a tool is still swinging at it.
    void setMapObjectWaitAction(int col, int row);
    void clearMapObjectWaitAction(int col, int row);
    bool isMapObjectWaitAction(int col, int row) const;

    // Culling

    /// Attaches the objects in the view, detaches those that have left it, and draws the debug overlays.
    void updateVisible(float left, float right, float top, float bottom);
    void clearAllVisible();
    ViewBoundary getViewBoundary() const { return view_; }
    /// The first and the last cell that the view touches.
    std::pair<MapCell, MapCell> getVisibleCells() const;
    /// An object says so whenever its boundary has changed, or culling would look for it in its old place. Any thread.
    void onBoundaryChanged(MapObject& object);

    // The drawn ground

    /// Lays the ground anew from the grid: at once on a map that is shown, and on any other when it is first shown or
    /// its ground is first read or changed, since most of the world's maps come at the start and few are visited.
    void refreshMap();
    void refreshBase();
    void refreshOverlay();
    void refreshFarm();
    void refreshRoad();
    /// Chooses the cell's picture in `layer` and its overlay from the neighbours that `belongs`. With `recurse` it also
    /// does so for those neighbours. On the `base` layer a cell that does not belong shows water.
    void setTile(int col, int row, bool recurse, bool base, const std::string& name, TerrainLayer layer,
                 CellPredicate belongs, int value);
    /// Shows what `setTile` has changed in the layer and its overlay.
    void generateTerrainSprite(TerrainLayer layer);
    /// The name of the frame that the layer shows on the cell; empty for none.
    std::string_view getTerrainFrameName(TerrainLayer layer, int col, int row) const;
    bool checkBase(int col, int row, int value) const;
    bool checkOverlay(int col, int row, int blockType) const;
    bool checkFarm(int col, int row, int value) const;
    bool checkRoadFloor(int col, int row, int roadType) const;

    /// False, after a toast that says why, when the cell may not take that ground.
    bool checkMapEditable(int col, int row, BlockType newType) const;
    void editMap(int col, int row, BlockType newType, bool withNeighbours);
    void updateFarmlock(int col, int row);
    void spawnRoadtile(int col, int row, int itemId);

    // Tools. `facing` is 0 up, 1 right, 2 down, 3 left; the area is `breadth` across it and `length` along it.

    void hoeTile(int col, int row, int facing, int breadth, int length);
    bool reapTile(int col, int row, int facing, float level, int breadth, int length, bool sound);
    bool hackTile(int col, int row, int power, bool sound, bool apply);
    bool mineTile(int col, int row, int power, bool rockFlag, bool sound, bool hit);
    void shoveTile(int col, int row, int facing, int breadth, int length);
    bool isTileShovable(int col, int row) const;
    void waterTile(int col, int row, int facing, int breadth, int length, WaterTileMode mode);

    // Plants

    /// The server has confirmed a planting. `item` is the stack that it came from; a guest has none.
    void plantItem(int col, int row, Item* item, int itemId);
    Crop* plantCrop(int col, int row, int itemId, CharacterCard* card, int id);
    Flower* plantFlower(int col, int row, int itemId, CharacterCard* card, int id);
    Tree* plantTree(int col, int row, int id, int itemId, int stage, bool setCells, CharacterCard* card);
    Grass* plantGrass(int col, int row, int id, int size, bool setCell);
    /// Where a crop or flower on that cell stands.
    Vec2 getCropPos(int col, int row) const;
    void harvestCrop(int col, int row);
    void waterCrop(int col, int row);
    void fertilizeCrop(int col, int row);
    /// These two only unregister; the plant ends itself.
    void removeCrop(int id);
    void removeFlower(int id);
    /// Gives the id of the wet patch.
    int spawnFarmwater(int col, int row);
    void setFarmwaterPos(int id, int col, int row);
    void removeFarmwater(int id);
    /// No cell is given a timer, so the list of timed cells stays empty.
    void addFarmList(int /*col*/, int /*row*/, ObjectListType, bool /*ripe*/) {}
    void removeFarmList(int /*col*/, int /*row*/) {}

    // Stumps, rocks, trunks and drops

    Stump* spawnStump(int col, int row, int treeId, int hp, int stage, int def, bool setCells, int id);
    /// Frees the cell and unregisters; the stump fades by itself.
    void removeStump(int col, int row);
    /// `type` is 0 for a rock and 2 for a trunk. (col, row) is the bottom-left of its cells.
    MultiBlockResource* spawnMultiBlockResource(int col, int row, int type, int columns, int rows, int hp, int itemId,
                                                int def, bool setCells, int id);
    /// Frees the cells and unregisters; the object ends itself.
    void removeMultiBlockResource(int col, int row);
    DropItem* popItem(float x, float y, int itemId, int amount, int id);
    /// `popItem` with everything that the server said of the drop.
    DropItem* popItem(const PendingDrop& drop);

    // Buildings and furnishings

    /// (x, y) is the bottom-left corner. `placeData` is null when the grid already holds the footprint. A `portalId`
    /// from 0 names the door's existing portal.
    Building* spawnBuilding(int itemId, float x, float y, const PlaceData* placeData, int id, int portalId,
                            bool noPortal);
    void removeBuildingById(int id);
    void spawnDummyBuilding(int itemId, float x, float y, int col, int row, int id, bool flag);
    Box* spawnBox(int col, int row, int itemId, const PlaceData* placeData, int id);
    /// Takes the chest over from the map that it is on.
    void addBox(Box* box);
    void removeBox(int col, int row);
    Wall* spawnWall(int itemId, int col, int row, bool setCells, int id, bool retileNow);
    void updateWallSprite();
    WallDecor* spawnWallDecor(int col, int row, int itemId, bool recyclable, int id, bool lamp);
    void removeWallDecor(int id);
    Carpet* spawnCarpet(int col, int row, int itemId, bool setCells, int id);
    void removeCarpet(int col, int row);
    /// These two are not registered until the server has given them an id, so the caller holds them until then.
    Ref<Crabcage> plantCrabcage(int col, int row);
    Ref<HuntingTrap> plantHuntingTrap(int col, int row, int itemId);
    void retrieveCrabcage(int col, int row);
    void retrieveHuntingTrap(int col, int row);
    void openTreasureHandler(Building* building);
    void removeTreasureInfo(int /*buildingId*/) {}

    // Creatures

    Npc* spawnNpc(int npcId, int col, int row);
    void spawnPet(int houseId, int id, int petId, int radius);
    void addPet(PetObj* pet);
    void removePet(int id);
    void addAnimal(Animal* animal);
    void removeAnimal(int id);
    void addWildAnimal(int id, int kind, int col, int row);
    void spawnWildAnimal();
    void removeWildAnimal(int id);
    bool checkScopeExistWildAnimal(int col, int row) const;
    /// True when a mover stands on the cell.
    bool checkSpawnAnimalPos(int col, int row) const;

    // Props and ambient life

    void spawnMapProp(int col, int row, int itemId, bool newId);
    int removeProp(int col, int row);
    void spawnButterfly(int col, int row, int type);
    void spawnPigeon(int col, int row, int type);
    void spawnFrog(int col, int row, int type, int facing);
    void spawnSparrow(int col, int row, int type);
    void spawnFishJump(int col, int row, int type);
    void spawnFishTouch(int col, int row, int type);
    void spawnKite(int col, int row, int type);
    void spawnDragonfly(int col, int row, int type);
    void spawnCrane(float y, int type);
    void spawnCloud(float x, float y, int type);
    void spawnFallingleaf(int treeType, Vec2 position, float groundY);
    void removeFallingleaf(int id);
    /// Scatters bees and butterflies over an outdoor map, once.
    void dealAirAnimal();

    // Mines

    void refreshPortal();
    void refreshMine();
    void clearMineData();
    void spawnMinePortal(int col, int row, int type, bool locked);
    MinePortal* unLockMinePortal(int col, int row, int type);
    void removeMinePortal(int col, int row);
    void spawnMineResource(int col, int row, int hp, int hardness, int id, int itemId, bool breakable);
    /// Gives the rock's id, or -1 when there is none.
    int removeMine(int col, int row, bool clear);
    bool checkMine(int col, int row, int /*unused*/ = 0) const { return isInside(col, row); }
    void createTrickSprite(int col, int row);
    void spawnLightEffect(int col, int row, int type, int id);
    MapLight* setLightState(int id, int state);
    void removeAllLightProp();

    // Decorations and guides

    static int createStaticObjId();
    /// A picture above the objects that is never culled. Gives its id.
    int spawnStatic(int col, int row, const std::string& frameName);
    void removeStatic(int id);
    void showStageSprite();
    Node* createGuideSpr(float col, float row, int frameWidth, int frameHeight, bool arrow);
    void removeGuideSpr();
    /// Shows the text as a toast, wherever it was meant to float.
    void spawnFloatingIndicatorText(const std::string& text, Color textColor, Color outlineColor,
                                    bool throttled = false);
    /// What lies one step, and two steps, ahead of the avatar.
    bool checkIsNeedSomethingById_face1(TileType type, int itemId) const;
    bool checkIsNeedSomethingById_face1(BlockType type) const;
    bool checkIsNeedSomethingById_face2(TileType type, int itemId) const;
    bool checkIsNeedSomethingById_face2(BlockType type) const;

    // Paths. Any thread.

    /// Fills the heat map of `id` with every cell's distance to (col, row) and the direction in which it falls.
    /// `allMaps` goes on through portals; `stopAtStart` ends the wave at the start cell; `noRoadCost` makes every step
    /// of the player cost 1.
    void targetToBlock(int id, int col, int row, bool diag, bool allMaps, bool stopAtStart, int startMapId,
                       int startCol, int startRow, bool noRoadCost);
    void generateHeatMap(int id, int col, int row, int startDistance, int fromMapId, bool diag, bool allMaps,
                         bool stopAtStart, int startMapId, int startCol, int startRow, bool noRoadCost);
    void generateHeatMap(int id, const WaveRequest& request);
    void generateVectorMap(int id, bool diag);
    void clearHeat(int id);
    static void clearHeatMapGenerated(int id);
    /// Zero outside the map.
    Vec2 getPathVector(int id, int col, int row) const;
    /// The same, read again only when the cell or one of the map's flow fields has changed since `memo` was taken.
    /// Movers ask for their way twice a frame, and mostly from the cell of the frame before.
    Vec2 getPathVector(int id, int col, int row, FlowMemo& memo) const;
    /// `kNoPath` for a cell that is unreachable or outside the map; 0 before the first search.
    int getHeatValue(int id, int col, int row) const;

    /// Notes where the movers and the avatar stand, for the object pass and the searches to read while they move.
    /// Main thread, before each pass.
    void publishMovers();
    /// Notes the loaded maps and their portals. The main thread calls it before it has another thread search across
    /// maps.
    static void publishPortals();
    /// A search holds the lock while it reads this.
    const std::vector<MoverFootprint>& publishedMovers() const { return movers_; }
    /// Whether `box` meets the published footprint of a mover other than `pathfindingId`. For the object pass.
    bool moverMeets(const Rect& box, int pathfindingId) const;

    // State that the controller, the handlers and the views share. Main thread.

    int mapId = 0;
    int width = 0;  ///< In cells.
    int height = 0;
    int tileWidth = kTileSize;
    int tileHeight = kTileSize;
    std::string fileName;  ///< Of the map file, without its extension.

    Ref<BuildIndicator> buildIndicator;
    Ref<Node> objectLayer;  ///< For labels and one-shot effects. A map point lies at (x, kObjectLayerHeight - y).

    std::deque<PendingDrop> pendingDrops;
    std::map<int, MapScope> scopes;
    // By building id.
    std::map<int, DummyBuilding> dummyBuildings;
    std::map<int, TreasureInfo> treasureInfo;
    std::map<int, bool> unlockedTeleports;
    std::map<int, bool> unlockedMailboxes;
    int stageBuildingId = 0;

    /// The map's own stream of chance, from which every object put on it takes its own: what one map holds changes no
    /// other map's chance, so that the town's residents walk as they did whatever the caves below it hold.
    Random& chance();

    MapCell mineDoorCell;
    int lockValueId = 0;  ///< The mission that unlocks a mine layer's stairs.
    bool lockPortal = false;

private:
    std::optional<Random> chance_;
    std::size_t indexOf(int col, int row) const {
        return static_cast<std::size_t>(row) * static_cast<std::size_t>(width) + static_cast<std::size_t>(col);
    }
    /// Logs a spawn of `what` that lies outside the map.
    bool acceptsCell(std::string_view what, int col, int row) const;
    /// Also logs one of an item that the catalogue lacks.
    bool acceptsItem(std::string_view what, int itemId, int col, int row) const;
    /// Makes this map the object's own, and gives it its id and cell.
    void adopt(MapObject& object, int id, int col, int row);
    /// The middle of the cell, `lift` pixels above its lower edge.
    Vec2 getFootPos(int col, int row, int lift) const;
    int idOrNew(MapObjectKind kind, int id) const { return id == kNewId ? getNewId(kind) : id; }
    /// `kNewId` unless the cell holds that type.
    int occupantId(int col, int row, TileType type) const;
    void occupyCell(int col, int row, TileType type, int id);
    template <class Creature, class... Type>
    Creature* spawnCreature(int col, int row, Type... type);

    template <class Visit>
    void forEachCell(MapCell first, MapCell last, Visit visit) {
        for (int row = std::max(first.row, 0); row <= std::min(last.row, height - 1); ++row) {
            for (int col = std::max(first.col, 0); col <= std::min(last.col, width - 1); ++col) {
                visit(col, row, blocks_[indexOf(col, row)]);
            }
        }
    }
    template <class Visit>
    void forEachCell(Visit visit) {
        forEachCell({0, 0}, {width - 1, height - 1}, visit);
    }

    /// Every reader and writer of the ground comes through here, and so finds it laid.
    TileLayer& layer(TerrainLayer which) const {
        if (groundPending_) {
            layPendingGround();
        }
        return *terrain_[static_cast<std::size_t>(which)];
    }
    void layPendingGround() const;
    void removeTile(TerrainLayer which, int col, int row);
    void retileFarm(int col, int row);
    void retileRoads(int col, int row);
    void retileTerrain(int col, int row);

    /// False when the shovel has to stop.
    bool shoveCell(int col, int row);
    bool shoveBuilding(int id);
    void shoveFarmland(int col, int row);
    void shoveWall(int id);
    void liftCarpet(const Carpet& carpet, int beauty);
    void setCarpetCells(const Carpet& carpet, int id);

    /// Gives the portal on the door, or -1.
    int linkInterior(Building& building, int portalId);
    void writeFootprint(const PlaceData& place, TileType type, int id, int portalId);
    void changeFacilityRanges(const Building& building, int change);
    void discardBuilding(Building& building);
    void freeFootprint(const Building& building, bool blockAllWater);
    bool isBuildingOn(int col, int row, int itemId) const;
    void addMinePortal(int col, int row, int type);

    /// Under the path lock.
    std::vector<FlowBlock>& heatMapOf(int id);
    int heatAt(int id, int col, int row) const;
    /// A search that stays on this map, worked out on a copy of the grid.
    void searchOnCopy(int id, const WaveRequest& request);
    static void logSearchTimes(std::int64_t started, std::int64_t spread);
    void continueThroughPortal(int id, int portalId, int distance, const WaveRequest& request) const;
    MapCell portalCellBeside(MapCell exit) const;
    void recordRoute(const WaveRequest& request);

    const std::thread::id mainThread_ = std::this_thread::get_id();
    mutable std::recursive_mutex mutex_;
    std::vector<MAPBLOCK> blocks_;
    std::vector<MineCell> mineCells_;
    std::vector<FacilityRange> facilityRanges_;
    std::vector<std::int8_t> lockCounts_;

    std::unique_ptr<ObjectRegistry> registry_;
    std::unique_ptr<CullingIndex> culling_;
    std::vector<Ref<MapObject>> cullingCandidates_;  ///< Empty between passes.
    ViewBoundary view_;
    std::array<Ref<TileLayer>, kTerrainLayerCount> terrain_;
    /// Set by `refreshMap` on a map that is not shown, until its ground is laid.
    mutable bool groundPending_ = false;
    std::unique_ptr<DebugOverlay> debugOverlay_;
    Ref<Node> guideSprite_;
    bool airAnimalsDealt_ = false;

    /// Guards the heat maps and `pathPlayerCell_`, and is taken after the map's lock by whatever writes them. So the
    /// movers that read their ways wait only for a wave's result to be handed over, not for a search to copy the grid.
    mutable std::shared_mutex pathMutex_;
    std::unordered_map<int, std::vector<FlowBlock>> heatMaps_;
    /// Each set anew, from a count that all maps share, by whatever has written a heat map of the ids that share its
    /// place, before it lets go of `pathMutex_`. So a mover that finds its own unchanged may keep the way it last read,
    /// without the lock, while the searches of others end.
    static constexpr std::size_t kFlowChangeSlots = 256;
    std::array<std::atomic<std::uint64_t>, kFlowChangeSlots> flowChanges_{};
    static std::size_t flowChangeSlot(int id) { return static_cast<std::uint32_t>(id) % kFlowChangeSlots; }
    void noteFlowChanged(int id);
    void noteEveryFlowChanged();
    std::uint64_t gridGeneration_ = 0;  ///< Counts the grids, so that a search knows whether its own is still there.
    MapCell pathPlayerCell_{-1, -1};    ///< The avatar's cell, when the last wave found a mover on it.
    std::vector<MoverFootprint> movers_;
    std::vector<MoverFootprint> moversByLeft_;  ///< The same by the left edge of their boxes.
    float widestMover_ = 0;
    MapCell playerCell_{-1, -1};  ///< As published; outside the map while the avatar is elsewhere.
};

}  // namespace kyv
