#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "foundation/ui/BaseView.h"
#include "views/cards/SquadCardNode.h"
#include "views/common/CellGrid.h"

namespace kyv {

class CharacterCard;
class SquadCardAvatarNode;
struct Squad;

/// Edits one squad from the squad screen: one slot at a time, or up to three cards at once whose order of choosing
/// gives their slots. It lists the housed cards in one of six orders, shows one card in detail, and writes the squad
/// only when "sure" is pressed. Main thread.
class SelectSquadView : public BaseView {
public:
    static constexpr int kSortOrders = 6;

    static Ref<SelectSquadView> create();
    SelectSquadView();

    /// One slot: the card for it, or taking its own card off.
    void initData(SquadCardType slotType, int slot, int squadIndex, int sortIndex);
    /// The whole squad.
    void initData(int squadIndex, int sortIndex);

    /// The housed cards, larger values of the order's one key first. Equal keys come in any order.
    static std::vector<CharacterCard*> sortCardList(int sortIndex);

    void sure();
    /// Opens or closes the list of orders.
    void dropdown();
    /// The accessory picker for the card in detail.
    void selectAccessory();
    void setCurrentCardNode(const CharacterCard& card);

    /// The cell that the tutorial points at, or null.
    ui::Widget* getScrollViewCard_2() const;
    /// The tutorial's: each runs once, when a card is tapped or "sure" is pressed.
    std::function<void()> cardTapCallback;
    std::function<void()> sureCallback;

    bool isMultiSelect() const { return multiSelect_; }
    int sortIndex() const { return sortIndex_; }
    /// The cards of the grid, in its order.
    const std::vector<int>& shownCards() const { return cardIds_; }
    /// Multi-select: the chosen cards in the order chosen.
    std::vector<int> chosenCards() const;
    /// 0 for none.
    int detailCardId() const { return detailCardId_; }

protected:
    void initUI() override;
    void bindEvents() override;

private:
    Squad* targetSquad() const;
    SquadCardAvatarNode& node(int cell) const { return *nodes_[cell]; }
    void buildGrid(int sortIndex, int guideCell);
    void tapCell(int cell);
    void tapInSingleSlot(int cell);
    void tapInMultiSelect(int cell);
    void maskFreeNodes(bool masked);
    int checkStartIndex() const;
    void setBtnName(const CharacterCard& card);
    void showSkill(const CharacterCard& card);
    void showAccessory(const CharacterCard& card);
    void createDropDownList();
    void closeDropDownList();
    void chooseOrder(int sortIndex);
    /// False when "sure" left the squad as it was.
    bool confirmMultiSelect(Squad& squad);
    bool confirmSingleSlot(Squad& squad);
    void takeOff(Squad& squad);
    void join(Squad& squad, CharacterCard& card);

    bool multiSelect_ = true;
    SquadCardType slotType_ = SquadCardType::Empty;
    int slotIndex_ = -1;
    int squadIndex_ = 0;
    int sortIndex_ = 0;
    bool sortListOpen_ = false;
    int detailCardId_ = 0;
    int slotCardId_ = 0;
    std::optional<int> highlightedCell_;
    /// Cells, in the order chosen.
    std::vector<int> chosenCells_;
    std::vector<int> freeCells_;
    std::vector<int> cardIds_;
    std::vector<Ref<SquadCardAvatarNode>> nodes_;
    Ref<Node> avatars_;
    CellGrid grid_;
};

}  // namespace kyv
