// What the store's replies set off in the store's screens, the notice and the HUD.

#include "core/MainGame.h"
#include "core/screens/login/AntiAddictionView.h"
#include "foundation/ui/UIViewMgr.h"
#include "net/WSManager.h"
#include "views/hud/MainView.h"
#include "views/trade/RechargeModel.h"
#include "views/trade/RechargePopups.h"

namespace kyv {

// Sets up the notice only if the view manager returns one; otherwise the refusal passes without a
// screen.
void WSManager::showPurchaseRefusal(int noticeType) {
    constexpr int kOrder = 10;
    constexpr float kDepth = -10;
    if (auto* notice = UIViewMgr::getInstance()->showView<AntiAddictionView>(UINAME::AntiAddiction)) {
        notice->setViewType(noticeType);
        notice->setLocalOrder(kOrder);
        notice->setZ(kDepth);
    }
}

// Looks through the model's current product list. The result is empty when the id is not in it,
// and the last match wins when several products share the id.
std::optional<int> WSManager::productAmountLimit(int productId) {
    std::optional<int> limit;
    for (const IRechargeProduct& product : RechargeModel::getInstance()->getGoodsListData()) {
        if (product.productId == productId) {
            limit = product.amountLimit;
        }
    }
    return limit;
}

// Does nothing when the store is closed or has no such pop-up. Looking for the base class lets one
// call serve both the package and the month card.
void WSManager::showStoreBuyButton(std::string_view popup) {
    Node* store = UIViewMgr::getInstance()->getView(UINAME::Recharge);
    if (auto* pop = store ? store->childByName<RechargeRewardPop>(popup) : nullptr) {
        pop->setVisibleBuyBtn(true);
    }
}

void WSManager::setMonthCardDailyButton(bool shown) {
    // Without a HUD the call has no effect, and the state is not kept for later.
    if (MainView* hud = MainGame::hud()) {
        hud->setVisiableMonthCardDailyBtn(shown);
    }
}

}  // namespace kyv
