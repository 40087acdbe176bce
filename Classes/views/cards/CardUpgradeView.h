#pragma once

#include <vector>

#include "foundation/ui/BaseView.h"
#include "views/common/KeptItem.h"

namespace kyv {

class CharacterCard;

/// The older level-up pop-up: the backpack's books, three a row, fed to one card by a tap or one a second while
/// held. Opened from the older card screen. Main thread.
class CardUpgradeView : public BaseView {
public:
    static constexpr float kFirstWait = 3;
    static constexpr float kRepeatSeconds = 1;

    static Ref<CardUpgradeView> create();
    ~CardUpgradeView() override;

    void initData(CharacterCard* card);
    void updateBooks();
    void updateCardInfo();
    void updateCardPaint();
    void update(float dt) override;

    int heldIndex() const { return heldIndex_; }
    std::size_t bookCount() const { return books_.size(); }

protected:
    void initUI() override;
    void bindEvents() override;

private:
    void setScroll();
    void updateBookNum();
    void booksCallBack(ui::Widget& cell, const Touch& touch);
    bool checkTouchOut(const ui::Widget& cell, const Touch& touch) const;
    void useBook();
    CharacterCard* card() const;

    int cardId_ = 0;
    std::vector<KeptItem> books_;
    std::vector<ui::Text*> labels_;
    KeptItem held_;
    int heldIndex_ = -1;
    float timer_ = kFirstWait;
};

}  // namespace kyv
