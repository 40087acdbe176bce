// What a map keeps besides its objects: scopes, locked areas, teleport circles, mailboxes and treasure boxes.

#include "foundation/Tables.h"
#include "foundation/events/EventMgr.h"
#include "foundation/ui/UIViewMgr.h"
#include "net/WSManager.h"
#include "net/handlers/MapReply.h"
#include "systems/game/HudHooks.h"
#include "systems/missions/MissionSystem.h"
#include "world/areas/MapUnlockManager.h"
#include "world/objects/buildings/Building.h"

namespace kyv {
namespace {

/// Calls `apply` with each record whose "mapIndex" is loaded, and its map.
template <class Apply>
void forEachMapRecord(const std::string& payload, Apply apply) {
    // Shared by the handlers whose records each name their own map. Records of maps that are not
    // loaded are logged by namedMap and skipped, so apply always gets a real map.
    const Json list = Json::parse(payload);
    for (const Json& record : list.items()) {
        if (GameMap* map = namedMap(record["mapIndex"].asInt())) {
            apply(*map, record);
        }
    }
}

// The member pointer chooses which of the map's tables is filled, so teleports and mailboxes share
// this code. Flags are set one by one; ids that the reply leaves out keep their old value.
void readUnlockFlags(const std::string& payload, std::map<int, bool> GameMap::*table) {
    forEachMapRecord(payload, [table](GameMap& map, const Json& record) {
        (map.*table)[record["id"].asInt()] = record["unlock"].asBool();
    });
}

}  // namespace

void WSManager::processGetMapScopeList(const std::string& payload) {
    forEachMapRecord(payload, [](GameMap& map, const Json& record) {
        const MapScope scope{cellFrom(record["start"]), cellFrom(record["end"]), record["animalLimitList"].asInts()};
        const auto isNear = [](MapCell corner) {
            return corner.col >= -GameMap::kMaxSide && corner.col <= GameMap::kMaxSide &&
                   corner.row >= -GameMap::kMaxSide && corner.row <= GameMap::kMaxSide;
        };
        // Corners may be negative, but no further out than kMaxSide on either axis. The return
        // leaves only the lambda, so one bad scope does not stop the rest.
        if (!isNear(scope.start) || !isNear(scope.end)) {
            return logRejected(WSCommand::GET_MAP_SCOPE_LIST, record.dump());
        }
        // A scope that comes again under the same id replaces the earlier one.
        map.scopes[record["id"].asInt()] = scope;
    });
}

void WSManager::processGetUnlockedScope(const std::string& payload) {
    MapUnlockManager& areas = *MapUnlockManager::instance;
    for (const int areaId : Json::parse(payload).asInts()) {
        areas.processUnlock(areaId);
    }
    // The clouds are rebuilt once, after all areas are unlocked, so that they reflect the final
    // state and not each step.
    areas.removeAllCloud();
    areas.createCloud();
}

void WSManager::processUnlockScopeCallback(const std::string& payload) {
    MapUnlockManager& areas = *MapUnlockManager::instance;
    const std::optional<int> areaId = parseInt(payload);
    // Only an area that the manager has an entry for may be unlocked; the check precedes every
    // change.
    if (!areaId || !areas.entries.contains(*areaId)) {
        return logRejected(WSCommand::UNLOCK_SCOPE_CALLBACK, payload);
    }
    // Must come before unlockedCount() is read below, so that the cumulative mission is told of a
    // count taken after this unlock.
    areas.processUnlock(*areaId);
    areas.removeCloudByIndex(*areaId);
    MissionSystem::getInstance()->unlockMapId(*areaId);
    MissionSystem::getInstance()->unlockMapCumulative(areas.unlockedCount());
    postEvent(GameCustomEvent::UNLOCK_MAP, *areaId);
}

void WSManager::processTp(const std::string&) {
    // The move itself comes with the server's next position.
    const GameHooks& game = *GameHooks::instance;
    // A null or non-building target makes the cast null, and the minimap is then left alone.
    auto* target = dynamic_cast<Building*>(game.teleportTarget.get());
    if (HudHooks* hud = HudHooks::get(); hud && target && UIViewMgr::getInstance()->isViewShow(UINAME::Main)) {
        hud->updateMiniMapPos(game.getCurrentMapId(), target, {-384, 32});
    }
}

void WSManager::processTpInfo(const std::string& payload) { readUnlockFlags(payload, &GameMap::unlockedTeleports); }

void WSManager::processMailInfo(const std::string& payload) { readUnlockFlags(payload, &GameMap::unlockedMailboxes); }

void WSManager::processGetTreasureInfo(const std::string& payload) {
    // A reply is about one map, which only its records name.
    bool first = true;
    forEachMapRecord(payload, [&first](GameMap& map, const Json& record) {
        // True for the first record on a loaded map and false from then on, so the old boxes are
        // cleared once and not before each record. A reply without such a record clears nothing.
        if (std::exchange(first, false)) {
            map.treasureInfo.clear();
        }
        // The id is both the key and the first member of the entry, so that an entry can be used
        // without its key.
        const int id = record["id"].asInt();
        map.treasureInfo[id] = {id, record["open"].asBool(), record["openTime"].asInt64(),
                                record["disposable"].asBool()};
    });
}

void WSManager::processGetMineMapIdList(const std::string& payload) {
    for (const int mapId : Json::parse(payload).asInts()) {
        // Ids are added in the order they arrive, and one that is already in the list is not added
        // again, so the reply may be repeated.
        if (!contains(minemapIdList, mapId)) {
            minemapIdList.push_back(mapId);
        }
    }
}

// These two only acknowledge.
void WSManager::processMissionPlace(const std::string&) {}
void WSManager::processMailUnlock(const std::string&) {}

}  // namespace kyv
