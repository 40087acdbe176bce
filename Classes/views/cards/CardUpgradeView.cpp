/*
 * Lists the backpack's books in a grid and feeds them to one card. A book's place in books_ is
 * also the place of its label in labels_ and the tag of its cell, which is how a touch finds its
 * item. A press records the held book and starts a timer; update and the release both lead to
 * useBook, which spends a book, redraws what changed and sets the timer again. The card is kept by
 * id and looked up for each use.
 */
#include "views/cards/CardUpgradeView.h"

#include "engine/scene/Sprite.h"
#include "engine/ui/Controls.h"
#include "engine/ui/ScrollView.h"
#include "foundation/events/EventMgr.h"
#include "foundation/events/EventNames.h"
#include "foundation/ui/UIViewMgr.h"
#include "systems/cards/CharacterSystem.h"
#include "systems/items/Backpack.h"
#include "views/cards/CardView.h"
#include "views/common/CardFigure.h"
#include "views/common/CardLevel.h"
#include "views/common/ItemPictures.h"

namespace kyv {
namespace {

constexpr int kColumns = 3;
constexpr float kCellWidth = 146;
constexpr float kCellHeight = 160;
constexpr float kCellGap = 15;
constexpr float kRowPitch = kCellHeight + kCellGap;
constexpr float kBookScale = 0.5f;
constexpr float kLabelFontSize = 20;
constexpr int kPictureTag = -20;
constexpr Vec2 kPictureAt{0, 170};
constexpr float kPictureScale = 0.7f;
constexpr int kStandInCard = 1;

std::string bookLine(const Item& book) { return fmt::format("{}（{}）", book.name, book.amount); }

}  // namespace

Ref<CardUpgradeView> CardUpgradeView::create() {
    return createView<CardUpgradeView>("game/vudize/CardUpgrade.csb", {"plist/vudizeUI.plist"});
}

CardUpgradeView::~CardUpgradeView() {
    unscheduleUpdate();
    log::info("~CardUpgradeView");
}

void CardUpgradeView::initUI() { adaptiveMaskLayer("panel_box"); }

void CardUpgradeView::bindEvents() {
    onRelease("panel_box", [] {
        // CardView listens for this event and redraws the experience of its selected card.
        postEvent(GameCustomEvent::UPDATE_CARD_EXP);
        UIViewMgr::getInstance()->hideView(UINAME::CardUpgrade);
    });
}

CharacterCard* CardUpgradeView::card() const { return CharacterSystem::instance->getById(cardId_); }

void CardUpgradeView::initData(CharacterCard* card) {
    cardId_ = card ? card->id : 0;
    updateBooks();
    updateCardInfo();
    updateCardPaint();
    scheduleUpdate();
}

void CardUpgradeView::updateBooks() {
    books_.clear();
    // These are bare pointers to children of other_parent, so they are dropped together with those
    // children.
    labels_.clear();
    widget<Node>("panel_parent").removeAllChildren();
    widget<Node>("other_parent").removeAllChildren();
    for (const Item* book : Backpack::instance->getItemListByTypeId(ItemType::Book)) {
        books_.emplace_back(book);
    }
    // This may make the content taller, and the cells are placed down from its top, so it comes
    // before the height is read.
    setScroll();
    const float top = widget<ui::ScrollView>("scroll").innerSize().height;
    for (std::size_t i = 0; i < books_.size(); ++i) {
        const Item& book = *books_[i].get();
        // Counted from 0, book 4 lies in column 1 of row 1: x is 161 and y is 175 below the top.
        const float x = (kCellWidth + kCellGap) * static_cast<float>(i % kColumns);
        const float y = top - kRowPitch * static_cast<float>(i / kColumns);
        auto& cell = widget<Node>("panel_parent").add<ui::Image>(iconOf(book.itemId));
        cell.setAnchor({0, 1});
        cell.setPosition({x, y});
        // The cell is laid out for pictures twice its width; ours are smaller, so each fills its cell.
        cell.setScale(cell.size().width > 0 ? kCellWidth / cell.size().width : kBookScale);
        cell.setTag(static_cast<int>(i));
        cell.setTouchEnabled(true);
        cell.setTouchHandler([this](ui::Widget& target, const Touch& touch) { booksCallBack(target, touch); });
        auto& label = widget<Node>("other_parent").add<ui::Text>(bookLine(book), kGameFont, kLabelFontSize);
        label.setTextColor(kBlack);
        label.setAnchor({0.5f, 0});
        label.setPosition({x + kCellWidth / 2, y - kCellHeight});
        labels_.push_back(&label);
    }
}

void CardUpgradeView::setScroll() {
    // Rows lie 175 apart from the top of the content, which grows to hold them all.
    auto& list = widget<ui::ScrollView>("scroll");
    // Rounds up to whole rows: 7 books make 3 rows, which need 3 * 175 - 15 = 510. The content
    // only grows here; no books give -15, which changes nothing.
    const auto rows = static_cast<float>((books_.size() + kColumns - 1) / kColumns);
    if (const float needed = rows * kRowPitch - kCellGap; needed > list.innerSize().height) {
        list.setInnerSize({list.innerSize().width, needed});
    }
}

void CardUpgradeView::updateBookNum() {
    const Item* book = held_.get();
    if (book && heldIndex_ >= 0 && heldIndex_ < std::ssize(labels_)) {
        labels_[heldIndex_]->setString(bookLine(*book));
    }
}

void CardUpgradeView::updateCardInfo() {
    const CharacterCard* fed = card();
    if (!fed) {
        return;
    }
    showCardLevel(*fed, &widget<ui::Text>("text_level"), widget<ui::Text>("text_exp"),
                  widget<ui::LoadingBar>("loading_bar"));
}

void CardUpgradeView::updateCardPaint() {
    Node& frame = widget<Node>("frame");
    frame.removeChildByTag(kPictureTag);
    // A card whose picture is not among the frames borrows that of card 1.
    const bool own = frames::find(cardPicture(cardId_)) != nullptr;
    auto& picture = frame.add<Sprite>(cardPicture(own ? cardId_ : kStandInCard));
    picture.setTag(kPictureTag);
    picture.setPosition(kPictureAt);
    picture.setScale(kPictureScale);
    picture.setAnchor({0.5f, 0.5f});
    picture.setZ(0);
}

void CardUpgradeView::booksCallBack(ui::Widget& cell, const Touch& touch) {
    switch (touch.phase) {
        case TouchPhase::Began:
            // A hold of 2.5 seconds feeds three books if the stack has them: at 1 second, at 2 and
            // on release. A short tap feeds one, on release.
            timer_ = kRepeatSeconds;
            heldIndex_ = cell.tag();
            held_ = heldIndex_ >= 0 && heldIndex_ < std::ssize(books_) ? books_[heldIndex_] : KeptItem();
            scheduleUpdate();
            break;
        case TouchPhase::Moved:
            // Sliding off the cell stops the repeat; sliding back does not restart it, a new press
            // does.
            if (checkTouchOut(cell, touch)) {
                unscheduleUpdate();
            }
            break;
        case TouchPhase::Cancelled: unscheduleUpdate(); break;
        case TouchPhase::Ended:
            unscheduleUpdate();
            useBook();
            break;
    }
}

bool CardUpgradeView::checkTouchOut(const ui::Widget& cell, const Touch& touch) const {
    const Node* list = cell.parent();
    // The cell's box is measured in its parent's space, so the touch is brought there first.
    return list && !cell.boundingBox().contains(list->toLocal(touch.position));
}

void CardUpgradeView::update(float dt) {
    // Fires once per setting of the timer; the repeat comes from useBook setting it again. When
    // useBook finds no book or card, the timer stays at or below zero and nothing more happens
    // until the next press.
    if (timer_ > 0) {
        timer_ -= dt;
        if (timer_ <= 0) {
            useBook();
        }
    }
}

void CardUpgradeView::useBook() {
    Item* book = held_.get();
    CharacterCard* fed = card();
    if (!book || !fed) {
        return;
    }
    // Read before the use, since the check below asks for the stack as it was.
    const int before = book->amount;
    Backpack::instance->use(book, fed);
    timer_ = kRepeatSeconds;
    if (before == 1) {
        unscheduleUpdate();
        // With no book held, a release that follows finds nothing to use.
        held_ = KeptItem();
        updateBooks();
    } else {
        updateBookNum();
    }
    updateCardInfo();
    // The older card screen shows its first card again, whichever was fed.
    if (auto* cards = UIViewMgr::getInstance()->getView<CardView>(UINAME::Card)) {
        cards->updateCardInfo(0);
    }
}

}  // namespace kyv
