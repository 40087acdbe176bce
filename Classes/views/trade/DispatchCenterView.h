#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string_view>
#include <vector>

#include "foundation/ui/BaseView.h"

namespace kyv {

class Building;
struct CraftRecipe;
struct DispatchEntrust;

/// The storehouse's order board, view 75: the open orders in a grid, the selected one's reward, needs and placer, and
/// the free refreshes left. It draws from `DispatchCenterModel`, which runs `initData` on each board. The opener sends
/// the board request, shows the view and calls `getData`. Main thread.
class DispatchCenterView : public BaseView {
public:
    static constexpr int kColumns = 3;
    static constexpr Size kCellStep{250, 270};
    static constexpr float kCellX = 150;
    static constexpr float kCellDrop = 120;

    static Ref<DispatchCenterView> create();

    void getData(Building* building, int itemId);
    /// Redraws everything from the model.
    void initData();
    void checkUpgrade();
    void initBackpack();
    void initDispatchItem();
    void initItemData();
    /// Null clears the selection and the detail panels.
    void selectLayout(const DispatchEntrust* entrust);
    /// Whether the purse and the backpack hold what the selected order asks for.
    bool checkRequireNeed() const;
    /// Draws the selected order into the detail panels.
    void currentNeed();

    void submit();
    void refresh();
    void upgrade();

    /// Moves "guideNode" by (53, 37), again on each call, and returns it.
    Node* scrolltoQuickDispathCenter();
    /// Closes the open tip; else opens the tip of the id in `parent` at `at`.
    void itemDesHandler(int itemId, Node& parent, Vec2 at);

    /// Run once, by the next press of "finish".
    std::function<void()> submitGuideCallBack;

    /// The order shown in the details, looked up in the model; null when none is open.
    const DispatchEntrust* selectedEntrust() const;
    int freeRefreshesLeft() const { return refreshesLeft_; }
    int freeRefreshesAllowed() const { return refreshesAllowed_; }

protected:
    void initUI() override;
    void bindEvents() override;

private:
    void touchCell(int index);
    void markCell(int index, bool selected);

    Weak<Building> building_;
    /// Recipes outlast the views.
    const CraftRecipe* recipe_ = nullptr;
    std::map<int, int> goodsTotals_;
    int itemId_ = 0;
    int refreshesAllowed_ = 0;
    int refreshesLeft_ = 0;
    int buildingObjectId_ = 0;
    int mapId_ = 0;
    /// The open orders of the grid, by cell, and the selected one, as ids: a board reply frees the records.
    std::vector<int> openIds_;
    std::optional<int> selectedId_;
    int selectedIndex_ = -1;
    int touchedIndex_ = -1;
    Weak<Node> openTip_;
};

}  // namespace kyv
