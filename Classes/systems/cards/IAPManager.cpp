/*
 * Turns the card pool table into a list of pools, each with its odds, rare cards, draw limits and
 * rules, and finds a pool by id. Rows without a usable key are skipped, while a pool without odds
 * is still listed.
 */
#include "systems/cards/IAPManager.h"

#include <charconv>
#include <optional>

#include "engine/io/Json.h"
#include "foundation/Common.h"
#include "foundation/Fields.h"
#include "foundation/Tables.h"

namespace kyv {
namespace {

/// The table writes probabilities as texts.
double readProbability(const std::string& text) {
    // from_chars leaves the 0 in place when the text is no number or out of range, and reads only
    // a leading number, so "0.5%" gives 0.5. It also accepts "inf" and "nan", which the next line
    // turns into 0.
    double value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return std::isfinite(value) ? value : 0;
}

}  // namespace

// Each game's start makes it afresh: a game started after another in the same process finds nothing of the last.
void IAPManager::init() {
    static std::optional<IAPManager> manager;
    instance = &manager.emplace();
}

void IAPManager::parseCardPoolJson(const Json& table) {
    for (const Json& row : table.items()) {
        const std::optional<int> key = rowKey(row, "cardPool", "id");
        if (!key) {
            continue;
        }
        // This reference holds only until the next emplace_back, which may move the list.
        CardPoolEntry& pool = cardPools.emplace_back();
        pool.id = *key;
        const Json& odds = row["characterCardIdProbabilityMap"];
        if (!odds.isObject()) {
            log::warning("cardPool: pool {} lists no odds, so its contents show no common cards", pool.id);
        }
        for (const auto& [cardId, probability] : odds.members()) {
            // The keys of a JSON object are texts, so the id has to be parsed; a bad key costs its
            // own entry and not the pool.
            if (const std::optional<int> id = parseInt(cardId)) {
                pool.probabilities.push_back({*id, readProbability(probability.asString())});
            } else {
                log::warning("cardPool: pool {} names \"{}\", which is no card or item id, and it is skipped", pool.id,
                             cardId);
            }
        }
        pool.srCards = row["srCharacterCardList"].asInts();
        pool.ssrCards = row["ssrCharacterCardList"].asInts();
        pool.drawsPerDay = row["todayLotteryAmountMax"].asInt();
        pool.ssrDrawLimit = row["ssrLotteryAmountMax"].asInt();
        pool.srDrawLimit = row["srLotteryAmountMax"].asInt();
        pool.ruleIds = row["ruleIdList"].asInts();
    }
}

// Null for an unknown id. The pointer leads into the vector, so do not keep it while pools are
// still being added.
const CardPoolEntry* IAPManager::getCardPoolById(int id) const {
    const auto pool = std::ranges::find(cardPools, id, &CardPoolEntry::id);
    return pool == cardPools.end() ? nullptr : &*pool;
}

}  // namespace kyv
