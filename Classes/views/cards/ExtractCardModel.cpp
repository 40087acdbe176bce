/*
 * Asks the server for the draw pools, today's count and a draw, and takes in the replies. A
 * request returns at once; its reply comes later to the method bound to its command in the
 * constructor, which stores the data and sends an event for the views. A draw's reply does more:
 * its ids are filtered, listed as awards against the cards owned so far, and only then paid for
 * and applied. That order matters, because applying a draw changes which cards count as owned.
 */
#include "views/cards/ExtractCardModel.h"

#include <algorithm>
#include <set>
#include <utility>

#include "engine/io/Json.h"
#include "foundation/events/EventNames.h"
#include "net/WSManager.h"
#include "systems/cards/CharacterSystem.h"
#include "systems/items/Backpack.h"
#include "systems/items/ItemProvider.h"
#include "systems/missions/MissionSystem.h"

namespace kyv {
namespace {

/// Far more than a draw of ten can bring: a longer result is no draw of this server's.
constexpr std::size_t kLongestResult = 100;

// Zero and negative ids pass as cards here, which is why knownIds also asks for a template.
bool isCard(int id) { return id <= ExtractCardModel::kLastCardId; }

// The range test matters for whole numbers too wide for an int, such as 3000000000.
bool isInt(const Json& value) { return value.isInteger() && std::in_range<int>(value.asInt64()); }

/// Whether each member that the pool has is of its kind. A missing one reads as 0 or empty, as the server may leave
/// it out; a mistyped one reads the same but is told in the log.
bool wellTyped(const Json& pool) {
    if (!pool.isObject()) {
        return false;
    }
    for (const std::string_view key :
         {"id", "todayLotteryAmountMax", "ssrLotteryAmountMax", "srLotteryAmountMax", "costItemId"}) {
        if (pool.has(key) && !isInt(pool[key])) {
            return false;
        }
    }
    for (const std::string_view key : {"srCharacterCardList", "ssrCharacterCardList", "ruleIdList"}) {
        const Json& list = pool[key];
        // One wrong element is enough to fail the whole list.
        if (pool.has(key) && (!list.isArray() || !std::ranges::all_of(list.items(), isInt))) {
            return false;
        }
    }
    return true;
}

std::vector<int> readInts(const Json& list) {
    std::vector<int> ints;
    for (const Json& value : list.items()) {
        ints.push_back(value.asInt());
    }
    return ints;
}

/// The result's ids that can be applied, in order. An id of no card template or catalogue item, or one that is no
/// number, is passed over with a log line.
std::vector<int> knownIds(const Json& result) {
    std::vector<int> ids;
    for (const Json& value : result.items()) {
        const int id = value.asInt();
        // The id counts only if isInt holds; the template is then sought among the cards or the
        // items, by the id's range. Repeated ids all stay, since each one stands for a draw of its
        // own.
        const bool known = isInt(value) && (isCard(id) ? CharacterSystem::instance->getTemplate(id) != nullptr
                                                       : ItemProvider::instance->getTemplate(id) != nullptr);
        if (known) {
            ids.push_back(id);
        } else {
            logRejected(WSCommand::NEW_CHARACTER_CARD_POOL_LOTTERY, value.dump());
        }
    }
    return ids;
}

/// The draw's cost as the server names it; nothing when it names none or a negative one.
void spendCost(const Json& reply) {
    const Json& cost = reply["cost"];
    const int itemId = cost["itemId"].asInt();
    const int amount = cost["amount"].asInt();
    // The two numbers were read above but are not used until these checks pass. An amount of 0
    // passes and is handed on.
    if (!cost.isObject() || !isInt(cost["itemId"]) || !isInt(cost["amount"]) || amount < 0) {
        return logRejected(WSCommand::NEW_CHARACTER_CARD_POOL_LOTTERY, cost.dump());
    }
    Backpack::instance->consumeItem(itemId, amount, true);
}

/// The card's rarity, or nothing for an item.
std::optional<int> applyOne(int id) {
    if (!isCard(id)) {
        // What finds no room in the backpack stays out of it.
        Backpack::instance->putAndClean(ItemProvider::instance->spawnItem(id));
        return std::nullopt;
    }
    CharacterSystem& cards = *CharacterSystem::instance;
    // A card added earlier in the same draw is found here as owned, so its second copy gives
    // fragments. The rarity is returned for a copy as well, so missions count it like a new card.
    if (CharacterCard* owned = cards.getById(id)) {
        owned->fragments += ExtractCardModel::kFragmentsForCopy;
        return owned->rarity;
    }
    const CharacterCard* card = cards.addCardFromTemplate(id);
    return card ? std::optional(card->rarity) : std::nullopt;
}

void apply(const std::vector<int>& ids) {
    std::vector<int> rarities;
    for (const int id : ids) {
        if (const std::optional<int> rarity = applyOne(id)) {
            rarities.push_back(*rarity);
        }
    }
    // Missions hear of the draw only after the cards and items are in place. Rarities are told for
    // cards alone, while gacha() runs once for each id, items included.
    MissionSystem& missions = *MissionSystem::instance;
    for (const int rarity : rarities) {
        missions.getCardRarity(rarity);
    }
    for (std::size_t i = 0; i < ids.size(); ++i) {
        missions.gacha();
    }
    // Ten ids call gacha() ten times and this once; twenty would still call this once. Ids that
    // knownIds passed over are not counted.
    if (ids.size() >= 10) {
        missions.gacha10();
    }
}

}  // namespace

// The model is made on the first call, and that is also when its reply handlers are bound.
ExtractCardModel* ExtractCardModel::getInstance() {
    static ExtractCardModel model;
    return &model;
}

ExtractCardModel::ExtractCardModel() {
    using enum WSCommand;
    // Turns a member function into a handler for the table below. The handler holds a bare this,
    // so the model has to outlive the binding; the single instance lasts until the program ends.
    const auto reader = [this](void (ExtractCardModel::*process)(const std::string&)) {
        return [this, process](const std::string& body) { (this->*process)(body); };
    };
    bindNetCommandEventCallBack({
        {GET_ALL_CHARACTER_CARD_POOL, reader(&ExtractCardModel::processedGetAllCharacterCardPool)},
        {CHARACTER_CARD_POOL_LOTTERY, reader(&ExtractCardModel::processedCharacterCardPoolLottery)},
        {GET_LOTTERY_CONTEXT, reader(&ExtractCardModel::processedGetLotteryContext)},
        {NEW_CHARACTER_CARD_POOL_LOTTERY, reader(&ExtractCardModel::processedNewCharacterCardPoolLottery)},
    });
}

void ExtractCardModel::reqGetAllCharacterCardPool() {
    WSManager::instance->request(WSCommand::GET_ALL_CHARACTER_CARD_POOL);
}

void ExtractCardModel::reqGetLotteryContext(int poolId) {
    WSManager::instance->request(WSCommand::GET_LOTTERY_CONTEXT, poolId);
}

void ExtractCardModel::reqCharacterCardPoolLottery(int poolId, int draws) {
    // Sends the NEW_ command, so the answer goes to processedNewCharacterCardPoolLottery and not
    // to the older handler.
    WSManager::instance->request(WSCommand::NEW_CHARACTER_CARD_POOL_LOTTERY, poolId, draws);
}

// The pool stays owned by this model. The pointer is good only until the next list of pools or
// clearData, so callers should not keep it. If two pools share an id, the first is found.
const CharacterCardPool* ExtractCardModel::getGoodsListData(int poolId) const {
    const auto pool = std::ranges::find(pools_, poolId, &CharacterCardPool::id);
    return pool == pools_.end() ? nullptr : pool->get();
}

void ExtractCardModel::processedGetAllCharacterCardPool(const std::string& body) {
    const Json reply = Json::parse(body);
    // The old pools go before the reply is checked, so a bad reply does not leave them standing.
    clearData();
    if (!reply.isArray()) {
        logRejected(WSCommand::GET_ALL_CHARACTER_CARD_POOL, body);
    }
    for (const Json& pool : reply.items()) {
        // A pool that fails the check is logged but still listed, with whatever could be read from
        // it.
        if (!wellTyped(pool)) {
            logRejected(WSCommand::GET_ALL_CHARACTER_CARD_POOL, pool.dump());
        }
        pools_.push_back(std::make_unique<CharacterCardPool>(CharacterCardPool{
            .id = pool["id"].asInt(),
            .todayLotteryAmountMax = pool["todayLotteryAmountMax"].asInt(),
            .ssrLotteryAmountMax = pool["ssrLotteryAmountMax"].asInt(),
            .srLotteryAmountMax = pool["srLotteryAmountMax"].asInt(),
            .costItemId = pool["costItemId"].asInt(),
            .srCharacterCardList = readInts(pool["srCharacterCardList"]),
            .ssrCharacterCardList = readInts(pool["ssrCharacterCardList"]),
            .ruleIdList = readInts(pool["ruleIdList"]),
        }));
    }
    sendEvent(ExtractCardEvent::UPDATE_EXTRACT_CARD_GOODS_LIST_VIEW);
}

void ExtractCardModel::processedGetLotteryContext(const std::string& body) {
    const Json reply = Json::parse(body);
    // A bad reply is logged, yet the count is still written and the event still sent.
    if (!reply.isObject() || !isInt(reply["todayLotteryCount"])) {
        logRejected(WSCommand::GET_LOTTERY_CONTEXT, body);
    }
    todayLotteryCount_ = reply["todayLotteryCount"].asInt();
    sendEvent(ExtractCardEvent::UPDATE_TODAYLOTTERYCOUNT);
}

void ExtractCardModel::processedCharacterCardPoolLottery(const std::string&) {
    sendEvent(ExtractCardEvent::UPDATE_EXTRACT_GET_CARD_LIST);
}

void ExtractCardModel::processedNewCharacterCardPoolLottery(const std::string& body) {
    // Cleared first, so that a rejected reply leaves an empty list and not the awards of the draw
    // before.
    awards_.clear();
    const Json reply = Json::parse(body);
    const Json& result = reply["result"];
    // A rejected result costs nothing and brings nothing, but the event still goes out so that
    // listeners learn the draw is over. An empty array is accepted: it lists no awards, and its
    // cost is still taken.
    if (!reply.isObject() || !result.isArray() || result.size() > kLongestResult) {
        logRejected(WSCommand::NEW_CHARACTER_CARD_POOL_LOTTERY, body);
        return sendEvent(ExtractCardEvent::UPDATE_EXTRACT_GET_CARD_LIST);
    }
    const std::vector<int> ids = knownIds(result);
    // Has to run before apply: afterwards a new card would already be owned and would be listed as
    // fragments.
    listAwards(ids);
    // Posted now, heard on the next frame, once everything below is done.
    sendEvent(ExtractCardEvent::UPDATE_EXTRACT_GET_CARD_LIST);
    spendCost(reply);
    apply(ids);
}

// Foretells what applyOne will do without changing anything. If card 7 is not owned, the ids 7, 7,
// 1500, 7 list a new card 7, the item 1500, and last 20 fragments of card 7.
void ExtractCardModel::listAwards(const std::vector<int>& ids) {
    std::set<int> seenAsNew;
    std::vector<std::pair<int, int>> tallies;
    for (const int id : ids) {
        if (!isCard(id)) {
            // Items are not gathered: two of the same id make two lines.
            awards_.push_back({cardAward::Item, id, 0});
        } else if (CharacterSystem::instance->getById(id) || seenAsNew.contains(id)) {
            const auto tally = std::ranges::find(tallies, id, &std::pair<int, int>::first);
            if (tally == tallies.end()) {
                tallies.emplace_back(id, kFragmentsForCopy);
            } else {
                tally->second += kFragmentsForCopy;
            }
        } else {
            awards_.push_back({cardAward::NewCard, id, 0});
            // getById does not know this card yet, so the set is what marks its next copy as
            // fragments.
            seenAsNew.insert(id);
        }
    }
    // Fragments come after the new cards and items, one line for each card, in the order in which
    // their first copies came.
    for (const auto& [id, fragments] : tallies) {
        awards_.push_back({cardAward::Fragments, id, fragments});
    }
}

}  // namespace kyv
