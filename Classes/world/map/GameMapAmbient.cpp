/*
 * Puts ambient animals, clouds, falling leaves and simple props on a map, and takes props off
 * again. Most spawns take one path: check the cell, take an id, create the object, adopt it into
 * the map, give it a type and register it. Everything here is registered as a prop, so one id is
 * enough to remove an object, whatever creature it is. Falling leaves and air animals are also
 * handed to GameHooks for updates.
 */
#include "engine/core/Random.h"
#include "systems/game/GameHooks.h"
#include "world/GameMap.h"
#include "world/objects/ambient/AnimalAir.h"
#include "world/objects/ambient/Butterfly.h"
#include "world/objects/ambient/Cloud.h"
#include "world/objects/ambient/Crane.h"
#include "world/objects/ambient/Dragonfly.h"
#include "world/objects/ambient/Fallingleaf.h"
#include "world/objects/ambient/FishJump.h"
#include "world/objects/ambient/FishTouch.h"
#include "world/objects/ambient/Frog.h"
#include "world/objects/ambient/Kite.h"
#include "world/objects/ambient/Pigeon.h"
#include "world/objects/ambient/Sparrow.h"
#include "world/objects/props/MapProp.h"

namespace kyv {

using Kind = MapObjectKind;

void GameMap::spawnMapProp(int col, int row, int itemId, bool newId) {
    if (!acceptsCell("prop", col, row)) {
        return;
    }
    // With newId false the prop takes the objectId already stored in its cell, so the cell must
    // hold that id before the call. The block is used without a null test, which relies on
    // acceptsCell above.
    const int id = newId ? getNewPropId() : getMapBlock(col, row)->objectId;
    const Ref<MapProp> prop = MapProp::create();
    adopt(*prop, id, col, row);
    prop->setType(itemId);
    registerObject(Kind::Prop, id, prop);
}

int GameMap::removeProp(int col, int row) {
    MAPBLOCK* block = getMapBlock(col, row);
    if (!block) {
        return -1;
    }
    // The cast keeps the low 16 bits as a signed number: 65535 would come out as -1 and 40000 as
    // -25536.
    const int id = static_cast<std::int16_t>(block->objectId);
    removeObject(Kind::Prop, id);
    const auto held = lock();
    // Only the tile type is reset here; this line leaves objectId in the block.
    block->tileType = TileType::None;
    return id;
}

// Type is a pack because setType differs between creatures: a butterfly takes one number, a frog
// also a Direction, a crane also a height. Null means that the cell was refused. The local Ref
// ends with the call, so the returned pointer relies on the registry holding the creature.
template <class Creature, class... Type>
Creature* GameMap::spawnCreature(int col, int row, Type... type) {
    if (!acceptsCell("creature", col, row)) {
        return nullptr;
    }
    const int id = getNewPropId();
    const Ref<Creature> creature = Creature::create();
    adopt(*creature, id, col, row);
    creature->setType(type...);
    registerObject(Kind::Prop, id, creature);
    return creature;
}

void GameMap::spawnButterfly(int col, int row, int type) { spawnCreature<Butterfly>(col, row, type); }
void GameMap::spawnPigeon(int col, int row, int type) { spawnCreature<Pigeon>(col, row, type); }
void GameMap::spawnSparrow(int col, int row, int type) { spawnCreature<Sparrow>(col, row, type); }
void GameMap::spawnFishJump(int col, int row, int type) { spawnCreature<FishJump>(col, row, type); }
void GameMap::spawnFishTouch(int col, int row, int type) { spawnCreature<FishTouch>(col, row, type); }
void GameMap::spawnKite(int col, int row, int type) { spawnCreature<Kite>(col, row, type); }
void GameMap::spawnDragonfly(int col, int row, int type) { spawnCreature<Dragonfly>(col, row, type); }
void GameMap::spawnCrane(float y, int type) { spawnCreature<Crane>(0, 0, type, y); }

void GameMap::spawnFrog(int col, int row, int type, int facing) {
    spawnCreature<Frog>(col, row, type, static_cast<Direction>(facing));
}

void GameMap::spawnCloud(float x, float y, int type) {
    // A cloud is placed in pixels, so cell 0, 0 only serves the spawn and the real position
    // follows once it has succeeded.
    if (Cloud* cloud = spawnCreature<Cloud>(0, 0, type)) {
        cloud->setPos({x, y}, false);
    }
}

void GameMap::spawnFallingleaf(int treeType, Vec2 position, float groundY) {
    const int id = getNewPropId();
    const Ref<Fallingleaf> leaf = Fallingleaf::create();
    adopt(*leaf, id, 0, 0);
    // A leaf whose setType fails is neither registered nor updated, and its id goes unused.
    if (leaf->setType(treeType, groundY)) {
        leaf->setPos(position, false);
        registerObject(Kind::Prop, id, leaf);
        GameHooks::instance->addUpdate(leaf);
    }
}

void GameMap::removeFallingleaf(int id) { removeObject(Kind::Prop, id); }

void GameMap::dealAirAnimal() {
    constexpr int kLastLivelyMapId = 9;
    constexpr int kCellsForEach = 10;
    // The exchange sets the flag while reading it, so the animals are dealt once per map. A map
    // with an id above 9 returns before the flag is touched.
    if (mapId > kLastLivelyMapId || std::exchange(airAnimalsDealt_, true)) {
        return;
    }
    // One try for every ten whole cells of width, plus one for every ten of height: 64 by 48 cells
    // give 6 + 4 = 10. A refused cell still uses up its try.
    for (int count = width / kCellsForEach + height / kCellsForEach; count > 0; --count) {
        const int col = chance().below(width);
        const int row = chance().below(height);
        if (AnimalAir* animal = spawnCreature<AnimalAir>(col, row, 1)) {
            GameHooks::instance->addUpdate(animal);
        }
    }
}

}  // namespace kyv
