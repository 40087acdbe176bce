// Buying from the townsfolk, selling to them, and the recycling bin.

#include <map>

#include "server/core/Rules.h"
#include "server/rules/belongings/Belongings.h"
#include "server/rules/belongings/Roster.h"
#include "server/rules/progress/Progress.h"

namespace server {
namespace {

constexpr int kMaxPurchase = 9999;

/// What has been traded today, by item id.
struct Ledger {
    static constexpr std::string_view kSection = "ledger";

    std::int64_t day = 0;
    std::map<int, int> bought;
    std::map<int, int> sold;

    void fields(auto& field) { field("day", day)("bought", bought)("sold", sold); }
};

// The ledger is emptied on its first use on a new day. Read it through here, or yesterday's trades
// would count against today's limits.
Ledger& todaysLedger(Request& request) {
    Ledger& ledger = request.edit<Ledger>();
    if (ledger.day != dayOf(request.now)) {
        ledger = {dayOf(request.now), {}, {}};
    }
    return ledger;
}

int leftOf(int limit, const std::map<int, int>& traded, int itemId) {
    return limit - (traded.contains(itemId) ? traded.at(itemId) : 0);
}

// A negative limit means no limit, and such trades are not written down at all.
void useQuota(int limit, std::map<int, int>& traded, int itemId, int amount) {
    if (limit >= 0) {
        require(amount <= leftOf(limit, traded, itemId), "today's limit is reached");
        traded[itemId] += amount;
    }
}

void getQuotas(Request& request) {
    const Ledger& ledger = todaysLedger(request);
    Json quotas = Json::object();
    for (const auto& [id, item] : catalogueOf(request).items) {
        // Items without an entry are left out of the reply. With a buy limit of 5, 2 bought and a
        // sell limit of -1, an item shows "buy" 3 and "sell" -1, since the unlimited side has
        // nothing recorded to subtract.
        if (ledger.bought.contains(id) || ledger.sold.contains(id)) {
            quotas.set(std::to_string(id), Json::object({{"buy", leftOf(item.buyLimit, ledger.bought, id)},
                                                         {"sell", leftOf(item.sellLimit, ledger.sold, id)}}));
        }
    }
    request.reply(quotas);
}

/// Whether a resident's shop offers the item, and its type is one that is bought at all.
bool onSale(Request& request, const ItemInfo& item) {
    const auto offers = [&item](const Json& resident) {
        return std::ranges::any_of(resident["shopItemList"].items(),
                                   [&item](const Json& listed) { return listed.asInt() == item.id; });
    };
    const std::span<const Json> types = request.tables.table("itemTypeList").items();
    const auto type =
        std::ranges::find_if(types, [&item](const Json& row) { return row["type"].asInt() == item.type; });
    // A type missing from the table counts as not buyable.
    const bool buyable = type != types.end() && (*type)["buyable"].asInt() != 0;
    return buyable && std::ranges::any_of(request.tables.table("npcList").items(), offers);
}

void buy(Request& request) {
    const ItemInfo& item = catalogueOf(request).item(request.arguments.integer());
    const int amount = request.arguments.integer(0, kMaxPurchase);
    require(onSale(request, item), "no shop sells that");
    require(townLevel(request) >= item.purchaseLevel, "the town's level is too low");
    useQuota(item.buyLimit, todaysLedger(request).bought, item.id, amount);
    // The goods must fit, once the price's items have left the backpack, before anything is paid.
    std::map<int, int> priceItems;
    for (const auto& [itemId, each] : item.priceItems) {
        priceItems[itemId] = each * amount;
    }
    // Takes from a copy, so this only tests whether the whole price is held. The amounts are
    // multiplied already, hence the 1; the real backpack pays below, from the price of a single
    // item times `amount`.
    require(Backpack(request.read<Backpack>()).take(priceItems, 1), "the price's items are missing");
    require(fitsAll(request, {{item.id, amount}}, priceItems), "the backpack is full");
    // Widened before multiplying, because 9999 pieces at 300000 each come to 2999700000, more than
    // a 32-bit integer holds.
    payCopper(request, std::int64_t{item.price} * amount);
    require(request.edit<Backpack>().take(item.priceItems, amount), "the price's items are missing");
    require(give(request, item.id, amount), "the backpack is full");
    report(request, Deed::Buy, item.id, amount);
}

/// Takes goods out of a slot and returns what they are worth.
int handOver(Request& request, int slot, int amount) {
    const ItemInfo& item = itemInSlot(request, slot);
    require(item.sellable, "nobody buys that");
    // The quality must be read before the goods are taken, as the slot may be empty afterwards.
    const int worth = item.worth(request.read<Backpack>().at(slot)->quality);
    takeFromSlot(request, slot, amount);
    return worth * amount;
}

void sell(Request& request) {
    const int slot = readSlot(request);
    const int amount = request.arguments.integer(1, kMaxPurchase);
    const ItemInfo& item = itemInSlot(request, slot);
    // The item is looked up and counted while the slot still holds it; `handOver` may empty it.
    useQuota(item.sellLimit, todaysLedger(request).sold, item.id, amount);
    require(addCopper(request, handOver(request, slot, amount)), "the purse is full");
    report(request, Deed::Sell, item.id, amount);
}

// Sells several slots at once through `handOver`, which still refuses goods that are not sellable,
// but past `useQuota`, so these do not count towards the day's sell limit. The worth is summed and
// paid in one go.
void recycle(Request& request) {
    int copper = 0;
    Json taken = Json::object();
    for (const auto& [wireSlot, amount] : readAmounts(request.arguments.text(), '-')) {
        // The client numbers slots from 1 and the backpack from 0. The reply keeps the client's
        // numbers.
        copper += handOver(request, wireSlot - 1, amount);
        taken.set(std::to_string(wireSlot), amount);
    }
    require(addCopper(request, copper), "the purse is full");
    // The sum, a comma and the slots as JSON: two pieces worth 15 each from the first slot give
    // 30,{"1":2}.
    request.reply(std::to_string(copper) + ',' + taken.dump());
}

}  // namespace

void addShopRules(Rules& rules) {
    rules.on(Command::GetTradeList, getQuotas);
    // The client has paid and filled its backpack, or emptied it and been paid, before it asks.
    rules.ahead(Command::BuyItem, buy, tellHoldings);
    rules.ahead(Command::SellItem, sell, tellHoldings);
    rules.on(Command::RecycleItems, recycle);
}

}  // namespace server
