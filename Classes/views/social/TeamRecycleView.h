#pragma once

#include <array>
#include <string_view>

#include "foundation/ui/BaseView.h"

namespace kyv {

class Item;
struct RecycleItem;

/// A cell of the team recycle screen: a backpack stack or a returned entry's item. It hangs from its position and
/// takes no touches. Main thread.
class TeamRecycleItem : public BaseView {
public:
    static constexpr std::array<std::string_view, 3> kQualityFrames{
        "ui/socializeSystem/ordinary.png", "ui/socializeSystem/good.png", "ui/socializeSystem/excellent.png"};

    static Ref<TeamRecycleItem> create();

    void setBagData(const Item& item);
    void setRecycleData(const RecycleItem& entry);
};

/// The player's backpack beside what the team's home has sent back to the player, which comes back one entry at a
/// time or all at once; the backpack can be sorted here. Main thread.
class TeamRecycleView : public BaseView {
public:
    static Ref<TeamRecycleView> create();

    /// Both grids and both counters.
    void initData();
    void initBackData();
    void initRecycleData();
    void recycle();
    void sort();

protected:
    void initUI() override;
    void bindEvents() override;
};

}  // namespace kyv
