// Replies about the townsfolk and the gifts that go between them and the player.

#include "actors/cutscenes/MovieShowMgr.h"
#include "actors/npc/BehaviorController.h"
#include "actors/npc/Npc.h"
#include "actors/npc/ScriptSystem.h"
#include "engine/io/Json.h"
#include "foundation/Fields.h"
#include "foundation/Tables.h"
#include "foundation/ui/MsgMgr.h"
#include "net/WSManager.h"
#include "systems/game/GameHooks.h"
#include "systems/items/Backpack.h"
#include "systems/items/ItemProvider.h"
#include "systems/missions/MissionSystem.h"
#include "world/GameMap.h"

namespace kyv {
namespace {

/// Why the record cannot be used, or nothing.
std::string_view faultOf(const Json& record, const NpcTemplate* entry, const GameMap* map) {
    // This test comes first because the reward count below reads the entry.
    if (!entry) {
        return "names no NPC";
    }
    if (!map) {
        return "names a map that is not loaded";
    }
    // More rewards left than the NPC has would make the approveGiftIndex that placeNpc works out
    // negative.
    if (std::ssize(record["approveGiftMap"].members()) > std::ssize(entry->approveGiftMap)) {
        return "leaves more rewards than the NPC has";
    }
    return {};
}

void placeNpc(const Json& record) {
    const int id = record["id"].asInt();
    // An id outside the townsfolk's range is not looked up at all, and so ends as a record that
    // names no NPC.
    const NpcTemplate* entry = id >= 1 && id <= Npc::kLastTownsfolkId ? findValue(Npc::npcTemplateMap, id) : nullptr;
    const Json& place = record["npcPosition"];
    const int mapId = place["mapIndex"].asInt();
    GameHooks& game = *GameHooks::instance;
    GameMap* map = game.getMapById(mapId);
    // An empty fault already means that both pointers are set; testing them again keeps that plain
    // where they are used below.
    if (const std::string_view fault = faultOf(record, entry, map); !fault.empty() || !entry || !map) {
        return log::warning("the NPC list skips NPC {}, which {}", id, fault);
    }
    // Leaving here also skips the favour, gift and talk values of this record, not only the place.
    if (BehaviorController::getInstance()->getNPCBehavior()->isInside(id)) {
        return;  // It is placed when its move ends.
    }
    Npc* npc = map->spawnNpc(id, place["mapPosition"]["x"].asInt(), place["mapPosition"]["y"].asInt());
    if (!npc) {
        return log::warning("the NPC list cannot place NPC {} on map {}", id, mapId);
    }
    const int approve = record["approve"].asInt();
    npc->favor = approve;
    npc->lastTalkTime = record["lastTalkTime"].asInt64();
    npc->lastSendGiftTime = record["lastSendGiftTime"].asInt64();
    npc->giftCount = record["count"].asInt();
    npc->mapIndex = mapId;
    // The record lists the rewards still to come, so the index is the number already given: 5 in
    // the template and 2 left make 3.
    npc->approveGiftIndex =
        static_cast<int>(std::ssize(entry->approveGiftMap) - std::ssize(record["approveGiftMap"].members()));
    // Progress below 1 writes nothing, so an entry already in the map stays.
    if (const int progress = record["talkProgress"].asInt(); progress >= 1) {
        ScriptSystem::instance->talkProgressMap[id] = progress;
    }
    // Comes last, once the NPC stands on its map with the favour and talk progress that the record
    // gives.
    MovieShowMgr::getInstance()->checkShowByNpcFriendship(id, approve);
}

/// The favour is the server's, as it stands: no cap, stop or report.
void welcomeGuest(int npcId, int favour) {
    Npc* npc = GameHooks::instance->getNpcById(npcId);
    const NpcTemplate* entry = findValue(Npc::npcTemplateMap, npcId);
    if (!npc || !entry) {
        return log::warning("the banquet skips NPC {}, which is not loaded", npcId);
    }
    // The exchange stores the new favour and hands back the old one, so the message shows the
    // difference: from 30 to 35 reads as 5.
    const int gain = favour - std::exchange(npc->favor, favour);
    MsgMgr::getInstance()->showMsg(fmt::format("「{}」参加吃席，好感度+{}！", entry->name, gain));
}

}  // namespace

void WSManager::processGetNpcList(const std::string& payload) {
    const Json list = Json::parse(payload);
    std::ranges::for_each(list.items(), placeNpc);
}

void WSManager::processSendCharacterCardGifts(const std::string& payload) {
    const Fields fields = Fields::first(2, payload);
    // The reply counts slots from 1 and the backpack from 0: slot 1 is looked up as 0. A slot out
    // of range finds no stack.
    const std::optional<int> slot = fields.intInRange(0, 1, Backpack::kMaxSlots);
    Item* stack = slot ? Backpack::instance->find(*slot - 1) : nullptr;
    if (!stack) {
        return logRejected(WSCommand::SEND_CHARACTER_CARD_GIFTS, payload);
    }
    // Read before the amount drops and the backpack is updated, so the stack is not needed
    // afterwards, even if this was its last item.
    const int itemId = stack->itemId;
    stack->amount -= 1;
    Backpack::instance->callbackUpdate(stack, false);
    // The mission system hears of one item given, matching the single one taken from the stack.
    MissionSystem::getInstance()->present(fields.intAt(1), itemId, 1);
    MsgMgr::getInstance()->showMsg("送礼成功。");
}

void WSManager::processRequestGifts(const std::string& payload) {
    const Json list = Json::parse(payload);
    for (const Json& record : list.items()) {
        std::unique_ptr<Item> item = ItemProvider::instance->spawnStack(record);
        // A record that makes no item is passed over without a log, and the gifts after it still
        // arrive.
        if (!item) {
            continue;
        }
        item->setQuality(record["quality"].asInt());
        // Only a watering can takes its remaining uses from the record; other items keep what they
        // were spawned with.
        if (record["type"].asInt() == static_cast<int>(ItemType::WateringCan)) {
            item->useLeft = record["hp"].asInt();
        }
        Backpack::instance->putAndClean(std::move(item));
    }
    // Set once after the whole list, even when no gift was added.
    GameHooks::instance->backpackCheckPending = true;
}

// The server has held the banquet: it is paid and counted whoever came. A guest who is not loaded is left out.
void WSManager::processInvitedEat(const std::string& payload) {
    if (payload == "ERROR") {
        return MsgMgr::getInstance()->showMsg("今天已经吃过席啦，明天再来吧！");
    }
    const Json guests = Json::parse(payload);
    // Checked before any guest is welcomed or money taken, so an unreadable reply costs the player
    // nothing.
    if (!guests.isArray()) {
        return logRejected(WSCommand::INVITED_EAT, payload);
    }
    for (const Json& guest : guests.items()) {
        welcomeGuest(guest["id"].asInt(), guest["approve"].asInt());
    }
    GameHooks::instance->subInviteEatMoney();
    MissionSystem::getInstance()->invitedEat();
}

void WSManager::processDialogueApprove(const std::string& payload) {
    // Ids 0 and -1 stand for no NPC, and only show their gain; the card gains are not applied.
    constexpr Color kGainRed{255, 64, 64, 255};
    const Json reply = Json::parse(payload);
    for (const Json::Member& entry : reply["npcApprove"].members()) {
        // A key that is no number becomes 0, and so is treated as no NPC: its gain is shown but
        // given to nobody.
        const int npcId = parseInt(entry.key).value_or(0);
        const int gain = entry.value.asInt();
        if (npcId != 0 && npcId != -1) {
            Npc* npc = GameHooks::instance->getNpcById(npcId);
            if (!npc) {
                log::warning("a favour answer names NPC {}, which is not loaded", npcId);
                // Skips the message as well, so no gain is shown for an NPC that did not get it.
                continue;
            }
            // The answer holds a change, which is added; the banquet's reply holds the resulting
            // favour, which replaces the old one.
            npc->addFavor(gain);
        }
        MsgMgr::getInstance()->showMsg(fmt::format("好感度+{}", gain), kGainRed, kBlack);
    }
}

}  // namespace kyv
