/*
 * Keeps hunting traps in step with the server, from planting to retrieval, and handles the answers
 * about knocked, exchanged and petted animals. A trap reaches its server id in two ways: from the
 * task list, which plants it, or from the reply to the player's own placement, matched by its turn
 * in a queue; both go through fillTrap. Retrieval uses a second queue, credits a catch that is due
 * and takes the trap off the map. The queues must lose exactly one entry for each reply, or later
 * replies would meet the wrong trap.
 */
#include "actors/animals/HuntingTrap.h"
#include "engine/io/Json.h"
#include "foundation/Fields.h"
#include "foundation/Tables.h"
#include "foundation/Utilities.h"
#include "foundation/events/EventMgr.h"
#include "foundation/ui/MsgMgr.h"
#include "net/WSManager.h"
#include "net/handlers/MapReply.h"
#include "systems/game/GameHooks.h"
#include "systems/items/Backpack.h"
#include "systems/items/ItemProvider.h"
#include "systems/missions/MissionSystem.h"
#include "world/GameMap.h"
#include "world/objects/animals/AnimalHouse.h"

namespace kyv {
namespace {

/// Whether the record is a trap's, with an id that fits the grid.
bool isTrapRecord(const Json& record) {
    // The upper bound is 65535; an id of 0, which a missing member would also read as, fails too.
    return record.isObject() && record["id"].asInt() > 0 && record["id"].asInt() <= UINT16_MAX;
}

std::vector<wildanimal> catchesOf(const Json& record) {
    std::vector<wildanimal> catches;
    for (const Json& caught : record["result"].items()) {
        // timeFrom clamps the time to 2^50 milliseconds either way, so an absurd value stays
        // comparable with the clock.
        catches.push_back({caught["animalId"].asInt(), timeFrom(caught["time"])});
    }
    return catches;
}

/// Gives the trap its id, its catches and the bait that is left in it, and enters it in the registry.
void fillTrap(GameMap& map, HuntingTrap& trap, const Json& record) {
    // Expects a record that passed isTrapRecord, as both callers make sure.
    const int id = record["id"].asInt();
    trap.setId(id);
    trap.settrapRestult(catchesOf(record));
    // Despite its name, "fillerAmount" is an object with an item id and an amount. Without it the
    // trap gets no bait here.
    if (const Json& bait = record["fillerAmount"]; bait.isObject()) {
        trap.setBait(ItemProvider::instance->spawnItemWithAmount(bait["itemId"].asInt(), bait["amount"].asInt()));
    }
    map.registerObject(MapObjectKind::HuntingTrap, id, &trap);
}

}  // namespace

void WSManager::processGetHuntingTrapTaskList(const std::string& payload) {
    const Json list = Json::parse(payload);
    for (const Json& record : list.items()) {
        // Asked directly and not through namedMap, which would log a line for every trap on a map
        // that is not loaded.
        GameMap* map = GameHooks::instance->getMapById(record["mapIndex"].asInt());
        if (!map) {
            // The list has the traps of every map; each is made when its map is.
            continue;
        }
        const int itemId = record["tool"]["itemId"].asInt();
        if (!isTrapRecord(record) || !ItemProvider::instance->getTemplate(itemId)) {
            logRejected(WSCommand::GET_HUNTER_TASK_LIST, record.dump());
            continue;
        }
        // A trap already registered keeps its state; a repeated list does not plant it again or
        // reset its catches.
        if (map->getObject(MapObjectKind::HuntingTrap, record["id"].asInt())) {
            continue;
        }
        const MapCell cell = cellOf(record);
        if (const Ref<HuntingTrap> trap = map->plantHuntingTrap(cell.col, cell.row, itemId)) {
            fillTrap(*map, *trap, record);
        }
    }
}

void WSManager::processPutHuntingTrapCallback(const std::string& payload) {
    // Taken before any check, so that a rejected reply still uses up its own entry.
    const Ref<HuntingTrap> trap = trapPlaceReplyQueue.take().get();
    if (!trap) {
        return logRejected(WSCommand::HUNTING_CALLBACK, payload);
    }
    const std::size_t comma = payload.find(',');
    const Json record = Json::parse(comma == std::string::npos ? payload : payload.substr(comma + 1));
    GameMap* map = namedMap(record["mapIndex"].asInt());
    // The trap must stand on the named map, since its id is about to be registered there and
    // written into one of its blocks.
    if (!map || !isTrapRecord(record) || trap->parentMap.get() != map) {
        return logRejected(WSCommand::HUNTING_CALLBACK, payload);
    }
    fillTrap(*map, *trap, record);
    // The sprite is shown from here only when the reply already brings catches.
    if (!trap->catches.empty()) {
        trap->showSpr(true);
    }
    // Held until the method returns, covering both the lookup and the change of the block.
    const auto held = map->lock();
    if (MAPBLOCK* block = map->getMapBlock(trap->mapCol, trap->mapRow)) {
        block->setOccupant(TileType::HuntingTrap, record["id"].asInt());
    }
}

void WSManager::processTakeHuntingTrapCallback(const std::string& payload) {
    // The entry is taken even for "ERROR", which is why this comes before that test.
    const Ref<HuntingTrap> trap = trapRetrieveReplyQueue.take().get();
    if (payload == "ERROR") {
        // The trap stays with its catches, and the request that failed gives up its place in the queue.
        return;
    }
    if (!trap) {
        return logRejected(WSCommand::FINISH_HUNTER_TASK, payload);
    }
    const std::int64_t now = currentTimeMillis();
    // Finds the first catch in list order whose time has come. With times 900 and 1500 and the
    // clock at 1000, the first one is credited; at 800 there is none, and the missions hear
    // nothing.
    const auto due = std::ranges::find_if(trap->catches, [now](const wildanimal& c) { return c.time <= now; });
    if (due != trap->catches.end()) {
        MissionSystem::instance->RetrieveTrap(due->animalId, 1);
    }
    // Has to follow the mission call, because due points into the list that this clears.
    trap->clearResult();
    if (GameMap* map = trap->parentMap.get()) {
        map->retrieveHuntingTrap(trap->mapCol, trap->mapRow);
    }
    postEvent(GameCustomEvent::UPDATE_BACK_PACK);
    GameHooks::instance->backpackCheckPending = true;
}
void WSManager::processKnockAnimal(const std::string& payload) {
    // Only the part before the first comma is read as the animal's id.
    const std::optional<int> id = parseInt(Fields::first(2, payload)[0]);
    GameHooks& game = *GameHooks::instance;
    GameMap* map = game.getMapById(game.getCurrentMapId());
    if (!id || !map) {
        return log::warning("KNOCK_ANIMAL: {} names no animal on a loaded map", payload);
    }
    if (!map->isOutdoor()) {
        // Inside, the building whose interior this is keeps the animal on its list.
        Building* building = valueOr(game.interiorMapBuildings, map->mapId);
        // The cast gives null both for a missing building and for one that is no animal house, and
        // then only the map's own removal below is done.
        if (auto* house = dynamic_cast<AnimalHouse*>(building)) {
            house->knockAniaml(*id);
        }
    }
    // Runs indoors and outdoors alike; the house's list is an addition to it, not a replacement.
    map->removeAnimal(*id);
}
void WSManager::processRedeemAnimalMeatCallback(const std::string& payload) {
    const Json list = Json::parse(payload);
    if (!list.isArray()) {
        return logRejected(WSCommand::REDEEM_ANIMAL_MEAT, payload);
    }
    for (const Json& entry : list.items()) {
        const int amount = entry["amount"].asInt();
        // An amount of 0 or less is treated like an unknown item: the entry is rejected and the
        // next one is tried.
        std::unique_ptr<Item> meat =
            amount > 0 ? ItemProvider::instance->spawnItemWithAmount(entry["itemId"].asInt(), amount) : nullptr;
        if (!meat) {
            logRejected(WSCommand::REDEEM_ANIMAL_MEAT, entry.dump());
            continue;
        }
        Backpack::instance->putAndClean(std::move(meat));
        // Shown once for each entry that reached the backpack, so a list of three good entries
        // shows it three times.
        showToast("兑换成功。");
    }
}
void WSManager::processedPettingAnimals(const std::string& payload) {
    if (payload == "OK") {
        showToast("抚摸成功。");
    }
}

}  // namespace kyv
