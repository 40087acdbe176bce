// The NPC shops' daily quotas.

#include "engine/io/Json.h"
#include "foundation/Fields.h"
#include "net/WSManager.h"
#include "systems/items/ItemProvider.h"

namespace kyv {
namespace {

/// What the shop may still trade today: an unlimited quota reads as the most that one trade takes. A count that is
/// no number leaves the one held.
void takeQuota(int& count, int limit, const Json& left, std::string_view item, std::string_view side) {
    if (!left.isInteger()) {
        return log::warning("the {} quota of item {} is kept: the answer gives no number for it", side, item);
    }
    count = limit == Item::kUnlimited ? Item::kMaxStack : left.asInt();
}

}  // namespace

void WSManager::processGetTradeList(const std::string& payload) {
    const Json quotas = Json::parse(payload);
    if (!quotas.isObject()) {
        return logRejected(WSCommand::GET_TRADE_LIST, payload);
    }
    for (const auto& [name, quota] : quotas.members()) {
        const std::optional<int> itemId = parseIntInRange(name, 1, std::numeric_limits<int>::max());
        Item* item = itemId ? ItemProvider::instance->getTemplate(*itemId) : nullptr;
        if (!item) {
            log::warning("the quotas of item {} are skipped: the catalogue has no such item", name);
            continue;
        }
        takeQuota(item->buyCount, item->buyLimit, quota["buy"], name, "buy");
        takeQuota(item->sellCount, item->sellLimit, quota["sell"], name, "sell");
    }
}

}  // namespace kyv
