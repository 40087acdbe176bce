#pragma once

#include "foundation/ui/BaseView.h"

namespace kyv {

class CharacterCard;

/// How many days a card stays in the hotel room, what that costs, and the rent once the player can pay. Main thread.
class RentRoomView : public BaseView {
public:
    static constexpr int kMostDays = 7;

    static Ref<RentRoomView> create();

    void initData(CharacterCard* card, int room);
    void updateBtn(int cost);

    int days() const { return days_; }
    bool canPay() const { return canPay_; }

protected:
    void initUI() override;
    void bindEvents() override;

private:
    /// The open hotel's, which is the one that charges.
    static int dailyPrice();
    void chooseDays(int days);
    void placeCoin();
    void rent();

    int cardId_ = 0;
    int room_ = -1;
    int days_ = 1;
    bool canPay_ = false;
};

}  // namespace kyv
