#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "foundation/ui/BaseView.h"
#include "systems/crafting/CraftRecipe.h"

namespace engine::ui {
class ScrollView;
}

namespace kyv {

class Building;
class StartedTip;

/// Where the blueprint tooltip of a recipe cell goes, and which frame it takes.
struct TooltipPlace {
    Vec2 at;
    std::string frame;
    /// Added to the position of the tooltip's "moveLayout".
    Vec2 contentMove;
};
/// The top band of a recipe list: its inner height less what lies above the visible part, and 700 when it does not
/// scroll.
float tooltipBand(float innerHeight, float visibleHeight, float percentVertical);
TooltipPlace placeTooltip(Vec2 cell, float band, bool scrolls);

/// "体力", "美观度", "格子" (or the work bench's `boxTitle`) by the product's item id; empty for any other product.
std::string getStringTilit(int itemId, std::string_view boxTitle = "格子");

/// What the production buildings' panel and the work bench share: a grid of recipes, the chosen one's details and
/// costs, a count of crafts with its bar, and the tip of a craft just started. Main thread.
class CraftPanel : public BaseView {
public:
    ~CraftPanel() override;

    void update(float dt) override;

    /// Fills the shortfall table and the copper short; true when nothing is short and the recipe is learned.
    bool checkIsOk(int count);
    /// The level of the blueprint that teaches the recipe, 0 when none does.
    static int findPaperId(int recipeId);
    /// By that level, keeping the order of equals.
    void sort();
    /// Makes the cell's recipe (its tag in the grid, its id in the user data) the chosen one and names it in the
    /// details, leaving the rest of them as they are. The panels' own flow does not call it.
    void updateCurrInfo(const ui::Widget& cell);

    /// In the grid's order.
    const std::vector<CraftRecipe*>& recipes() const { return recipes_; }
    const CraftRecipe* selectedRecipe() const { return selected_; }
    int crafts() const { return crafts_; }
    int mostCrafts() const { return mostCrafts_; }
    const std::map<int, int>& shortfall() const { return shortfall_; }
    int moneyShort() const { return moneyShort_; }

protected:
    /// What one twin does otherwise than the other.
    struct Manner {
        /// The work bench counts crafts; a building's panel shows the product items that they make.
        bool countsCrafts = false;
        /// The work bench's list always ends with a row to spare, and names its cells by recipe id.
        bool benchGrid = false;
        std::string_view boxTitle = "格子";
        Vec2 titleAt{1410, 595};
        Vec2 titleAnchor{0, 0.5f};
        bool moneyCell = false;
    };
    enum ListLayer { kCells, kUnlocked, kLocks, kLocked, kLabels, kGuides, kTooltips, kListLayers };
    enum FrameLayer { kBackgrounds, kPictures, kCostLabels, kFrameLayers };

    explicit CraftPanel(const Manner& manner) : manner_(manner) {}

    /// The make button, the count controls, the list and the layers.
    void setUpPanel();
    void bindCount();
    /// Rebuilds the grid of `recipes_` and selects its first recipe.
    void createImgBg(int columns, Vec2 origin);
    void selectHandler(ui::Widget* cell, bool first);
    void updateBar();
    void updateNeedText();
    /// Bounds the count anew by what the selected recipe now allows, as when its made count has changed under the
    /// open panel, keeping the count where it still fits.
    void followAllowedCrafts();
    /// The player's holdings by item id, as the panel takes them once.
    void initbackpack();
    /// What the stock table loses once a craft has started, and the started tip.
    void craftStarted();
    /// The started tip of the craft just started, in place of any earlier one, in the bottom row of the frame.
    void createBuildSuccessNode();
    void showError(const std::string& message);
    /// Opens the worker choice for the selected recipe, or says that it is locked.
    void openWorkerChoice(Building* building);

    /// For a selection: the most crafts that it allows, before the count is reset.
    virtual int allowedCrafts(const CraftRecipe&) { return kMostCrafts; }
    /// After the selection is marked: the animation or the limit text.
    virtual void selecting(bool /*first*/) {}
    virtual void cellTapped(ui::Widget& cell);
    /// "make" with a recipe chosen.
    virtual void buildCraft() = 0;

    static constexpr int kMostCrafts = 99;
    static constexpr int kColumns = 5;
    static constexpr Size kCellStep{188, 218};

    Node& layer(ListLayer which) const { return *listLayers_[which]; }
    Node& layer(FrameLayer which) const { return *frameLayers_[which]; }
    ui::ScrollView& list() const { return *list_; }
    void closePopUp();
    void forgetPopUp() { popUp_ = nullptr; }
    void keepPopUp(Node* node) { popUp_ = node; }
    bool hasPopUp() const { return popUp_; }

    std::vector<CraftRecipe*> recipes_;
    std::map<int, int> stock_;
    int mostCrafts_ = kMostCrafts + 1;
    int selectedIndex_ = -1;
    Weak<ui::Widget> selectedCell_;

private:
    void addCell(int index, Vec2 at);
    void showDetails();
    void addCosts();
    void addMoneyCell(Vec2 at);
    void toggleSourceTip(int itemId, Vec2 at);
    void showTooltip(const ui::Widget& cell);
    void changeCrafts(int crafts);
    void touchBarHandler(ui::Widget& bar, const Touch& touch);
    /// The count at the finger's place on the bar.
    void moveBarHandler(ui::Widget& bar, Vec2 screen);
    void showMakeState(bool ready);
    bool moneyEnough(int crafts) const;

    Manner manner_;
    ui::ScrollView* list_ = nullptr;
    std::vector<Ref<Node>> listLayers_;
    std::vector<Ref<Node>> frameLayers_;
    CraftRecipe* selected_ = nullptr;
    int crafts_ = 1;
    int columns_ = kColumns;
    Vec2 origin_{1110, 510};
    Weak<Node> popUp_;
    Weak<StartedTip> startedTip_;
    float tipTimer_ = 1;
    std::int64_t startedAt_ = 0;
    int startedCrafts_ = 0;
    CraftRecipe* startedRecipe_ = nullptr;
    std::map<int, int> shortfall_;
    int moneyShort_ = 0;
};

}  // namespace kyv
