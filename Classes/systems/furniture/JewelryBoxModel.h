#pragma once

#include <string>
#include <vector>

#include "foundation/ui/BaseModel.h"

namespace kyv {

/// One compartment of a jewelry box. It takes one piece whose shape (the item's second value) is its own.
struct BoxGrid {
    /// 0 while empty.
    int itemId = 0;
    int shape = 0;
    /// In cells of the box's grid.
    int width = 0;
    int height = 0;
};

/// The jewelry box that the player opened last: its compartments as the server lists them, and the requests that open,
/// close and fill it. The client changes the compartments first; the server's answers to those requests are not read.
/// A compartment is named by its place in the list, which each list from the server replaces. Main thread.
///
/// The table that the box stands on reaches it from below the server link, so the body lies above it, in
/// views/furniture/JewelryBoxModel.cpp.
class JewelryBoxModel : public BaseModel {
public:
    static constexpr int kPut = 1;
    static constexpr int kTake = 0;
    /// A compartment is at most this many cells wide and high.
    static constexpr int kLargestSide = 4;
    /// More than any box of the game holds: a longer list is no box's.
    static constexpr std::size_t kMostCompartments = 60;

    static JewelryBoxModel* getInstance();

    JewelryBoxModel();

    /// Replaces the compartments with those of the reply, and opens the jewelry box's pop-up on them.
    void parseJewelryBoxJson(const std::string& body);
    void clearData() { grids_.clear(); }
    /// Forgets the box and the table it stands on, as at the game's end.
    void forgetBox() {
        clearData();
        boxId = switchState = tableId = 0;
    }
    void addGridDataList(BoxGrid grid) { grids_.push_back(grid); }
    const std::vector<BoxGrid>& grids() const { return grids_; }
    /// Null when there is no such compartment.
    const BoxGrid* grid(int index) const;

    void setTableid(int id) { tableId = id; }
    void reqGetJewelryBoxList(int id, int mapId);
    void boxSwitch(int table, int box);
    /// Asks for the other state and takes it at once.
    void boxOpenandClose();
    void putandtakeJewelry(int operation, int box, int index, int value);

    /// Puts one piece of the stack in `slot` into the compartment. Nothing happens when the compartment is missing or
    /// full, or the slot holds no such item.
    void putJewelry(int index, int slot, int itemId);
    /// Takes the compartment's piece into the backpack. Nothing happens when it holds no such piece, or when the piece
    /// finds no room, which the player is told.
    void takeJewelry(int index, int itemId);

    /// The cells of all compartments together.
    int getGridAmount() const;
    /// Whether no compartment holds a piece.
    bool isEmpty() const;

    int boxId = 0;
    /// 0 closed, anything else open.
    int switchState = 0;
    /// The map object on which the box stands.
    int tableId = 0;

private:
    BoxGrid* editGrid(int index);

    std::vector<BoxGrid> grids_;
};

}  // namespace kyv
