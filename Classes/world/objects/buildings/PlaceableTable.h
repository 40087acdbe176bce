#pragma once

#include <map>
#include <vector>

#include "world/objects/buildings/Building.h"

namespace kyv {

/// One cell of a table's top. Both coordinates count from 1, and y grows upwards.
struct TableBlock {
    int x = 0;
    int y = 0;
    int itemId = 0;
};

/// One thing that stands on a table, by its first cell.
struct TableItem {
    int itemId = 0;
    int x = 0;
    int y = 0;
    int jewelryBoxId = -1;
    int boxSwitch = 0;
};

/// A table on whose top the player sets small things, each of which adds to the town's beauty.
class PlaceableTable : public Building {
public:
    static Ref<PlaceableTable> create() { return make<PlaceableTable>(); }
    void setBuildingId(int itemId) override;
    void destroy() override;

    /// Stores the map cell of the table's lower-left corner.
    void getMapPos(int col, int row);
    /// Makes the table's cell at that map cell the current one. True when it is free.
    bool checkMapBlock(int col, int row);
    int GridAndItemid(int gx, int gy) const;
    /// The jewelry box that stands there, or -1.
    int GridAndTableid(int gx, int gy) const;
    bool isEmpty() const;

    // What the player does, on the current cell.
    void playerPlaceItem(int itemId, int tableId, int slot);
    /// Opens the jewelry box that stands there.
    void takeTableItem();
    /// Takes the thing back into the backpack. Changes nothing when it fails.
    bool takeTableBox(int tableId);

    void placeTableItem(int itemId, int tableId, int gx, int gy);
    void setGridItem(int itemId, int gx, int gy);
    /// Frees the cell. Returns the index of the record that stands on it, or -1.
    int takeGridItem(int gx, int gy);

    // The server's record of the table.
    void clearData();
    void addTableGridList(TableBlock block) { blocks.push_back(block); }
    void addTableItemList(TableItem item) { tableItems.push_back(item); }
    void tableUpdate(int tableId);

    int gridWidth = 0;
    int gridHeight = 0;
    int originCol = 0;
    int originRow = 0;
    int xMargin = 0;
    int yMargin = 0;
    struct {
        int x = 0;
        int y = 0;
    } currentCell;
    std::vector<TableBlock> blocks;
    std::vector<TableItem> tableItems;

private:
    int recordIndexAt(int gx, int gy) const;
    void removeItemSprite(int gx, int gy);

    std::map<std::pair<int, int>, Ref<Sprite>> itemSprites_;
};

}  // namespace kyv
