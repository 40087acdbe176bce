// The server's one way of granting things.

#include "actors/npc/Npc.h"
#include "engine/io/Json.h"
#include "foundation/events/EventMgr.h"
#include "foundation/ui/MsgMgr.h"
#include "net/WSManager.h"
#include "systems/cards/CharacterSystem.h"
#include "systems/game/GameHooks.h"
#include "systems/items/Backpack.h"
#include "systems/items/ItemProvider.h"

namespace kyv {
namespace {

/// Calls `grant` with each known target of `gains` and its value, unless that is 0.
template <class Find, class Grant>
void forEachGain(const Json& gains, Find find, Grant grant) {
    for (const Json& gain : gains.items()) {
        const int value = gain["value"].asInt();
        // Tested before the lookup, so a gain of 0 for an unknown id is not logged either.
        if (value == 0) {
            continue;
        }
        if (auto* target = find(gain["targetId"].asInt())) {
            grant(*target, value);
        } else {
            log::warning("a reward for the unknown character {} is skipped", gain["targetId"].asInt());
        }
    }
}

void showFavour(const std::string& name, int value) { showToast(fmt::format("{}好感度+{}！", name, value)); }

}  // namespace

void WSManager::processRewardCallback(const std::string& payload) {
    const Json reward = Json::parse(payload);
    GameHooks& game = *GameHooks::instance;
    const int jade = reward["rechargeableCoin"].asInt();
    game.addMoney(reward["money"].asInt(), false, true);
    game.addTownExp(reward["cityExp"].asInt(), false);
    game.addDiamond(jade, true);
    // addDiamond is called for 0 as well; the toast needs a positive amount.
    if (jade > 0) {
        showToast(fmt::format("获得了{}宝玉！", jade));
    }

    // A view into reward and not a copy. It stays valid because reward lives to the end of the
    // method, where the list is tested once more.
    const std::span<const Json> items = reward["itemList"].items();
    for (const Json& item : items) {
        Backpack::instance->putAndClean(ItemProvider::instance->spawnStack(item));
    }

    // Shared by the experience and favour maps below. A null result makes forEachGain log the id
    // and go on with the next gain.
    const auto findCard = [](int id) { return CharacterSystem::instance->getById(id); };
    // A gain with targetId 4 and value 50 adds 50 experience to card 4 and shows one toast.
    forEachGain(reward["cardExpMap"], findCard, [](CharacterCard& card, int value) {
        card.addExp(value);
        showToast(fmt::format("{}获得了{}经验！", card.name, value));
    });
    forEachGain(reward["cardApproveMap"], findCard, [](CharacterCard& card, int value) {
        card.favour += value;
        showFavour(card.name, value);
    });
    const auto findNpc = [&game](int id) { return game.getNpcById(id); };
    forEachGain(reward["npcApproveMap"], findNpc, [](Npc& npc, int value) {
        // An NPC's favour goes through addFavor, while a card's is added to its field directly.
        npc.addFavor(value);
        showFavour(Npc::getNpcNameById(npc.npcId), value);
    });

    // Posted once after the loop: three stacks lead to one event from this method, and a reward
    // without items to none.
    if (!items.empty()) {
        postEvent(GameCustomEvent::UPDATE_BACK_PACK);
    }
}

}  // namespace kyv
