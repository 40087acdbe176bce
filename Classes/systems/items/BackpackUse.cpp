// What happens when the player uses an item.

#include "actors/player/Player.h"
#include "foundation/ItemTypeTable.h"
#include "foundation/SoundSystem.h"
#include "foundation/Tables.h"
#include "foundation/ui/MsgMgr.h"
#include "foundation/ui/UIViewMgr.h"
#include "systems/cards/CharacterSystem.h"
#include "systems/collection/CollectionSystem.h"
#include "systems/crafting/CraftManager.h"
#include "systems/game/GameHooks.h"
#include "systems/game/HudHooks.h"
#include "systems/game/RequestHooks.h"
#include "systems/items/Backpack.h"
#include "systems/missions/MissionSystem.h"
#include "systems/team/SocializeSystem.h"
#include "systems/visits/VisitSystem.h"

namespace kyv {
namespace {

constexpr Color kYellow{255, 255, 0};

/// A use of an item that is an action of the avatar.
struct AvatarUse {
    ItemUse use;
    // A pointer to a `Player` method, which `handToAvatar` calls on the current player.
    void (Player::*action)(Item*);
    /// The use counts for missions at once; the other actions report by themselves, if at all.
    bool reported = false;
};

// Searched from the top by `use`, so a second row for the same use would never be reached. A use
// that is neither listed here nor handled in `act` does nothing.
constexpr AvatarUse kAvatarUses[] = {
    {ItemUse::Place, &Player::checkPlace, true},
    {ItemUse::Sow, &Player::seed, true},
    {ItemUse::HangOnWall, &Player::placeWallDecor, true},
    {ItemUse::Replant, &Player::putFlower},
    {ItemUse::Mine, &Player::pickaxe},
    {ItemUse::Chop, &Player::axe},
    {ItemUse::Reap, &Player::sickle},
    {ItemUse::Fish, &Player::fishRod},
    {ItemUse::SetCage, &Player::crabcage},
    {ItemUse::SetTrap, &Player::putHuntingTrap},
    {ItemUse::Hoe, &Player::hoe},
    {ItemUse::Dig, &Player::shovel},
    {ItemUse::LayRoad, &Player::putRoadtile},
    {ItemUse::LayCarpet, &Player::putCarpet},
    {ItemUse::HangClothes, &Player::putClothes},
    {ItemUse::Display, &Player::putArtifact},
    {ItemUse::PutOnTable, &Player::putTableItem},
    {ItemUse::Fertilise, &Player::fertilize},
    {ItemUse::Light, &Player::fire},
};

// Besides the states of walking to a target and swinging a tool, an unanswered request or a
// running cool-down blocks a new use.
bool isOccupied(const Player& player) {
    using enum Player::PlayerState;
    return contains(std::array{MOVETOTARGETANDCALLBACK, TOOL_ACTION_INIT, TOOL_ACTION}, player.state) ||
           player.waitingForReply || player.coolDown > 0;
}

/// Says so when the card is too tired for the tool.
bool lacksStamina(const Item& item, const CharacterCard* card) {
    // Types without an entry cost nothing and never count as too tiring.
    const int* cost = findValue(itemTypeStaminaMap, item.type);
    const bool reelingIn = item.type == ItemType::FishingRod && Player::instance->isFishing();
    // The card needs more than the cost: at a cost of 5, a card with 5 is too tired and one with 6
    // is not. Without a card, a type that has a cost is refused. A line already cast can be
    // brought in at any stamina.
    if (!cost || reelingIn || (card && card->sp > *cost)) {
        return false;
    }
    showThrottledToast("体力不足！");
    if (item.type == ItemType::Hoe) {
        if (auto* hud = UIViewMgr::getInstance()->getView<HudHooks>(UINAME::Main)) {
            hud->hoeCharge = 1;
        }
    }
    return true;
}

/// Tells the server that `card` has consumed one of `item`.
void sendUse(const Item& item, const CharacterCard& card) {
    // Compares addresses, so `card` must be the character system's own object; a copy of the
    // current card would be sent as another card.
    if (&card == CharacterSystem::instance->getCurrentCard()) {
        RequestHooks::instance->useItem(item.uniqueId, 0, 0, 0);
    } else {
        RequestHooks::instance->useItemWithCard(card.id, item.uniqueId);
    }
}

// Adds no more than is missing: 90 of 100 with a gain of 25 becomes 100. Points at or above the
// maximum are left alone and the answer is false, which tells `eat` that the food did nothing.
bool restore(int& points, int gain, int maximum) {
    if (gain < 1 || points >= maximum) {
        return false;
    }
    points += std::min(gain, maximum - points);
    return true;
}

bool eat(Item& food, CharacterCard& card) {
    if (food.value(0) >= 1 && card.effectiveSpMax != 0 && card.sp >= card.effectiveSpMax) {
        showToast("体力已满，不可食用！");
    }
    // Both results are computed before they are tested, so one food can restore stamina and
    // health; joining the calls with `||` would skip the second after a success.
    const bool rested = restore(card.sp, food.value(0), card.effectiveSpMax);
    const bool healed = restore(card.hp, food.value(1), card.effectiveHpMax);
    if (!rested && !healed) {
        return false;
    }
    // Sent before consuming, because taking the last one deletes `food` and its slot number with
    // it.
    sendUse(food, card);
    Backpack::instance->consumeItemByUniqueId(food.uniqueId, 1, true);
    SoundSystem::instance->eat();
    return true;
}

bool read(Item& book, CharacterCard& card) {
    if (card.isMaxExp()) {
        showToast("人物经验已满。", kYellow);
        return false;
    }
    sendUse(book, card);
    card.addExp(book.value(0));
    CollectionSystem::instance->pushBackObtainCardExpQueue(book.value(0), card.id);
    // Comes last, since the lines above still read the book's value.
    Backpack::instance->consumeItemByUniqueId(book.uniqueId, 1, false);
    return true;
}

bool learn(Item& blueprint) {
    CraftManager& crafts = *CraftManager::instance;
    // The first recipe stands for the whole blueprint: if it is unlocked, the blueprint is refused
    // even when later recipes are new.
    if (const CraftRecipe* first = crafts.getRecipe(blueprint.value(0)); first && first->unlocked) {
        showToast("已学会，不必使用！", kYellow);
        return false;
    }
    RequestHooks::instance->useItem(blueprint.uniqueId, 0, 0, 0);
    for (const int recipeId : blueprint.values) {
        // Values that name no recipe are skipped without a message.
        if (const CraftRecipe* recipe = crafts.getRecipe(recipeId)) {
            crafts.unlockRecipe(recipeId);
            showToast(fmt::format("学会了「{}」！", recipe->name), kYellow);
        }
    }
    // Must follow the loop, which walks the blueprint's own `values`; using up the last one
    // deletes them.
    Backpack::instance->consumeItemByUniqueId(blueprint.uniqueId, 1, true);
    return true;
}

// Returns whether `use` should tell the missions. An unlisted use and a missing permission both
// answer false.
bool handToAvatar(Item& item) {
    const ItemTypeRow& row = itemTypeRow(item.type);
    const auto* use = std::ranges::find(kAvatarUses, row.use, &AvatarUse::use);
    if (use == std::end(kAvatarUses)) {
        return false;
    }
    const SocializeSystem& team = *SocializeSystem::instance;
    // Permission levels count from 1, as the team's settings name them.
    const auto needed = static_cast<HomePermission>(row.guestLevel - 1);
    // Level 0 asks for no permission, so the value computed above isn't used then. Level 1 stands
    // for the permission numbered 0.
    if (row.guestLevel != 0 && team.isGuest() && !team.hasHomePermission(needed)) {
        showThrottledToast("主人没对你开放对应权限。");
        return false;
    }
    (Player::instance->*use->action)(&item);
    return use->reported;
}

/// Whether the missions are to hear of it. The item may be gone afterwards.
bool act(Item& item, CharacterCard* card, bool tired) {
    switch (itemTypeRow(item.type).use) {
        // Eating and reading need a card, and without one nothing happens.
        case ItemUse::Eat: return card && eat(item, *card);
        case ItemUse::Read: return card && read(item, *card);
        case ItemUse::Learn: return learn(item);
        case ItemUse::Water:
            // A tired avatar can still fill it.
            Player::instance->waterCan(&item, tired);
            return false;
        default: return handToAvatar(item);
    }
}

}  // namespace

void Backpack::use(Item* item, CharacterCard* card) {
    Player* player = Player::instance;
    const bool guest = VisitSystem::instance->isGuest();
    // A visitor goes on only if the team system also counts the player as a guest; otherwise the
    // use ends without a message.
    if (!item || !player || (guest && !SocializeSystem::instance->isGuest()) || isOccupied(*player)) {
        return;
    }
    if (GameHooks::instance->townLevel < item->level) {
        return showToast("城镇等级未到物品使用等级！");
    }
    if (item->locked) {
        return showThrottledToast("道具锁定中！");
    }
    if (!card) {
        card = CharacterSystem::instance->getCurrentCard();
    }
    const bool tired = lacksStamina(*item, card);
    const ItemTypeRow& row = itemTypeRow(item->type);
    // Only watering continues when tired, with the flag passed on to `waterCan`.
    if (tired && row.use != ItemUse::Water) {
        return;
    }
    if (guest && !row.guestUse) {
        // For types marked `directUse` the refusal is silent.
        if (!row.directUse) {
            showToast("无法在他人城镇使用！");
        }
        return;
    }

    // Copied now because `act` may delete the item; from here on `item` must not be read.
    const int slot = item->uniqueId;
    const int itemId = item->itemId;
    const bool reported = act(*item, card, tired);

    // Compares the item id and not the address, so a replaced object of the same kind in that slot
    // still counts.
    const auto stillThere = [&] { return at(slot) && at(slot)->itemId == itemId; };
    if (stillThere() && contains(fodderItemIdList, itemId)) {
        player->putFodder(at(slot));
    }
    // Asked again, since `putFodder` may have used up the stack.
    if (stillThere() && contains(eggList, itemId)) {
        player->hatchEgg(at(slot));
    }
    if (reported) {
        MissionSystem::instance->useitem(itemId);
    }
}

}  // namespace kyv
