#pragma once

#include <string>
#include <vector>

#include "foundation/ui/BaseView.h"
#include "views/trade/RechargeModel.h"

namespace kyv {

/// The payment choice for a product bought with money, behind the player's age. A child of the store. Main thread.
class RechargePaySelectView : public BaseView {
public:
    static Ref<RechargePaySelectView> create();

    void setData(const IRechargeProduct& product, int tabIndex);

protected:
    void bindEvents() override;

private:
    void pay(PayType payType);

    IRechargeProduct product_;
    int tabIndex_ = 0;
};

/// One line of a reward list.
struct RewardLine {
    std::string kind;
    int amount = 0;
    int itemId = 0;
};
/// A line of the gift package's list, and of the month card's.
using BaoYuProduct = RewardLine;
using MonthProduct = RewardLine;

/// The lines of a reward, in the order that the lists show them: jade, copper, town and card experience when above
/// 0, then every item.
std::vector<RewardLine> rewardLines(const RechargeReward& reward);

/// What the package and the month-card pop-ups have in common: a product, reward lists and a buy button that shows
/// only once the server says the product may still be bought. A child of the store. Main thread.
class RechargeRewardPop : public BaseView {
public:
    void setVisibleBuyBtn(bool shown) { setShown("Button_buy", shown); }

protected:
    void bindEvents() override;
    /// Lays the reward out in the scroll view of that name, as wide as its lines need.
    void showReward(std::string_view list, const RechargeReward& reward, float nameSize);
    void showPrice(std::string_view label);

    IRechargeProduct product_;
    int tabIndex_ = 0;

private:
    void buy();
};

/// A gift package: its price, what it gives, and its buy button while it may still be bought.
class RechargeBuyPop : public RechargeRewardPop {
public:
    static Ref<RechargeBuyPop> create();

    void setData(const IRechargeProduct& product, int tabIndex);
    /// The list of what the package gives.
    void updateScorllData2();

protected:
    void initUI() override;
};

/// The month card: its price, what it gives at once and with each daily claim, and its buy button while it is not
/// owned.
class RechargeBuyMonthCard : public RechargeRewardPop {
public:
    static Ref<RechargeBuyMonthCard> create();

    void setData(const IRechargeProduct* product, int tabIndex);
    /// The list of what each daily claim gives.
    void updateScorllData1();
    /// The list of what the card gives at once.
    void updateScorllData2();

protected:
    void initUI() override;
};

}  // namespace kyv
