#pragma once

#include <functional>
#include <vector>

#include "foundation/ui/BaseView.h"

namespace engine::ui {
class ScrollView;
}

namespace kyv {

class Building;
class CharacterCard;
struct CraftRecipe;

/// Who asked for a worker. A panel shown by its id and never filled has none of these (-1).
enum class FromView { Craft = 0, PierVisit = 1, BuildingUpgrade = 2, CraftInBuilding = 3 };

/// Chooses the card, or the cardless tool worker, that does a craft, an upgrade or a pier visit. Every opener shows
/// view 64 and then calls `setData`. Main thread.
class SelectCraftView : public BaseView {
public:
    /// The tag of the tool worker's tile.
    static constexpr int kToolWorkerTag = 999;

    SelectCraftView() = default;
    SelectCraftView(void* target, FromView origin, Building* building, int count);
    ~SelectCraftView() override;

    static Ref<SelectCraftView> create();
    static Ref<SelectCraftView> create(void* target, FromView origin, Building* building, int count);

    /// Origin `Craft` with a building becomes `CraftInBuilding`. For `Craft` and `CraftInBuilding` the target is the
    /// `CraftRecipe`; for the other two it is the opener's own value, which this panel does not read.
    void setData(void* target, FromView origin, Building* building, int count);
    void initData();
    void initCards();

    /// Null is the tool worker.
    void buildForCard(CharacterCard* card);
    void cardToBulidingupgrade(CharacterCard* card);
    void cardToVisit(CharacterCard* card);
    void cardToWork(CharacterCard* card);
    void cardLayoutCallBack(ui::Widget& sender, TouchPhase phase);

    /// How many cardless jobs may run at once at that town beauty.
    static int getCanPaQinCount(int beauty);
    /// The running jobs, crafts and upgrades alike, that have no card.
    static int runningToolWorkers();
    /// The first tile of the grid, for the tutorials to point at; null while it is empty.
    Node* scrolltoQuickBagByItemType();

    /// -1 until `setData`; the view manager reads it when the panel hides.
    int origin() const { return origin_; }
    bool isFrom(FromView origin) const { return origin_ == static_cast<int>(origin); }

    /// One-shot tutorial hooks: each runs at most once, and is forgotten when it has.
    std::function<void()> selectCallBack;
    std::function<void()> confirmCallBack;

protected:
    void initUI() override;
    void bindEvents() override;

private:
    void createCardView();
    void addToolWorkerTile(Vec2 at);
    void addCardTile(Vec2 at, const CharacterCard& card, bool selected);
    /// The tile's tag: a card id, or `kToolWorkerTag`.
    void selectTile(int tag);
    void enableYes(bool enabled);
    void confirm();
    /// Hands control to another member of the squad when `card` is the one the player has; false when none can.
    bool freeCurrentCard(const CharacterCard* card);
    void tellSquad(const CharacterCard* card) const;
    CraftRecipe* recipe() const;
    bool hasBuilding() const { return isFrom(FromView::CraftInBuilding); }

    // Cards are kept by id: the character model may replace them while the panel is open.
    int currentCardId_ = 0;
    std::vector<int> cards_;
    Weak<Building> building_;
    ui::ScrollView* scroll_ = nullptr;
    int origin_ = -1;
    void* target_ = nullptr;
    int count_ = 1;
    /// A tile's tag; -1 while nothing is chosen.
    int selected_ = -1;
};

}  // namespace kyv
