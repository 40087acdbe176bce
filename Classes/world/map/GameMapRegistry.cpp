/*
 * Keeps a map's objects by kind and id, and answers lookups by id, by cell and by class. A
 * registered object is in registry_ and, unless it is static, in culling_, and its cullingSlot
 * notes the map, kind and id, so the entry can be found from the object alone. registerObject and
 * unregisterObject keep these in step. Lookups by cell take an id from the grid and then ask the
 * registry, so whoever removes an object must also see to its cell.
 */
#include "actors/animals/WildAnimal.h"
#include "actors/npc/Npc.h"
#include "foundation/Tables.h"
#include "world/GameMap.h"
#include "world/map/CullingIndex.h"
#include "world/map/ObjectRegistry.h"
#include "world/mines/Mine.h"
#include "world/objects/buildings/House.h"
#include "world/objects/drops/DropItem.h"
#include "world/objects/farming/Crop.h"
#include "world/objects/farming/Flower.h"
#include "world/objects/nature/Grass.h"
#include "world/objects/nature/MultiBlockResource.h"
#include "world/objects/nature/Stump.h"
#include "world/objects/nature/Tree.h"

namespace kyv {
namespace {

using Kind = MapObjectKind;

// Null both when the id is unknown and when the object is of another class, since a dynamic_cast
// of null gives null.
template <class T>
T* objectAs(const GameMap& map, Kind kind, int id) {
    return dynamic_cast<T*>(map.getObject(kind, id));
}

// Holds the lock while it copies, so the tables cannot change halfway. The result is plain
// pointers, which do not keep an object alive after the lock is released.
template <class T>
std::vector<T*> listOf(const GameMap& map, std::initializer_list<Kind> kinds) {
    const auto held = map.lock();
    std::vector<T*> list;
    for (const Kind kind : kinds) {
        for (const auto& [id, object] : map.objectsOf(kind)) {
            if (T* typed = dynamic_cast<T*>(object.get())) {
                list.push_back(typed);
            }
        }
    }
    return list;
}

}  // namespace

const GameMap::ObjectTable& GameMap::objectsOf(Kind kind) const { return registry_->of(kind); }

MapObject* GameMap::getObject(Kind kind, int id) const { return registry_->find(kind, id); }

int GameMap::getNewId(Kind kind) const {
    int id = registry_->lowestFreeId(kind);
    // Buildings must also avoid the ids of dummyBuildings, which are not in the registry: if 5 is
    // the lowest free id, a dummy has 5 and a building has 6, the result is 7. The id is not
    // reserved, so it has to be registered before the next one is asked for.
    while (kind == Kind::Building && (dummyBuildings.contains(id) || getObject(kind, id))) {
        ++id;
    }
    return id;
}

// Gives an object its identity and its map, but does not register it; getObject finds it only
// after registerObject.
void GameMap::adopt(MapObject& object, int id, int col, int row) {
    object.setId(id);
    object.setCameraMask(cameraMask());
    object.setParentMap(this);
    object.setMapPos(col, row);
}

void GameMap::registerObject(Kind kind, int id, Ref<MapObject> object) {
    if (!object) {
        return;
    }
    CullingSlot& slot = object->cullingSlot;
    // An object has one slot at a time, so it first leaves the old one, perhaps on another map.
    // This must come before removeObject: an object registered again under its own id would
    // otherwise be destroyed there.
    if (slot.map) {
        slot.map->unregisterObject(slot.kind, slot.id);
    }
    // Whatever else holds this kind and id is destroyed, so a repeated id replaces the former
    // object.
    removeObject(kind, id);

    slot.map = this;
    slot.kind = kind;
    slot.id = id;
    object->setCameraMask(cameraMask());
    // Static objects stay out of the culling index.
    if (kind != Kind::Static) {
        culling_->insert(*object);
    }
    // Taken late, since removeObject above must run without it. The move comes last because the
    // lines before still use `object`.
    const auto held = lock();
    registry_->put(kind, id, std::move(object));
}

// Hands the object over alive, or null if there was none. A caller that ignores the result drops
// that reference without calling destroy().
Ref<MapObject> GameMap::unregisterObject(Kind kind, int id) {
    const auto held = lock();
    Ref<MapObject> object = registry_->take(kind, id);
    if (object) {
        culling_->erase(*object);
        // A null map marks the slot as free; registerObject and unregisterWherever both test it.
        object->cullingSlot.map = nullptr;
    }
    return object;
}

// Uses the object's own slot, so the caller needs to know neither the map nor the kind; an
// unregistered object is left alone.
void GameMap::unregisterWherever(MapObject& object) {
    if (GameMap* holder = object.cullingSlot.map) {
        holder->unregisterObject(object.cullingSlot.kind, object.cullingSlot.id);
    }
}

void GameMap::removeObject(Kind kind, int id) {
    // Not under the lock: a mover waits for its search, which may be waiting for the lock.
    if (const Ref<MapObject> object = unregisterObject(kind, id)) {
        object->destroy();
    }
}

Crop* GameMap::getCrop(int col, int row) const {
    // Farmland may be bare, so an id of 0 means that no crop grows there.
    const int id = occupantId(col, row, TileType::Farmland);
    return id > 0 ? getCropById(id) : nullptr;
}

Flower* GameMap::getFlower(int col, int row) const { return getFlowerById(occupantId(col, row, TileType::Flower)); }
Tree* GameMap::getTree(int col, int row) const { return getTreeById(occupantId(col, row, TileType::Tree)); }

MapObject* GameMap::getMapObjectByPosition(int col, int row) const {
    const MAPBLOCK* block = getMapBlock(col, row);
    // A cell off the map is treated as an empty one and gives null.
    switch (block ? block->tileType : TileType::None) {
        case TileType::Farmland: return getCrop(col, row);
        case TileType::Stump: return getObject(Kind::Stump, block->objectId);
        case TileType::Tree: return getObject(Kind::Tree, block->objectId);
        case TileType::Grass: return getObject(Kind::Grass, block->objectId);
        case TileType::Rock:
        case TileType::Trunk: return getObject(Kind::MultiBlockResource, block->objectId);
        // A mine block's objectId is that of the stairs beneath, so the rock's id comes from the
        // mine grid instead.
        case TileType::Mine: return mineCells_.empty() ? nullptr : getMine(mineCells_[indexOf(col, row)].rockId);
        // Flowers and stairs end up here too, so the wait flag below cannot be set on them by
        // cell.
        default: return nullptr;
    }
}

Crop* GameMap::getCropById(int id) const { return objectAs<Crop>(*this, Kind::Crop, id); }
Flower* GameMap::getFlowerById(int id) const { return objectAs<Flower>(*this, Kind::Flower, id); }
Tree* GameMap::getTreeById(int id) const { return objectAs<Tree>(*this, Kind::Tree, id); }
Stump* GameMap::getStumpById(int id) const { return objectAs<Stump>(*this, Kind::Stump, id); }
Grass* GameMap::getGrassById(int id) const { return objectAs<Grass>(*this, Kind::Grass, id); }
Building* GameMap::getBuildingById(int id) const { return objectAs<Building>(*this, Kind::Building, id); }
Npc* GameMap::getNpc(int id) const { return objectAs<Npc>(*this, Kind::Npc, id); }
Mine* GameMap::getMine(int id) const { return objectAs<Mine>(*this, Kind::Mine, id); }
WildAnimal* GameMap::getWildAnimal(int id) const { return objectAs<WildAnimal>(*this, Kind::WildAnimal, id); }
MapObject* GameMap::getStaticById(int id) const { return getObject(Kind::Static, id); }

MultiBlockResource* GameMap::getMultiblockResourceById(int id) const {
    return objectAs<MultiBlockResource>(*this, Kind::MultiBlockResource, id);
}

std::vector<AutoMover*> GameMap::getAutoMoverList() const {
    return listOf<AutoMover>(*this, {Kind::Npc, Kind::Pet, Kind::Animal, Kind::WildAnimal});
}

std::vector<AutoMover*> GameMap::getOtherPlayerList() const {
    std::vector<AutoMover*> players = listOf<AutoMover>(*this, {Kind::Npc});
    // People of the game and other players share the Npc kind and are told apart by id: players
    // lie above kOtherPlayerIdBase, and getAutoNpcList keeps those below. An id equal to the base
    // is in neither list.
    std::erase_if(players, [](const AutoMover* mover) { return mover->cullingSlot.id <= kOtherPlayerIdBase; });
    return players;
}

std::vector<AutoMover*> GameMap::getAutoNpcList() const {
    std::vector<AutoMover*> npcs = listOf<AutoMover>(*this, {Kind::Npc});
    std::erase_if(npcs, [](const AutoMover* mover) { return mover->cullingSlot.id >= kOtherPlayerIdBase; });
    return npcs;
}

std::vector<Tree*> GameMap::getTreeList() const { return listOf<Tree>(*this, {Kind::Tree}); }
std::vector<DropItem*> GameMap::getDropItemList() const { return listOf<DropItem>(*this, {Kind::DropItem}); }
std::vector<Building*> GameMap::getBuildingList() const { return listOf<Building>(*this, {Kind::Building}); }

std::vector<House*> GameMap::getHouseList() const {
    std::vector<House*> houses = listOf<House>(*this, {Kind::Building});
    // Being of class House is not enough: the building's id must also be in houseBuildingList.
    std::erase_if(houses, [](const House* house) { return !contains(houseBuildingList, house->buildingId); });
    return houses;
}

// While the flag is set, update holds back the pending drops of this cell.
void GameMap::setMapObjectWaitAction(int col, int row) {
    if (MapObject* object = getMapObjectByPosition(col, row)) {
        object->waitAction = true;
    }
}

void GameMap::clearMapObjectWaitAction(int col, int row) {
    if (MapObject* object = getMapObjectByPosition(col, row)) {
        object->waitAction = false;
    }
}

// False for a cell without an object, so drops are not held up once the object is gone.
bool GameMap::isMapObjectWaitAction(int col, int row) const {
    const MapObject* object = getMapObjectByPosition(col, row);
    return object && object->waitAction;
}

}  // namespace kyv
