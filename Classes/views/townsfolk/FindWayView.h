#pragma once

#include <vector>

#include "foundation/ui/BaseView.h"

namespace kyv {

class Npc;

/// One entry of the navigation list: a resident, or the player's home.
struct FindWayData {
    enum Kind { Resident = 1, Home = 2 };

    int kind = Resident;
    Weak<Npc> npc;
    /// The home building's item, for `Home`.
    int itemId = 0;
};

/// The navigation list: every resident and, last, the home, three to a row. A choice points the compass there and
/// leaves the list open; a tap on the background closes it. Main thread.
class FindWayView : public BaseView {
public:
    static constexpr int kColumns = 3;
    static constexpr Size kRowSize{320, 100};

    static Ref<FindWayView> create();

    void updateScrollData();
    int selected() const { return selected_; }

protected:
    void initUI() override;
    void bindEvents() override;

private:
    void choose(int index);

    std::vector<FindWayData> entries_;
    std::vector<Ref<ui::Layout>> rows_;
    int selected_ = -1;
};

/// A cell of the navigation list: a head, a name and a frame that shows the choice. Main thread.
class FindWayItem : public BaseView {
public:
    static Ref<FindWayItem> create();

    void setData(const FindWayData& entry);
    void setSelected(bool selected) { setShown("Image_select", selected); }
};

}  // namespace kyv
