#pragma once

#include <map>
#include <vector>

#include "foundation/ui/BaseView.h"
#include "views/common/CellGrid.h"

namespace kyv {

class Granary;
class FodderNode;

/// The fodder silo's panel: a cell for each kind of farm animal whose fodder the silo keeps, with the amount stored
/// and the days that it lasts the animals of the map. Main thread.
class GranaryView : public BaseView {
public:
    GranaryView();
    ~GranaryView() override;
    static Ref<GranaryView> create();

    void initData(Granary* granary);
    /// Offers to move fodder of the selected kind from the backpack, unless the silo holds its fill of it.
    void putFodder();

    int selectedFodderId() const { return selectedFodderId_; }
    int selectedCapacity() const { return selectedCapacity_; }
    int selectedAmount() const { return selectedAmount_; }
    const std::vector<Ref<FodderNode>>& cells() const { return cells_; }
    /// Animals of each kind in the houses of the silo's map.
    const std::map<int, int>& animalCounts() const { return animalCounts_; }

protected:
    void bindEvents() override;

private:
    void select(int index);

    Weak<Granary> granary_;
    CellGrid grid_;
    std::map<int, int> animalCounts_;
    std::vector<int> fodderIds_;
    std::vector<Ref<FodderNode>> cells_;
    int selectedIndex_ = -1;
    int selectedFodderId_ = -1;
    int selectedCapacity_ = -1;
    int selectedAmount_ = -1;
};

}  // namespace kyv
