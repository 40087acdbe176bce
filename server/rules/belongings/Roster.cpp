/*
 * Keeps the player's cards and accessories and works out figures from them: levels, abilities,
 * full stamina and health, and shares of time, price or experience. A figure that rests on an
 * ability starts from the table's value for the card's rank; time and trade also add the worn
 * accessory's bonus. Skills come last: a map of facts describes the job, `holds` tests it against
 * each skill's check, and `skillShares` gathers the shares that pass. Stamina, health and town
 * experience compound those shares, while time and trade add them up.
 */
#include "server/rules/belongings/Roster.h"

#include <algorithm>
#include <numeric>

#include "server/rules/belongings/Belongings.h"

namespace server {
namespace {

constexpr int kFragmentsForDuplicate = 10;
/// An accessory's bonuses reach the table's maxima at this level, which is one past its last.
constexpr int kAccessoryScale = 60;
/// The experience that fills an accessory's first bar, its second, and so on.
constexpr int kAccessoryBars[] = {20,   30,   43,   59,   78,   100,  125,  153,  185,  220,  258,  299,
                                  343,  390,  440,  493,  549,  608,  670,  735,  803,  874,  948,  1025,
                                  1105, 1188, 1274, 1363, 1455, 1550, 1648, 1749, 1853, 1960, 2070, 2183,
                                  2299, 2418, 2540, 2665, 2793, 2924, 3058, 3195, 3335, 3478, 3624, 3773,
                                  3925, 4080, 4238, 4399, 4563, 4730, 4900, 5073, 5249, 5428};

/// What the leaves of a skill's check can ask about.
enum Fact { kActivity = 2, kGoodsType = 4, kProductType = 5, kCardId = 6, kOutdoor = 7, kAlways = 8 };
// Compared with a leaf's "dataValue" under `kActivity`, so these numbers must agree with the
// tables.
enum Activity { kConstruction = 0, kTrading = 2, kCrafting = 3 };
using Facts = std::map<int, int>;

// Walks the check as a tree: a node with a conjunction joins its two branches, "&" meaning both
// and anything else either, and a node without one is a leaf.
bool holds(const Json& node, const Facts& facts) {
    const Json& test = node["skillItem"];
    if (const std::string& conjunction = test["conjunction"].asString(); !conjunction.empty()) {
        const bool left = holds(node["leftNode"], facts);
        const bool right = holds(node["rightNode"], facts);
        return conjunction == "&" ? left && right : left || right;
    }
    // A leaf about a fact that the caller did not supply fails; only `kAlways` needs none.
    const auto fact = facts.find(test["id"].asInt());
    return test["id"].asInt() == kAlways || (fact != facts.end() && fact->second == test["dataValue"].asInt());
}

// Keyed by check id, so a check listed twice keeps its last effect, and callers walk the pairs in
// ascending order of id.
std::map<int, int> effectsByCheck(const Json& row) {
    std::map<int, int> pairs;
    for (const Json& pair : row["skill"]["checkEffectmap"].items()) {
        pairs[pair["checkId"].asInt()] = pair["effectId"].asInt();
    }
    return pairs;
}

const Accessory* wornBy(Request& request, const Card& card) {
    const auto& accessories = request.read<Roster>().accessories;
    // Null both for id 0 and for an id that the roster does not hold.
    return accessories.contains(card.accessoryId) ? &accessories.at(card.accessoryId) : nullptr;
}

/// The shares (0.1 for ten percent) that the skills of the accessory and then of the card give to one `effect`.
std::vector<double> skillShares(Request& request, const Card& card, std::string_view effect, const Facts& facts) {
    const Catalogue& catalogue = catalogueOf(request);
    std::vector<double> shares;
    const auto collect = [&](const Json& row, int rank) {
        for (const auto& [checkId, effectId] : effectsByCheck(row)) {
            if (holds(catalogue.skillCheck(checkId), facts)) {
                // The effect lists one percentage per rank, and ranks count from 1: rank 3 reads
                // the third entry, and a 10 there becomes 0.1.
                shares.push_back(catalogue.skillEffect(effectId)[effect][rank - 1].asDouble() / 100);
            }
        }
    };
    if (const Accessory* worn = wornBy(request, card)) {
        collect(catalogue.accessory(worn->itemId), worn->rank);
    }
    collect(catalogue.card(card.id), card.rank);
    return shares;
}

// Compounds the shares and drops the fraction after each, so their order matters: 9 with 0.1 and
// then 0.5 goes to 9 and 13, but with 0.5 first to 13 and 14.
int raisedBy(int value, const std::vector<double>& shares) {
    for (const double share : shares) {
        value = static_cast<int>(value * (1 + share));
    }
    return value;
}

}  // namespace

// Totals of 0, 1, 20 and 21 give levels 1, 2, 2 and 3. With all 58 bars begun the level stops at
// 59.
int Accessory::level() const {
    // A bar that has been begun counts as the level after it.
    int level = 1;
    for (int left = experience; left > 0 && level <= std::ssize(kAccessoryBars); ++level) {
        left -= kAccessoryBars[level - 1];
    }
    return level;
}

// Adds up the bars before `level`, the largest total that `level()` still counts as that level: 20
// + 30 = 50 for level 3. Level 1 or less gives 0, and levels past 59 give the sum of all bars.
int Accessory::experienceToFill(int level) {
    return std::accumulate(kAccessoryBars, kAccessoryBars + std::clamp<int>(level - 1, 0, std::size(kAccessoryBars)),
                           0);
}

void Roster::start(Request& request) {
    const std::vector<int> first = request.tables.table("newAccount")["cards"].asInts();
    Squad& squad = squads.emplace_back(Squad{kNobody, kNobody, kNobody});
    for (std::size_t i = 0; i < first.size(); ++i) {
        gainCard(request, first[i]);
        // The first three cards fill the squad, and any further ones are owned without a place in
        // it.
        if (i < squad.size()) {
            squad[i] = first[i];
        }
    }
    currentCardId = squad.front();
    restedDay = dayOf(request.now);
}

Card& Roster::card(int cardId) {
    require(cards.contains(cardId), "no such card");
    return cards.at(cardId);
}

Accessory& Roster::accessory(int accessoryId) {
    require(accessories.contains(accessoryId), "no such accessory");
    return accessories.at(accessoryId);
}

int Roster::addAccessory(int itemId) {
    int id = 1;
    // `emplace` leaves a taken id alone and reports failure, so the search stops at the first gap:
    // with 1, 2 and 4 in use it gives 3. Starting from 1 keeps 0 free to mean "none". A freed id
    // is handed out again, so a card still carrying it would wear the new accessory.
    while (!accessories.emplace(id, Accessory{.itemId = itemId}).second) {
        ++id;
    }
    return id;
}

void Roster::evict(Site house) {
    for (auto& [id, resident] : cards) {
        // Only a card with a room of its own matches; main characters who live at home by default
        // have none and keep their squad places.
        if (resident.room && resident.room->site == house) {
            resident.room.reset();
            for (Squad& squad : squads) {
                std::ranges::replace(squad, id, kNobody);
            }
        }
    }
}

void gainCard(Request& request, int cardId) {
    require(!catalogueOf(request).card(cardId).isNull(), "no such card");
    // For a card already owned, `emplace` changes nothing and returns the existing entry.
    const auto [entry, isNew] = request.edit<Roster>().cards.emplace(cardId, Card{.id = cardId});
    Card& card = entry->second;
    if (isNew) {
        card.stamina = fullStamina(request, card);
        card.health = fullHealth(request, card);
    } else {
        card.fragments += kFragmentsForDuplicate;
    }
}

void spendStamina(Request& request, int points) {
    // All or nothing: a card with 4 points left keeps them when 5 are asked, and the request goes
    // on.
    if (Card& card = request.edit<Roster>().current(); card.stamina >= points) {
        card.stamina -= points;
    }
}

int abilityOf(Request& request, const Card& card, std::string_view ability) {
    // It grows evenly from the table's first value to its maximum, class by class.
    const Json& row = catalogueOf(request).card(card.id);
    const int first = row[ability].asInt();
    // At least 1, so that a skill with a single level does not divide by zero below.
    const int steps = std::max(row["skill"]["levelLength"].asInt() - 1, 1);
    // Multiplies before dividing, to lose only the last fraction: from 100 to 250 over five ranks,
    // rank 2 gives 100 + 150 * 1 / 4 = 137.
    return first + (row[std::string(ability) + "Max"].asInt() - first) * (card.rank - 1) / steps;
}

int bonusOf(Request& request, const Accessory& accessory, std::string_view ability) {
    const Json& row = catalogueOf(request).accessory(accessory.itemId);
    // A maximum of 50 gives 25 at level 30 and 49 at level 59. The table's first value counts at
    // level 1 alone and is no starting point for the growth.
    const int grown = row[std::string(ability) + "Max"].asInt() * accessory.level() / kAccessoryScale;
    return accessory.level() == 1 ? row[ability].asInt() : grown;
}

int fullStamina(Request& request, const Card& card) {
    // No facts are passed, so a skill whose check depends on the card or the job adds nothing
    // here.
    return raisedBy(Card::kBaseStamina + abilityOf(request, card, "stamina") / 10,
                    skillShares(request, card, "staminaUp", {}));
}

int fullHealth(Request& request, const Card& card) {
    // Health has no ability of its own: it follows stamina's at half the rate, and the same
    // "staminaUp" skills raise it.
    return raisedBy(Card::kBaseHealth + abilityOf(request, card, "stamina") / 20,
                    skillShares(request, card, "staminaUp", {}));
}

double timeSaved(Request& request, const Card& card, bool construction, int productType) {
    const std::string ability = construction ? "build" : "craft";
    const Accessory* worn = wornBy(request, card);
    // The bonus counts twice: once as part of the ability, and once by itself.
    double share = (abilityOf(request, card, ability) + (worn ? 2 * bonusOf(request, *worn, ability) : 0)) / 5000.0;
    const bool outdoor = productType == 22 || productType == 23 || productType == 26;
    const Facts facts{{kCardId, card.id},
                      {kActivity, construction ? kConstruction : kCrafting},
                      {kProductType, productType},
                      {kOutdoor, outdoor}};
    // Shares add up here: ability 300 with a bonus of 50 gives 400 / 5000 = 0.08, and a skill of
    // 0.1 makes it 0.18. The cap keeps the time left from going below zero.
    for (const double skill : skillShares(request, card, ability + "Up", facts)) {
        share += skill;
    }
    return std::min(share, 1.0);
}

double tradeShare(Request& request, const Card& card, int itemId) {
    const Accessory* worn = wornBy(request, card);
    double share = (abilityOf(request, card, "trade") + (worn ? 2 * bonusOf(request, *worn, "trade") : 0)) / 5000.0;
    // The goods type is the item id without its last three digits: 12345 asks about type 12.
    const Facts facts{{kCardId, card.id}, {kActivity, kTrading}, {kGoodsType, itemId / 1000}};
    for (const double skill : skillShares(request, card, "tradeUp", facts)) {
        share += skill;
    }
    return share;
}

int townExpBy(Request& request, const Card& card, int experience) {
    return raisedBy(experience,
                    skillShares(request, card, "townExpUp", {{kCardId, card.id}, {kActivity, kConstruction}}));
}

Json describeSkill(const Json& row, int rank) {
    Json effects = Json::object();
    for (const auto& [checkId, effectId] : effectsByCheck(row)) {
        effects.set(std::to_string(checkId), effectId);
    }
    return Json::object({{"name", row["skill"]["name"]},
                         {"description", row["skillDescription"]},
                         {"level", rank},
                         {"levelLength", row["skill"]["levelLength"]},
                         {"checkEffectMap", effects}});
}

}  // namespace server
