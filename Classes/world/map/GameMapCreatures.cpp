/*
 * Brings townspeople, pets, farm animals and wild animals onto the map and takes the animals off
 * again. Each is registered under its own kind, and farm and wild animals also have tables in
 * GameHooks that removal must clear. Animals get a home cell and a wander radius, worked out from
 * the house, the map's size or a scope. Spawning a pet or wild animal whose id is already on the
 * map does nothing.
 */
#include "actors/animals/PetObj.h"
#include "actors/animals/WildAnimal.h"
#include "actors/npc/Npc.h"
#include "actors/player/Player.h"
#include "actors/player/Reach.h"
#include "foundation/Tables.h"
#include "systems/game/GameHooks.h"
#include "world/GameMap.h"
#include "world/objects/animals/Animal.h"
#include "world/objects/buildings/Building.h"
#include "world/objects/buildings/BuildingDataProvider.h"

namespace kyv {
namespace {

using Kind = MapObjectKind;

/// How far the building's body reaches to the right of its anchor cell, and above it.
MapCell bodyExtent(const BuildingEntry* entry) {
    // The furthest column and the furthest row are found separately, so the result spans a box
    // around the body whatever its shape. Body cells at 0, 0 and 1, 0 and 0, 2 give {1, 2}. A null
    // entry skips the loop and leaves the default extent.
    MapCell extent;
    for (int row = 0; entry && row < entry->mapOccupyHeight; ++row) {
        for (int col = 0; col < entry->mapOccupyWidth; ++col) {
            if (entry->occupancyAt(col, row) & occupancy::kBody) {
                extent = {std::max(extent.col, col), std::max(extent.row, row)};
            }
        }
    }
    return extent;
}

bool isUnderPlayer(const GameMap& map, int col, int row) {
    const Player* player = Player::instance;
    if (!player || player->currentMap.get() != &map) {
        return false;
    }
    // The avatar counts as one tile wide around its position, so it can cover two cells each way.
    // At 2.25 tiles it reaches from 1.75 to 2.75 and covers cells 1 and 2.
    const auto covers = [](float centre, int cell) {
        return cell >= static_cast<int>(centre - kTileSize / 2) / kTileSize &&
               cell <= static_cast<int>(centre + kTileSize / 2) / kTileSize;
    };
    return covers(player->pos.x, col) && covers(player->pos.y, row);
}

}  // namespace

Npc* GameMap::spawnNpc(int npcId, int col, int row) {
    // The cell is tested first, so that a refused position does not make GameHooks add an npc.
    Npc* npc = acceptsCell("townsperson", col, row) ? GameHooks::instance->addNewNpc(npcId) : nullptr;
    if (!npc) {
        return nullptr;
    }
    npc->detach();
    npc->setParentMap(this);
    npc->setMapPos(col, row);
    npc->homeCell = {col, row};
    npc->setPos(reach::centreOf({col, row}), true);
    registerObject(Kind::Npc, npcId, npc);
    return npc;
}

// Pets

void GameMap::spawnPet(int houseId, int id, int petId, int radius) {
    // The house must be on the map before its pet, because the home cell and the yard are worked
    // out from it.
    const Building* house = getBuildingById(houseId);
    if (!house) {
        return log::warning("map {}: refused a pet of the unknown house {}", mapId, houseId);
    }
    if (getObject(Kind::Pet, id)) {
        return;
    }
    // The clamp bounds the area walked below, and with it the length of wanderCells.
    radius = std::clamp(radius, 0, kMaxSide);
    const MapCell home{house->mapCol, house->mapRow};
    const MapCell extent = bodyExtent(house->buildingEntry);

    const Ref<PetObj> pet = PetObj::create();
    // The yard lies to the left of the house, above and below it, but not to its right.
    forEachCell({home.col - radius, home.row - extent.row - radius}, {home.col + extent.col, home.row + radius},
                [&](int col, int row, const MAPBLOCK& block) {
                    // No test for the right side is needed, since the walk ends at the body's last
                    // column. A house at 10, 10 with extent {2, 1} and radius 3 walks cols 7 to 12
                    // and rows 6 to 13, and leaves out cols 10 to 12 of rows 9 and 10.
                    const bool inHouse = col >= home.col && row <= home.row && row >= home.row - extent.row;
                    if (!inHouse && !block.blocked && !isLocked(col, row) && !isUnderPlayer(*this, col, row)) {
                        // The row goes into the upper 16 bits and the column into the lower: row
                        // 3, col 5 is stored as 196613.
                        pet->wanderCells.push_back(static_cast<std::uint32_t>(row << 16 | col));
                    }
                });
    adopt(*pet, id, home.col, home.row);
    pet->homeCell = home;
    pet->setPetId(petId);
    pet->wanderEnabled = true;
    pet->wanderRadius = radius;
    pet->setState(PETSTATE::AtHome);
    registerObject(Kind::Pet, id, pet);
}

void GameMap::addPet(PetObj* pet) {
    // Registered before detach, so that the map already holds the pet when its former parent lets
    // go.
    registerObject(Kind::Pet, pet->getId(), pet);
    pet->detach();
    pet->setParentMap(this);
    addChild(pet);
}

void GameMap::removePet(int id) { removeObject(Kind::Pet, id); }

// Farm animals

void GameMap::addAnimal(Animal* animal) {
    registerObject(Kind::Animal, animal->getId(), animal);
    animal->detach();
    animal->setParentMap(this);
    // Home is the middle of the map and the radius half its longer side: 40 by 30 cells give home
    // {20, 15} and radius 20.
    animal->homeCell = {width / 2, height / 2};
    animal->wanderRadius = std::max(width / 2, height / 2);
    animal->wanderEnabled = true;
    addChild(animal);
}

void GameMap::removeAnimal(int id) {
    if (const MapObject* animal = getObject(Kind::Animal, id)) {
        // Entries are matched by object, and this must happen before removeObject, which may free
        // the animal.
        std::erase_if(GameHooks::instance->animalTable, [animal](const auto& entry) { return entry.second == animal; });
        removeObject(Kind::Animal, id);
    }
}

// Wild animals

void GameMap::addWildAnimal(int id, int kind, int col, int row) {
    if (getObject(Kind::WildAnimal, id)) {
        return;
    }
    // This radius and the caller's cell hold only if no scope lists the kind.
    int radius = width / 2;
    const auto scope = std::ranges::find_if(
        scopes, [kind](const auto& entry) { return contains(entry.second.animalLimitList, kind); });
    if (scope != scopes.end()) {
        // The scope overrides the caller's cell and puts the animal in its middle. From {10, 4} to
        // {20, 10}, half is {5, 3}, which gives cell 15, 7 and radius 5.
        const auto [start, end, kinds] = scope->second;
        const MapCell half{(end.col - start.col) / 2, (end.row - start.row) / 2};
        radius = std::max(half.col, half.row);
        col = start.col + half.col;
        row = start.row + half.row;
        // Steps down the diagonal past cells that have a tile type or an auto mover in them.
        // Testing the next cell as well keeps the step inside the map, so the loop ends at the
        // edge.
        while (isInside(col, row) && isInside(col + 1, row + 1) &&
               (getMapBlock(col, row)->tileType != TileType::None || checkSpawnAnimalPos(col, row))) {
            ++col;
            ++row;
        }
    }
    if (!acceptsCell("wild animal", col, row)) {
        return;
    }
    const Ref<WildAnimal> animal = make<WildAnimal>();
    adopt(*animal, id, col, row);
    animal->setAnimalId(kind);
    animal->homeCell = {col, row};
    animal->setPos(getFootPos(col, row, 32), true);
    animal->wanderEnabled = true;
    animal->wanderRadius = radius;
    registerObject(Kind::WildAnimal, id, animal);
    GameHooks::instance->wildAnimalTable[id] = animal;
    GameHooks::instance->addUpdate(animal);
}

void GameMap::spawnWildAnimal() {
    for (int count = 0; count < 3; ++count) {
        // Each needs a fresh id, since addWildAnimal ignores one already in use. Cell 10, 10 gives
        // way to the middle of a scope that lists kind 0.
        addWildAnimal(GameHooks::instance->getNewWildAnimalId(), 0, 10, 10);
    }
}

void GameMap::removeWildAnimal(int id) {
    // The table in GameHooks is touched only if the animal is on this map.
    if (getObject(Kind::WildAnimal, id)) {
        GameHooks::instance->wildAnimalTable.erase(id);
        removeObject(Kind::WildAnimal, id);
    }
}

bool GameMap::checkScopeExistWildAnimal(int col, int row) const {
    // Only the first scope found around the cell counts, even if a later one also contains it.
    const auto scope = std::ranges::find_if(scopes, [=](const auto& entry) { return entry.second.contains(col, row); });
    return scope != scopes.end() && !scope->second.animalLimitList.empty();
}

// True means that an auto mover is in the cell, so the cell is taken; addWildAnimal moves on when
// it gets true.
bool GameMap::checkSpawnAnimalPos(int col, int row) const {
    return std::ranges::any_of(getAutoMoverList(),
                               [=](const AutoMover* mover) { return mover->mapCol == col && mover->mapRow == row; });
}

}  // namespace kyv
