/*
 * Turns the server's store replies into products and sends the store's requests. A product list
 * replaces the one held and is announced by an event. Each purchase leaves an entry in a queue on
 * the server link before its request goes out, and `onPurchase` takes one entry per reply to know
 * which product was bought and how much jade to give back.
 */
#include "views/trade/RechargeModel.h"

#include "core/MainGame.h"
#include "engine/io/Json.h"
#include "foundation/ui/MsgMgr.h"
#include "foundation/ui/UIViewMgr.h"
#include "net/WSManager.h"
#include "systems/items/GoodsText.h"
#include "views/trade/RechargePayFinishView.h"

namespace kyv {
namespace {

// Reads what is given at once and the pending part of a product alike, as both have the same
// shape.
RechargeReward readReward(const Json& reward) {
    RechargeReward read{.cityExp = reward["cityExp"].asInt64(),
                        .cardExp = reward["cardExp"].asInt64(),
                        .money = reward["money"].asInt(),
                        .rechargeableCoin = reward["rechargeableCoin"].asInt()};
    for (const Json& item : reward["itemList"].items()) {
        read.itemList.push_back({.itemId = item["itemId"].asInt(), .amount = item["amount"].asInt()});
    }
    return read;
}

IRechargeProduct readProduct(const Json& product) {
    return {.productType = product["productType"].asString(),
            .productId = product["productId"].asInt(),
            .priceType = product["priceType"].asString(),
            .price = product["price"].asInt(),
            .name = product["name"].asString(),
            .description = product["description"].asString(),
            .timeLimit = product["timeLimit"].asInt64(),
            .amountLimit = product["amountLimit"].asInt(),
            .isOnSale = product["isOnSale"].asBool(),
            .product = readReward(product["product"]),
            .pendingProduct = readReward(product["pendingProduct"]),
            .imageId = product["imageId"].asInt()};
}

}  // namespace

// Only "RMB" prices are divided, and whole: 600 fen show as 6 and 650 also as 6, while a jade
// price of 60 stays 60.
int shownPrice(const IRechargeProduct& product) {
    constexpr int kFenInYuan = 100;
    return product.priceType == priceType::kMoney ? product.price / kFenInYuan : product.price;
}

bool isPurchaseRefused(std::string_view body) { return body.starts_with('-') || body == "ERROR"; }

RechargeModel* RechargeModel::getInstance() {
    // Built at the first call and kept to the program's end, so the `this` in the reply handlers
    // stays valid.
    static RechargeModel model;
    return &model;
}

void RechargeModel::init() {
    using enum WSCommand;
    bindNetCommandEventCallBack({
        {BUY_PRODUCT, [this](const std::string& body) { onPurchase(body); }},
        {GET_PRODUCT_LIST, [this](const std::string& body) { processedGetProductList(body); }},
        {BUY_PRODUCT_SUCCESS_CALLBACK, [this](const std::string& body) { processedBuyProductSuccessCallBack(body); }},
    });
}

void RechargeModel::reqGetProductList(int tabIndex) {
    WSManager::instance->request(WSCommand::GET_PRODUCT_LIST, tabIndex);
}

void RechargeModel::reqBuyProduct(int tabIndex, int productId, PayType payType, int jadeTaken) {
    // Kept for the finish view, whose picture depends on the tab; asking for a list doesn't change
    // it.
    lastTabIndex_ = tabIndex;
    // Pushed for each purchase, even when no jade was taken, because the replies are matched by
    // order alone.
    WSManager::instance->purchaseReplyQueue.push({.jadeTaken = jadeTaken, .productId = productId});
    WSManager::instance->request(WSCommand::BUY_PRODUCT, tabIndex, productId, static_cast<int>(payType));
}

void RechargeModel::reqCancelOrder(std::int64_t orderId) {
    WSManager::instance->request(WSCommand::CANCEL_ORDER, orderId);
}

// The old list goes even when the body is no array, and the event is posted either way, so
// listeners must cope with an empty list.
void RechargeModel::processedGetProductList(const std::string& body) {
    const Json list = Json::parse(body);
    clearData();
    if (!list.isArray()) {
        logRejected(WSCommand::GET_PRODUCT_LIST, body);
    }
    for (const Json& product : list.items()) {
        products_.push_back(readProduct(product));
    }
    postEvent(RechargeEvent::UPDATE_RECHARGE_GOODS_LIST_VIEW);
}

void RechargeModel::processedBuyProductSuccessCallBack(const std::string&) {}

// Takes its entry before looking at the body, since a refused purchase has one too. Left in the
// queue, it would be matched to the next reply and shift all later ones.
void RechargeModel::onPurchase(const std::string& body) {
    // The replies come in the order of the requests, so the oldest entry is this one's.
    const WSManager::PendingPurchase purchase = WSManager::instance->purchaseReplyQueue.take();
    if (isPurchaseRefused(body)) {
        // Returns just what the caller said it took: 60 taken gives 60 back, and the default of 0
        // gives nothing.
        if (purchase.jadeTaken > 0) {
            MainGame::instance->addDiamond(purchase.jadeTaken, false);
        }
        // The notice of the five refusal codes is the server link's to show; any other refusal would say nothing.
        if (!WSManager::purchaseRefusalNotice(body)) {
            showToast("购买未成功，没有扣除任何费用。");
        }
        return;
    }
    if (auto* done = UIViewMgr::getInstance()->showView<RechargePayFinishView>(UINAME::RechargePayFinish)) {
        done->setType(lastTabIndex_);
    }
    // The jade that a product brings has a toast of its own when it arrives.
    const auto bought = std::ranges::find(products_, purchase.productId, &IRechargeProduct::productId);
    // Searched in the list held now, so a product that is no longer in it gets the finish view
    // without this toast.
    if (bought != products_.end()) {
        std::vector<std::pair<int, int>> items;
        for (const reChargeItem& item : bought->product.itemList) {
            items.emplace_back(item.itemId, item.amount);
        }
        // Only copper and items enter the text; when it comes out empty, no toast appears.
        if (const std::string arrived = goodsText(bought->product.money, items); !arrived.empty()) {
            showToast(fmt::format("获得了{}！", arrived));
        }
    }
}

}  // namespace kyv
