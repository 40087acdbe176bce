/*
 * Brings signs, clothes stands, carpets, chests, tables and beds in line with the server's
 * replies. A handler parses its payload, finds the building by map id and building id, and
 * overwrites the state that the reply covers; carpets and chests can also be spawned here. The
 * chest list is complete, so chests that it leaves out are removed, while the other lists touch
 * only what they name. A table is emptied, refilled and then updated, in that order.
 */
#include <set>

#include "engine/io/Json.h"
#include "foundation/Fields.h"
#include "foundation/events/EventMgr.h"
#include "foundation/ui/MsgMgr.h"
#include "net/WSManager.h"
#include "net/handlers/BuildingLookup.h"
#include "net/handlers/MapReply.h"
#include "systems/items/ItemProvider.h"
#include "world/objects/buildings/Bed.h"
#include "world/objects/buildings/Box.h"
#include "world/objects/buildings/ClothesStand.h"
#include "world/objects/buildings/PlaceableTable.h"
#include "world/objects/buildings/Sign.h"
#include "world/objects/props/Carpet.h"

namespace kyv {
namespace {

/// A coordinate on a table's top, which the client counts from 1.
int tableCoordinate(const Json& value) { return std::clamp(value.asInt(), -1, INT16_MAX) + 1; }

// Moves a chest that is already known by its id, or spawns one. The cell is checked first, so a
// chest is never moved to or created on a map that is not loaded or a cell outside it.
void placeBox(const Json& record) {
    const int id = record["bid"].asInt();
    const auto [col, row] = cellOf(record);
    GameMap* map = GameHooks::instance->getMapById(record["mapIndex"].asInt());
    if (!map || !map->isInside(col, row)) {
        log::warning("chest {} stands on no known cell", id);
    } else if (Box* box = GameHooks::instance->getBox(id)) {
        box->setMapPos(col, row);
        // The drawing position is one row further than the cell: a chest in cell (3, 4) is placed
        // at (3, 5) times the tile size.
        box->setPos(Vec2{col, row + 1} * kTileSize, true);
        map->addBox(box);
    } else {
        map->spawnBox(col, row, record["itemId"].asInt(), nullptr, id);
    }
}

}  // namespace

void WSManager::processGetSignBoard(const std::string& payload) {
    if (payload == "ERROR") {
        showToast("包含违禁词！");
        return;
    }
    // Only the first two commas split, so the sign's own text may contain commas: "12,3,Hi, all"
    // is sign 12 on map 3 with the text "Hi, all".
    const Fields fields = Fields::first(3, payload);
    // An empty text skips the lookup, and the sign keeps what it says.
    if (auto* sign = fields[2].empty() ? nullptr : namedBuilding<Sign>(fields.intAt(1), fields.intAt(0))) {
        sign->setContent(fields[2]);
    }
}

void WSManager::processGetHangerMap(const std::string& payload) {
    const Fields fields = Fields::first(2, payload);
    const Json stands = Json::parse(fields[1]);
    for (const auto& [buildingId, record] : stands.members()) {
        const int itemId = record["itemId"].asInt();
        // Item 0 needs no template and goes on to setClothes as 0; any other id must be known.
        if (itemId != 0 && !ItemProvider::instance->getTemplate(itemId)) {
            logRejected(WSCommand::GET_HANGER_MAP, fmt::format("stand {} with item {}", buildingId, itemId));
        } else if (auto* stand = namedBuilding<ClothesStand>(fields.intAt(0), leadingInt(buildingId))) {
            stand->setClothes(itemId);
        }
    }
}

void WSManager::processGetCarpetPositionList(const std::string& payload) {
    const MapReply reply(payload);
    // When the map is not loaded, records() is empty, so reply.map is never null inside this loop.
    for (const Json& record : reply.records()) {
        const Item* item = ItemProvider::instance->getTemplate(record["itemId"].asInt());
        if (!item) {
            log::warning("carpet {} is of an unknown item", record["id"].asInt());
            continue;
        }
        const auto [col, row] = cellOf(record);
        if (Carpet* carpet = reply.map->spawnCarpet(col, row, item->itemId, false, record["id"].asInt())) {
            // A record without a beauty of its own takes the first value of the item's template.
            carpet->beauty = record["beauty"].asInt(item->value(0));
        }
    }
}

void WSManager::processGetBoxPositionList(const std::string& payload) {
    const Json list = Json::parse(payload);
    // A reply that is no array has to stop here: taken as an empty list, it would make the sweep
    // below remove every chest.
    if (!list.isArray()) {
        return logRejected(WSCommand::GET_BOX_POSITION_LIST, payload);
    }
    std::set<int> listed;
    for (const Json& record : list.items()) {
        placeBox(record);
        // The id counts as listed even when placeBox could not place the chest, so a chest with a
        // bad cell is not swept away.
        listed.insert(record["bid"].asInt());
    }
    // The loop runs over a copy of the table, because erasing from boxTable while walking it would
    // invalidate the iterator.
    for (const auto& [id, box] : std::map(GameHooks::instance->boxTable)) {
        if (listed.contains(id)) {
            continue;
        }
        box->clear();
        // The registry entry goes only if it still is this very chest; another object under the
        // same id stays.
        if (GameMap* map = box->parentMap; map && map->getObject(MapObjectKind::Box, id) == box) {
            map->removeObject(MapObjectKind::Box, id);
        }
        GameHooks::instance->boxTable.erase(id);
    }
}

void WSManager::processGetTableList(const std::string& payload) {
    const Json reply = Json::parse(payload);
    auto* table = namedBuilding<PlaceableTable>(reply["mapIndex"].asInt(), reply["id"].asInt());
    if (!table) {
        return;
    }
    // Old cells and items are dropped first, so that the reply replaces the table's content and
    // does not add to it.
    table->clearData();
    for (const Json& block : reply["tableMapData"].items()) {
        const Json& cell = block["mapPosition"];
        // tableCoordinate clamps before it adds 1: 0 becomes 1, -5 becomes 0, and a huge value
        // cannot overflow.
        table->addTableGridList({tableCoordinate(cell["x"]), tableCoordinate(cell["y"]), block["itemId"].asInt()});
    }
    for (const Json& item : reply["tableItems"].items()) {
        const Json& cell = item["firstPosition"];
        table->addTableItemList({item["itemId"].asInt(), tableCoordinate(cell["x"]), tableCoordinate(cell["y"]),
                                 item["jewelryBoxId"].asInt(), item["boxSwitch"].asInt()});
    }
    table->tableUpdate(table->getId());
}

void WSManager::processGetBedList(const std::string& payload) {
    const Json list = Json::parse(payload);
    for (const Json& record : list.items()) {
        if (auto* bed = namedBuilding<Bed>(record["mapIndex"].asInt(), record["id"].asInt())) {
            // The berths are replaced as a whole, not merged.
            bed->berths = record["cardBerthsList"].asInts();
        }
    }
}

void WSManager::processSleep(const std::string& payload) {
    if (payload == "OK") {
        postEvent(GameCustomEvent::UPDATE_CARD_SLEEP_VIEW);
        isSleep();
    }
}

}  // namespace kyv
