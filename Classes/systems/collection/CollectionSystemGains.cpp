// What the HUD shows when something is gained or the town reaches a level.
#include "engine/io/Json.h"
#include "foundation/Fields.h"
#include "foundation/Tables.h"
#include "foundation/events/EventMgr.h"
#include "foundation/ui/UIViewMgr.h"
#include "systems/collection/CollectionSystem.h"
#include "systems/crafting/CraftManager.h"
#include "systems/game/GameHooks.h"
#include "systems/game/HudHooks.h"
#include "systems/game/RequestHooks.h"
#include "views/hud/PlayerUpgradeView.h"

namespace kyv {
namespace {

/// The recipe types of the build catalogue.
constexpr std::array kBuildRecipeTypes{3, 10};

// Only the first entry of a recipe's limit list is looked at: with "5:2,8:4" the recipe counts at
// level 5 but not at level 8. Recipes without limits never count.
bool somethingUnlocksAt(int townLevel) {
    for (int type : kBuildRecipeTypes) {
        for (const CraftRecipe* recipe : CraftManager::instance->getRecipeListByType(type)) {
            if (!recipe->amountLimitList.empty() && recipe->amountLimitList.front().townLevel == townLevel) {
                return true;
            }
        }
    }
    return false;
}

}  // namespace

// Every kind of gain goes through one queue, and the id alone tells them apart. An amount of zero
// or less is dropped, event included.
void CollectionSystem::queueGain(int id, int amount) {
    if (amount > 0) {
        obtainQueue.push_back({id, amount});
        postEvent(GameCustomEvent::MAIN_OBTAIN);
    }
}

void CollectionSystem::pushBackObtainQueue(const Item& item) { queueGain(item.itemId, item.amount); }
void CollectionSystem::pushBackObtainMoneyQueue(int amount) { queueGain(kMoneyGain, amount); }
void CollectionSystem::pushBackObtainCardExpQueue(int amount, int cardId) {
    // The card id is folded into the gain id: card 3 is queued as kFirstCardGain - 3, so two cards
    // never share an id.
    queueGain(kFirstCardGain - cardId, amount);
}

void CollectionSystem::pushBackObtainExpQueue(int amount) {
    // The first call only sets the flag and queues nothing. Each later call finds it set and
    // queues its amount.
    if (std::exchange(expPopUpsArmed_, true)) {
        queueGain(kTownExpGain, amount);
    }
}

void CollectionSystem::popObtainQueue() {
    if (!obtainQueue.empty()) {
        obtainQueue.pop_front();
    }
}

void CollectionSystem::pushBackNewItemQueue(const Item& item) {
    if (!isCollected(CollectionType::Item, item.itemId) && contains(collectionTagItemList, item.itemId)) {
        collections[CollectionType::Item][item.itemId] = item.amount;
        newItemQueue.push_back(item.itemId);
    }
}

void CollectionSystem::getPlayerLevel(const std::string& payload) {
    const std::optional<int> level = parseInt(payload);
    if (!level) {
        return logRejected(WSCommand::USER_UPGRADE_CALLBACK, payload);
    }
    // Stored before the requests go out, because setPromptList hands this level to the view. A
    // payload that is no number leaves the old level and sends neither request.
    townLevel = *level;
    RequestHooks::instance->getPlayerUpgradePrompt(townLevel);
    RequestHooks::instance->getLevelLimitMoneyData(townLevel);
}

void CollectionSystem::setPromptList(const std::string& payload) {
    // Cleared even when the payload is empty, so the hints of an earlier level do not linger. In
    // that case the upgrade view stays closed too.
    levelPrompts.clear();
    if (!payload.empty()) {
        const Json prompts = Json::parse(payload);
        for (const auto& [kind, ids] : prompts["hint"].members()) {
            // A kind with an empty id list gets no entry at all, so an entry in levelPrompts comes
            // from a non-empty list.
            if (!ids.asString().empty()) {
                levelPrompts[static_cast<CollectionType>(leadingInt(kind))] = Fields(ids.asString()).ints();
            }
        }
        if (auto* view = UIViewMgr::getInstance()->showView<PlayerUpgradeView>(UINAME::PlayerUpgrade)) {
            view->initData(townLevel);
        }
    }
    redPoint_yingZao();
}

void CollectionSystem::redPoint_yingZao() {
    // This only ever turns the dot on. A level without unlocks returns early and leaves the dot as
    // it was.
    if (!somethingUnlocksAt(GameHooks::instance->townLevel)) {
        return;
    }
    if (auto* hud = UIViewMgr::getInstance()->showView<HudHooks>(UINAME::Main)) {
        hud->redPoint_yingZao(true);
    }
}

}  // namespace kyv
