// The card draw: its pools, the day's count in each, and the draws themselves.

#include <charconv>

#include "server/core/Rules.h"
#include "server/rules/belongings/Belongings.h"
#include "server/rules/belongings/Roster.h"
#include "server/rules/progress/Progress.h"

namespace server {
namespace {

/// Up to here an id is a card's; above it, an item's.
constexpr int kLastCardId = 1000;
constexpr int kDrawsAtOnce = 10;

/// How often the player has drawn today, by pool.
struct Draws {
    static constexpr std::string_view kSection = "draws";

    std::int64_t day = 0;
    std::map<int, int> today;

    void fields(auto& field) { field("day", day)("today", today); }
};

const Json& poolRow(Request& request, int poolId) {
    for (const Json& pool : request.tables.table("cardPool").items()) {
        if (pool["id"].asInt() == poolId) {
            return pool;
        }
    }
    throw Refused("no such pool");
}

int drawnToday(Request& request, int poolId) {
    const Draws& draws = request.read<Draws>();
    const auto found = draws.today.find(poolId);
    return draws.day != dayOf(request.now) || found == draws.today.end() ? 0 : found->second;
}

void countDraws(Request& request, int poolId, int amount) {
    const int before = drawnToday(request, poolId);
    Draws& draws = request.edit<Draws>();
    if (draws.day != dayOf(request.now)) {
        draws = {.day = dayOf(request.now), .today = {}};
    }
    draws.today[poolId] = before + amount;
}

/// The odds are texts such as "0.0196"; one that is no number counts as none.
double chanceOf(const Json& odds) {
    const std::string& text = odds.asString();
    double chance = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), chance);
    return error == std::errc() && chance > 0 ? chance : odds.isNumber() ? std::max(odds.asDouble(), 0.0) : 0.0;
}

int drawOne(Request& request, const Json& odds) {
    double total = 0;
    for (const Json::Member& entry : odds.members()) {
        total += chanceOf(entry.value);
    }
    require(total > 0, "the pool holds nothing");
    double roll = request.random.unit() * total;
    for (const Json::Member& entry : odds.members()) {
        roll -= chanceOf(entry.value);
        if (roll < 0) {
            return std::stoi(entry.key);
        }
    }
    return std::stoi(odds.members().back().key);
}

void listPools(Request& request) {
    Json pools = Json::array();
    for (const Json& pool : request.tables.table("cardPool").items()) {
        Json listed = Json::object();
        for (const std::string_view key : {"id", "todayLotteryAmountMax", "ssrLotteryAmountMax", "srLotteryAmountMax",
                                           "costItemId", "srCharacterCardList", "ssrCharacterCardList", "ruleIdList"}) {
            listed.set(std::string(key), pool[key]);
        }
        pools.push(listed);
    }
    request.reply(pools);
}

void getDrawsToday(Request& request) {
    const int poolId = request.arguments.integer();
    poolRow(request, poolId);
    request.reply(Json::object({{"todayLotteryCount", drawnToday(request, poolId)}}));
}

/// Whether the backpack has room for whatever the draws bring: each of the pool's items, as often as there are draws.
bool roomForDraws(Request& request, const Json& odds, int amount) {
    std::vector<std::pair<int, int>> items;
    for (const Json::Member& entry : odds.members()) {
        if (const int id = std::stoi(entry.key); id > kLastCardId && chanceOf(entry.value) > 0) {
            items.emplace_back(id, amount);
        }
    }
    return fitsAll(request, items);
}

/// A card, or fragments for one that is owned; an item where the client's backpack puts it. Returns the card's rarity.
std::optional<int> gain(Request& request, int id) {
    if (id > kLastCardId) {
        require(give(request, id, 1), "the backpack is full");
        return std::nullopt;
    }
    gainCard(request, id);
    return catalogueOf(request).card(id)["rarity"].asInt();
}

void draw(Request& request) {
    const int poolId = request.arguments.integer();
    const int amount = request.arguments.integer(1, kDrawsAtOnce);
    require(amount == 1 || amount == kDrawsAtOnce, "one draw or ten");
    const Json& pool = poolRow(request, poolId);
    require(drawnToday(request, poolId) + amount <= pool["todayLotteryAmountMax"].asInt(), "no draws left today");
    const int ticket = pool["costItemId"].asInt();
    // The client spends its tickets from its lowest slots first, and so does the backpack here.
    require(request.edit<Backpack>().take(ticket, amount), "too few tickets");
    // Checked once the tickets have left, and before anything is drawn, so that no drawn item is dropped.
    require(roomForDraws(request, pool["characterCardIdProbabilityMap"], amount),
            "the backpack has no room for the draws", kBackpackFull);
    countDraws(request, poolId, amount);

    std::vector<int> result;
    result.reserve(amount);
    for (int i = 0; i < amount; ++i) {
        result.push_back(drawOne(request, pool["characterCardIdProbabilityMap"]));
    }
    std::vector<int> rarities;
    for (const int id : result) {
        if (const std::optional<int> rarity = gain(request, id)) {
            rarities.push_back(*rarity);
        }
    }
    // The client counts them in this order.
    for (const int rarity : rarities) {
        report(request, Deed::DrawRarity, rarity);
    }
    for (std::size_t i = 0; i < result.size(); ++i) {
        report(request, Deed::Draw);
    }
    if (amount >= kDrawsAtOnce) {
        report(request, Deed::DrawTen);
    }
    request.reply(Json::object(
        {{"result", Json::arrayOf(result)}, {"cost", Json::object({{"itemId", ticket}, {"amount", amount}})}}));
}

}  // namespace

void addDrawRules(Rules& rules) {
    rules.on(Command::GetAllCharacterCardPool, listPools);
    rules.on(Command::GetLotteryContext, getDrawsToday);
    // A refusal goes unanswered: an "ERROR" would open an empty list of awards.
    rules.on(Command::NewCharacterCardPoolLottery, draw);
}

}  // namespace server
