/*
 * Keeps the cells with their item ids, the records of the things on them and the sprites on the
 * map in step. To load a table, call clearData, add its cells and records, then call tableUpdate,
 * which draws each filled cell. Player actions work on currentCell, so checkMapBlock has to run
 * before placing, opening or taking. Placing and taking change the local view at once and send the
 * request in the same call.
 */
#include "world/objects/buildings/PlaceableTable.h"

#include "systems/furniture/JewelryBoxModel.h"
#include "systems/game/GameHooks.h"
#include "systems/game/RequestHooks.h"
#include "systems/items/Backpack.h"
#include "systems/items/ItemProvider.h"
#include "world/GameMap.h"

namespace kyv {
namespace {

enum TableOperation { kPut = 1, kTake = 2 };

}  // namespace

void PlaceableTable::setBuildingId(int itemId) {
    Building::setBuildingId(itemId);
    gridWidth = itemValue(1);
    gridHeight = itemValue(2);
    // What the building occupies on the map beyond its usable grid; 0 without an entry, which
    // turns off the folding in checkMapBlock.
    xMargin = buildingEntry ? buildingEntry->mapOccupyWidth - gridWidth : 0;
    yMargin = buildingEntry ? buildingEntry->mapOccupyHeight - gridHeight : 0;
}

void PlaceableTable::destroy() {
    // The sprites are children of the map, not of the table, so they have to be removed here.
    clearData();
    Building::destroy();
}

void PlaceableTable::getMapPos(int col, int row) {
    originCol = col;
    originRow = row;
}

bool PlaceableTable::checkMapBlock(int col, int row) {
    int gx = col - originCol;
    int gy = originRow - row;
    // The rim of the table folds onto the nearest cell of its top.
    if (xMargin != 0 && gx == 0) {
        // With a grid 2 wide on a building 4 wide, xMargin is 2 and gx runs from 0 to 3: 0 becomes
        // 1, and 3 becomes 2.
        gx = 1;
    } else if (xMargin != 0 && gx == gridWidth + xMargin - 1) {
        --gx;
    }
    if (yMargin != 0 && gy == 0) {
        gy = 1;
    }
    currentCell = {gx, gy};
    return GridAndItemid(gx, gy) == 0;
}

// Gives 0 for a free cell and also for one that is not in the list.
int PlaceableTable::GridAndItemid(int gx, int gy) const {
    for (const TableBlock& block : blocks) {
        if (block.x == gx && block.y == gy) {
            return block.itemId;
        }
    }
    return 0;
}

int PlaceableTable::recordIndexAt(int gx, int gy) const {
    const auto found = std::find_if(tableItems.begin(), tableItems.end(),
                                    [&](const TableItem& item) { return item.x == gx && item.y == gy; });
    return found == tableItems.end() ? -1 : static_cast<int>(found - tableItems.begin());
}

int PlaceableTable::GridAndTableid(int gx, int gy) const {
    const int index = recordIndexAt(gx, gy);
    return index < 0 ? -1 : tableItems[index].jewelryBoxId;
}

bool PlaceableTable::isEmpty() const {
    return std::all_of(blocks.begin(), blocks.end(), [](const TableBlock& block) { return block.itemId == 0; });
}

void PlaceableTable::setGridItem(int itemId, int gx, int gy) {
    for (TableBlock& block : blocks) {
        if (block.x == gx && block.y == gy && block.itemId == 0) {
            block.itemId = itemId;
            return;
        }
    }
}

int PlaceableTable::takeGridItem(int gx, int gy) {
    for (TableBlock& block : blocks) {
        if (block.x == gx && block.y == gy && block.itemId != 0) {
            block.itemId = 0;
            break;
        }
    }
    // The record stays in tableItems, so the indexes of the others do not shift; clearData drops
    // it.
    return recordIndexAt(gx, gy);
}

void PlaceableTable::placeTableItem(int itemId, int tableId, int gx, int gy) {
    // A cell that already has a sprite is skipped, so tableUpdate can run again without doubling
    // sprites.
    if (!parentMap || itemSprites_.contains({gx, gy})) {
        return;
    }
    const Ref<Sprite> sprite = make<Sprite>(frames::get(fmt::format("item_{}", itemId)).get());
    sprite->setAnchor(kCenter);
    sprite->setName(fmt::format("{}{}{}", tableId, gx, gy));
    // Cells count from 1, so the centre of cell (1, 1) lies 1.5 tiles right of and above the
    // table's position.
    sprite->setPosition(position() + Vec2{gx + 0.5f, gy + 0.5f} * kTileSize);
    sprite->setZ(z() - 1);
    sprite->setCameraMask(cameraMask());
    if (sprite->size().width > 0) {
        sprite->setScale(kTileSize / sprite->size().width);
    }
    parentMap->addChild(sprite, localOrder() + 1);
    itemSprites_[{gx, gy}] = sprite;
    setGridItem(itemId, gx, gy);
}

void PlaceableTable::removeItemSprite(int gx, int gy) {
    if (const auto shown = itemSprites_.extract({gx, gy})) {
        shown.mapped()->removeFromParent();
    }
}

void PlaceableTable::playerPlaceItem(int itemId, int tableId, int slot) {
    const auto [gx, gy] = currentCell;
    placeTableItem(itemId, tableId, gx, gy);
    if (const Item* item = ItemProvider::instance->getTemplate(itemId)) {
        GameHooks::instance->addBeauty(item->value(0), true);
    }
    // The request counts slots from 1 and cells from 0: slot 0 on cell (2, 1) goes out as slot 1,
    // cell (1, 0).
    RequestHooks::instance->putTableItem(kPut, objectId, slot + 1, gx - 1, gy - 1, 1);
}

void PlaceableTable::takeTableItem() {
    if (const int boxId = GridAndTableid(currentCell.x, currentCell.y); boxId != -1) {
        JewelryBoxModel::getInstance()->setTableid(objectId);
        JewelryBoxModel::getInstance()->reqGetJewelryBoxList(boxId, mapId());
    }
}

bool PlaceableTable::takeTableBox(int /*tableId*/) {
    const auto [gx, gy] = currentCell;
    std::unique_ptr<Item> item = ItemProvider::instance->spawnItem(GridAndItemid(gx, gy));
    // The checks come before the first change. A cell without a record is refused, since the
    // request below names the thing by its record's index.
    if (!item || recordIndexAt(gx, gy) < 0 || !Backpack::instance->tryPut(*item)) {
        return false;
    }
    // Read now, because the item is moved into the backpack before the beauty is lowered.
    const int itemBeauty = item->value(0);
    const int index = takeGridItem(gx, gy);
    removeItemSprite(gx, gy);
    RequestHooks::instance->putTableItem(kTake, objectId, index, gx - 1, gy - 1, 1);
    Backpack::instance->putAndClean(std::move(item));
    GameHooks::instance->addBeauty(-itemBeauty, true);
    return true;
}

void PlaceableTable::clearData() {
    blocks.clear();
    tableItems.clear();
    for (const auto& [cell, sprite] : std::exchange(itemSprites_, {})) {
        sprite->removeFromParent();
    }
}

void PlaceableTable::tableUpdate(int tableId) {
    for (const TableBlock& block : blocks) {
        if (block.itemId != 0) {
            placeTableItem(block.itemId, tableId, block.x, block.y);
        }
    }
}

}  // namespace kyv
