// The store and the month card's daily rewards. Money is never taken: with developer commands on, a money purchase
// counts as paid, and without them it is refused.

#include "server/core/Rules.h"
#include "server/rules/belongings/Belongings.h"
#include "server/rules/belongings/Roster.h"

namespace server {
namespace {

constexpr int kTabs = 4;
constexpr int kMonthCardProduct = 1;
constexpr int kMonthCardReward = 1;
constexpr int kMonthCardDays = 30;
/// The client counts a reward as due this long before its time.
constexpr std::int64_t kClaimLeewayMillis = 2000;
constexpr std::int64_t kDayMillis = 24 * 60 * 60 * 1000;

/// How many of each product the account has bought, and the month card's claims.
struct Purchases {
    static constexpr std::string_view kSection = "store";

    std::map<int, int> bought;
    int monthCardDaysLeft = 0;
    /// When the next daily reward may be claimed, in ms since 1970.
    std::int64_t monthCardNextClaim = 0;

    void fields(auto& field) {
        field("bought", bought)("monthCardDaysLeft", monthCardDaysLeft)("monthCardNextClaim", monthCardNextClaim);
    }
};

enum class PayType { FirstMoneyButton = 0, SecondMoneyButton = 1, Jade = 3, WillowBranches = 4 };

const Json& productsOn(Request& request, int tab) { return request.tables.table("storeProducts")[std::to_string(tab)]; }

const Json& findProduct(Request& request, int productId, std::optional<int> tab = {}) {
    for (int t = tab.value_or(0); t <= tab.value_or(kTabs - 1); ++t) {
        for (const Json& product : productsOn(request, t).items()) {
            if (product["productId"].asInt() == productId) {
                return product;
            }
        }
    }
    throw Refused("no such product");
}

int boughtOf(const Purchases& purchases, int productId) {
    const auto found = purchases.bought.find(productId);
    return found == purchases.bought.end() ? 0 : found->second;
}

/// Takes the price in the currency that the pay type names, or refuses.
void pay(Request& request, const Json& product, PayType payType) {
    const std::string& type = product["priceType"].asString();
    const int price = product["price"].asInt();
    if (type == "RMB") {
        require(payType == PayType::FirstMoneyButton || payType == PayType::SecondMoneyButton, "it is paid in money");
        require(request.developerCommands, "money is not taken here");
    } else if (type == "RECHARGE_COIN") {
        require(payType == PayType::Jade, "it is paid in jade");
        payJade(request, price);
    } else {
        require(type == "FREE_COIN" && payType == PayType::WillowBranches, "it is paid in willow branches");
        Town& town = request.edit<Town>();
        require(price >= 0 && town.friendCoins >= price, "too few willow branches");
        town.friendCoins -= price;
    }
}

/// Whether the table puts the product on sale now: "isOnSale" must be true itself, and a "timeLimit" above 0 is the
/// moment, in ms since 1970, at which its sale ends.
bool onSale(const Request& request, const Json& product) {
    const std::int64_t ends = product["timeLimit"].asInt64();
    return product["isOnSale"].asBool() && (ends <= 0 || request.now < ends);
}

/// The store lists only what it sells.
void getProducts(Request& request) {
    Json listed = Json::array();
    for (const Json& product : productsOn(request, request.arguments.integer(0, kTabs - 1)).items()) {
        if (onSale(request, product)) {
            listed.push(product);
        }
    }
    request.reply(listed);
}

void buyProduct(Request& request) {
    const int tab = request.arguments.integer(0, kTabs - 1);
    const int productId = request.arguments.integer();
    const auto payType = static_cast<PayType>(request.arguments.integer(0, 4));
    const Json& product = findProduct(request, productId, tab);
    require(onSale(request, product), "the product is not on sale");
    Purchases& purchases = request.edit<Purchases>();
    const int limit = product["amountLimit"].asInt();
    require(limit <= 0 || boughtOf(purchases, productId) < limit, "bought up to its limit");
    if (productId == kMonthCardProduct) {
        require(purchases.monthCardDaysLeft == 0, "the month card is owned");
    }
    const Reward reward = Reward::from(product["product"]);
    // Room for the product is looked for before anything is paid.
    require(fitsAll(request, reward.items), "the backpack has no room for the product", kBackpackFull);
    pay(request, product, payType);
    ++purchases.bought[productId];
    if (productId == kMonthCardProduct) {
        purchases.monthCardDaysLeft = kMonthCardDays;
        purchases.monthCardNextClaim = request.now;
    }
    grant(request, reward);
    if (payType == PayType::WillowBranches) {
        // The client never lowers its count itself: the town's figures tell it.
        request.push(Command::GetCity, townFigures(request));
    }
    request.reply("OK");
}

void getProductLimit(Request& request) {
    request.arguments.integer(1, 1);
    const int productId = request.arguments.integer();
    const Json& product = findProduct(request, productId);
    const Purchases& purchases = request.read<Purchases>();
    // The month card counts as bought while it has days left, so that it can be bought again once they are over.
    const int purchased =
        productId == kMonthCardProduct ? (purchases.monthCardDaysLeft > 0 ? 1 : 0) : boughtOf(purchases, productId);
    request.reply(Json::object({{"productId", productId},
                                {"purchasedAmount", purchased},
                                {"productType", product["productType"].asString()}}));
}

void getPendingRewards(Request& request) {
    const Purchases& purchases = request.read<Purchases>();
    Json rewards = Json::array();
    if (purchases.monthCardDaysLeft > 0) {
        rewards.push(Json::object({{"id", kMonthCardReward}, {"nextTime", purchases.monthCardNextClaim}}));
    }
    request.reply(rewards);
}

void receivePendingReward(Request& request) {
    require(request.arguments.integer() == kMonthCardReward, "no such reward");
    Purchases& purchases = request.edit<Purchases>();
    require(purchases.monthCardDaysLeft > 0, "the month card is not owned");
    require(purchases.monthCardNextClaim < request.now + kClaimLeewayMillis, "today's reward is claimed");
    --purchases.monthCardDaysLeft;
    purchases.monthCardNextClaim = (dayOf(request.now) + 1) * kDayMillis;
    grant(request, Reward::from(findProduct(request, kMonthCardProduct)["pendingProduct"]));
    request.reply("OK");
}

}  // namespace

void addStoreRules(Rules& rules) {
    rules.on(Command::GetProductList, getProducts);
    rules.answered(Command::BuyProduct, buyProduct);
    rules.on(Command::GetProductLimit, getProductLimit);
    rules.on(Command::GetPendingRewardList, getPendingRewards);
    rules.on(Command::ReceivePendingReward, receivePendingReward);
}

}  // namespace server
