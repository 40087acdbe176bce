// Replies of the store and of the month card's daily rewards. The server decides every purchase: nothing is granted
// here.

#include "actors/player/Player.h"
#include "engine/io/Json.h"
#include "foundation/Utilities.h"
#include "net/WSManager.h"

namespace kyv {
namespace {

constexpr int kMonthCardProduct = 1;
/// The purchase limit of a package that the store does not list.
constexpr int kUnlistedProductLimit = 999987;
/// A reward that falls due this soon counts as due.
constexpr std::uint64_t kClaimLeewayMillis = 2000;

/// The notice for each refusal code "-1" to "-5".
constexpr std::array<int, 5> kRefusalNotices = {7, 10, 6, 3, 5};

void askMonthCardLimit() { WSManager::instance->request(WSCommand::GET_PRODUCT_LIMIT, 1, kMonthCardProduct); }

}  // namespace

std::optional<int> WSManager::purchaseRefusalNotice(std::string_view reply) {
    constexpr std::size_t kCodeLength = 2;
    if (reply.size() != kCodeLength || reply[0] != '-' || reply[1] < '1' || reply[1] > '5') {
        return std::nullopt;
    }
    return kRefusalNotices.at(reply[1] - '1');
}

void WSManager::processBuyProduct(const std::string& payload) {
    askMonthCardLimit();
    if (const std::optional<int> notice = purchaseRefusalNotice(payload)) {
        showPurchaseRefusal(*notice);
    }
}

void WSManager::processGetProductLimit(const std::string& payload) {
    const Json limit = Json::parse(payload);
    if (!limit.isObject()) {
        return logRejected(WSCommand::GET_PRODUCT_LIMIT, payload);
    }
    if (limit["productType"].asString() != "PACKAGE") {
        return;
    }
    const int productId = limit["productId"].asInt();
    const int purchased = limit["purchasedAmount"].asInt();
    if (productId != kMonthCardProduct) {
        if (purchased < productAmountLimit(productId).value_or(kUnlistedProductLimit)) {
            showStoreBuyButton("BigPackage");
        }
    } else if (purchased <= 0) {
        showStoreBuyButton("MonthCard");
    } else if (!isGuest()) {
        request(WSCommand::GET_PENDING_REWARD_LIST);
    }
}

void WSManager::processedHaveMonthCard(const std::string& payload) {
    const Json rewards = Json::parse(payload);
    if (!rewards.isArray()) {
        return logRejected(WSCommand::GET_PENDING_REWARD_LIST, payload);
    }
    if (rewards.items().empty()) {
        return;
    }
    const auto now = static_cast<std::uint64_t>(currentTimeMillis());
    std::vector<int> due;
    for (const Json& reward : rewards.items()) {
        const Json& next = reward["nextTime"];
        if (!reward.has("nextTime") || static_cast<std::uint64_t>(next.asInt64()) < now + kClaimLeewayMillis) {
            due.push_back(reward["id"].asInt());
        }
    }
    const bool anyDue = !due.empty();
    if (Player::instance) {
        Player::instance->setMonthCardRewardVtr(std::move(due));
    }
    if (anyDue) {
        setMonthCardDailyButton(true);
    }
}

void WSManager::processedMonthCardDaily(const std::string&) {
    setMonthCardDailyButton(false);
    if (Player::instance) {
        Player::instance->getMonthCardRewardVtr().clear();
    }
}

// The card-draw model reads this reply itself.
void WSManager::processCharacterCardPoolLottery(const std::string&) {}

}  // namespace kyv
