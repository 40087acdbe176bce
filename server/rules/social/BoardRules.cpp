// The bulletin board's trades: the neighbours' offers of goods for goods, each taken once a day.

#include <set>

#include "server/core/Rules.h"
#include "server/rules/belongings/Belongings.h"
#include "server/rules/progress/Townsfolk.h"
#include "server/rules/world/Buildings.h"

namespace server {
namespace {

constexpr int kBulletinBoardTag = 18;

struct Goods {
    int itemId = 0;
    int amount = 0;
};

struct Offer {
    int id = 0;
    Goods cost;
    Goods reward;
};

// Goods for goods, of what a farm and the woods give.
constexpr Offer kOffers[] = {
    {1, {12001, 5}, {12002, 3}},  // wood for stone
    {2, {12002, 5}, {12001, 4}},  // stone for wood
    {3, {10005, 5}, {11001, 2}},  // carrots for strawberries
    {4, {12011, 3}, {14003, 1}},  // eggs for bread
    {5, {12006, 4}, {12009, 3}},  // copper ore for coal
    {6, {10001, 6}, {14003, 2}},  // wheat for bread
};

/// The offers taken today.
struct BoardTrades {
    static constexpr std::string_view kSection = "boardTrades";
    /// The start of the day of `taken`.
    std::int64_t day = -1;
    std::set<int> taken;

    void fields(auto& field) { field("day", day)("taken", taken); }
};

std::set<int>& takenToday(Request& request) {
    const std::int64_t today = request.now / kDayMillis * kDayMillis;
    BoardTrades& trades = request.edit<BoardTrades>();
    if (trades.day != today) {
        trades.day = today;
        trades.taken.clear();
    }
    return trades.taken;
}

Json describe(const Goods& goods) {
    return Json::object(
        {{"cityExp", 0},
         {"money", 0},
         {"rechargeableCoin", 0},
         {"itemList", Json::array({Json::object({{"itemId", goods.itemId}, {"amount", goods.amount}})})}});
}

void getOffers(Request& request) {
    const Site board = readBuildingThenMap(request);
    require(catalogueOf(request).item(findBuilding(request, board).itemId).hasTag(kBulletinBoardTag),
            "that is no bulletin board");
    const std::set<int>& taken = takenToday(request);
    Json offers = Json::array();
    for (const Offer& offer : kOffers) {
        if (!taken.contains(offer.id)) {
            offers.push(
                Json::object({{"id", offer.id}, {"input", describe(offer.cost)}, {"reward", describe(offer.reward)}}));
        }
    }
    request.reply(offers);
}

// The offers are the board's, so a town without one has none to take.
void exchange(Request& request) {
    require(!buildingsTagged(request, kBulletinBoardTag).empty(), "the town has no bulletin board");
    const int offerId = request.arguments.integer();
    const auto* offer = std::ranges::find(kOffers, offerId, &Offer::id);
    require(offer != std::end(kOffers), "no such offer");
    std::set<int>& taken = takenToday(request);
    require(!taken.contains(offerId), "the offer has been taken today");
    require(request.read<Backpack>().count(offer->cost.itemId) >= offer->cost.amount, "too few of the goods asked");
    require(
        fitsAll(request, {{offer->reward.itemId, offer->reward.amount}}, {{offer->cost.itemId, offer->cost.amount}}),
        "the backpack has no room for the goods", kBackpackFull);
    require(request.edit<Backpack>().take(offer->cost.itemId, offer->cost.amount), "too few of the goods asked");
    give(request, offer->reward.itemId, offer->reward.amount);
    taken.insert(offerId);
    // The client has paid and counted already; it waits only for the goods.
    request.push(Command::RewardCallback,
                 Json::object({{"itemList", Json::array({Json::object({{"itemId", offer->reward.itemId},
                                                                       {"amount", offer->reward.amount}})})}}));
}

}  // namespace

void addBoardRules(Rules& rules) {
    rules.on(Command::GetBulletinBoardItemList, getOffers);
    rules.on(Command::BulletinBoardConversion, exchange);
}

}  // namespace server
