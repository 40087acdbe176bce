#pragma once

#include <vector>

#include "foundation/ui/BaseView.h"
#include "views/common/KeptItem.h"

namespace kyv {

class CharacterCard;
class Item;

/// A book of the level-up grid: its picture, name and the amount that the backpack holds. Its origin is the middle of
/// its top edge. Main thread.
class BookNode : public BaseView {
public:
    static Ref<BookNode> create();

    void setData(const Item& book);
    /// Above 0 shows and keeps the amount; otherwise greys the book and keeps the amount last shown.
    void setAmount(int amount);
    void reduceAmount();

    int shownAmount = 0;
    int bookItemId = 0;

private:
    void showGrey();
};

/// Raises a card's level with the experience books of the backpack: a tap uses one, and a book held down uses one
/// more each second until the finger lifts. It keeps the card's id and the slot of the held stack. Main thread.
class NewCardUpgradeView : public BaseView {
public:
    static constexpr float kRepeatSeconds = 1;

    static Ref<NewCardUpgradeView> create();

    void initData(const CharacterCard& card);
    void setCurrentCard(const CharacterCard& card);
    void updateCardLevel(const CharacterCard& card);
    void useBook();
    void update(float seconds) override;

    /// Null once the card has gone.
    CharacterCard* currentCard() const;
    const std::vector<Ref<BookNode>>& books() const { return books_; }

protected:
    void initUI() override;
    void bindEvents() override;

private:
    void addBook(int index, const Item& book, float contentHeight);
    void press(int index);
    void release(bool used);
    void selectFirstStack(int itemId);
    void stopRepeating();

    int cardId_ = 0;
    std::vector<int> bookItemIds_;
    std::vector<Ref<BookNode>> books_;
    Weak<BookNode> pressedBook_;
    float repeatCountdown_ = kRepeatSeconds;
    /// The stack the held book is used from; it reads null once that stack is gone.
    std::optional<KeptItem> selectedItem_;
};

}  // namespace kyv
