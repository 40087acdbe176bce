#include "systems/items/RecycleManager.h"

#include <optional>

#include "engine/io/Json.h"
#include "foundation/Fields.h"
#include "foundation/events/EventMgr.h"
#include "foundation/ui/MsgMgr.h"
#include "systems/game/GameHooks.h"
#include "systems/items/Backpack.h"
#include "systems/items/GoodsText.h"

namespace kyv {

// Each game's start makes it afresh: a game started after another in the same process finds nothing of the last.
void RecycleManager::init() {
    static std::optional<RecycleManager> manager;
    instance = &manager.emplace();
}

void RecycleManager::processGetRecycleData(const std::string& reply) {
    const Fields fields = Fields::first(2, reply);
    // The items go even when the purse is at its cap: the server has taken them already.
    const int paid = fields.intAt(0);
    GameHooks::instance->addMoney(paid, false, true);
    const Json taken = Json::parse(fields[1]);
    for (const auto& [wireSlot, amount] : taken.members()) {
        if (const std::optional<int> slot = parseIntInRange(wireSlot, 1, Backpack::kMaxSlots)) {
            Backpack::instance->consumeItemByUniqueId(*slot - 1, amount.asInt(), false);
        }
    }
    postEvent(GameCustomEvent::UPDATE_RECYCLE_VIEW);
    showToast(paid > 0 ? fmt::format("回收成功，获得{}！", goodsText(paid, {})) : std::string("回收成功！"));
}

}  // namespace kyv
