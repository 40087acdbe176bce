#pragma once

#include <vector>

#include "engine/core/Subscription.h"
#include "foundation/ui/BaseView.h"
#include "views/common/CellGrid.h"

namespace kyv {

class Item;

/// The backpack's stacks that the house's pet eats: a touch puts a whole stack into the trough, or feeds the pet one
/// unit and, while the finger stays down, one more after each confirmation. Main thread.
class AnimalSelectFood : public BaseView {
public:
    enum class Mode { FillTrough = 1, FeedPet = 2 };
    /// A finger held this long feeds again.
    static constexpr float kHoldSeconds = 3;

    AnimalSelectFood();
    static Ref<AnimalSelectFood> create();

    void setMapData(int buildingId, int itemId, int mapId, Mode mode);
    void updateScrollData();
    void update(float dt) override;
    /// The first cell, for the tutorial; null with none.
    ui::Layout* scrolltoQuickBagByItem() const { return grid_.area(0); }

protected:
    void initUI() override;
    void bindEvents() override;

private:
    void touchCell(int index, const Touch& touch);

    int houseItemId_ = -1;
    int mapIndex_ = -1;
    int houseId_ = 0;
    Mode mode_ = Mode::FeedPet;
    CellGrid grid_;
    /// Backpack slots, by cell.
    std::vector<int> slots_;
    bool held_ = false;
    float heldTime_ = 0;
    bool requestPending_ = false;
    int feedHouseId_ = 0;
    int feedMapIndex_ = 0;
    int feedSlot_ = 0;
    int feedCount_ = 0;
    Subscription releases_;
};

/// A cell of the food chooser: the stack's amount and name. Main thread.
class AnimalSelectFoodItem : public BaseView {
public:
    static Ref<AnimalSelectFoodItem> create();
    /// Does nothing for null.
    void setData(const Item* stack);
};

}  // namespace kyv
