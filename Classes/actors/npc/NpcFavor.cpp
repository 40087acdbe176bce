// An NPC's favour towards the player, and the gifts that raise it.

#include "actors/cutscenes/MovieShowMgr.h"
#include "actors/npc/Npc.h"
#include "foundation/Tables.h"
#include "foundation/Utilities.h"
#include "foundation/events/EventMgr.h"
#include "foundation/events/EventNames.h"
#include "foundation/ui/UIViewMgr.h"
#include "systems/game/RequestHooks.h"
#include "systems/items/Backpack.h"
#include "systems/items/ItemProvider.h"
#include "systems/missions/MissionSystem.h"
#include "views/townsfolk/NewTalkToNpcView.h"
#include "world/GameMap.h"

namespace kyv {
namespace {

// The numbers go to the talk screen as an int, in the order of the kinds of
// getGiftReactionScriptByNpc. They differ from NpcGiftableItem::Type, where Liked is 3, so the two
// must not be mixed.
enum class Reaction { Liked = 0, Plain = 1, Disliked = 2 };

constexpr Color kFavorTextColor{255, 64, 64, 255};

bool presentable(const Item& item) { return ItemProvider::instance->isPresentable(item.type); }

/// Women and men want one thing at the stop.
bool wantsStopGift(const NpcTemplate& entry) { return entry.gender == 0 || entry.gender == 1; }

// Clips only a step that crosses the stop: 795 and a gain of 10 give 800, while 800 and 10 give
// 810, since a favour already at the stop is no longer below it.
int raisedFavor(int favor, int gain) {
    return favor < Npc::kFavorStop && favor + gain > Npc::kFavorStop ? Npc::kFavorStop : favor + gain;
}

}  // namespace

// An index equal to the size of the reward list means that all have been handed out, so nothing is
// ready. An NPC without a template has no rewards either.
bool Npc::isGiftReady() const {
    const NpcTemplate* entry = getTemplate();
    return entry && approveGiftIndex >= 0 && approveGiftIndex < std::ssize(entry->approveGiftMap) &&
           favor >= entry->approveGiftMap[approveGiftIndex].approve;
}

std::vector<NpcGiftableItem> Npc::getGiftableList() const {
    std::vector<NpcGiftableItem> result;
    const NpcTemplate* entry = getTemplate();
    if (!entry) {
        return result;
    }
    const std::vector<Item*> stacks = Backpack::instance->getHasItems();
    // Appends the stacks that pass the test, in backpack order. The order of the calls below is
    // therefore the order of the groups in the result.
    const auto pass = [&](int type, auto&& wanted) {
        for (Item* stack : stacks) {
            if (wanted(*stack)) {
                result.push_back({type, stack});
            }
        }
    };
    const auto liked = [entry](const Item& stack) { return contains(entry->likeItemList, stack.itemId); };
    const auto disliked = [entry](const Item& stack) { return contains(entry->dislikeItemList, stack.itemId); };
    const auto isStopGift = [](const Item& stack) { return stack.itemId == kStopGiftItemId; };
    if (favor == kFavorStop) {
        const bool choosy = wantsStopGift(*entry);
        if (choosy) {
            pass(NpcGiftableItem::Liked, isStopGift);
        }
        // The stop gift is left out here when the pass above has listed it, or it would appear
        // twice.
        pass(NpcGiftableItem::Other,
             [&](const Item& stack) { return presentable(stack) && !(choosy && isStopGift(stack)); });
        return result;
    }
    // Below 500 plain and disliked stacks carry their own types. From 500 on both become Other but
    // keep their places in the list.
    const bool young = favor < kChoosyFavor;
    pass(NpcGiftableItem::Liked, [&](const Item& stack) { return presentable(stack) && liked(stack); });
    pass(young ? NpcGiftableItem::Plain : NpcGiftableItem::Other, [&](const Item& stack) {
        return presentable(stack) && !isStopGift(stack) && !liked(stack) && !disliked(stack);
    });
    pass(young ? NpcGiftableItem::Disliked : NpcGiftableItem::Other,
         [&](const Item& stack) { return presentable(stack) && disliked(stack); });
    pass(NpcGiftableItem::Other, [](const Item& stack) { return !presentable(stack); });
    return result;
}

// Every refusal returns before the stack or the favour changes, though the day's count may already
// have been reset by then.
void Npc::sendGift(Item* item) {
    const NpcTemplate* entry = getTemplate();
    if (!item || !entry) {
        return;
    }
    const std::int64_t now = currentTimeMillis();
    if (now - lastSendGiftTime >= kDayMillis) {
        // Rounded down to the start of the day, so the count resets at a day boundary and not 24
        // hours after the first gift. At 200,000,000 this stores 172,800,000, and the next reset
        // comes from 259,200,000 on.
        lastSendGiftTime = now - now % kDayMillis;
        giftCount = 0;
    } else if (giftCount >= kGiftsPerDay) {
        return;
    }
    // The stack may be freed below, once it is empty: keep what the request and the reports need.
    const int slot = item->uniqueId;
    const int itemId = item->itemId;
    const int value = item->addLike;
    const bool liked = contains(entry->likeItemList, itemId);
    const bool disliked = contains(entry->dislikeItemList, itemId);
    const bool stopGift = itemId == kStopGiftItemId;
    // Exactly 800 is excepted because the stop has its own rule, next.
    if (favor >= kChoosyFavor && favor != kFavorStop && !liked) {
        return;
    }
    if (favor == kFavorStop && wantsStopGift(*entry) && !stopGift) {
        return;
    }
    if (!stopGift && !presentable(*item)) {
        return;
    }
    // At the stop the gift counts at its full value and is met as liked; the lists matter only
    // away from it.
    int gain = value;
    Reaction reaction = Reaction::Liked;
    if (favor != kFavorStop) {
        if (stopGift) {
            return;
        }
        if (liked) {
            gain = value * 2;
        } else if (disliked) {
            // Integer division rounds down: a value of 15 gives 30 when liked, 15 when plain and 7
            // when disliked.
            gain = value / 2;
            reaction = Reaction::Disliked;
        } else {
            reaction = Reaction::Plain;
        }
    }
    // The amount must fall before callbackUpdate, which gets the stack as it now is. After that
    // call `item` must not be read.
    item->amount -= 1;
    favor = raisedFavor(favor, gain);
    giftCount += 1;
    RequestHooks::instance->sendNpcgift(slot + 1, npcId);
    Backpack::instance->callbackUpdate(item, true);
    MissionSystem& missions = *MissionSystem::getInstance();
    missions.addfavornpc(npcId, gain);
    missions.npcFavorstarAttain(npcId);
    missions.present(npcId, itemId, 1);
    if (auto* talk = UIViewMgr::getInstance()->showView<NewTalkToNpcView>(UINAME::NewTalkToNpc)) {
        talk->startTalkToNpcAfterGift(npcId, static_cast<int>(reaction));
    }
    if (parentMap) {
        parentMap->spawnFloatingIndicatorText(fmt::format("好感度+{}", gain), kFavorTextColor, kBlack);
    }
    postEvent(GameCustomEvent::SEND_NPC_GIFT, slot);
}

void Npc::addFavor(int amount) {
    // At exactly 800 a chat does nothing and the missions hear nothing, so sendGift alone gets
    // past the stop. From 801 to 999 this method raises the favour again.
    if (favor == kFavorStop || favor == kMaxFavor) {
        return;
    }
    favor = std::min(raisedFavor(favor, amount), kMaxFavor);
    MissionSystem& missions = *MissionSystem::getInstance();
    missions.addfavornpc(npcId, amount);
    missions.npcFavorstarAttain(npcId);
    // Comes after the favour is set, because the check is given the new value.
    MovieShowMgr::getInstance()->checkShowByNpcFriendship(npcId, favor);
}

}  // namespace kyv
