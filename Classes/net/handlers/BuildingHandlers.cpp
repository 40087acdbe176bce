// The buildings and walls of a map, and what hangs and is shown in them.

#include "actors/npc/BehaviorController.h"
#include "actors/npc/Npc.h"
#include "actors/player/Player.h"
#include "foundation/Tables.h"
#include "foundation/Utilities.h"
#include "foundation/ui/MsgMgr.h"
#include "net/WSManager.h"
#include "net/handlers/BuildingLookup.h"
#include "net/handlers/MapReply.h"
#include "systems/crafting/CraftManager.h"
#include "systems/game/GuideHooks.h"
#include "systems/game/HudHooks.h"
#include "systems/items/ItemProvider.h"
#include "systems/missions/MissionSystem.h"
#include "views/crafting/GetBuildControll.h"
#include "world/mines/MineSystemController.h"
#include "world/objects/buildings/BuildingDataProvider.h"
#include "world/objects/buildings/Museum.h"
#include "world/objects/props/Wall.h"
#include "world/placement/Placed.h"

namespace kyv {
namespace {

constexpr int kMineEntranceItemId = 22064;
constexpr int kWallLampItemId = 38037;
/// The controller looks a building up by its door or its interior only on the maps up to this one.
constexpr int kLastMapIdWithDoors = 99;

/// The context guide that placing an item starts.
const std::map<int, int> kGuideByPlacedItem{{36033, 35}, {36202, 10}, {22060, 33}, {22094, 33}};
constexpr int kGuideIconItemId = 37003;
constexpr int kPlacedItemGuideIcon = 12;

/// The lower-left corner of a cell, which may be far outside any map.
Vec2 footOf(MapCell cell) { return Vec2{cell.col, cell.row + 1.0} * kTileSize; }

void noteMineEntrance(const Building& building, const GameMap& map) {
    // buildingId is the kind of building, while getId() is the one standing on the map; the
    // controller is given the latter. Both the map's listing and a finished upgrade come through
    // here, so the entrance follows a replaced building.
    if (building.buildingId == kMineEntranceItemId) {
        MineSystemController::getInstance()->entranceBuildingId = building.getId();
        MineSystemController::getInstance()->entranceMapId = map.mapId;
    }
}

void placeListedBuilding(GameMap& map, const Json& record) {
    const int itemId = record["typeId"].asInt();
    const int id = record["id"].asInt();
    const MapCell cell = cellOf(record);
    const Vec2 foot = footOf(cell);
    // Dummy buildings take their own path and end here: beauty, owner, doors and the mine entrance
    // are not read for them.
    if (contains(dummyBuildingIdList, itemId)) {
        return map.spawnDummyBuilding(itemId, foot.x, foot.y, cell.col, cell.row, id, record["moveLock"].asBool());
    }
    // The grid has its footprint, and the portal list its portals.
    Building* building = map.spawnBuilding(itemId, foot.x, foot.y, nullptr, id, -1, true);
    // A building that the map refuses is skipped, and the caller goes on with the next record.
    if (!building) {
        return;
    }
    building->beauty = record["beauty"].asInt();
    building->inPortalId = record["inPortalId"].asInt();
    building->ownerId = static_cast<int>(record["ownerId"].asInt64());
    building->occupied = record["moveLock"].asBool();
    // A portal id below 1 means that there is no door. Otherwise the building is indexed twice:
    // with inPortalId 12 and a portal whose mapId is 40, it is found under 12 in one table and
    // under 40 in the other. The second entry needs the portal to be known already.
    if (GameHooks& game = *GameHooks::instance; map.mapId <= kLastMapIdWithDoors && building->inPortalId >= 1) {
        game.entryPortalBuildings[building->inPortalId] = building;
        if (const Portal* door = game.getPortal(building->inPortalId)) {
            game.interiorMapBuildings[door->mapId] = building;
        }
    }
    noteMineEntrance(*building, map);
}

void placeListedWall(GameMap& map, const Json& record) {
    const auto [col, row] = cellOf(record);
    // Walls are placed by cell, without the foot position that buildings need. A refused wall is
    // skipped.
    if (Wall* wall = map.spawnWall(record["typeId"].asInt(), col, row, false, record["id"].asInt(), false)) {
        wall->beauty = record["beauty"].asInt();
        wall->occupied = record["moveLock"].asBool();
    }
}

/// Puts what the server has announced on the map. Gives its id: 0 for an item that stands nowhere, and none when the
/// map refuses it.
std::optional<int> placeAnnounced(GameMap& map, const Item& item, const PlaceData& place, const Json& record) {
    if (item.type == ItemType::Wall) {
        Wall* wall = map.spawnWall(item.itemId, place.col, place.row, true, GameMap::kNewId, true);
        if (!wall) {
            return std::nullopt;
        }
        // The beauty comes from the item's first value, whereas a listed wall gets it from the
        // server's record.
        wall->beauty = item.value(0);
        return wall->getId();
    }
    if (!contains(std::array{ItemType::Building, ItemType::Decoration, ItemType::IndoorBuilding,
                             ItemType::IndoorOutdoorBuilding},
                  item.type)) {
        // Such an item has no object on the map, yet 0 is still a value in the optional, so the
        // caller carries on with beauty, missions and guides.
        return 0;
    }
    const Vec2 foot = footOf({place.col, place.row});
    // Without a portalId in the record the building gets -1, the same as a listed building.
    Building* building =
        map.spawnBuilding(item.itemId, foot.x, foot.y, &place, GameMap::kNewId, record["portalId"].asInt(-1), false);
    if (!building) {
        return std::nullopt;
    }
    building->beauty = item.value(0);
    building->ownerId = static_cast<int>(record["ownerId"].asInt64());
    return building->getId();
}

void startPlacementGuides(int itemId) {
    // An item outside the table gives 0, which starts no guide; 36202 gives guide 10.
    if (const int guideId = valueOr(kGuideByPlacedItem, itemId)) {
        GuideHooks::check(guideId);
    }
    // The HUD is fetched only for the one item that adds an icon, and it may not be there.
    if (HudHooks* hud = itemId == kGuideIconItemId ? HudHooks::get() : nullptr) {
        hud->addGuideIcon(kPlacedItemGuideIcon);
    }
}

/// Those of the building's NPCs who are on the shown map walk to its door.
void callResidents(const Building& building) {
    const GameHooks& game = *GameHooks::instance;
    const GameMap* shown = game.currentMap;
    // A kind of building without an entry in the table has no residents to call, and the loop does
    // not run.
    for (const BuildingNpcInfo& place : valueOr(flexibleBuildingNPCList, building.buildingId)) {
        Npc* npc = game.getNpcById(place.npcId);
        // Residents on other maps stay where they are, because the door's position is looked up on
        // the shown map.
        if (shown && npc && npc->parentMap.get() == shown) {
            // The resident's place is handed to the behaviour controller before the walk to the
            // door begins.
            BehaviorController::getInstance()->getNPCBehavior()->add({place.npcId, place.mapId, place.col, place.row});
            const Vec2 door = shown->getPortalPosById(building.inPortalId);
            npc->moveToNewBuilding(static_cast<int>(door.x), static_cast<int>(door.y));
        }
    }
}

}  // namespace

void WSManager::processGetBuildingList(const std::string& payload) {
    // Map id, item type, then the records as JSON in the last field.
    const Fields fields = Fields::first(3, payload);
    GameMap* map = namedMap(fields.intAt(0));
    if (!map) {
        return;
    }
    const auto type = static_cast<ItemType>(fields.intAt(1));
    const Json list = Json::parse(fields[2]);
    // The type decides how every record is read. One that is in neither group places nothing and
    // is not logged.
    if (type == ItemType::Building || type == ItemType::IndoorBuilding || type == ItemType::IndoorOutdoorBuilding) {
        for (const Json& record : list.items()) {
            placeListedBuilding(*map, record);
        }
    } else if (type == ItemType::Wall || type == ItemType::IndoorWall) {
        for (const Json& record : list.items()) {
            placeListedWall(*map, record);
        }
        // Done once, after the loop, when all the listed walls are standing.
        map->updateWallSprite();
    }
}

void WSManager::processBuildingBuildCallback(const std::string& payload) {
    const Json record = Json::parse(payload);
    // Kept in both forms: the map gets the decoded bytes in the PlaceData, while Player::place
    // further down is given the text as it arrived. The reference stays valid as long as the
    // record does.
    const std::string& data = record["data"].asString();
    const std::string bytes = b64decode(data);
    const PlaceData place{cellOf(record).col,
                          cellOf(record).row,
                          record["width"].asInt(),
                          record["height"].asInt(),
                          {bytes.begin(), bytes.end()}};
    GameMap* map = namedMap(record["mapIndex"].asInt());
    const Item* item = ItemProvider::instance->getTemplate(record["typeId"].asInt());
    // Both are needed before anything is placed, so a rejected reply changes nothing.
    if (!map || !item) {
        return logRejected(WSCommand::BUILDING_BUILD_CALLBACK, payload);
    }
    const std::optional<int> id = placeAnnounced(*map, *item, place, record);
    // Tests for a missing value, not for 0, which stands for an item without an object on the map.
    if (!id) {
        return logRejected(WSCommand::BUILDING_BUILD_CALLBACK, payload);
    }

    // Buildings of others are placed as well, but only the player's own are reported to the
    // missions and to Player, and only they add beauty, and not for a guest. In the other cases
    // addBeauty is still called, with 0.
    const bool own = record["ownerId"].asInt64() == GameHooks::instance->userId;
    GameHooks::instance->addBeauty(own && !isGuest() ? item->value(0) : 0, true);
    if (own) {
        reportPlacement(item->itemId, *map);
        Player::instance->place(item->itemId, place.col, place.row, place.width, place.height, data, *id);
    }
    // Not tied to the owner: it runs for whoever placed the item.
    startPlacementGuides(item->itemId);
    // A placed chest of this list makes the client ask for the map's chests again.
    if (contains(baoXiangList, item->itemId)) {
        request(WSCommand::GET_TREASURE_BOX_LIST, map->mapId);
    }
}

void WSManager::processUpgradeBuildingFinish(const std::string& payload) {
    // Answered before the payload is split, so the queue is left alone.
    if (payload == "ERROR") {
        return showToast("完成队列失败！");
    }
    const Fields fields = Fields::first(3, payload);
    const Json record = Json::parse(fields[2]);
    // First, since a building that is still busy cannot be taken away.
    CraftManager::instance->finishQueueCallback(fields.intAt(0));

    GameHooks& game = *GameHooks::instance;
    GameMap* map = namedMap(fields.intAt(1));
    const MapCell cell = cellOf(record);
    // The reply names a cell, not the old building's id, so the building is found through the
    // block there. The block's objectId is read as a building's id only when its tile type says
    // so.
    const MAPBLOCK* anchor = map ? map->getMapBlock(cell.col, cell.row) : nullptr;
    const bool onBuilding =
        anchor && (anchor->tileType == TileType::Building || anchor->tileType == TileType::SolidBuilding);
    // Held by a Ref because its ownerId is still read after shoveTile has cleared the cell.
    const Ref<Building> old = onBuilding ? map->getBuildingById(anchor->objectId) : nullptr;
    const Item* item = ItemProvider::instance->getTemplate(record["typeId"].asInt());
    const BuildingEntry* entry = item ? BuildingDataProvider::instance->getById(item->itemId) : nullptr;
    if (!old || !entry) {
        return logRejected(WSCommand::UPGRADE_BUILDING_FINISH, payload);
    }
    // Both ends are noted while the old building can still be asked. Portal 12 linked to 13 gives
    // {12, 13}; a building without a door gives a first number below 1 and a second of 0, and
    // neither is erased at the end.
    const Portal* oldDoor = old->inPortalId >= 1 ? game.getPortal(old->inPortalId) : nullptr;
    const std::array oldPortals{old->inPortalId, oldDoor ? oldDoor->linkedId : 0};

    // The server has finished the work, whether or not the job was known here.
    old->setBusy(false, ItemType::None);
    // Clears the cell first, since the new building is put on the same spot.
    map->shoveTile(cell.col, cell.row, 0, 1, 1);
    const PlaceData place = footprintAt(cell, *entry);
    const Vec2 foot = footOf(cell);
    // The new building takes the id that the reply gives, unlike an announced one, which is
    // spawned with kNewId.
    Building* building = map->spawnBuilding(item->itemId, foot.x, foot.y, &place, record["id"].asInt(), -1, false);
    if (!building) {
        return logRejected(WSCommand::UPGRADE_BUILDING_FINISH, payload);
    }
    building->beauty = item->value(0);
    // The owner is carried over from the old building and is not read from the reply.
    building->ownerId = old->ownerId;
    // Needs the new building, since the residents are sent to its door.
    callResidents(*building);
    noteMineEntrance(*building, *map);
    game.addBeauty(building->beauty, true);
    for (const int portalId : oldPortals) {
        if (portalId >= 1) {
            game.portalTable.erase(portalId);
        }
    }
    // Chests and people are requested again once the new building stands and the old portals are
    // gone.
    getBoxPositionList();
    getNpcList();
    GetBuildControll::getInstance()->updateRedPoint();
}

void WSManager::processGetHangingDecorationList(const std::string& payload) {
    const MapReply reply(payload);
    for (const Json& record : reply.records()) {
        const auto [col, row] = cellOf(record);
        const int itemId = record["itemId"].asInt();
        // The last argument is true for the wall lamp alone.
        reply.map->spawnWallDecor(col, row, itemId, record["recyclable"].asBool(), record["id"].asInt(),
                                  itemId == kWallLampItemId);
    }
}

void WSManager::processGetTreasures(const std::string& payload) {
    const Fields fields = Fields::first(3, payload);
    // The reply gives the building before the map, while namedBuilding takes the map first, hence
    // the crossed indices.
    Museum* museum = namedBuilding<Museum>(fields.intAt(1), fields.intAt(0));
    if (!museum) {
        return;
    }
    int slot = 0;
    for (const int itemId : Json::parse(fields[2]).asInts()) {
        // The slot is counted before an empty place is skipped, so gaps keep their position: 501,
        // 0, 502 puts 501 in slot 1 and 502 in slot 3.
        if (++slot; itemId <= 0) {
            continue;
        }
        // An unknown item is logged and leaves its slot untouched; those after it are still
        // placed.
        if (ItemProvider::instance->getTemplate(itemId)) {
            museum->putArtifact(itemId, slot);
        } else {
            logRejected(WSCommand::GET_TREASURES, fmt::format("item {} in slot {}", itemId, slot));
        }
    }
}

}  // namespace kyv
