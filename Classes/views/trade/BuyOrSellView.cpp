/*
 * Trades one kind of item at a time, bought from a shelf or sold from a backpack stack. Either
 * initShopData or initBackData has to run once the view exists: it sets the mode, template, unit
 * price and limit that the rest reads, or closes the dialog if the catalogue lacks the item. The
 * arrows and the text field then change amount_, and updateMoney redraws the total and the price
 * items after each change. The confirm button goes through buyBtnCallBack to buy or sell, which
 * hand the trade to ShopSystem.
 */
#include "views/trade/BuyOrSellView.h"

#include "core/MainGame.h"
#include "core/screens/popups/CommonPop_Small.h"
#include "engine/core/Utf8.h"
#include "engine/ui/TextField.h"
#include "foundation/Fields.h"
#include "foundation/labels/PLabel.h"
#include "foundation/ui/Placing.h"
#include "foundation/ui/UIViewMgr.h"
#include "systems/items/ItemProvider.h"
#include "systems/missions/MissionSystem.h"
#include "systems/shops/ShopSystem.h"
#include "views/common/ItemPictures.h"
#include "world/objects/farming/CropDataProvider.h"

namespace kyv {
namespace {

constexpr Vec2 kPictureAt{150, 230};
constexpr float kPictureScale = 0.5f;
constexpr Vec2 kFirstSeasonAt{215, 295};
constexpr float kSeasonStep = 30;
constexpr float kPriceItemStep = 40;
constexpr float kPriceItemScale = 0.3f;
constexpr float kPriceAmountX = 60;
constexpr float kPriceFontSize = 28;
// The first length that checkString refuses: six characters pass, seven do not.
constexpr int kLongestName = 7;

// These types get season pictures, and only when buying, since initBackData passes false to
// showPicture.
bool growsInSeasons(ItemType type) {
    return type == ItemType::Seed || type == ItemType::Sapling || type == ItemType::WildSapling ||
           type == ItemType::FlowerSeed;
}

/// The confirm pop-up's text for each result of a purchase check.
std::string_view purchaseText(PurchaseResult result) {
    switch (result) {
        case PurchaseResult::Ok: return "购买成功";
        case PurchaseResult::BackpackFull: return "包袱已满！";
        case PurchaseResult::MoneyShort: return "金钱不够！";
        case PurchaseResult::LimitReached: return "没货了！";
        case PurchaseResult::NoSuchGoods: return "无此物品！";
        case PurchaseResult::LevelTooLow: return "城镇等级不够！";
        case PurchaseResult::PriceItemsShort: return "兑换用物品不够！";
    }
    // Reached only by a value outside the enum. showResult takes the empty text as a sign to leave
    // the pop-up's content alone.
    return {};
}

CommonPop_Small* showResult(std::string_view text) {
    auto* popup = UIViewMgr::getInstance()->showView<CommonPop_Small>(UINAME::CommonPopSmall);
    if (popup && !text.empty()) {
        popup->setCardContent(std::string(text), false);
    }
    return popup;
}

void closeDialog() { UIViewMgr::getInstance()->hideView(UINAME::BuyOrSell); }

}  // namespace

Ref<BuyOrSellView> BuyOrSellView::create() {
    return createView<BuyOrSellView>("game/npcShop/buyOrSell.csb", {"plist/shop.plist"});
}

bool BuyOrSellView::onSale(int itemId) {
    // Other items are on sale at any time; only the blueprint asks the mission system.
    return itemId != kMissionBlueprintId || MissionSystem::instance->getOngoingMissionById(kBlueprintMissionId);
}

bool BuyOrSellView::checkString(std::string_view text) { return utf8::length(text) < kLongestName; }

void BuyOrSellView::initUI() {
    adaptiveMaskLayer("panel_box");
    ui::Text& description = widget<ui::Text>("text_miaoshu");
    description.setSize(description.size());
}

void BuyOrSellView::bindEvents() {
    onRelease("panel_box", closeDialog);
    addClickTouchEventListener(&widget("buy_btn"), [this](ui::Widget&, TouchPhase phase) {
        if (phase == TouchPhase::Ended) {
            buyBtnCallBack();
        }
    });
    onRelease("left_btn", [this] { leftCallBack(); });
    onRelease("right_btn", [this] { rightCallBack(); });
    auto& field = widget<ui::TextField>("TextField_1");
    // A tap on the field starts a new amount, so that typing "16" over "1" reads 16 and not 116; until the entry
    // ends, the field keeps what is typed unless that is more than may be traded, and an emptied field stays empty.
    field.onChange = [this, &field](ui::TextField::Change change) {
        switch (change) {
            case ui::TextField::Change::Began:
                // The placeholder keeps the current amount in sight while the field is blank.
                field.setPlaceholder(std::to_string(amount_));
                field.setString("");
                return;
            case ui::TextField::Change::Edited: return setAmount(field.string());
            case ui::TextField::Change::Ended: return updateMoney();
        }
    };
}

// Reads the template's counters afresh on each call, whereas limit_ and held_ are copies made when
// the dialog was filled. Without a template nothing remains.
int BuyOrSellView::remaining() const {
    if (!template_) {
        return 0;
    }
    return mode_ == Buy ? template_->buyCount : template_->sellCount;
}

void BuyOrSellView::initShopData(int mode, const ShopEntry* entry) {
    template_ = entry ? ItemProvider::instance->getTemplate(entry->itemId) : nullptr;
    if (!template_) {
        log::warning("the shop offers an item that the catalogue lacks");
        return closeDialog();
    }
    // Mode, template and limit must be set before the first call of remaining() below, which picks
    // its counter by mode_.
    mode_ = mode;
    amount_ = 1;
    unitPrice_ = template_->price.money;
    held_ = -1;
    limit_ = template_->buyLimit;
    if (limited()) {
        // A used-up limit starts the amount at 0 instead of 1, and the arrows and the field then
        // keep it at 0.
        amount_ = remaining() > 0 ? 1 : 0;
    }
    showPicture(template_->itemId, growsInSeasons(template_->type));
    setText("text_type", "货架购买");
    setText("text_name", template_->name);
    setText("text_miaoshu", template_->description);
    int shown = limited() ? remaining() : kUnlimitedShown;
    // The blueprint shows 1 or 0 by its mission, whatever its own buy limit says.
    if (template_->itemId == kMissionBlueprintId) {
        shown = onSale(kMissionBlueprintId) ? 1 : 0;
    }
    showAmount(widget<ui::Text>("text_num"), shown);
    updateMoney();
}

void BuyOrSellView::initBackData(int mode, const Item* item) {
    template_ = item ? ItemProvider::instance->getTemplate(item->itemId) : nullptr;
    if (!template_) {
        log::warning("a stack that the catalogue lacks was offered for sale");
        return closeDialog();
    }
    mode_ = mode;
    amount_ = 1;
    setText("btnName", "确认出售");
    // The price comes from the stack itself, while the name, the text and the sell limit come from
    // the template.
    unitPrice_ = item->sellPrice.money;
    held_ = item->amount;
    // Remembers the stack for later, because it may be gone from its slot by the time the player
    // confirms; sell() asks for it again.
    sold_ = KeptItem(item);
    limit_ = template_->sellLimit;
    if (limited()) {
        amount_ = remaining() > 0 ? 1 : 0;
    }
    showPicture(template_->itemId, false);
    setText("text_type", "物品出售");
    setText("text_name", template_->name);
    setText("text_miaoshu", template_->description);
    showAmount(widget<ui::Text>("text_num"), held_);
    updateMoney();
}

// Adds to the frame without clearing it, so a second call would lay new pictures over the old
// ones.
void BuyOrSellView::showPicture(int itemId, bool withSeasons) {
    Node& frame = widget<Node>("frame");
    auto& picture = addAt<ui::Image>(frame, kPictureAt, kCenter, iconOf(itemId));
    picture.setScale(kPictureScale);
    const CropData* crop = withSeasons ? CropDataProvider::instance->getById(itemId) : nullptr;
    if (!crop) {
        return;
    }
    for (int row = 0; row < std::ssize(crop->seasons); ++row) {
        // Seasons run downwards from the first: rows 0, 1 and 2 stand at y 295, 265 and 235.
        const Vec2 at{kFirstSeasonAt.x, kFirstSeasonAt.y - kSeasonStep * static_cast<float>(row)};
        addAt<ui::Image>(frame, at, Vec2{1, 1}, fmt::format("ui/npcshop/season{}.png", crop->seasons[row]));
    }
}

void BuyOrSellView::updateMoney() {
    // Widened before multiplying, since a price of 30,000,000 times 99 is 2,970,000,000, more than
    // a 32-bit int holds.
    setText("text_needMoney", std::to_string(std::int64_t{unitPrice_} * amount_));
    auto& field = widget<ui::TextField>("TextField_1");
    const std::string typed = field.string();
    // The field is left alone during typing while it is empty or agrees with amount_. With a cap
    // of 5, typing "16" makes amount_ 5, the two differ, and the field is rewritten as "5".
    const bool typing = field.hasFocus() && (typed.empty() || leadingInt(typed) == amount_);
    if (!typing) {
        field.setString(std::to_string(amount_));
    }
    updateItem();
}

void BuyOrSellView::updateItem() {
    Node& prices = widget<Node>("itemNode");
    // updateMoney comes here at every change of the amount, so the old rows must go or they would
    // pile up.
    prices.removeAllChildren();
    if (!template_) {
        return;
    }
    float y = 0;
    for (const ItemAmount& part : template_->price.items) {
        auto& icon = addAt<ui::Image>(prices, Vec2{0, y}, kCenter, iconOf(part.itemId));
        icon.setScale(kPriceItemScale);
        addLabel(prices, std::to_string(part.amount), kPriceFontSize, Vec2{kPriceAmountX, y});
        y -= kPriceItemStep;
    }
}

void BuyOrSellView::setAmount(const std::string& typed) {
    int cap = kUnlimitedShown;
    if (mode_ == Sell) {
        // Selling is bound by the stack and by the limit: with 10 held and 4 sales remaining,
        // typing 7 gives 4.
        cap = limited() ? std::min(held_, remaining()) : held_;
    } else if (limited()) {
        cap = remaining();
    }
    // A cap of 0 is handled apart, because std::clamp needs its lower bound not to exceed the
    // upper one.
    amount_ = cap <= 0 ? 0 : std::clamp(leadingInt(typed), 1, cap);
    updateMoney();
}

void BuyOrSellView::leftCallBack() {
    // Stops at 1, and leaves an amount of 0 as it is.
    if (amount_ >= 2) {
        --amount_;
        updateMoney();
    }
}

void BuyOrSellView::rightCallBack() {
    if (limited() && amount_ >= remaining()) {
        return;
    }
    if (mode_ == Sell && amount_ >= held_) {
        return;
    }
    ++amount_;
    updateMoney();
}

void BuyOrSellView::buyBtnCallBack() {
    if (!template_) {
        return;
    }
    if (mode_ == Buy) {
        buy();
    } else {
        sell();
    }
}

void BuyOrSellView::buy() {
    const int itemId = template_->itemId;
    // The check comes before the purchase, which could change what it looks at: asked after the
    // last unit was bought, it could report an exhausted limit.
    showResult(purchaseText(ShopSystem::instance->checkBuy(itemId, amount_)));
    ShopSystem::instance->buyItem(itemId, amount_);
    closeDialog();
}

// Counts on buyBtnCallBack having ruled out a null template_. A stack that is gone closes the
// dialog, while the other refusals leave it open.
void BuyOrSellView::sell() {
    if (MainGame::instance->checkAddMoneyLimit(unitPrice_ * amount_)) {
        return;
    }
    Item* stack = sold_.get();
    if (!stack) {
        log::warning("the stack of slot {} is gone before its sale", sold_.slot());
        return closeDialog();
    }
    if (MainGame::instance->townLevel < template_->purchaseLevel) {
        showResult("城镇等级不够！");
        return;
    }
    // The amount is 0 when the sell limit was already used up as the dialog was filled.
    if (amount_ == 0) {
        showResult("该道具已达每日出售上限！");
        return;
    }
    ShopSystem::instance->sellItem(stack, amount_);
    showResult("出售成功！");
    closeDialog();
}

}  // namespace kyv
