/*
 * Moves the copper in a stall's money box to the player's purse. The fill copies the amount from
 * `ShopSystem`, and a tap credits that copy, reports it to the server, empties the box and
 * refreshes the stall view if one is open.
 */
#include "views/trade/MutualMarketViewBuyView.h"

#include "core/MainGame.h"
#include "foundation/ui/UIViewMgr.h"
#include "net/WSManager.h"
#include "systems/shops/ShopSystem.h"
#include "views/trade/MutualMarketViewOnView.h"

namespace kyv {

Ref<MutualMarketViewBuyView> MutualMarketViewBuyView::create() {
    return createView<MutualMarketViewBuyView>("game/mutualMarket/MutualMarketViewBuyView.csb", {"plist/shop.plist"});
}

void MutualMarketViewBuyView::initUI() { adaptiveMaskLayer("layout_bg"); }

void MutualMarketViewBuyView::bindEvents() {
    onRelease("layout_bg", [this] { close(); });
    onTap("btn", [this] { collect(); });
}

// Must run before a tap can collect: `amount_` starts at -1, which `collect` turns away just as it
// does an empty box.
void MutualMarketViewBuyView::setMapData(int buildingId) {
    buildingId_ = buildingId;
    amount_ = ShopSystem::instance->moneyBox;
    setText("moneyT", fmt::format("{}/{}", amount_, ShopSystem::instance->moneyBoxCap()));
    if (amount_ == 0) {
        setPicture("btn", "shop/greyBtn.png");
    }
}

// The copper is the player's before the server hears of it; a purse at its cap takes nothing, and the box keeps it.
void MutualMarketViewBuyView::collect() {
    // A true result from `addMoney` ends the collect with the box untouched and the pop-up open.
    if (amount_ <= 0 || MainGame::instance->addMoney(amount_, true, false)) {
        return;
    }
    WSManager::instance->receiveMarketBoxMoney(buildingId_, amount_);
    ShopSystem::instance->moneyBox = 0;
    UIViewMgr& views = *UIViewMgr::getInstance();
    if (auto* stall = views.getView<MutualMarketViewOnView>(UINAME::MutualMarketViewOn)) {
        stall->updateMoneyBox();
    }
    close();
}

}  // namespace kyv
