/*
 * Sends the requests for entering, leaving, descending and unlocking in the mines, and applies the
 * replies to the maps, the HUD and the progress kept here. A request returns nothing to its
 * caller; the matching callBack method runs later with the reply's payload. Grids, unlocks,
 * progress and rewards are checked before anything of them is stored, so a malformed reply leaves
 * the previous state in place. Layers and map ids are translated through two tables that the
 * constructor fills. `goingDown` ties both halves together: it is set when the player heads for
 * the next layer and cleared when a reply reports the outcome.
 */
#include "world/mines/MineSystemController.h"

#include <algorithm>
#include <cstring>

#include "engine/io/Json.h"
#include "engine/io/Settings.h"
#include "foundation/Fields.h"
#include "foundation/Utilities.h"
#include "foundation/events/EventMgr.h"
#include "foundation/ui/MsgMgr.h"
#include "foundation/ui/UIViewMgr.h"
#include "systems/game/GameHooks.h"
#include "systems/game/HudHooks.h"
#include "systems/game/RequestHooks.h"
#include "systems/items/Backpack.h"
#include "systems/missions/MissionSystem.h"
#include "world/GameMap.h"
#include "world/mines/LightSystemController.h"
#include "world/objects/buildings/Building.h"

namespace kyv {
namespace {

constexpr int kTicketItemId = 67001;
constexpr int kStairsItemId = 36363;
constexpr std::string_view kHintShownKey = "mineTips";

struct LayerMission {
    int layer;
    int missionId;
};
/// Started when the player goes down to the layer.
constexpr LayerMission kLayerMissions[] = {{5, 164}, {15, 556}, {20, 557}, {25, 558}, {30, 598}};

/// The question that the controller is not asked in play: whether layer 5's lamps may be skipped.
constexpr int kLampsMissionId = 164;
constexpr int kMazeMissionId = 556;

template <class... Args>
void send(WSCommand command, const Args&... args) {
    // Without a RequestHooks instance the request is dropped silently, and the caller cannot tell
    // the difference.
    if (RequestHooks::instance) {
        RequestHooks::instance->request(command, args...);
    }
}

/// The building whose door leads into the entrance hall, and the map that it stands on.
const Building* hallEntrance() {
    GameHooks* game = GameHooks::instance;
    if (!game) {
        return nullptr;
    }
    // The key is the interior map, the value the building outside it. The result is null both
    // without a running game and when no building is registered for the hall, so callers have to
    // check it.
    const auto found = game->interiorMapBuildings.find(kMineEntranceMapId);
    return found == game->interiorMapBuildings.end() ? nullptr : found->second.get();
}

int currentMapId() { return GameHooks::instance ? GameHooks::instance->getCurrentMapId() : 0; }

void showFloorLabel() {
    if (HudHooks* hud = HudHooks::get()) {
        hud->isShowMineUI(true, currentMapId());
    }
}

}  // namespace

MineSystemController* MineSystemController::getInstance() {
    static MineSystemController instance;
    return &instance;
}

// Assigns a newly constructed controller over the singleton, so pointers from `getInstance` stay
// valid while progress, waiting rock results and puzzle states return to their defaults and the
// layer tables are filled again.
void MineSystemController::clear() { *getInstance() = {}; }

MineSystemController::MineSystemController() {
    // Writes both directions at once so that the two tables stay inverse to each other. With (161,
    // 12, 30), layer 12 is map 161 and layer 30 is map 161 + 30 - 12 = 179.
    const auto addLayers = [this](int firstMapId, int firstLayer, int lastLayer) {
        for (int layer = firstLayer; layer <= lastLayer; ++layer) {
            const int mapId = firstMapId + layer - firstLayer;
            mapLayerMap[mapId] = layer;
            layerMapMap[layer] = mapId;
        }
    };
    // The map ids come in three separate runs: layer 11 is map 143 but layer 12 is 161, and layer
    // 31 is 182, not 180. Layers must therefore be translated through the tables, never by
    // arithmetic on map ids.
    addLayers(132, 0, 11);
    addLayers(161, 12, 30);
    addLayers(182, 31, 31);
}

// 0 is also the real number of the first layer, map 132, so a result of 0 does not tell by itself
// whether the map belongs to the mines; `mapLayerMap.contains` does.
int MineSystemController::layerOf(int mapId) const {
    const auto found = mapLayerMap.find(mapId);
    return found == mapLayerMap.end() ? 0 : found->second;
}

// Requests

void MineSystemController::enterMine() {
    // The ticket is only looked for here. `callBackEnterMine` takes it from the backpack once the
    // reply is "OK", so a refused entry does not use one up.
    if (!Backpack::instance || Backpack::instance->getItemListByItemId(kTicketItemId).empty()) {
        return showToast("采矿卷不足!");
    }
    UIViewMgr::getInstance()->transitionFade();
    send(WSCommand::ENTER_MINE_CAVES, entranceBuildingId, entranceMapId);
}

void MineSystemController::exitMineMap() {
    UIViewMgr::getInstance()->transitionFade();
    send(WSCommand::EXIT_MINE_MAP, entranceBuildingId);
    // Done with the request and not on the reply, because `callBackExitMine` does nothing.
    LightSystemController::getInstance()->releaseShader();
}

void MineSystemController::enterMineByLayer(int layer) {
    UIViewMgr::getInstance()->hideView(UINAME::MineCommon);
    UIViewMgr::getInstance()->transitionFade();
    send(WSCommand::MINE_ELEVATOR, layer);
    // The mission system gets the number of the layer above the target: for layer 6 it is passed
    // 5.
    MissionSystem::getInstance()->unlockMine(layer - 1);
    // Starts with the request, without waiting for the reply. Layer 15 finds mission 556; layer 16
    // is not in the table, so the search reaches the end and nothing starts.
    if (const auto* mission = std::ranges::find(kLayerMissions, layer, &LayerMission::layer);
        mission != std::end(kLayerMissions)) {
        MissionSystem::getInstance()->startMission(mission->missionId, false);
    }
}

void MineSystemController::goNextLayerHandler(int mapId) {
    // Swallows repeated calls while a move is under way; otherwise each would send another
    // elevator request.
    if (goingDown) {
        return;
    }
    // The step is taken in layers because map ids have gaps: from map 143, layer 11, it leads to
    // layer 12, which is map 161.
    enterMineByLayer(layerOf(mapId) + 1);
    goingDown = true;
}

void MineSystemController::unLockLayer(int, int layer) {
    const Building* entrance = hallEntrance();
    if (!entrance) {
        return log::warning("mines: no building leads into the hall, so layer {} cannot be unlocked", layer);
    }
    const GameMap* town = entrance->parentMap.get();
    send(WSCommand::UNLOCK, entrance->getId(), layer, town ? town->mapId : 0);
}

void MineSystemController::getMineData() {
    if (const Building* entrance = hallEntrance()) {
        send(WSCommand::GET_MINE_CAVES_DATE, entrance->getId());
    }
}

void MineSystemController::getReward(int layer) { send(WSCommand::MINE_CAVES_CONFIG_DATA, layer); }

bool MineSystemController::checkIsCanGoNext(int missionId) const {
    // For an id other than 164 the answer is false without asking the mission system.
    return missionId == kLampsMissionId && MissionSystem::getInstance()->isMissionFinish(kMazeMissionId);
}

// Replies

void MineSystemController::callBackEnterMine(const std::string& payload) {
    // Cleared before the payload is examined, so that a refusal does not leave
    // `goNextLayerHandler` blocked.
    goingDown = false;
    if (payload != "OK") {
        return;
    }
    if (Backpack::instance) {
        Backpack::instance->consumeItem(kTicketItemId, 1, true);
    }
    if (HudHooks* hud = HudHooks::get()) {
        hud->createExitLabel();
    }
    showFloorLabel();
    if (GameHooks::instance) {
        GameHooks::instance->portalTo(entrancePortalId);
    }
    LightSystemController::getInstance()->createDrakLayer();
    // The setting is written whether or not the hook is filled, so the hint gets one chance per
    // stored settings.
    if (settings::getInt(kHintShownKey) != 1) {
        if (layerHooks.showNotice) {
            layerHooks.showNotice("注意", "        这么暗的矿洞，你需要使用包袱里的火折子。", "好的");
        }
        settings::setInt(kHintShownKey, 1);
    }
}

void MineSystemController::callBackEnterNextLayer(const std::string&) {
    goingDown = false;
    if (layerHooks.stopAvatar) {
        layerHooks.stopAvatar();
    }
    LightSystemController::getInstance()->updateDrakLayer();
    showFloorLabel();
}

void MineSystemController::callBackCreateMineMap(const std::string& payload) {
    const Json reply = Json::parse(payload);
    const int mapId = reply["id"].asInt();
    GameMap* map = GameHooks::instance ? GameHooks::instance->getMapById(mapId) : nullptr;
    // The id must belong to a layer and not merely to a loaded map, since maps outside the mines
    // can be loaded too.
    if (!reply.isObject() || !mapLayerMap.contains(mapId) || !map) {
        return log::warning("mines: ignored the grid of map {}, which is no loaded layer", mapId);
    }
    const std::string bytes = b64decode(reply["data"].asString());
    // The expected size comes from the loaded map, not from the reply, and must match exactly: a
    // 20 by 10 map needs 200 * sizeof(MineCell) bytes. The copy below relies on this, and on
    // `MineCell` being trivially copyable with the layout in which the bytes arrive.
    const std::size_t cellCount = static_cast<std::size_t>(map->width) * map->height;
    if (bytes.size() != cellCount * sizeof(MineCell)) {
        // The layer keeps the grid that it has.
        return log::warning("mines: refused a grid of {} bytes for map {} of {} x {} cells", bytes.size(), mapId,
                            map->width, map->height);
    }
    std::vector<MineCell> cells(cellCount);
    std::memcpy(cells.data(), bytes.data(), bytes.size());

    map->lockValueId = reply["lockValueId"].asInt();
    map->lockPortal = reply["lockPortal"] == Json(true);
    map->clearMineData();
    LightSystemController::getInstance()->getLightStateList(mapId);
    const Json& stairs = reply["portalMapPosition"];
    map->mineDoorCell = {stairs["x"].asInt(), stairs["y"].asInt()};
    map->setMineCells(std::move(cells));
    // The rock results that were waiting are about the grid that has gone.
    pendingBlockUpdates.erase(mapId);
    // Comes last, so that it works on the new lock, door cell and grid together.
    map->refreshMine();
    log::info("*******************portalInfo: mapId: {}, x: {}, y: {}", mapId, map->mineDoorCell.col,
              map->mineDoorCell.row);
}

void MineSystemController::callBackUnLock(const std::string& payload) {
    if (payload == "ERROR") {
        return;
    }
    // The upper bound is the last key of the ordered table, 31. As layers 0 to 31 all have an
    // entry, the range check also keeps `at` below from throwing.
    const std::optional<int> layer = Fields(payload).intInRange(0, 0, layerMapMap.rbegin()->first);
    if (!layer) {
        return log::warning("mines: ignored the unlock reply \"{}\"", payload);
    }
    GameMap* map = GameHooks::instance ? GameHooks::instance->getMapById(layerMapMap.at(*layer)) : nullptr;
    if (map) {
        map->unLockMinePortal(map->mineDoorCell.col, map->mineDoorCell.row, kStairsItemId);
    }
    // Recorded even when the layer's map is not loaded. The maximum keeps an unlock higher up from
    // lowering the progress: with 12 stored, a reply of 5 leaves 12.
    archiveLevel = std::max(archiveLevel, *layer);
}

void MineSystemController::callBackMineData(const std::string& payload) {
    if (payload == "ERROR") {
        return;
    }
    const Json reply = Json::parse(payload);
    const Json& level = reply["archiveLevel"];
    // A null level is accepted as well as an integer. Unlike an unlock, this reply replaces the
    // stored progress outright and may lower it.
    if (!reply.isObject() || !(level.isNull() || level.isInteger())) {
        return log::warning("mines: ignored the progress reply \"{}\"", payload);
    }
    archiveLevel = level.asInt();
    postEvent(GameCustomEvent::MINE_DATA_CALLBACK);
}

void MineSystemController::callBackGetReward(const std::string& payload) {
    const std::string_view text = payload;
    // The length is tested first because `front` and `back` need a non-empty view. An empty
    // payload and "[]" both mean that there are no rewards.
    const bool bracketed = text.size() >= 2 && text.front() == '[' && text.back() == ']';
    if (!text.empty() && !bracketed) {
        return log::warning("mines: ignored the reward reply \"{}\"", payload);
    }
    std::vector<int> ids;
    if (text.size() > 2) {
        for (const std::string& piece : Fields(text.substr(1, text.size() - 2))) {
            const std::optional<int> id = parseInt(piece);
            if (!id) {
                return log::warning("mines: ignored the reward reply \"{}\"", payload);
            }
            ids.push_back(*id);
        }
    }
    // The ids are gathered aside and moved in only after every piece has parsed, so one bad piece
    // keeps the earlier list and posts no event.
    rewardIds = std::move(ids);
    postEvent(GameCustomEvent::MINE_REWARD_CALLBACK);
}

}  // namespace kyv
