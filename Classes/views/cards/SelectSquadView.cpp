/*
 * Shows the housed cards as a sorted grid and turns taps into a choice, for one slot or for the
 * whole squad. Each initData overload stores its mode and target, rebuilds the grid and marks the
 * cells, after which tapCell sends touches to the handler for that mode. A cell number is the
 * shared key: it indexes nodes_ and cardIds_ alike, and the chosen, free and highlighted cells are
 * such numbers, so they hold for one build of the grid. Choosing another order runs the same
 * initData again. The squad itself is read here and not written.
 */
#include "views/cards/SelectSquadView.h"

#include <array>

#include "foundation/ui/Placing.h"
#include "foundation/ui/UIViewMgr.h"
#include "systems/cards/CharacterSystem.h"
#include "views/cards/SquadCardAvatarNode.h"

namespace kyv {
namespace {

constexpr std::array kSortNames = {"等级", "稀有度", "营造", "生产", "气力", "营商"};
using SortKey = int (*)(const CharacterCard&);
constexpr std::array<SortKey, 6> kSortKeys = {
    [](const CharacterCard& card) { return card.level; },
    [](const CharacterCard& card) { return card.rarity; },
    [](const CharacterCard& card) { return card.build; },
    [](const CharacterCard& card) { return card.craft; },
    // The stamina points, not the stamina ability.
    [](const CharacterCard& card) { return card.sp; },
    [](const CharacterCard& card) { return card.trade; },
};
// Names and keys are read with the same index, so both must keep the same order. The assert
// compares lengths only: a key left out of kSortKeys would become a null function pointer and
// still pass.
static_assert(kSortNames.size() == SelectSquadView::kSortOrders && kSortKeys.size() == SelectSquadView::kSortOrders);

/// Four avatars a row, 152 apart, rows 147 apart from 15 below the top; each under a touch cell of 132 × 132.
constexpr GridShape kGrid{.columns = 4, .step = {152, 147}, .margin = {86, 15}, .cellSize = {132, 132}};
/// The avatar is centred on its origin; its cell hangs from the point of the grid.
constexpr Vec2 kAvatarInCell{0, -66};

struct SortRowLook {
    float size;
    Color color;
};
// The orders at a size that reads at a glance, each row a finger high, hanging from a little under the list's top.
constexpr SortRowLook kSortRow{26, {118, 118, 118}};
constexpr SortRowLook kChosenSortRow{30, kBlack};
constexpr float kSortRowPitch = 44;
constexpr float kSortListTop = 12;
constexpr float kSortNameX = 40;

}  // namespace

Ref<SelectSquadView> SelectSquadView::create() {
    return createView<SelectSquadView>("game/squad/selectSquadCard.csb", {"plist/newSquad.plist"});
}

SelectSquadView::SelectSquadView() : grid_(kGrid) {}

void SelectSquadView::initUI() {
    adaptiveMaskLayer("hidebg");
    auto& scroll = widget<ui::ScrollView>("scroll");
    grid_.bind(scroll);
    // The avatars get a layer of their own, so buildGrid can clear them without removing the
    // grid's touch cells.
    avatars_ = &scroll.add<Node>();
    grid_.onTouch = [this](int cell, const Touch& touch) {
        // The grid may have more cells than avatars when buildGrid stopped early; touches on those
        // cells are ignored.
        if (touch.phase == TouchPhase::Ended && cell < std::ssize(nodes_)) {
            tapCell(cell);
        }
    };
    widget("btnName");
    widget("sure");
    widget<Node>("detail");
}

void SelectSquadView::bindEvents() {
    onRelease("hidebg", [] { UIViewMgr::getInstance()->hideView(UINAME::SelectSquad); });
    onTap("sure", [this] { sure(); });
    onTap("dropdownList", [this] { dropdown(); });
    onTap("accessoryFrame", [this] { selectAccessory(); });
    // Redraws the card in detail after its accessory changes. An id that matches no card changes
    // nothing.
    addEvent(GameCustomEvent::UPDATE_SQUAD_ACCESSORY_VIEW, [this] {
        if (const CharacterCard* card = CharacterSystem::instance->getById(detailCardId_)) {
            setCurrentCardNode(*card);
        }
    });
}

// Looked up afresh on each call, so the view stores an index and no Squad pointer that could go
// stale. An index out of range gives null.
Squad* SelectSquadView::targetSquad() const {
    const std::vector<Squad*> squads = CharacterSystem::instance->getAllSquads();
    return squadIndex_ >= 0 && squadIndex_ < std::ssize(squads) ? squads[squadIndex_] : nullptr;
}

std::vector<CharacterCard*> SelectSquadView::sortCardList(int sortIndex) {
    std::vector<CharacterCard*> cards = CharacterSystem::instance->getCardsWithHouse();
    // Any other index leaves the cards in the order the system gave them.
    if (sortIndex >= 0 && sortIndex < kSortOrders) {
        std::ranges::sort(cards, std::greater{},
                          [key = kSortKeys[sortIndex]](const CharacterCard* card) { return key(*card); });
    }
    return cards;
}

// Rebuilds both lists together, which ends the meaning of all earlier cell numbers. Callers must
// refill or reset whatever cells they remember. The new avatars carry no card data until initData
// sets it.
void SelectSquadView::buildGrid(int sortIndex, int guideCell) {
    sortIndex_ = sortIndex;
    avatars_->removeAllChildren();
    nodes_.clear();
    cardIds_.clear();
    for (const CharacterCard* card : sortCardList(sortIndex)) {
        cardIds_.push_back(card->id);
    }
    const int count = static_cast<int>(cardIds_.size());
    grid_.resize(count);
    for (int cell = 0; cell < count; ++cell) {
        Ref<SquadCardAvatarNode> avatar = SquadCardAvatarNode::create();
        if (!avatar) {
            // cardIds_ is then longer than nodes_, which is why the callers loop over nodes_.
            return;
        }
        avatar->setPosition(grid_.position(cell) + kAvatarInCell);
        avatars_->addChild(avatar);
        nodes_.push_back(std::move(avatar));
        // The tutorial finds its cell by this name in getScrollViewCard_2: the first cell in
        // single-slot mode, the second in multi-select. A shorter grid has no such cell.
        grid_.area(cell)->setName(cell == guideCell ? "guideBtn" : std::to_string(cell));
    }
}

void SelectSquadView::initData(SquadCardType slotType, int slot, int squadIndex, int sortIndex) {
    multiSelect_ = false;
    setText("ttitle", "编队");
    // The old highlight belongs to the previous grid and could point past the end of the new one.
    highlightedCell_.reset();
    slotType_ = slotType;
    // Keeps the index valid for squad.cards, which is read below and written on "sure".
    slotIndex_ = std::clamp(slot, 0, Squad::kSize - 1);
    squadIndex_ = squadIndex;
    const Squad* squad = targetSquad();
    buildGrid(sortIndex, 0);
    for (int cell = 0; cell < std::ssize(nodes_); ++cell) {
        const CharacterCard& card = *CharacterSystem::instance->getById(cardIds_[cell]);
        // A busy card of this very squad does not get the working look; getCardIndex gives a
        // negative value for a card outside it.
        const bool busyElsewhere = card.isBusy() && CharacterSystem::instance->getCardIndex(&card, squad) < 0;
        node(cell).setData(busyElsewhere ? SquadAvatarType::Working : SquadAvatarType::Unselected, -1, card.id);
    }
    // Null for an empty slot and for an unknown squad. Everything below then falls back to id 0,
    // which stands for no card.
    const CharacterCard* slotCard = squad && slotType == SquadCardType::Card ? squad->cards[slotIndex_] : nullptr;
    const auto slotCell = std::ranges::find(cardIds_, slotCard ? slotCard->id : 0);
    // An empty slot starts with the first card highlighted, the same card that detailCardId_ takes
    // from the front of the list.
    if (slotType == SquadCardType::Empty && !nodes_.empty()) {
        highlightedCell_ = 0;
    } else if (slotCell != cardIds_.end()) {
        highlightedCell_ = static_cast<int>(slotCell - cardIds_.begin());
    }
    if (highlightedCell_) {
        // Done after the loop above, since setData gives each avatar its plain look.
        node(*highlightedCell_).resetBg(SquadAvatarType::Selected);
    }
    if (cardIds_.empty()) {
        setShown("detail", false);
        detailCardId_ = slotCardId_ = 0;
        return;
    }
    // slotCardId_ stays with the slot while detailCardId_ follows the taps. "Sure" compares the
    // two to tell taking off from joining.
    slotCardId_ = slotCard ? slotCard->id : 0;
    detailCardId_ = slotCard ? slotCard->id : cardIds_.front();
    if (const CharacterCard* shown = CharacterSystem::instance->getById(detailCardId_)) {
        setCurrentCardNode(*shown);
    }
}

void SelectSquadView::initData(int squadIndex, int sortIndex) {
    multiSelect_ = true;
    chosenCells_.clear();
    freeCells_.clear();
    squadIndex_ = squadIndex;
    const Squad* squad = targetSquad();
    buildGrid(sortIndex, 1);
    for (int cell = 0; cell < std::ssize(nodes_); ++cell) {
        const CharacterCard& card = *CharacterSystem::instance->getById(cardIds_[cell]);
        const int place = CharacterSystem::instance->getCardIndex(&card, squad);
        if (place >= 0) {
            node(cell).setData(SquadAvatarType::Numbered, place, card.id);
            // Cards already in the squad enter in grid order, while their avatars carry the real
            // slot number. That number decides the slot on saving.
            chosenCells_.push_back(cell);
            // Each squad card replaces the one before, so the last of them in grid order stays in
            // detail.
            detailCardId_ = card.id;
            setCurrentCardNode(card);
        } else if (card.isBusy()) {
            node(cell).setData(SquadAvatarType::Working, -1, card.id);
        } else {
            node(cell).setData(SquadAvatarType::Unselected, -1, card.id);
            freeCells_.push_back(cell);
        }
    }
    // With the squad full, no further card can be chosen, so the free ones are masked from the
    // start.
    if (chosenCells_.size() == Squad::kSize) {
        maskFreeNodes(true);
    }
}

void SelectSquadView::tapCell(int cell) {
    if (cardTapCallback) {
        // Emptied before the call, so it runs once and no longer holds back "sure".
        std::exchange(cardTapCallback, nullptr)();
    }
    if (multiSelect_) {
        tapInMultiSelect(cell);
    } else {
        tapInSingleSlot(cell);
    }
}

// Moves the highlight and the detail to the tapped card. Nothing is chosen for good until "sure".
void SelectSquadView::tapInSingleSlot(int cell) {
    if (highlightedCell_) {
        node(*highlightedCell_).resetBg(SquadAvatarType::Unselected);
    }
    node(cell).resetBg(SquadAvatarType::Selected);
    highlightedCell_ = cell;
    detailCardId_ = cardIds_[cell];
    if (const CharacterCard* card = CharacterSystem::instance->getById(detailCardId_)) {
        setCurrentCardNode(*card);
    }
}

void SelectSquadView::tapInMultiSelect(int cell) {
    // Set before the busy test, so a busy card still appears in detail.
    detailCardId_ = cardIds_[cell];
    const CharacterCard* card = CharacterSystem::instance->getById(detailCardId_);
    if (!card) {
        return;
    }
    setCurrentCardNode(*card);
    // Busy cards may be looked at, but neither join nor leave.
    if (card->isBusy()) {
        return;
    }
    if (const auto chosen = std::ranges::find(chosenCells_, cell); chosen != chosenCells_.end()) {
        node(cell).resetSelectBg(SquadAvatarType::Unselected, -1);
        chosenCells_.erase(chosen);
        freeCells_.push_back(cell);
        // The cell just freed is already in freeCells_, so it is unmasked along with the rest.
        maskFreeNodes(false);
    } else if (chosenCells_.size() < Squad::kSize) {
        // The number is the lowest one free, not the count of chosen cards. With the squad full
        // this branch is skipped, and a tap on a free card changes the detail alone.
        node(cell).resetSelectBg(SquadAvatarType::Numbered, checkStartIndex());
        chosenCells_.push_back(cell);
        std::erase(freeCells_, cell);
        if (chosenCells_.size() == Squad::kSize) {
            maskFreeNodes(true);
        }
    }
}

// Touches free cells only: chosen cards keep their numbers and busy cards their working look.
void SelectSquadView::maskFreeNodes(bool masked) {
    for (const int cell : freeCells_) {
        node(cell).resetSelectBg(masked ? SquadAvatarType::Masked : SquadAvatarType::Unselected, -1);
    }
}

// With numbers 0, 1 and 2 in use and the card numbered 1 dropped, the next card gets 1 and the
// others keep theirs. The final 0 is reached only when every number is taken, which the caller
// rules out by checking the size first.
int SelectSquadView::checkStartIndex() const {
    for (int order = 0; order < Squad::kSize; ++order) {
        if (std::ranges::none_of(chosenCells_, [&](int cell) { return node(cell).orderIndex == order; })) {
            return order;
        }
    }
    return 0;
}

std::vector<int> SelectSquadView::chosenCards() const {
    // Sized up front, because transform writes into existing elements and does not add any.
    std::vector<int> ids(chosenCells_.size());
    std::ranges::transform(chosenCells_, ids.begin(), [this](int cell) { return cardIds_[cell]; });
    return ids;
}

ui::Widget* SelectSquadView::getScrollViewCard_2() const {
    const auto* scroll = findWidget<ui::ScrollView>("scroll");
    return scroll ? scroll->inner().childByName<ui::Widget>("guideBtn") : nullptr;
}

void SelectSquadView::dropdown() { createDropDownList(); }

// Works as a toggle: a call while the list is open closes it. The rows are built anew each time,
// so the highlighted one follows sortIndex_.
void SelectSquadView::createDropDownList() {
    if (sortListOpen_) {
        return closeDropDownList();
    }
    sortListOpen_ = true;
    setText("dropName", kSortNames[sortIndex_]);
    setShown("dropBg", true);
    widget<Node>("up").setRotation(180);
    Node& rows = widget<Node>("dropBg");
    const Size list = rows.size();
    for (int order = 0; order < kSortOrders; ++order) {
        // Row 2 has its top at 12 + 2 × 44 = 100 below the list's top edge, and its name is
        // centred at 122. Six rows need 276 in height.
        const float top = list.height - kSortListTop - kSortRowPitch * static_cast<float>(order);
        ui::Layout& row =
            addAt<ui::Layout>(rows, {list.width / 2, top}, {0.5f, 1}, Size{list.width - 20, kSortRowPitch});
        const SortRowLook& look = order == sortIndex_ ? kChosenSortRow : kSortRow;
        auto& name = addAt<ui::Text>(rows, {kSortNameX, top - kSortRowPitch / 2}, kLeftMiddle, kSortNames[order],
                                     kGameFont, look.size);
        name.setTextColor(look.color);
        onRelease(row, [this, order] { chooseOrder(order); });
    }
}

void SelectSquadView::closeDropDownList() {
    sortListOpen_ = false;
    // Removes everything under the list's background, so nothing lasting can be placed there.
    widget<Node>("dropBg").removeAllChildren();
    setShown("dropBg", false);
    widget<Node>("up").setRotation(0);
}

// The index comes by value, so it stays valid after closing the list has removed the row that was
// tapped.
void SelectSquadView::chooseOrder(int sortIndex) {
    closeDropDownList();
    setText("dropName", kSortNames[sortIndex]);
    // The grid starts again from the squad as it is, so picks not yet confirmed are dropped.
    if (multiSelect_) {
        initData(squadIndex_, sortIndex);
    } else {
        // The slot and squad stored by the last initData are passed back in, so only the order
        // changes. The detail returns to the slot's own card, or to the first card of the new
        // order.
        initData(slotType_, slotIndex_, squadIndex_, sortIndex);
    }
}

}  // namespace kyv
