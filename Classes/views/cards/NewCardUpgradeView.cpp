/*
 * Builds a scrolling grid of books and spends them on one card by touch. A touch runs press, which
 * picks a held stack and starts the per-frame update; update calls useBook when its countdown
 * ends, and release stops the updates and, unless the touch was cancelled, calls useBook once
 * more. useBook spends from the backpack, then brings the countdown, the stack, the cell and the
 * level into line with what is left. The card is looked up by id at each use, so initData must
 * come first.
 */
#include "views/cards/NewCardUpgradeView.h"

#include <fmt/format.h>

#include "engine/scene/Layers.h"
#include "engine/ui/Controls.h"
#include "engine/ui/ScrollView.h"
#include "foundation/ui/Placing.h"
#include "foundation/ui/UIViewMgr.h"
#include "systems/cards/CharacterSystem.h"
#include "systems/items/ItemProvider.h"
#include "views/cards/NewCardView.h"
#include "views/common/CardFigure.h"
#include "views/common/CardLevel.h"
#include "views/common/ItemPictures.h"
#include "views/common/RoundPortrait.h"

namespace kyv {
namespace {

constexpr int kColumns = 5;
constexpr int kDesignedBooks = 15;
constexpr float kBookHeight = 156;
constexpr float kRowGap = 10;
constexpr Size kBookArea{125, kBookHeight};
constexpr float kFirstColumn = 62.5f;
constexpr float kColumnStep = 143;
constexpr float kRowStep = kBookHeight + kRowGap;
constexpr int kPortraitTag = 1;
constexpr float kPortraitRadius = 52;
constexpr float kPortraitScale = 0.7f;
constexpr float kBookScale = 0.7f;
constexpr Color kGreyBook{231, 225, 213};
constexpr int kGreyOpacity = 127;
constexpr Color kFadeColor{233, 226, 211};
constexpr float kFade = 50;
constexpr int kFallbackCard = 1;

}  // namespace

Ref<BookNode> BookNode::create() { return createNode<BookNode>("game/vudize/bookNode.csb"); }

void BookNode::setData(const Item& book) {
    bookItemId = book.itemId;
    setText("nameT", book.name);
    // The icon goes in before the amount, since setAmount looks for a picture inside the frame to
    // tint.
    showIcon(widget<Node>("frame"), iconOf(book.itemId), kBookScale);
    setAmount(Backpack::instance->getItemAmountByItemId(book.itemId));
}

void BookNode::setAmount(int amount) {
    if (amount <= 0) {
        return showGrey();
    }
    shownAmount = amount;
    setShown("amountT", true);
    setText("amountT", std::to_string(amount));
    if (Node* picture = widget<Node>("frame").childByTag(kPortraitTag)) {
        picture->setColor(kWhite);
        picture->setOpacity(255);
    }
}

void BookNode::reduceAmount() {
    --shownAmount;
    if (shownAmount < 1) {
        return showGrey();
    }
    setText("amountT", std::to_string(shownAmount));
}

void BookNode::showGrey() {
    setShown("amountT", false);
    if (Node* picture = widget<Node>("frame").childByTag(kPortraitTag)) {
        picture->setColor(kGreyBook);
        picture->setOpacity(kGreyOpacity);
    }
}

Ref<NewCardUpgradeView> NewCardUpgradeView::create() {
    return createView<NewCardUpgradeView>("game/vudize/NewCardUpgrade.csb");
}

CharacterCard* NewCardUpgradeView::currentCard() const { return CharacterSystem::instance->getById(cardId_); }

void NewCardUpgradeView::initUI() {
    adaptiveMaskLayer("layout_bg");
    setShown("loadingB", false);
}

void NewCardUpgradeView::bindEvents() {
    onRelease("layout_bg", [this] {
        auto* hub = UIViewMgr::getInstance()->getView<NewCardView>(UINAME::NewCard);
        // The hub is redrawn with this card before the view goes; updateCardAccessory is included
        // because it also rewrites the four ability values.
        if (const CharacterCard* card = currentCard(); hub && card) {
            hub->updateCardExp(*card);
            hub->updateCardAccessory(*card);
        }
        UIViewMgr::getInstance()->hideView(UINAME::NewCardUpgrade, true);
    });
}

void NewCardUpgradeView::initData(const CharacterCard& card) {
    cardId_ = card.id;
    setCurrentCard(card);
    auto& scroll = widget<ui::ScrollView>("bookScroll");
    scroll.inner().removeAllChildren();
    books_.clear();
    bookItemIds_.clear();
    const std::vector<Item*> templates = ItemProvider::instance->getItemListByType(ItemType::Book);
    const int count = std::ssize(templates);
    if (count > kDesignedBooks) {
        // Rounds up to whole rows: 16 books give (16 + 4) / 5 = 4 rows and 4 * 156 + 3 * 10 = 654
        // units. Up to 15 books leave the height as it is.
        const int rows = (count + kColumns - 1) / kColumns;
        scroll.setInnerSize({scroll.innerSize().width, rows * kBookHeight + static_cast<float>(rows - 1) * kRowGap});
    }
    for (int i = 0; i < count; ++i) {
        addBook(i, *templates[i], scroll.innerSize().height);
    }
}

void NewCardUpgradeView::addBook(int index, const Item& book, float contentHeight) {
    // Places are counted from the top left, and the position is the middle of the cell's top edge.
    // In a content 654 high, index 7 is column 2 of row 1: x = 62.5 + 2 * 143 = 348.5 and y = 654
    // - 166 = 488.
    const Vec2 at{kFirstColumn + kColumnStep * static_cast<float>(index % kColumns),
                  contentHeight - kRowStep * static_cast<float>(index / kColumns)};
    Node& inner = widget<ui::ScrollView>("bookScroll").inner();
    auto& area = addAt<ui::Layout>(inner, at, {0.5f, 1});
    area.setSize(kBookArea);
    area.setTouchEnabled(true);
    // The handler holds the view weakly, so a touch that arrives after the view is gone does
    // nothing. A cancelled touch stops the repeating but uses no book.
    area.setTouchHandler([view = Weak<NewCardUpgradeView>(this), index](ui::Widget&, const Touch& touch) {
        if (!view) {
            return;
        }
        if (touch.phase == TouchPhase::Began) {
            view->press(index);
        } else if (touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Cancelled) {
            view->release(touch.phase == TouchPhase::Ended);
        }
    });
    Ref<BookNode> cell = BookNode::create();
    if (!cell) {
        return;
    }
    cell->setPosition(at);
    cell->setData(book);
    inner.addChild(cell);
    books_.push_back(cell);
    bookItemIds_.push_back(book.itemId);
}

void NewCardUpgradeView::press(int index) {
    // Cleared first, so that pressing an empty book leaves no stack from the previous press for
    // release to spend.
    selectedItem_.reset();
    BookNode* book = index < std::ssize(books_) ? books_[index].get() : nullptr;
    if (!book || book->shownAmount <= 0) {
        return;
    }
    repeatCountdown_ = kRepeatSeconds;
    pressedBook_ = book;
    selectFirstStack(book->bookItemId);
    // Updates start only with a stack in hand; shownAmount may still be above 0 when the backpack
    // has none left, because setAmount(0) keeps it.
    if (selectedItem_) {
        scheduleUpdate();
    }
}

void NewCardUpgradeView::release(bool used) {
    stopRepeating();
    if (used) {
        useBook();
    }
}

void NewCardUpgradeView::selectFirstStack(int itemId) {
    const std::vector<Item*> stacks = Backpack::instance->getItemListByItemId(itemId);
    const auto held = std::ranges::find_if(stacks, [](const Item* stack) { return stack->amount > 0; });
    if (held == stacks.end()) {
        selectedItem_.reset();
        stopRepeating();
    } else {
        selectedItem_ = KeptItem(*held);
    }
}

void NewCardUpgradeView::stopRepeating() { unscheduleUpdate(); }

void NewCardUpgradeView::update(float seconds) {
    // The countdown ends once per period: useBook sets it back to 1 after spending, and when it
    // spends nothing the value stays at or below 0 and no further frame calls it.
    if (repeatCountdown_ > 0) {
        repeatCountdown_ -= seconds;
        if (repeatCountdown_ <= 0) {
            useBook();
        }
    }
}

void NewCardUpgradeView::useBook() {
    BookNode* book = pressedBook_.get();
    CharacterCard* card = currentCard();
    Item* stack = selectedItem_ ? selectedItem_->get() : nullptr;
    if (!book || !card || !stack) {
        // The stack went with a backpack rebuild, or was used up elsewhere.
        selectedItem_.reset();
        return stopRepeating();
    }
    const int slot = selectedItem_->slot();
    Backpack::instance->use(slot, card);
    const int total = Backpack::instance->getItemAmountByItemId(book->bookItemId);
    repeatCountdown_ = kRepeatSeconds;
    // A stack that survives only needs the new total. One that ran out hands over to the next
    // stack of the same book, so holding goes on across stacks of 1 and 5. With none left,
    // selectFirstStack ends the repeating and setAmount(0) greys the book.
    if (selectedItem_->get()) {
        book->setAmount(total);
    } else if (book->shownAmount < 1) {
        selectedItem_.reset();
        stopRepeating();
    } else {
        selectFirstStack(book->bookItemId);
        book->setAmount(total);
    }
    updateCardLevel(*card);
}

void NewCardUpgradeView::setCurrentCard(const CharacterCard& card) {
    updateCardLevel(card);
    setText("nameT", card.name);
    auto& frame = widget<ui::Image>("rarityFrame");
    frame.setPicture(fmt::format("ui/newCardView/mRarity{}.png", card.rarity));
    if (!frame.childByTag(kPortraitTag)) {
        showRoundPortrait(frame, card.avatarFrame, kPortraitRadius, kPortraitScale);
    }
    auto& clip = widget<ui::Layout>("cardClip");
    const CardFigurePlace place{.skeletonAt = {clip.size().width / 2, -200},
                                .pictureAt = {-50, 105},
                                .skeletonScale = 0.8f,
                                .fallbackCard = kFallbackCard};
    addCardFigure(clip, card.id, place);
    // Added after the figure to lie over it, the gradient goes from the solid colour to the same
    // colour at zero alpha, so the figure melts into the background.
    auto& fade = clip.add<GradientLayer>(kFadeColor, Color{kFadeColor.r, kFadeColor.g, kFadeColor.b, 0}, Vec2{0, 1});
    fade.setSize({clip.size().width, kFade});
}

void NewCardUpgradeView::updateCardLevel(const CharacterCard& card) {
    showCardLevel(card, &widget<ui::Text>("levelT"), widget<ui::Text>("expT"), widget<ui::LoadingBar>("expBar"));
}

}  // namespace kyv
