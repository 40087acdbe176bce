// The server's answers about fish and crab cages.

#include <map>

#include "actors/npc/Npc.h"
#include "actors/player/Player.h"
#include "engine/io/Json.h"
#include "foundation/Fields.h"
#include "foundation/ItemType.h"
#include "foundation/events/EventMgr.h"
#include "net/WSCommand.h"
#include "net/WSManager.h"
#include "net/handlers/MapReply.h"
#include "systems/cards/CharacterCard.h"
#include "systems/cards/CharacterSystem.h"
#include "systems/game/GameHooks.h"
#include "systems/items/Backpack.h"
#include "systems/items/Item.h"
#include "systems/items/ItemProvider.h"
#include "systems/missions/MissionSystem.h"
#include "systems/visits/VisitSystem.h"
#include "world/objects/props/Crabcage.h"

namespace kyv {
namespace {

/// The bite is shown a second after the server's moment, so that the exclamation never comes before it.
constexpr std::int64_t kBiteDelayMillis = 1000;

/// Enters the cage under its server id, with what the record says of it.
void fillCage(GameMap& map, Crabcage& cage, const Json& record) {
    // Callers run isCageRecord first, so the id lies within 1 to 65535 here and tool is an object.
    // The id is set on the cage before the cage goes into the registry under that same number.
    const int id = record["id"].asInt();
    cage.setId(id);
    map.registerObject(MapObjectKind::Crabcage, id, &cage);
    const Json& tool = record["tool"];
    // Without a filler object the cage's bait is not touched.
    if (const Json& filler = tool["filler"]; filler.isObject()) {
        cage.setBait(filler["itemId"].asInt(), filler["amount"].asInt());
    }
    cage.startTime = timeFrom(record["time"]);
    // The catch amount is read from the tool's "type"; a 3 stays 3, and a -1 becomes 0, so the
    // count is never negative.
    cage.catchAmount = std::max(tool["type"].asInt(), 0);
    // A null result means that no amount is set, which differs from a result of 0, which is set.
    if (const Json& result = record["result"]; !result.isNull()) {
        cage.setResultAmount(result.asInt());
    }
    cage.showSpr(true);
}

/// A whole record of a cage, on a loaded map.
bool isCageRecord(const Json& record) {
    // The id must be above 0 and fit in 16 bits: 65535 passes, 0 and 65536 do not. fillCage and
    // the block's occupant rely on this test having been made.
    return record.isObject() && record["id"].asInt() > 0 && record["id"].asInt() <= UINT16_MAX &&
           record["tool"].isObject();
}

}  // namespace

// Passes the bite on to the player, who keeps its time, item and id. A payload that cannot be read
// or that names an unknown item is rejected; a bite that finds nobody fishing is only noted,
// because the player may stop while the answer is still on its way.
void WSManager::processFishingCallback(const std::string& payload) {
    const std::optional<Json> bite = Json::tryParse(payload);
    // The order matters: the optional and the object test come before any member is read.
    const bool readable = bite && bite->isObject() && (*bite)["id"].isInteger() && (*bite)["time"].isInteger() &&
                          (*bite)["result"]["itemId"].isInteger();
    // The template lookup reads from the parsed bite, so it may run only after readable has held.
    if (!readable || !ItemProvider::instance->getTemplate((*bite)["result"]["itemId"].asInt())) {
        return logRejected(WSCommand::FISHING_CALLBACK, payload);
    }
    Player* player = Player::instance;
    if (!player || !player->isFishing()) {
        return log::info("a bite comes after the fishing has ended: {}", payload);
    }
    // The delay is added to the server's time, so a bite at 5000 is handed over as 6000.
    player->setFishCallbackParam((*bite)["time"].asInt64() + kBiteDelayMillis, (*bite)["result"]["itemId"].asInt(),
                                 (*bite)["id"].asInt());
}

// Turns the server's list of catches into backpack items, then reports them to the missions by
// item id. The answer "ERROR" changes nothing at all, not even the pending backpack check.
void WSManager::processFinishFishing(const std::string& payload) {
    if (payload == "ERROR") {
        return;
    }
    const std::optional<Json> catches = Json::tryParse(payload);
    // There is no return after this rejection: when nothing was parsed, the loop below gets an
    // empty span, the tally stays empty and the backpack check is still requested.
    if (!catches || !catches->isArray()) {
        logRejected(WSCommand::FINISH_FISHING, payload);
    }
    // An item that comes twice counts with its last amount.
    std::map<int, int> tally;
    for (const Json& record : catches ? catches->items() : std::span<const Json>{}) {
        const int itemId = record["itemId"].asInt();
        const int amount = record["amount"].asInt();
        // An amount below 1 never reaches the provider; it gives a null item, which the warning
        // below handles together with an unknown id.
        std::unique_ptr<Item> item =
            amount >= 1 ? ItemProvider::instance->spawnItemWithAmount(itemId, amount) : nullptr;
        if (!item) {
            log::warning("the catch {} is no item that the game knows", record.dump());
            continue;
        }
        item->setQuality(record["quality"].asInt());
        Backpack::instance->put(*item);
        // This assigns and does not add: two records of item 7 with amounts 2 and 3 put both
        // stacks in the backpack, while the missions hear of 3.
        tally[itemId] = amount;
    }
    // Missions are told after the whole list is in the backpack, once for each item id, in rising
    // order of the ids.
    for (const auto& [itemId, amount] : tally) {
        if (isGuest()) {
            MissionSystem::instance->guestFishing(itemId, amount);
        } else {
            MissionSystem::instance->fishing(itemId, amount);
        }
    }
    GameHooks::instance->backpackCheckPending = true;
}

// Shows on another player's avatar how their fishing ended. The avatar is looked up only when both
// the user and the flag parse as numbers.
void WSManager::processCancelFishCallback(const std::string& payload) {
    const Fields fields(payload);
    const std::optional<int> user = parseInt(fields[0]);
    const std::optional<int> flag = parseInt(fields[1]);
    Npc* avatar = user && flag ? GameHooks::instance->getOtherPlayer(*user) : nullptr;
    if (!avatar) {
        return logRejected(WSCommand::CANCEL_FISH_CALLBACK, payload);
    }
    // Any flag other than 0 plays the finishing animation; 0 just stops the one that is running.
    if (*flag != 0) {
        avatar->playAnimation(std::nullopt, ActionAnimation::FinishFish);
    } else {
        avatar->cancelAnimation();
    }
}

// Confirms a cage that the player has just placed. The reply is matched to its cage by its turn in
// cagePlaceReplyQueue, so the entry is taken before any check, and a rejected reply still uses up
// its own place.
void WSManager::processCatchCrabsCallback(const std::string& payload) {
    const Ref<Crabcage> cage = cagePlaceReplyQueue.take().get();
    if (!cage) {
        return logRejected(WSCommand::CATCH_CRABS_CALLBACK, payload);
    }
    const Json record = Json::parse(payload);
    GameMap* map = namedMap(record["mapIndex"].asInt());
    // The cage must stand on the map that the reply names, or its id would be registered on one
    // map while its block is marked on another.
    if (!map || !isCageRecord(record) || cage->parentMap.get() != map) {
        return logRejected(WSCommand::CATCH_CRABS_CALLBACK, payload);
    }
    fillCage(*map, *cage, record);
    // The lock is held to the end of the method, so that the lookup of the block and the change to
    // it happen under one hold.
    const auto held = map->lock();
    if (MAPBLOCK* block = map->getMapBlock(cage->mapCol, cage->mapRow)) {
        block->setOccupant(TileType::Crabcage, record["id"].asInt());
    }
}

// Plants the cages that the server lists. A bad record is logged and skipped without stopping the
// others.
void WSManager::processGetCatchCrabsTaskList(const std::string& payload) {
    const Json list = Json::parse(payload);
    for (const Json& record : list.items()) {
        GameMap* map = namedMap(record["mapIndex"].asInt());
        const MapCell cell = cellOf(record);
        const int itemId = record["tool"]["itemId"].asInt();
        if (!map || !isCageRecord(record) || !ItemProvider::instance->getTemplate(itemId)) {
            logRejected(WSCommand::GET_CATCH_CRABS_TASK_LIST, record.dump());
            continue;
        }
        // A cage already registered under this id is left as it is, so a list that comes twice
        // plants nothing twice.
        if (map->getObject(MapObjectKind::Crabcage, record["id"].asInt())) {
            continue;
        }
        // Planting can yield no cage, and then the record is dropped. The item id is set first
        // because fillCage ends by showing the sprite.
        if (const Ref<Crabcage> cage = map->plantCrabcage(cell.col, cell.row)) {
            cage->setItemId(itemId);
            fillCage(*map, *cage, record);
        }
    }
}

void WSManager::processFinishCatching(const std::string& payload) {
    if (payload == "ERROR") {
        // The cage stays in the water, and the request that failed gives up its place in the queue.
        cageRetrieveReplyQueue.take();
        return;
    }
    const Ref<Crabcage> cage = cageRetrieveReplyQueue.take().get();
    if (!cage) {
        return logRejected(WSCommand::FINISH_CATCHING, payload);
    }
    // All up to the first comma is cut off, so "7,[...]" is parsed from the bracket on; a payload
    // without a comma is parsed whole.
    const std::size_t comma = payload.find(',');
    const Json list = Json::parse(comma == std::string::npos ? payload : payload.substr(comma + 1));
    std::map<int, int> tally;
    for (const Json& element : list.items()) {
        const int itemId = element["itemId"].asInt();
        const int amount = element["amount"].asInt();
        std::unique_ptr<Item> item = amount > 0 ? ItemProvider::instance->spawnItemWithAmount(itemId, amount) : nullptr;
        if (!item) {
            logRejected(WSCommand::FINISH_CATCHING, element.dump());
            continue;
        }
        // An element with the cage's own item id is the cage coming back, perhaps with bait left
        // in it; the others are its catch.
        if (itemId == cage->itemId) {
            item->locked = false;
            if (const Json& filler = element["filler"]; filler.isObject()) {
                if (std::unique_ptr<Item> bait = ItemProvider::instance->spawnItemWithAmount(
                        filler["itemId"].asInt(), filler["amount"].asInt())) {
                    bait->setQuality(filler["quality"].asInt());
                    // For the cage below, uniqueId is its slot index, counted from 0; the bait
                    // hangs on the cage and gets -1, which is no slot.
                    bait->uniqueId = -1;
                    item->attachedItem = std::move(bait);
                }
            }
            // Back into the slot that the server names, when that is free; the check that follows settles the rest.
            const int slot = element["id"].asInt() - 1;
            // The server counts slots from 1, so id 5 is slot 4, and id 0 gives -1 and fails here.
            // The range test has to precede at(slot).
            if (slot >= 0 && slot < Backpack::kMaxSlots && !Backpack::instance->at(slot) &&
                Backpack::instance->checkBlockTypeByPos(slot) == Backpack::SlotState::Empty) {
                item->uniqueId = slot;
                Backpack::instance->exchange(slot, std::move(item));
            } else {
                Backpack::instance->putAndClean(std::move(item));
            }
            // The returned cage earns no experience and does not enter the tally.
            continue;
        }
        // Experience is given once for each stack, whatever its amount, and only when there is a
        // current card.
        if (CharacterCard* card = CharacterSystem::instance->getCurrentCard()) {
            card->addExp(item->value(1));
        }
        item->setQuality(element["quality"].asInt());
        tally[itemId] = amount;
        Backpack::instance->putAndClean(std::move(item));
    }
    // The cage leaves the map only after the loop, which still compares item ids with it.
    if (GameMap* map = cage->parentMap.get()) {
        map->retrieveCrabcage(cage->mapCol, cage->mapRow);
    }
    postEvent(GameCustomEvent::UPDATE_BACK_PACK);
    if (VisitSystem::instance->isGuest()) {
        MissionSystem::instance->guestCatchCrabOrShrimp(tally);
    } else {
        MissionSystem::instance->retrievecrabcage(tally);
    }
    GameHooks::instance->backpackCheckPending = true;
}

}  // namespace kyv
