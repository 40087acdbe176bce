#pragma once

#include <map>

#include "world/objects/buildings/Building.h"

namespace kyv {

class Item;

/// A silo from which the animal houses of its map draw their fodder. Main thread.
class Granary : public Building {
public:
    static Ref<Granary> create() { return make<Granary>(); }
    void setBuildingId(int itemId) override;

    bool isEmpty(int fodderId) const { return getFodderAmount(fodderId) <= 0; }
    bool isFull(int fodderId) const;
    int getFodderAmount(int fodderId) const;
    /// Whether the silo keeps that kind.
    bool checkFodder(int fodderId) const { return fodderKinds.contains(fodderId); }
    /// Takes out as much of `wanted` as there is, and returns it.
    int getFodder(int fodderId, int wanted);

    /// Puts in one unit of a backpack stack. Both forms are false when the silo is full.
    bool putFodder(Item* item);
    /// Puts in `amount` from the backpack's stacks of that fodder.
    bool putFodder(int fodderId, int amount);

    int capacity = 0;  ///< Of each kind.
    std::map<int, int> fodderStock;
    std::map<int, int> fodderKinds;

private:
    bool refuseWhenFull(int fodderId) const;
};

}  // namespace kyv
