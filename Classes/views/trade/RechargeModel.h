#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/ui/BaseModel.h"

namespace kyv {

/// One item of a store reward.
struct reChargeItem {
    int itemId = 0;
    int amount = 0;
};

/// What a purchase gives, at once or with each daily claim of the month card.
struct RechargeReward {
    std::int64_t cityExp = 0;
    std::int64_t cardExp = 0;
    int money = 0;
    int rechargeableCoin = 0;
    std::vector<reChargeItem> itemList;
};

/// One store product as the server describes it.
struct IRechargeProduct {
    std::string productType;
    int productId = 0;
    std::string priceType;
    /// In fen for "RMB", else in units of the currency.
    int price = 0;
    std::string name;
    std::string description;
    std::int64_t timeLimit = 0;
    int amountLimit = 0;
    bool isOnSale = false;
    RechargeReward product;
    RechargeReward pendingProduct;
    int imageId = 0;
};

/// How a product is paid for: the third argument of a purchase.
enum class PayType : int {
    FirstMoneyButton = 0,
    SecondMoneyButton = 1,
    Jade = 3,
    WillowBranches = 4,
};

namespace priceType {
inline constexpr std::string_view kMoney = "RMB";
inline constexpr std::string_view kJade = "RECHARGE_COIN";
inline constexpr std::string_view kWillowBranches = "FREE_COIN";
}  // namespace priceType

/// The product id of the month card.
inline constexpr int kMonthCardProductId = 1;

/// The store's view model: the products of the tab last asked for, the store's requests, and what their replies set
/// off. Main thread.
class RechargeModel : public BaseModel {
public:
    static RechargeModel* getInstance();

    RechargeModel() { init(); }
    void init();

    void reqGetProductList(int tabIndex);
    /// `jadeTaken` is the jade that the caller took for this purchase, given back when the server refuses it.
    void reqBuyProduct(int tabIndex, int productId, PayType payType, int jadeTaken = 0);
    void reqCancelOrder(std::int64_t orderId);

    /// Copies, so that a later list leaves them whole.
    std::vector<IRechargeProduct> getGoodsListData() const { return products_; }
    void clearData() { products_.clear(); }
    int lastTabIndex() const { return lastTabIndex_; }

    void processedGetProductList(const std::string& body);
    /// The server's word that a payment went through; the purchase's own reply has done all there is to do.
    void processedBuyProductSuccessCallBack(const std::string& body);

private:
    void onPurchase(const std::string& body);

    std::vector<IRechargeProduct> products_;
    int lastTabIndex_ = 0;
};

/// The price as the store shows it: money in whole yuan.
int shownPrice(const IRechargeProduct& product);

/// Whether a reply to a purchase refuses it: the server's codes begin with "-", and "ERROR" is its word for a
/// failure.
bool isPurchaseRefused(std::string_view body);

}  // namespace kyv
