/*
 * Puts stumps, rocks, trunks and dropped items on the map and releases the drops that are queued.
 * A rock or trunk may cover several cells: each gets the same id, and the object's own cell is the
 * bottom left one, from which removeMultiBlockResource works out the rectangle to free. Drops
 * occupy no cell. They are placed by position, either at once through popItem or from
 * pendingDrops, where update leaves them until the object in their cell has stopped waiting.
 */
#include "actors/player/Reach.h"
#include "systems/game/GameHooks.h"
#include "systems/items/ItemProvider.h"
#include "world/GameMap.h"
#include "world/objects/drops/DropItem.h"
#include "world/objects/nature/Rock.h"
#include "world/objects/nature/Stump.h"
#include "world/objects/nature/Trunk.h"

namespace kyv {

using Kind = MapObjectKind;

Stump* GameMap::spawnStump(int col, int row, int treeId, int hp, int stage, int def, bool setCells, int id) {
    if (!acceptsItem("stump", treeId, col, row)) {
        return nullptr;
    }
    id = idOrNew(Kind::Stump, id);
    const Ref<Stump> stump = Stump::create();
    adopt(*stump, id, col, row);
    stump->setType(treeId, hp, stage, def);
    stump->setPos(getFootPos(col, row, 16), true);
    registerObject(Kind::Stump, id, stump);
    GameHooks::instance->addUpdate(stump);
    if (setCells) {
        occupyCell(col, row, TileType::Stump, id);
    }
    return stump;
}

// Unregisters the stump without calling destroy(), and frees the cell even if no stump was
// registered under its id.
void GameMap::removeStump(int col, int row) {
    if (const MAPBLOCK* block = getMapBlock(col, row)) {
        unregisterObject(Kind::Stump, block->objectId);
        freeCell(col, row);
    }
}

MultiBlockResource* GameMap::spawnMultiBlockResource(int col, int row, int type, int columns, int rows, int hp,
                                                     int itemId, int def, bool setCells, int id) {
    if (!acceptsItem("rock or trunk", itemId, col, row)) {
        return nullptr;
    }
    const auto resourceType = static_cast<MultiBlockResourceType>(type);
    const bool isRock = resourceType == MultiBlockResourceType::Rock;
    // `type` is a plain int, so a value other than these two is refused here, as is a size that is
    // negative or larger than the map.
    if ((!isRock && resourceType != MultiBlockResourceType::Trunk) || columns < 0 || rows < 0 || columns > width ||
        rows > height) {
        log::warning("map {}: refused a resource of type {} and {} x {} cells", mapId, type, columns, rows);
        return nullptr;
    }
    id = idOrNew(Kind::MultiBlockResource, id);
    // One that is broken out of view waits until it is seen, and the server may give its id away before that.
    if (const Ref<MultiBlockResource> former = getMultiblockResourceById(id);
        setCells && former && getMapObjectByPosition(former->mapCol, former->mapRow) == former) {
        // The cells are freed while the old object is still registered, since its size is looked
        // up by id. `former` then keeps it alive for destroy().
        removeMultiBlockResource(former->mapCol, former->mapRow);
        former->destroy();
    }
    using Resource = Ref<MultiBlockResource>;
    // Both branches are converted to the base reference, because the conditional operator needs
    // one common type.
    const Resource resource = isRock ? Resource(Rock::create()) : Resource(Trunk::create());
    adopt(*resource, id, col, row);
    resource->resourceType = resourceType;
    resource->widthCells = columns;
    resource->heightCells = rows;
    resource->resHp = hp;
    resource->resDef = def;
    resource->resItemId = itemId;
    resource->initState();
    registerObject(Kind::MultiBlockResource, id, resource);
    GameHooks::instance->addUpdate(resource);
    if (setCells) {
        // The area extends right and up from the given cell: 3 columns and 2 rows at (4, 9) cover
        // (4, 8) to (6, 9).
        forEachCell({col, row - rows + 1}, {col + columns - 1, row},
                    [&](int x, int y, MAPBLOCK&) { occupyCell(x, y, isRock ? TileType::Rock : TileType::Trunk, id); });
    }
    return resource;
}

// The cell must be the bottom left one, because the rectangle is counted from the arguments;
// another cell of the same rock would free a shifted area. The object is not destroyed here, so a
// caller that wants that must hold a reference, as spawnMultiBlockResource does.
void GameMap::removeMultiBlockResource(int col, int row) {
    const MAPBLOCK* block = getMapBlock(col, row);
    const Ref<MultiBlockResource> resource = block ? getMultiblockResourceById(block->objectId) : nullptr;
    if (block && resource) {
        unregisterObject(Kind::MultiBlockResource, block->objectId);
        forEachCell({col, row - resource->heightCells + 1}, {col + resource->widthCells - 1, row},
                    [this](int x, int y, MAPBLOCK&) { freeCell(x, y); });
    }
}

DropItem* GameMap::popItem(float x, float y, int itemId, int amount, int id) {
    // A drop is scattered by up to half a cell, which may take it over the map's edge.
    const Rect bounds{-kTileSize, -kTileSize, (width + 2) * kTileSize, (height + 2) * kTileSize};
    const std::unique_ptr<Item> item = ItemProvider::instance->spawnItemWithAmount(itemId, amount);
    // The bounds reach one tile past each edge: on a map 40 cells wide, x may run from -1 to 41
    // tiles. An item that could not be made and an amount below 1 are refused too.
    if (!item || amount < 1 || !bounds.contains({x, y})) {
        log::warning("map {}: refused a drop of {} of item {} at {},{}", mapId, amount, itemId, x, y);
        return nullptr;
    }
    id = idOrNew(Kind::DropItem, id);
    const Ref<DropItem> drop = DropItem::create();
    // The cell follows from the position, so on the margin around the map it may lie outside the
    // grid.
    const auto [col, row] = reach::cellAt({x, y});
    adopt(*drop, id, col, row);
    drop->setData(*item);
    drop->setPos({x, y}, true);
    registerObject(Kind::DropItem, id, drop);
    GameHooks::instance->addUpdate(drop);
    return drop;
}

DropItem* GameMap::popItem(const PendingDrop& record) {
    DropItem* drop = popItem(record.x, record.y, record.itemId, record.amount, record.id);
    // The remaining fields are known only to the record, so they are filled in after the drop
    // exists, and wake() follows once they are set. A refused drop skips this and gives null.
    if (drop) {
        drop->item.setQuality(record.quality);
        drop->canAutoPickUp = record.autoPickUp;
        drop->ownerId = record.userId;
        drop->expiredTime = record.expiredTime;
        drop->sourcePortalId = record.portalId;
        drop->sourceObjectId = record.objectId;
        drop->wake();
    }
    return drop;
}

void GameMap::update(float) {
    for (auto drop = pendingDrops.begin(); drop != pendingDrops.end();) {
        // A drop that must wait stays in the list and is tried again at the next update.
        if (isMapObjectWaitAction(drop->col, drop->row)) {
            ++drop;
        } else {
            popItem(*drop);
            // Erased only after popItem has read the record, and erase gives the next position, so
            // this branch does not advance by itself. A refused drop is erased as well and not
            // tried again.
            drop = pendingDrops.erase(drop);
        }
    }
}

}  // namespace kyv
