#pragma once

#include <vector>

#include "foundation/ui/BaseView.h"
#include "views/hud/TerrainSelectData.h"

namespace kyv {

class Item;
struct TerrainModifier;

/// Picks what to place next: the backpack's outdoor buildings, its indoor ones, a kind of ground, or its trees. The
/// choice goes to the HUD by UPDATE_TERRAIN_SELECT_ID. Main thread.
class TerrainSelectView : public BaseView {
public:
    static constexpr int kColumns = 7;
    static constexpr Size kCellSize{155, 180};

    static Ref<TerrainSelectView> create();

    /// 1 outdoor buildings, 2 indoor ones, 3 ground, 4 trees; any other shows nothing.
    void setData(int kind);
    void updateScrollData();

protected:
    void initUI() override;
    void bindEvents() override;

private:
    void addCell(int index, const TerrainSelectData& choice, float height);
    void choose(const TerrainSelectData& choice);

    int kind_ = -1;
    Size keptInnerSize_;
    /// Those of the cells shown, by their index.
    std::vector<TerrainSelectData> choices_;
};

/// One cell of the placement picker: an amount and a name, or a ground kind's name alone. Main thread.
class TerrainSelecttem : public BaseView {
public:
    static Ref<TerrainSelecttem> create();

    void setData(const Item* item);
    void setData(const TerrainModifier* ground);

private:
    const Item* item_ = nullptr;
};

}  // namespace kyv
