/*
 * Places and removes walls, wall decorations, carpets, crab cages and hunting traps. Walls,
 * decorations and carpets are registered here under their own kinds. A carpet writes its id into a
 * cell field of its own, so it does not displace the cell's occupant. Cages and traps are only
 * built and positioned here: the plant methods return them unregistered, and the retrieve methods
 * find them through the objectId in their cell.
 */
#include "actors/animals/HuntingTrap.h"
#include "actors/player/Player.h"
#include "systems/game/GameHooks.h"
#include "systems/game/RequestHooks.h"
#include "systems/items/ItemProvider.h"
#include "world/GameMap.h"
#include "world/objects/props/Carpet.h"
#include "world/objects/props/Crabcage.h"
#include "world/objects/props/Wall.h"
#include "world/objects/props/WallDecor.h"

namespace kyv {
namespace {

using Kind = MapObjectKind;

int itemValue(int itemId, std::size_t index) {
    const Item* item = ItemProvider::instance->getTemplate(itemId);
    // An unknown item counts as 0, so a carpet of that type covers no cells and a decoration takes
    // no beauty away with it.
    return item ? item->value(index) : 0;
}

// The left end of the cell's bottom edge: cell 2, 3 gives two tiles across and four tiles down.
Vec2 cellFoot(int col, int row) { return {col * kTileSize, (row + 1) * kTileSize}; }

}  // namespace

// Walls and what hangs on them

Wall* GameMap::spawnWall(int itemId, int col, int row, bool setCells, int id, bool retileNow) {
    if (!acceptsItem("wall", itemId, col, row)) {
        return nullptr;
    }
    // The id is settled before the cell is occupied, so that cell and registry carry the same one.
    id = idOrNew(Kind::Wall, id);
    if (setCells) {
        occupyCell(col, row, TileType::Wall, id);
    }
    const Ref<Wall> wall = Wall::create();
    adopt(*wall, id, col, row);
    // Registered first, so that its neighbours find it when they join up with it.
    registerObject(Kind::Wall, id, wall);
    wall->setTypeId(itemId, setCells, retileNow);
    wall->setPos(cellFoot(col, row), true);
    return wall;
}

void GameMap::updateWallSprite() {
    for (const auto& [id, object] : objectsOf(Kind::Wall)) {
        // The registry holds plain map objects, so each is cast back to a wall, and a failed cast
        // is skipped.
        if (auto* wall = dynamic_cast<Wall*>(object.get())) {
            wall->updateTileSprite(false);
        }
    }
}

WallDecor* GameMap::spawnWallDecor(int col, int row, int itemId, bool recyclable, int id, bool lamp) {
    if (!acceptsItem("wall decoration", itemId, col, row)) {
        return nullptr;
    }
    id = idOrNew(Kind::WallDecor, id);
    const Ref<WallDecor> decor = WallDecor::create();
    adopt(*decor, id, col, row);
    decor->setTypeId(itemId);
    decor->recyclable = recyclable;
    decor->isLight = lamp;
    // Two pixels lower than the wall, which puts it in front.
    decor->setPos(cellFoot(col, row) + Vec2{0, 2}, true);
    registerObject(Kind::WallDecor, id, decor);
    if (lamp) {
        const auto held = lock();
        // Only the tile type changes, not the occupant's id. The block is used without a null
        // test, which relies on acceptsItem above.
        getMapBlock(col, row)->tileType = TileType::Light;
    }
    return decor;
}

void GameMap::removeWallDecor(int id) {
    const auto* decor = dynamic_cast<WallDecor*>(getObject(Kind::WallDecor, id));
    // A decoration that is not recyclable stays where it is, and no request is sent.
    if (!decor || !decor->recyclable) {
        return;
    }
    // Read before removeObject, which may free the decoration. The same amount is taken off the
    // beauty below.
    const int beauty = itemValue(decor->decorType, 0);
    removeObject(Kind::WallDecor, id);
    RequestHooks::instance->sendPlayerPos(Player::instance->pos.x, Player::instance->pos.y);
    RequestHooks::instance->clearHangingDecoration(id);
    GameHooks::instance->addBeauty(-beauty, true);
}

// Carpets

Carpet* GameMap::spawnCarpet(int col, int row, int itemId, bool setCells, int id) {
    if (!acceptsItem("carpet", itemId, col, row)) {
        return nullptr;
    }
    id = idOrNew(Kind::Carpet, id);
    const Ref<Carpet> carpet = Carpet::create();
    adopt(*carpet, id, col, row);
    carpet->setType(itemId);
    registerObject(Kind::Carpet, id, carpet);
    if (setCells) {
        setCarpetCells(*carpet, id);
    }
    return carpet;
}

// Writes id into each cell under the carpet. Passing 0 clears the cells, so 0 cannot serve as the
// id of a real carpet.
void GameMap::setCarpetCells(const Carpet& carpet, int id) {
    const int columns = std::clamp(itemValue(carpet.carpetType, 1), 0, kMaxSide);
    const int rows = std::clamp(itemValue(carpet.carpetType, 2), 0, kMaxSide);
    const auto held = lock();
    // The anchor is the lower left cell: a carpet of 3 columns and 2 rows at col 4, row 9 covers
    // cols 4 to 6 and rows 8 and 9. Cells keep 16 bits of the id, so 65536 would be stored as 0.
    forEachCell({carpet.mapCol, carpet.mapRow - rows + 1}, {carpet.mapCol + columns - 1, carpet.mapRow},
                [id](int, int, MAPBLOCK& block) { block.carpetId = static_cast<std::uint16_t>(id); });
}

void GameMap::liftCarpet(const Carpet& carpet, int beauty) {
    // The cells are cleared first because the carpet supplies their position and size, and
    // removeObject may free it. beauty is passed as a number for the same reason: it is used after
    // the carpet has gone.
    setCarpetCells(carpet, 0);
    removeObject(Kind::Carpet, carpet.getId());
    GameHooks::instance->addBeauty(-beauty, true);
}

void GameMap::removeCarpet(int col, int row) {
    const MAPBLOCK* block = getMapBlock(col, row);
    // Any cell of the carpet will do, since each one it covers holds its id.
    if (const auto* carpet = block ? dynamic_cast<Carpet*>(getObject(Kind::Carpet, block->carpetId)) : nullptr) {
        liftCarpet(*carpet, carpet->beauty);
    }
}

// Cages and traps

Ref<Crabcage> GameMap::plantCrabcage(int col, int row) {
    if (!acceptsCell("crab cage", col, row)) {
        return nullptr;
    }
    Ref<Crabcage> cage = Crabcage::create();
    // The cage starts with id 0. retrieveCrabcage can find it only once it is registered under the
    // id that its cell holds.
    adopt(*cage, 0, col, row);
    cage->setPos(getFootPos(col, row, 32), true);
    return cage;
}

void GameMap::retrieveCrabcage(int col, int row) {
    MAPBLOCK* block = getMapBlock(col, row);
    if (block && getObject(Kind::Crabcage, block->objectId)) {
        removeObject(Kind::Crabcage, block->objectId);
        const auto held = lock();
        // The occupant is cleared last, because the removal still reads objectId from the cell.
        block->clearOccupant();
    }
}

Ref<HuntingTrap> GameMap::plantHuntingTrap(int col, int row, int itemId) {
    if (!acceptsItem("hunting trap", itemId, col, row)) {
        return nullptr;
    }
    Ref<HuntingTrap> trap = make<HuntingTrap>();
    adopt(*trap, 0, col, row);
    trap->setTrapItemId(itemId);
    trap->setFrame(frames::get(ItemProvider::instance->getTemplate(itemId)->frameName));
    trap->setScale(0.7f);
    trap->setPos(getFootPos(col, row, 64), true);
    const auto held = lock();
    // The trap blocks its cell as soon as it is planted, although its id is not written there by
    // this method.
    getMapBlock(col, row)->blocked = true;
    return trap;
}

void GameMap::retrieveHuntingTrap(int col, int row) {
    const MAPBLOCK* block = getMapBlock(col, row);
    // An id that finds no trap leaves the cell as it is, so nothing else standing there is freed
    // by mistake.
    if (block && getObject(Kind::HuntingTrap, block->objectId)) {
        removeObject(Kind::HuntingTrap, block->objectId);
        freeCell(col, row);
    }
}

}  // namespace kyv
