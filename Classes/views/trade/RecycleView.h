#pragma once

#include <vector>

#include "foundation/ui/BaseView.h"
#include "views/common/KeptItem.h"

namespace kyv {

/// The recycle bin: the backpack's sellable stacks beside the bin. A tap moves a whole stack across, and "recycle"
/// sells what is in the bin to the server. Main thread.
class RecycleView : public BaseView {
public:
    /// "bagamount" counts against this whatever the backpack's size.
    static constexpr int kShownSlots = 99;

    static Ref<RecycleView> create();

    /// Both lists afresh from the backpack, with the bin empty.
    void initData();
    void initBackData();
    void initRecycleData();
    /// After a move: both counters and both lists.
    void selectUpdate();
    void recycle();
    void sort();

    /// Moves the stack at `index` of one list to the end of the other.
    void moveToBin(int index);
    void moveToBackpack(int index);

    const std::vector<KeptItem>& backpackList() const { return backpack_; }
    const std::vector<KeptItem>& binList() const { return bin_; }
    /// "1:5-4:12": the bin's stacks that are still where they were, by their slots counted from 1.
    std::string binText() const;

protected:
    void initUI() override;
    void bindEvents() override;

private:
    void showCounts();

    std::vector<KeptItem> backpack_;
    std::vector<KeptItem> bin_;
};

}  // namespace kyv
