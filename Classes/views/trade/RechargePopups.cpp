/*
 * Shows the store's pop-ups for a product, from its rewards to the choice of payment. The opener
 * passes a product to `setData`, which copies it and fills the price and the reward lists through
 * the shared base. Buying opens `RechargePaySelectView` on the store in the pop-up's place, and
 * its `pay` checks the player's age before the model sends the purchase.
 */
#include "views/trade/RechargePopups.h"

#include "core/MainGame.h"
#include "core/screens/login/AntiAddictionView.h"
#include "engine/ui/ScrollView.h"
#include "foundation/ui/UIViewMgr.h"
#include "net/WSManager.h"
#include "systems/items/Item.h"
#include "systems/items/ItemProvider.h"
#include "views/common/ItemPictures.h"

namespace kyv {
namespace {

/// The font sizes of the names in the lists of what is given at once and with each daily claim.
constexpr float kNowNameSize = 23;
constexpr float kDailyNameSize = 26;

constexpr int kAdultAge = 18;
constexpr int kChildAge = 7;
// The notice's view type, which only happens to equal the age limit above.
constexpr ANTIADDICTTYPE kChildNotice = 7;
constexpr float kNoticeDepth = -5;

constexpr Size kLineSize{200, 150};
constexpr float kAmountSize = 28;

/// How each kind of line is named and drawn; an item's come from the catalogue.
struct LineLook {
    // Only a view: for an item it points into the `RewardLine`, so a look must not outlive its
    // line.
    std::string_view kind;
    std::string name;
    std::string icon;
    float scale = 0;
};
const LineLook kLooks[] = {
    {"money", "铜钱", "common/tongqian.png", 0.3f},
    {"rechargeableCoin", "宝玉", "common/baoyu.png", 1},
    {"cardExp", "卡牌经验", "", 0},
    // The town's experience wears the star that the orders' experience wears.
    {"cityExp", "城市经验", "common/item_common_exp.png", 1},
};
constexpr float kItemIconScale = 0.5f;

// An item that the catalogue doesn't know and a kind outside the table both give an empty name and
// icon, so the line still shows its amount.
LineLook lookOf(const RewardLine& line) {
    if (line.kind == "item") {
        const Item* item = ItemProvider::instance->getTemplate(line.itemId);
        return item ? LineLook{.kind = line.kind,
                               .name = item->name,
                               .icon = iconOf(line.itemId),
                               .scale = kItemIconScale}
                    : LineLook{.kind = line.kind};
    }
    const auto* look = std::ranges::find(kLooks, line.kind, &LineLook::kind);
    return look == std::end(kLooks) ? LineLook{} : *look;
}

void addLine(ui::ScrollView& list, int index, const RewardLine& line, float nameSize) {
    const LineLook look = lookOf(line);
    auto& cell = list.add<ui::Layout>(kLineSize);
    cell.setAnchor({0, 0});
    // Lines stand side by side, 200 apart: the third, index 2, begins at x 400.
    cell.setPosition({kLineSize.width * static_cast<float>(index), 0});
    auto& name = cell.add<ui::Text>(look.name, std::string(kGameFont), nameSize);
    name.setName("txt_name");
    name.setTextColor(kBlack);
    name.setAnchor({0.5f, 1});
    name.setPosition({80, 140});
    auto& icon = cell.add<ui::Image>(look.icon);
    icon.setName("img_icon");
    icon.setPosition({80, 70});
    // A look without an icon may have scale 0, so the empty picture keeps 1.
    icon.setScale(look.icon.empty() ? 1 : look.scale);
    auto& amount = cell.add<ui::Text>(std::to_string(line.amount), std::string(kGameFont), kAmountSize);
    amount.setName("txt_amount");
    amount.setTextColor(kBlack);
    amount.setAnchor({0, 1});
    amount.setPosition({130, 90});
}

}  // namespace

// Puts the currencies and experience first, then the items in the server's order. Amounts of 0 or
// less are left out, but items are listed whatever their amount.
std::vector<RewardLine> rewardLines(const RechargeReward& reward) {
    std::vector<RewardLine> lines;
    const auto addIfAny = [&lines](std::string_view kind, std::int64_t amount) {
        if (amount > 0) {
            lines.push_back({.kind = std::string(kind), .amount = static_cast<int>(amount)});
        }
    };
    addIfAny("rechargeableCoin", reward.rechargeableCoin);
    addIfAny("money", reward.money);
    addIfAny("cityExp", reward.cityExp);
    addIfAny("cardExp", reward.cardExp);
    for (const reChargeItem& item : reward.itemList) {
        lines.push_back({.kind = "item", .amount = item.amount, .itemId = item.itemId});
    }
    return lines;
}

Ref<RechargePaySelectView> RechargePaySelectView::create() {
    return createView<RechargePaySelectView>("game/recharge/RechargePaySelectView.csb");
}

void RechargePaySelectView::setData(const IRechargeProduct& product, int tabIndex) {
    // A copy, so the choice can outlast the pop-up that opened it and a later product list.
    product_ = product;
    tabIndex_ = tabIndex;
}

void RechargePaySelectView::bindEvents() {
    adaptiveMaskLayer("layout_bg");
    onTap("Button_pay1", [this] { pay(PayType::FirstMoneyButton); });
    onTap("Button_pay2", [this] { pay(PayType::SecondMoneyButton); });
    onRelease("layout_bg", [this] { close(); });
}

// At 18 or more the purchase is sent and the choice closes. From 8 to 17 it is sent too, under a
// notice; at 7 or less only the notice appears. No jade amount is passed, so a refusal gives none
// back.
void RechargePaySelectView::pay(PayType payType) {
    const int age = MainGame::instance->playerAge;
    if (age >= kAdultAge) {
        RechargeModel::getInstance()->reqBuyProduct(tabIndex_, product_.productId, payType);
        return close();
    }
    // A minor is told of the limits over the choice, which stays open; a child buys nothing.
    auto* notice = UIViewMgr::getInstance()->showView<AntiAddictionView>(UINAME::AntiAddiction);
    if (age <= kChildAge) {
        if (notice) {
            notice->setViewType(kChildNotice);
        }
    } else {
        // Sent even if the notice couldn't be shown.
        RechargeModel::getInstance()->reqBuyProduct(tabIndex_, product_.productId, payType);
    }
    if (notice) {
        notice->setZ(kNoticeDepth);
    }
}

void RechargeRewardPop::bindEvents() {
    // In a window wider than the store, a tap beside it closes the pop-up, not the store beneath.
    adaptiveMaskLayer("layout_bg");
    onTap("Button_buy", [this] { buy(); });
    onRelease("layout_bg", [this] { close(); });
}

void RechargeRewardPop::buy() {
    // The choice is hung on the store and not on this pop-up, or it would go away with it. Without
    // a parent or a choice the pop-up just closes.
    Node* store = parent();
    if (Ref<RechargePaySelectView> choice = RechargePaySelectView::create(); choice && store) {
        choice->setData(product_, tabIndex_);
        store->addChild(choice);
    }
    // Last, as the product must be handed over while this pop-up still exists.
    close();
}

void RechargeRewardPop::showReward(std::string_view list, const RechargeReward& reward, float nameSize) {
    auto& view = widget<ui::ScrollView>(list);
    const std::vector<RewardLine> lines = rewardLines(reward);
    // Each list is laid out once, so its inner size is still the scene's.
    const Size scene = view.innerSize();
    view.removeAllChildren();
    // Never narrower than the scene made it: 4 lines need 800, and a scene width of 900 would
    // stay.
    view.setInnerSize({std::max(scene.width, kLineSize.width * static_cast<float>(lines.size())), scene.height});
    for (std::size_t i = 0; i < lines.size(); ++i) {
        addLine(view, static_cast<int>(i), lines[i], nameSize);
    }
}

void RechargeRewardPop::showPrice(std::string_view label) { setText(label, std::to_string(shownPrice(product_))); }

Ref<RechargeBuyPop> RechargeBuyPop::create() {
    return createView<RechargeBuyPop>("game/recharge/rechargeBuyPop.csb", {"plist/common.plist"});
}

// Hidden before the product, and with it the limit to ask for, is known.
void RechargeBuyPop::initUI() { setVisibleBuyBtn(false); }

void RechargeBuyPop::setData(const IRechargeProduct& product, int tabIndex) {
    product_ = product;
    tabIndex_ = tabIndex;
    showPrice("Text_price");
    updateScorllData2();
    // Asked here and not in `initUI`, because the product id arrives only with the data.
    WSManager::instance->request(WSCommand::GET_PRODUCT_LIMIT, 1, product_.productId);
}

void RechargeBuyPop::updateScorllData2() { showReward("ScrollView_award1", product_.product, kNowNameSize); }

Ref<RechargeBuyMonthCard> RechargeBuyMonthCard::create() {
    return createView<RechargeBuyMonthCard>("game/recharge/rechargeBuyMonthCard.csb", {"plist/common.plist"});
}

void RechargeBuyMonthCard::initUI() {
    setVisibleBuyBtn(false);
    // The month card's id is fixed, so its limit can be asked for before `setData`.
    WSManager::instance->request(WSCommand::GET_PRODUCT_LIMIT, 1, kMonthCardProductId);
}

void RechargeBuyMonthCard::setData(const IRechargeProduct* product, int tabIndex) {
    tabIndex_ = tabIndex;
    // Without a product the tab is still kept, but the price and both lists stay as the scene has
    // them.
    if (!product) {
        return;
    }
    product_ = *product;
    showPrice("Text_money");
    updateScorllData1();
    updateScorllData2();
}

// The second list holds what each daily claim gives, the first what comes at once.
void RechargeBuyMonthCard::updateScorllData1() {
    showReward("ScrollView_award2", product_.pendingProduct, kDailyNameSize);
}

void RechargeBuyMonthCard::updateScorllData2() { showReward("ScrollView_award1", product_.product, kNowNameSize); }

}  // namespace kyv
