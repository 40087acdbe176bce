#pragma once

#include "foundation/ui/BaseView.h"
#include "views/common/CellGrid.h"
#include "views/common/KeptItem.h"

namespace kyv {

class BagItem;
class CostLine;

/// The backpack, a page at a time: a tap opens an item's pop-up or offers a locked slot, a drag moves a stack.
/// Main thread.
class BagView : public BaseView {
public:
    static constexpr int kSlotsPerPage = 24;
    static constexpr int kPageCount = Backpack::kMaxSlots / kSlotsPerPage;

    BagView();
    ~BagView() override;
    static Ref<BagView> create();

    void update(float dt) override;
    /// Shows the page's slots as they are now. A gesture goes on, unless the stack that it drags has left its slot.
    void updateScorllData();
    /// Turns to a page.
    void OnPageBtn_(int page);

    // Tutorials. Each turns to the first slot that matches, or else to the very first, and returns its touch area.

    ui::Widget* scrolltoQuickBagByItemType(ItemType type);
    ui::Widget* scrolltoQuickBagByEatFood();
    ui::Widget* jumpItemById(int itemId);
    /// Runs once: with the id of the item that is tapped, or with 0 when the screen is closed.
    std::function<void(int itemId)> itemGuideCallBack;

    // The held item

    void showUseLayer();
    void useCallback();
    /// Baits the first rod or cage that is not in use.
    void attachToFishTool();
    void selectTab(int tab) { selectedTab_ = tab; }

    // Dragging

    void removeMoveimg();
    /// Moves the stack in `slot` to the slot under the drag image.
    void checkMoving(int slot);
    /// Whether the drag image lies on the slot that it came from.
    bool checkOut() const;

protected:
    void initUI() override;
    void bindEvents() override;

private:
    int slotOf(int index) const { return page_ * kSlotsPerPage + index; }
    ui::Widget* jumpTo(const std::function<bool(const Item&)>& wanted);
    void touchSlot(int index, const Touch& touch);
    void beginDrag(int index);
    void tapSlot(int index);
    void sort();
    void dismiss();

    CellGrid grid_;
    std::vector<Ref<BagItem>> cells_;
    Ref<CostLine> slotPrice_;
    int page_ = 0;
    int selectedTab_ = 1;
    Ref<ui::Image> dragImage_;
    KeptItem dragged_;
};

}  // namespace kyv
