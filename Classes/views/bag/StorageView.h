#pragma once

#include "foundation/ui/BaseView.h"
#include "views/common/CellGrid.h"
#include "views/common/KeptItem.h"

namespace kyv {

class Box;

/// A chest beside the backpack: a tap sends a stack to the other side. Main thread.
class StorageView : public BaseView {
public:
    StorageView();
    ~StorageView() override;
    static Ref<StorageView> create();

    void setBoxId(int boxId) { boxId_ = boxId; }
    int boxId() const { return boxId_; }
    void setBoxObj(Box* box);

    void updateBagScorllData();
    /// The chest's side.
    void updateScorllData();
    void updateView();

protected:
    void initUI() override;
    void bindEvents() override;

private:
    /// One of the two grids. Its pictures lie in a layer for each kind, which keeps its draw calls few.
    struct Side {
        CellGrid grid;
        /// What the names of its layers end in.
        std::string suffix;
        /// From a cell's upper-left corner.
        Vec2 qualityLabelOffset;
        std::vector<KeptItem> stacks{};
        KeptItem pressed{};
    };

    void bindSide(Side& side, std::string_view scrollName, void (StorageView::*move)(KeptItem));
    void fill(Side& side, const std::vector<Item*>& stacks, float minHeight);
    void putIn(KeptItem stack);
    void takeOut(KeptItem stack);

    Side bag_;
    Side chest_;
    int boxId_ = 0;
    Weak<Box> box_;
};

}  // namespace kyv
