/*
 * Shows cards for one bed, lets the player pick as many as it has free places, and puts them to
 * sleep on confirming. `getData` both opens and rebuilds the view: it drops the picks, reads the
 * bed's numbers and has the list built. Taps then move nodes between `free_` and `selected_`, and
 * once the picks and the sleepers fill the bed, the free ones are masked. Tapping a sleeping card
 * asks about waking it instead. The sleep event reruns `getData`, so unconfirmed picks are lost.
 */
#include "views/cards/BedRecoverView.h"

#include "engine/ui/ScrollView.h"
#include "foundation/events/EventNames.h"
#include "foundation/ui/UIViewMgr.h"
#include "systems/cards/CharacterSystem.h"
#include "systems/items/ItemProvider.h"
#include "views/cards/BedWakeUpView.h"
#include "views/cards/SquadCardAvatarNode.h"
#include "world/objects/buildings/Bed.h"

namespace kyv {
namespace {

constexpr float kArea = 132;
constexpr float kColumnStep = 150;
// Equals `kArea` plus `kRowGap`, 132 + 16. The list height is computed from those two and the
// places from this one, so they must change together.
constexpr float kRowStep = 148;
constexpr float kRowGap = 16;
constexpr float kLeft = 68;
/// From this many cards on, the list grows past the height that the scene gives it.
constexpr int kGrowingCount = 13;

// Asks for the card's present task at each tap, since it may differ from what was drawn.
bool isSleeping(int cardId) {
    const CharacterCard* card = CharacterSystem::instance->getById(cardId);
    return card && card->taskKind == CardTaskKind::Sleeping;
}

}  // namespace

Ref<BedRecoverView> BedRecoverView::create() {
    return createView<BedRecoverView>("game/bed/bedView.csb", {"plist/bedRecover.plist"});
}

void BedRecoverView::bindEvents() {
    adaptiveMaskLayer("hidebg");
    onRelease("hidebg", [] { UIViewMgr::getInstance()->hideView(UINAME::BedRecover); });
    onTap("yes", [this] { yes(); });
    addEvent(GameCustomEvent::UPDATE_CARD_SLEEP_VIEW, [this] { getData(bed_.get()); });
}

void BedRecoverView::getData(Bed* bed) {
    bed_ = bed;
    selected_.clear();
    free_.clear();
    widget<ui::ScrollView>("scroll").removeAllChildren();
    if (!bed) {
        return;
    }
    const Item* item = ItemProvider::instance->getTemplate(bed->buildingId);
    setText("recoverT",
            fmt::format("{}每{}秒+{}体力", item ? item->name : "", bed->recoverInterval / 1000, bed->recoverAmount));
    // Both counts must be set before `showCards`, which masks the list by them.
    placeCount = bed->berthCount;
    sleepingCount = bed->getCardAmount();
    setText("amountT", fmt::format("{}/{}", sleepingCount, placeCount));
    showCards();
}

void BedRecoverView::showCards() {
    auto& list = widget<ui::ScrollView>("scroll");
    const CharacterSystem::Cards cards = CharacterSystem::instance->getWakeCardsWithHouse();
    const int count = static_cast<int>(cards.size());
    // Rounds up, so one card more than a full row starts a new one. From `kGrowingCount` cards on
    // the height follows the rows: 3 rows need 3 × 132 + 2 × 16 = 428.
    const int rows = (count + kColumns - 1) / kColumns;
    const float height = count >= kGrowingCount
                             ? static_cast<float>(rows) * kArea + static_cast<float>(rows - 1) * kRowGap
                             : list.size().height;
    list.setInnerSize({list.size().width, height});
    for (int i = 0; i < count; ++i) {
        // Heights count from the bottom, so rows are measured down from the list's top: the second
        // starts 148 below it.
        const Vec2 at{static_cast<float>(i % kColumns) * kColumnStep + kLeft,
                      height - static_cast<float>(i / kColumns) * kRowStep};
        const Ref<SquadCardAvatarNode> node = SquadCardAvatarNode::create();
        if (!node) {
            continue;
        }
        node->setSleepData(cards[i]->id);
        // The portrait is centred on its origin, so it goes to the middle of the area that hangs from the point. Its
        // ring is wider than the area, and the list's edges would cut it off beside the first column and row.
        node->setPosition(at - Vec2{0, kArea / 2});
        if (const auto* ring = node->findWidget<ui::Image>("bg"); ring && ring->size().width > kArea) {
            node->setScale(kArea / ring->size().width);
        }
        list.addChild(node);
        ui::Layout& area = list.add<ui::Layout>(Size{kArea, kArea});
        area.setAnchor({0.5f, 1});
        area.setPosition(at);
        area.setTouchEnabled(true);
        onRelease(area, [this, node] { tapCard(node); });
        // Sleeping cards stay out of `free_`, so masking never touches them and they can still be
        // tapped to wake.
        if (cards[i]->taskKind != CardTaskKind::Sleeping) {
            free_.push_back(node);
        }
    }
    if (sleepingCount >= placeCount) {
        resetNodeMask(true);
    }
}

// With 4 places and 1 sleeper, the third pick fills the bed.
bool BedRecoverView::isFull() const { return std::ssize(selected_) + sleepingCount >= placeCount; }

void BedRecoverView::tapCard(const Ref<SquadCardAvatarNode>& node) {
    const int cardId = node->avatarCardId;
    if (isSleeping(cardId)) {
        if (auto* question = UIViewMgr::getInstance()->showView<BedWakeUpView>(UINAME::BedWakeUp)) {
            question->getData(cardId);
        }
        return;
    }
    if (const auto picked = std::ranges::find(selected_, node); picked != selected_.end()) {
        selected_.erase(picked);
        // Goes back into `free_` before the unmasking, which is what gives this node its
        // unselected look again.
        free_.push_back(node);
        return resetNodeMask(false);
    }
    if (isFull()) {
        return;
    }
    node->resetBg(SquadAvatarType::Selected);
    selected_.push_back(node);
    // Must leave `free_` before the masking below, or the card just picked would be masked too.
    std::erase(free_, node);
    if (isFull()) {
        resetNodeMask(true);
    }
}

void BedRecoverView::resetNodeMask(bool masked) {
    for (const Ref<SquadCardAvatarNode>& node : free_) {
        node->resetSelectBg(masked ? SquadAvatarType::Masked : SquadAvatarType::Unselected, -1);
    }
}

void BedRecoverView::yes() {
    Bed* bed = bed_.get();
    if (!bed || selected_.empty()) {
        return;
    }
    // Walks a copy, because the sleep event's handler clears `selected_`, which would break the
    // loop if `sleep` raised it.
    for (const Ref<SquadCardAvatarNode>& node : std::vector(selected_)) {
        bed->sleep(node->avatarCardId);
    }
    // Rebuilt at once, so that a second press finds nothing picked.
    getData(bed);
}

}  // namespace kyv
