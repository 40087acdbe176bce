#pragma once

#include "foundation/ui/BaseView.h"
#include "views/common/KeptItem.h"

namespace kyv {

struct ShopEntry;

/// How many to buy from a shelf or to sell from the backpack, at what price, and the trade itself. Main thread.
class BuyOrSellView : public BaseView {
public:
    /// The mode, as `RecipeType` numbers it.
    enum Mode { Buy = 0, Sell = 1 };
    /// What goods without a buy limit show, and the most that one typed amount buys of them.
    static constexpr int kUnlimitedShown = 99;
    /// This blueprint is on sale only while its mission runs.
    static constexpr int kMissionBlueprintId = 48036;
    static constexpr int kBlueprintMissionId = 334;

    /// Whether the shelf sells the item now.
    static bool onSale(int itemId);

    static Ref<BuyOrSellView> create();

    void initShopData(int mode, const ShopEntry* entry);
    void initBackData(int mode, const Item* item);

    void updateMoney();
    void updateItem();
    /// Applies what the field says, within what may be traded.
    void setAmount(const std::string& typed);
    void leftCallBack();
    void rightCallBack();
    void buyBtnCallBack();
    /// Whether the text has fewer than 7 characters.
    static bool checkString(std::string_view text);

    int mode() const { return mode_; }
    int amount() const { return amount_; }
    int unitPrice() const { return unitPrice_; }

protected:
    void initUI() override;
    void bindEvents() override;

private:
    /// The remaining count of the template for this mode: buys when buying, sales when selling.
    int remaining() const;
    bool limited() const { return limit_ != Item::kUnlimited; }
    void showPicture(int itemId, bool withSeasons);
    void buy();
    void sell();

    int mode_ = Buy;
    Item* template_ = nullptr;
    int unitPrice_ = 0;
    int limit_ = Item::kUnlimited;
    int amount_ = 1;
    int held_ = -1;
    KeptItem sold_;
};

}  // namespace kyv
