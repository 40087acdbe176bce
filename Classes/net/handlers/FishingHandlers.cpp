// The server's answers about fish and crab cages.

#include <map>

#include "actors/npc/Npc.h"
#include "actors/player/Player.h"
#include "foundation/Fields.h"
#include "foundation/ItemType.h"
#include "net/WSCommand.h"
#include "net/WSManager.h"
#include "systems/game/GameHooks.h"
#include "systems/items/Backpack.h"
#include "systems/items/Item.h"
#include "systems/items/ItemProvider.h"
#include "systems/missions/MissionSystem.h"

namespace kyv {
namespace {

/// The bite is shown a second after the server's moment, so that the exclamation never comes before it.
constexpr std::int64_t kBiteDelayMillis = 1000;

}  // namespace

void WSManager::processFishingCallback(const std::string& payload) {
    const std::optional<Json> bite = Json::tryParse(payload);
    const bool readable = bite && bite->isObject() && (*bite)["id"].isInteger() && (*bite)["time"].isInteger() &&
                          (*bite)["result"]["itemId"].isInteger();
    if (!readable || !ItemProvider::instance->getTemplate((*bite)["result"]["itemId"].asInt())) {
        return logRejected(WSCommand::FISHING_CALLBACK, payload);
    }
    Player* player = Player::instance;
    if (!player || !player->isFishing()) {
        return log::info("a bite comes after the fishing has ended: {}", payload);
    }
    player->setFishCallbackParam((*bite)["time"].asInt64() + kBiteDelayMillis, (*bite)["result"]["itemId"].asInt(),
                                 (*bite)["id"].asInt());
}

void WSManager::processFinishFishing(const std::string& payload) {
    if (payload == "ERROR") {
        return;
    }
    const std::optional<Json> catches = Json::tryParse(payload);
    if (!catches || !catches->isArray()) {
        logRejected(WSCommand::FINISH_FISHING, payload);
    }
    // An item that comes twice counts with its last amount.
    std::map<int, int> tally;
    for (const Json& record : catches ? catches->items() : std::span<const Json>{}) {
        const int itemId = record["itemId"].asInt();
        const int amount = record["amount"].asInt();
        std::unique_ptr<Item> item =
            amount >= 1 ? ItemProvider::instance->spawnItemWithAmount(itemId, amount) : nullptr;
        if (!item) {
            log::warning("the catch {} is no item that the game knows", record.dump());
            continue;
        }
        item->setQuality(record["quality"].asInt());
        Backpack::instance->put(*item);
        tally[itemId] = amount;
    }
    for (const auto& [itemId, amount] : tally) {
        if (isGuest()) {
            MissionSystem::instance->guestFishing(itemId, amount);
        } else {
            MissionSystem::instance->fishing(itemId, amount);
        }
    }
    GameHooks::instance->backpackCheckPending = true;
}

void WSManager::processCancelFishCallback(const std::string& payload) {
    const Fields fields(payload);
    const std::optional<int> user = parseInt(fields[0]);
    const std::optional<int> flag = parseInt(fields[1]);
    Npc* avatar = user && flag ? GameHooks::instance->getOtherPlayer(*user) : nullptr;
    if (!avatar) {
        return logRejected(WSCommand::CANCEL_FISH_CALLBACK, payload);
    }
    if (*flag != 0) {
        avatar->playAnimation(std::nullopt, ActionAnimation::FinishFish);
    } else {
        avatar->cancelAnimation();
    }
}

void WSManager::processCatchCrabsCallback(const std::string&) { NOT_BUILT("animals"); }
void WSManager::processGetCatchCrabsTaskList(const std::string&) { NOT_BUILT("animals"); }
void WSManager::processFinishCatching(const std::string&) { NOT_BUILT("animals"); }

}  // namespace kyv
