// The player market: the goods that a player lists on a stall of their own, and the stall's money box, into which
// what visitors pay goes until the owner collects it.

#include <cmath>

#include <fmt/format.h>

#include "server/core/Rules.h"
#include "server/rules/belongings/Belongings.h"
#include "server/rules/belongings/Roster.h"
#include "server/rules/belongings/Stalls.h"
#include "server/rules/world/Buildings.h"
#include "server/rules/world/Guests.h"

namespace server {
namespace {

constexpr int kStallTag = 23;
constexpr int kMaxListing = 9999;
/// By the stall's level; a stall of any other level has no room in its box, and so sells nothing.
const std::map<int, int> kBoxCaps = {{1, 10000}, {2, 30000}, {3, 50000}};

/// The level of the stall building, which must be the account's own.
int levelOf(Request& request, Site site) {
    const ItemInfo& item = catalogueOf(request).item(findBuilding(request, site).itemId);
    require(item.hasTag(kStallTag), "that is no stall");
    return item.value(1);
}

int boxCap(int level) { return kBoxCaps.contains(level) ? kBoxCaps.at(level) : 0; }

/// The row of "/mutualMarketLimits" for the level; a level without one has no places.
const Json& limitsOf(Request& request, int level) {
    for (const Json& row : request.tables.table("mutualMarketLimits").items()) {
        if (row["level"].asInt() == level) {
            return row;
        }
    }
    refuse("a stall of that level has no places");
}

Stall& stallOf(Request& request, int buildingId) { return request.edit<Market>().stalls[buildingId]; }

/// Read, not edited: a building that holds no stall must not leave an empty one in the save.
const Stall* readStall(Request& request, int buildingId) {
    const std::map<int, Stall>& stalls = request.read<Market>().stalls;
    const auto found = stalls.find(buildingId);
    return found == stalls.end() ? nullptr : &found->second;
}

Json describe(int place, const StallListing& listing) {
    return Json::object({{"id", place},
                         {"itemId", listing.itemId},
                         {"itemAmount", listing.itemAmount},
                         {"totalPrice", listing.totalPrice},
                         {"remainingItemAmount", listing.remaining}});
}

bool isMarketGoods(Request& request, int itemId) {
    const int type = catalogueOf(request).item(itemId).type;
    for (const Json& row : request.tables.table("itemTypeList").items()) {
        if (row["type"].asInt() == type) {
            return row["playermerchant"].asInt() != 0;
        }
    }
    return false;
}

/// The band in which a listing's price may lie, as the client offers it: each unit above a threshold takes that
/// threshold's share off the middle.
std::pair<std::int64_t, std::int64_t> bandOf(Request& request, const Json& limits, int itemId, int amount) {
    double discount = 0;
    int units = amount;
    const Json& thresholds = limits["entries"];
    for (std::size_t index = thresholds.size(); index-- > 0;) {
        const int threshold = thresholds[index]["amount"].asInt();
        if (units > threshold) {
            discount += thresholds[index]["modifier"].asDouble() * (units - threshold);
            units = threshold;
        }
    }
    const double middle =
        std::floor((1 - discount) * (static_cast<double>(amount) * catalogueOf(request).item(itemId).sellPrice));
    const double base = limits["base"].asDouble();
    return {static_cast<std::int64_t>(std::floor(base * middle)),
            static_cast<std::int64_t>(std::floor((2 - base) * middle))};
}

// A guest is shown the stall of the town that it walks; only the owner's own asking marks the stall that a delisting
// names.
void getListings(Request& request) {
    const Site site = readBuildingThenMap(request);
    Request& owner = worldOf(request);
    levelOf(owner, site);
    if (&owner == &request) {
        request.edit<Market>().open = site.buildingId;
    }
    Json listings = Json::array();
    if (const Stall* stall = readStall(owner, site.buildingId)) {
        for (const auto& [place, listing] : stall->listings) {
            listings.push(describe(place, listing));
        }
    }
    request.reply(listings);
}

void list(Request& request) {
    const Site site = readBuildingThenMap(request);
    const int itemId = request.arguments.integer();
    const int amount = request.arguments.integer(1, kMaxListing);
    const int price = request.arguments.integer(0, INT_MAX);
    const int place = request.arguments.integer(0, INT_MAX);
    const Json& limits = limitsOf(request, levelOf(request, site));
    require(place < limits["goodsAmountMax"].asInt(), "the stall has no such place");
    require(isMarketGoods(request, itemId), "that is no market goods");
    const auto [lowest, highest] = bandOf(request, limits, itemId, amount);
    require(price >= lowest && price <= highest, "the price is outside the band");
    Stall& stall = stallOf(request, site.buildingId);
    require(!stall.listings.contains(place), "that place holds goods");
    require(request.edit<Backpack>().take(itemId, amount), "the backpack holds fewer");
    stall.listings[place] = {.itemId = itemId, .itemAmount = amount, .totalPrice = price, .remaining = amount};
    request.reply("OK");
}

void delist(Request& request) {
    const int place = request.arguments.integer(0, INT_MAX);
    Stall& stall = stallOf(request, request.read<Market>().open);
    require(stall.listings.contains(place), "no such listing");
    const StallListing listing = stall.listings.at(place);
    require(fits(request, listing.itemId, listing.remaining), "the backpack is full");
    give(request, listing.itemId, listing.remaining);
    stall.listings.erase(place);
    request.reply(describe(place, listing));
}

// The owner asks for its own box; a guest is shown the box of its host's stall, and of nobody else's.
void getBox(Request& request) {
    const int buildingId = request.arguments.integer();
    const std::int64_t ownerId = request.arguments.integer64();
    Request& world = worldOf(request);
    const Stall* stall = readStall(ownerId == world.userId() ? world : request, buildingId);
    request.reply(stall ? stall->box : 0);
}

void collect(Request& request) {
    const int buildingId = request.arguments.integer();
    const int amount = request.arguments.integer(1, INT_MAX);
    Stall& stall = stallOf(request, buildingId);
    require(amount <= stall.box, "the box holds less");
    require(addCopper(request, amount), "the purse is full");
    stall.box -= amount;
}

// A guest buys at a stall of the town that it walks, whether its card sailed there or it came as a teammate: the
// owner's box takes the listed price and the guest pays it, less its card's trade talent, in the one transaction.
void buy(Request& request) {
    const Site site = readBuildingThenMap(request);
    const int place = request.arguments.integer(0, INT_MAX);
    const int amount = request.arguments.integer(1, kMaxListing);
    require(isGuest(request), "a stall sells only to a visitor of its owner");
    Request& owner = worldOf(request);
    require(&owner != &request, "the stall's owner is gone");
    const StallSale sale = sellFromStall(owner, site, place, amount, request.userId());
    buyFromStall(request, sale, place);
}

}  // namespace

StallSale sellFromStall(Request& owner, Site site, int place, int amount, std::int64_t buyerId) {
    const int cap = boxCap(levelOf(owner, site));
    Stall& stall = stallOf(owner, site.buildingId);
    require(stall.listings.contains(place), "no such listing");
    StallListing& listing = stall.listings.at(place);
    require(amount >= 1 && amount <= listing.remaining, "the listing holds fewer");
    require(stall.box < cap, "the box is full");
    const StallSale sale{.itemId = listing.itemId,
                         .amount = amount,
                         .price = static_cast<double>(listing.totalPrice) / listing.itemAmount * amount};
    stall.box += static_cast<int>(std::floor(sale.price));
    listing.remaining -= amount;
    if (listing.remaining == 0) {
        stall.listings.erase(place);
    }
    owner.push(Command::BuyMutualMarketGoodsCallback,
               fmt::format("{},{}", buyerId, Json::object({{"id", place}, {"remainingItemAmount", amount}}).dump()));
    return sale;
}

void buyFromStall(Request& buyer, const StallSale& sale, int place) {
    Roster& roster = buyer.edit<Roster>();
    const double share =
        roster.cards.contains(roster.currentCardId) ? tradeShare(buyer, roster.current(), sale.itemId) : 0;
    require(fits(buyer, sale.itemId, sale.amount), "the backpack is full");
    payCopper(buyer, static_cast<std::int64_t>(std::floor(sale.price * (1 - share))));
    give(buyer, sale.itemId, sale.amount);
    buyer.push(Command::BuyMutualMarketGoodsCallback,
               fmt::format("{},{}", buyer.userId(),
                           Json::object({{"id", place}, {"remainingItemAmount", sale.amount}}).dump()));
}

void addStallRules(Rules& rules) {
    rules.on(Command::GetMutualMarketGoodsList, getListings);
    rules.answered(Command::UploadMutualMarketGoods, list);
    rules.on(Command::DeListingMutualMarketGoods, delist);
    rules.on(Command::BuyMutualMarketGoods, buy);
    rules.on(Command::GetMutualMarketMoneyBoxData, getBox);
    rules.on(Command::TakeMutualMarketMoneyBox, collect);
}

}  // namespace server
