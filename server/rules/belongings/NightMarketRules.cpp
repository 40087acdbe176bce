// The night market: a stall in the town whose lots are discounted goods, renewed each morning at 08:00 local time.

#include <cmath>
#include <ctime>

#include <fmt/format.h>

#include "server/core/Rules.h"
#include "server/rules/belongings/Belongings.h"
#include "server/rules/belongings/Roster.h"
#include "server/rules/progress/Progress.h"
#include "server/rules/world/Buildings.h"

namespace server {
namespace {

constexpr int kNightMarketTag = 55;
constexpr int kMaxPurchase = 9999;
constexpr std::int64_t kDaySeconds = 24 * 60 * 60;
constexpr std::int64_t kRenewalSeconds = 8 * 60 * 60;

struct Lot {
    int id = 0;
    int itemId = 0;
    int amount = 0;
    int originalPrice = 0;
    double discount = 1;

    void fields(auto& field) {
        field("id", id)("item", itemId)("amount", amount)("originalPrice", originalPrice)("discount", discount);
    }
};

/// One stall's lots, by the building's id.
struct NightStall {
    static constexpr std::string_view kSection = "nightStall";

    /// The local days counted from one 08:00 to the next; the lots belong to this one.
    std::int64_t round = -1;
    /// Lot ids run on from one morning to the next, so that a purchase of yesterday's lot finds no lot of today.
    int lastLotId = 0;
    std::vector<Lot> lots;

    void fields(auto& field) { field("round", round)("lastLotId", lastLotId)("lots", lots); }
};

/// Which morning's lots are on sale now, in local time.
std::int64_t roundAt(std::int64_t time) {
    const std::time_t seconds = time / 1000;
    std::tm local{};
    localtime_r(&seconds, &local);
    const std::int64_t localSeconds = seconds + local.tm_gmtoff - kRenewalSeconds;
    return localSeconds >= 0 ? localSeconds / kDaySeconds : (localSeconds - kDaySeconds + 1) / kDaySeconds;
}

/// The lots that a stall of that level may offer ("/nightMarketLots", by level).
std::vector<Lot> poolOf(Request& request, int level) {
    std::vector<Lot> pool;
    for (const Json& row : request.tables.table("nightMarketLots").items()) {
        if (row["level"].asInt() != level) {
            continue;
        }
        for (const Json& lot : row["lots"].items()) {
            pool.push_back({.id = 0,
                            .itemId = lot["itemId"].asInt(),
                            .amount = lot["amount"].asInt(),
                            .originalPrice = lot["originalPrice"].asInt(),
                            .discount = lot["discount"].asDouble()});
        }
    }
    return pool;
}

/// The stall that the request names, with this morning's lots: a draw of as many as it has room for.
NightStall& stallOf(Request& request, Site site) {
    const ItemInfo& item = catalogueOf(request).item(findBuilding(request, site).itemId);
    require(item.hasTag(kNightMarketTag), "that is no night market");
    NightStall& stall = request.edit<NightStall>(site.buildingId);
    if (stall.round == roundAt(request.now)) {
        return stall;
    }
    stall = {.round = roundAt(request.now), .lastLotId = stall.lastLotId, .lots = {}};
    std::vector<Lot> pool = poolOf(request, item.value(1));
    while (!pool.empty() && std::ssize(stall.lots) < item.value(2)) {
        const auto drawn = pool.begin() + request.random.between(0, static_cast<int>(pool.size()) - 1);
        stall.lots.push_back(*drawn);
        stall.lots.back().id = ++stall.lastLotId;
        pool.erase(drawn);
    }
    return stall;
}

void getLots(Request& request) {
    const Site site = readBuildingThenMap(request);
    Json lots = Json::array();
    for (const Lot& lot : stallOf(request, site).lots) {
        lots.push(Json::object({{"id", lot.id},
                                {"itemId", lot.itemId},
                                {"amount", lot.amount},
                                {"originalPrice", lot.originalPrice},
                                {"discount", lot.discount}}));
    }
    request.reply(lots);
}

/// What the buyer pays: the discounted price, less the current card's talent for trade.
std::int64_t chargeFor(Request& request, const Lot& lot, int amount) {
    Roster& roster = request.edit<Roster>();
    const double share =
        roster.cards.contains(roster.currentCardId) ? tradeShare(request, roster.current(), lot.itemId) : 0;
    return std::max<std::int64_t>(
        0, static_cast<std::int64_t>(std::floor(lot.discount * lot.originalPrice * amount * (1 - share))));
}

void buyLot(Request& request) {
    const Site site = readBuildingThenMap(request);
    const int lotId = request.arguments.integer();
    const int amount = request.arguments.integer(1, kMaxPurchase);
    NightStall& stall = stallOf(request, site);
    const auto lot = std::ranges::find(stall.lots, lotId, &Lot::id);
    require(lot != stall.lots.end(), "no such lot");
    require(amount <= lot->amount, "the lot holds fewer");
    require(fits(request, lot->itemId, amount), "the backpack is full");
    payCopper(request, chargeFor(request, *lot, amount));
    give(request, lot->itemId, amount);
    lot->amount -= amount;
    if (lot->amount == 0) {
        stall.lots.erase(lot);
    }
    // Only the buyer stands on a town of their own.
    request.push(Command::BuyNightMarketGoodsCallback,
                 fmt::format("{},{}", request.userId(), Json::object({{"id", lotId}, {"amount", amount}}).dump()));
}

}  // namespace

void addNightMarketRules(Rules& rules) {
    rules.on(Command::GetNightMarketGoodsList, getLots);
    rules.on(Command::BuyNightMarketGoods, buyLot);
}

}  // namespace server
