// The puzzles of the mines: stones to push, gears to turn, doors to unlock, and the goals and barriers of layer 30.

#include <climits>

#include "engine/io/Json.h"
#include "foundation/Fields.h"
#include "foundation/Tables.h"
#include "foundation/Utilities.h"
#include "foundation/ui/MsgMgr.h"
#include "systems/game/GameHooks.h"
#include "systems/game/RequestHooks.h"
#include "systems/missions/MissionSystem.h"
#include "world/GameMap.h"
#include "world/mines/Mine.h"
#include "world/mines/MineSystemController.h"
#include "world/objects/buildings/Building.h"

namespace kyv {
namespace {

// Added to a cell's `itemIndex` to give the stone's item id: 33 makes 29033. It must equal
// `Mine::kFirstItemId`, or the ids would match no goal of layer 30.
constexpr int kStoneItemBase = 29000;
constexpr int kUncoveredStairsItemId = 36363;
// Compared with a door's `buildingId`; opening a door of this kind also unlocks the layer.
constexpr int kLowerCopperDoorId = 36535;
/// Lifts a pushed stone from the bottom of its cell, as the map places it.
constexpr int kPushedStoneLift = 16;

constexpr int kDoorListLayers[] = {25, 30};
constexpr int kConfiguredLayer = 30;
/// On this layer a pushed stone uncovers the stairs beneath it until that mission is done.
constexpr int kStairsUnderStoneLayer = 25;
constexpr int kStairsUnderStoneMissionId = 558;

constexpr int kLayer20GoalMissionId = 557;
constexpr MapCell kLayer20Goals[] = {{13, 6}, {14, 7}, {15, 6}, {16, 6}, {17, 6}};

// The values are the numbers in the push messages, so they must not be reordered. Rows grow
// downwards.
enum class PushDirection { Up = 0, Down = 1, Left = 2, Right = 3 };

GameMap* puzzleMap(int mapId) { return GameHooks::instance ? GameHooks::instance->getMapById(mapId) : nullptr; }

// From column 5, row 7, direction 2 leads to column 4, row 7, and direction 4 leads nowhere. The
// result may lie off the map; the caller finds that out when it looks up the cell.
std::optional<MapCell> pushTarget(MapCell cell, int direction) {
    switch (static_cast<PushDirection>(direction)) {
        case PushDirection::Up: return MapCell{cell.col, cell.row - 1};
        case PushDirection::Down: return MapCell{cell.col, cell.row + 1};
        case PushDirection::Left: return MapCell{cell.col - 1, cell.row};
        case PushDirection::Right: return MapCell{cell.col + 1, cell.row};
        default: return std::nullopt;
    }
}

/// Fills `states` from a gear or door list; false, with nothing changed, when it is not one.
bool readOpenStates(const std::string& payload, std::map<int, std::map<int, bool>>& states) {
    const std::optional<Json> list = Json::tryParse(payload);
    if (!list || !list->isArray()) {
        return false;
    }
    // All entries are checked before the first is stored, so a bad entry late in the list cannot
    // leave half of it applied.
    for (const Json& entry : list->items()) {
        if (!entry.isObject()) {
            return false;
        }
    }
    for (const Json& entry : list->items()) {
        // Merges into what is known: an entry with mapIndex 3, id 7 and open true sets
        // `states[3][7]`, and gears or doors that the list omits keep their state.
        states[entry["mapIndex"].asInt()][entry["id"].asInt()] = entry["open"].asBool();
    }
    return true;
}

/// A cell of the form {"x": column, "y": row} that lies on the map.
std::optional<MapCell> goalCell(const GameMap& map, const Json& json) {
    if (!json.isObject() || !json["x"].isInteger() || !json["y"].isInteger()) {
        return std::nullopt;
    }
    // Read as 64 bits and compared with the map's size before narrowing; otherwise 4294967296
    // could wrap to 0 and pass for a valid column.
    const std::int64_t col = json["x"].asInt64();
    const std::int64_t row = json["y"].asInt64();
    if (col < 0 || row < 0 || col >= map.width || row >= map.height) {
        return std::nullopt;
    }
    return MapCell{static_cast<int>(col), static_cast<int>(row)};
}

/// The goals and barriers of layer 30, by stone item id.
struct Layer30Config {
    std::map<int, MapCell> goals;
    std::map<int, std::pair<int, MapCell>> barriers;  ///< The barrier's id and cell.
};

/// All of it, or nothing when any goal or barrier is not numbers on the map.
std::optional<Layer30Config> readLayer30Config(const GameMap& map, std::string_view goalText,
                                               std::string_view barrierText) {
    const std::optional<Json> goals = Json::tryParse(goalText);
    const std::optional<Json> barriers = Json::tryParse(barrierText);
    if (!goals || !barriers || !goals->isObject() || !barriers->isObject()) {
        return std::nullopt;
    }
    Layer30Config layer;
    // Each key is a stone's item id written as text, and its value is the goal cell.
    for (const Json::Member& goal : goals->members()) {
        const std::optional<int> stoneId = parseInt(goal.key);
        const std::optional<MapCell> cell = goalCell(map, goal.value);
        if (!stoneId || !cell) {
            return std::nullopt;
        }
        layer.goals[*stoneId] = *cell;
    }
    // One level deeper than the goals: {"5": {"9": {"x": 4, "y": 2}}} gives stone 5 the barrier 9
    // at column 4, row 2. A stone with an empty object gets no barrier and is no error.
    for (const Json::Member& stone : barriers->members()) {
        const std::optional<int> stoneId = parseInt(stone.key);
        if (!stoneId || !stone.value.isObject()) {
            return std::nullopt;
        }
        // A stone names one barrier; where it names more, the last counts.
        for (const Json::Member& barrier : stone.value.members()) {
            const std::optional<int> barrierId = parseInt(barrier.key);
            const std::optional<MapCell> cell = goalCell(map, barrier.value);
            if (!barrierId || !cell) {
                return std::nullopt;
            }
            layer.barriers[*stoneId] = {*barrierId, *cell};
        }
    }
    return layer;
}

}  // namespace

// Stones

void MineSystemController::pushStone(int direction, int col, int row) {
    if (RequestHooks::instance) {
        RequestHooks::instance->request(WSCommand::MINE_CAVES_PUSH_STONES, direction, col, row);
    }
}

// Outside layer 30 nothing is held back here. On it, every stone may be pushed until the
// configuration has filled `layer30Tasks`.
bool MineSystemController::checkPushable(int mapId, int col, int row, int itemId) {
    if (layerOf(mapId) != kConfiguredLayer) {
        return true;
    }
    // A stone on its goal stays there.
    return std::ranges::none_of(layer30Tasks, [&](const auto& entry) {
        const TaskData_30& task = entry.second;
        return task.stoneId == itemId && task.goalCol == col && task.goalRow == row;
    });
}

// Answers for the one goal mission alone; any other mission, or a map that is not loaded, gives
// false. Each goal cell needs both the mine tile type and a living rock, and any stone will do,
// since item ids are not compared.
bool MineSystemController::checkIsCompletePushTask(int missionId, int mapId) {
    GameMap* map = puzzleMap(mapId);
    if (missionId != kLayer20GoalMissionId || !map) {
        return false;
    }
    return std::ranges::all_of(kLayer20Goals, [map](MapCell goal) {
        const MAPBLOCK* block = map->getMapBlock(goal.col, goal.row);
        const MineCell* cell = map->getMineMapBlock(goal.col, goal.row);
        return block && cell && block->tileType == TileType::Mine && map->getMine(cell->rockId);
    });
}

void MineSystemController::callBackPushStone(const std::string& payload) {
    // The reply to a push ends its wait whatever it says, or the avatar could push nothing more.
    pushPending = false;
    if (payload == "ERROR") {
        return;
    }
    const Fields fields(payload);
    // Map, column and row must not be negative. Direction may be any integer here, because
    // `pushTarget` refuses the unknown ones.
    const std::optional<int> mapId = fields.intInRange(0, 0, INT_MAX);
    const std::optional<int> direction = fields.intInRange(1, INT_MIN, INT_MAX);
    const std::optional<int> col = fields.intInRange(2, 0, INT_MAX);
    const std::optional<int> row = fields.intInRange(3, 0, INT_MAX);
    GameMap* map = mapId ? puzzleMap(*mapId) : nullptr;
    if (fields.size() != 4 || !map || !direction || !col || !row) {
        return logRejected(WSCommand::MINE_CAVES_PUSH_STONES, payload);
    }
    const MapCell from{*col, *row};
    const std::optional<MapCell> to = pushTarget(from, *direction);
    MineCell* source = map->getMineMapBlock(from.col, from.row);
    MineCell* target = to ? map->getMineMapBlock(to->col, to->row) : nullptr;
    // The last refusal. Everything up to here only reads the map, so a rejected reply moves
    // nothing.
    if (!source || !target) {
        return logRejected(WSCommand::MINE_CAVES_PUSH_STONES, payload);
    }
    Mine* stone = map->getMine(source->rockId);
    if (!stone) {
        return;
    }
    // Must be read before the swap below, after which `source` describes what used to be in the
    // target cell.
    const int stoneItemId = kStoneItemBase + source->itemIndex;

    // Moves the stone in the grid and on the screen alike. For column 3, row 5 it stands 3.5 tiles
    // across and `kPushedStoneLift` short of 6 tiles down.
    stone->setMapPos(to->col, to->row);
    stone->setPos({(static_cast<float>(to->col) + 0.5f) * kTileSize,
                   static_cast<float>((to->row + 1) * kTileSize - kPushedStoneLift)},
                  true);
    // The whole record travels with the stone, `rockId` included, so looking up the target cell
    // now finds it. What the target held goes to the cell left behind.
    std::swap(*source, *target);

    const int layer = layerOf(*mapId);
    MissionSystem& missions = *MissionSystem::getInstance();
    // The cell left behind either receives the stairs or becomes passable; only the second case
    // resets its block here.
    if (layer == kStairsUnderStoneLayer && !missions.isMissionFinish(kStairsUnderStoneMissionId)) {
        map->spawnMinePortal(from.col, from.row, kUncoveredStairsItemId, true);
        missions.pushTpTopAwayStone(*mapId);
    } else {
        const auto held = map->lock();
        MAPBLOCK& block = *map->getMapBlock(from.col, from.row);
        block.tileType = TileType::None;
        block.blocked = false;
    }
    {
        // Must come before the goal check below, which counts a cell only when its tile type is
        // `Mine`. The lock covers just these writes and is released before the check.
        const auto held = map->lock();
        MAPBLOCK& block = *map->getMapBlock(to->col, to->row);
        block.tileType = TileType::Mine;
        block.blocked = true;
    }

    // Once the mission is finished the goals are no longer tested, so further pushes do not report
    // it again.
    if (!missions.isMissionFinish(kLayer20GoalMissionId) && checkIsCompletePushTask(kLayer20GoalMissionId, *mapId)) {
        log::info("push layer_20 stone");
        missions.pushBoxToPositon(*mapId);
    }
    if (layer == kConfiguredLayer) {
        // Both stone and cell must match, so a stone on another stone's goal opens nothing. The
        // barrier is removed by the object id found in its cell, and a cell off the map is
        // skipped.
        for (const auto& [id, task] : layer30Tasks) {
            if (task.stoneId == stoneItemId && task.goalCol == to->col && task.goalRow == to->row) {
                if (const MAPBLOCK* barrier = map->getMapBlock(task.barrierCol, task.barrierRow)) {
                    map->removeBuildingById(barrier->objectId);
                }
                showToast("推到指定位置了。");
            }
        }
    }
}

// Layer 30

void MineSystemController::getLayerConfig(int mapId) {
    // Sends the layer's number, not the map's id; for other layers there is nothing to ask.
    if (layerOf(mapId) == kConfiguredLayer && RequestHooks::instance) {
        RequestHooks::instance->request(WSCommand::GET_MINE_CONFIG, kConfiguredLayer);
    }
}

void MineSystemController::callBackGetMineConfig(const std::string& payload) {
    // The layer, a part that the client does not read, the goals and the barriers.
    const Fields parts(payload, '-', 4);
    const std::optional<int> layer = parseInt(parts[0]);
    // The map of layer 30 must be loaded when the reply arrives, since the cells are checked
    // against its width and height.
    const GameMap* map = puzzleMap(valueOr(layerMapMap, kConfiguredLayer));
    if (parts.size() != 4 || layer != kConfiguredLayer || !map) {
        return logRejected(WSCommand::GET_MINE_CONFIG, payload);
    }
    const std::optional<Layer30Config> layer30 = readLayer30Config(*map, parts[2], parts[3]);
    if (!layer30) {
        return logRejected(WSCommand::GET_MINE_CONFIG, payload);
    }
    // Reached only when the whole configuration was readable. Goals and barriers arrive separately
    // and meet in one task per stone id; tasks from an earlier reply that this one does not
    // mention remain.
    for (const auto& [stoneId, goal] : layer30->goals) {
        TaskData_30& task = layer30Tasks[stoneId];
        task.stoneId = stoneId;
        task.goalCol = goal.col;
        task.goalRow = goal.row;
    }
    for (const auto& [stoneId, barrier] : layer30->barriers) {
        TaskData_30& task = layer30Tasks[stoneId];
        task.barrierId = barrier.first;
        task.barrierCol = barrier.second.col;
        task.barrierRow = barrier.second.row;
    }
}

// Gears

void MineSystemController::getGearInfo(int mapId) {
    if (RequestHooks::instance) {
        RequestHooks::instance->request(WSCommand::GET_MINE_ORGAN_LIST, mapId);
    }
}

void MineSystemController::callBackGetGearInfo(const std::string& payload) {
    if (!readOpenStates(payload, gearStates)) {
        logRejected(WSCommand::GET_MINE_ORGAN_LIST, payload);
    }
}

// True only for a gear that is listed and still off. Before the list has arrived the answer is
// false, so an unknown gear cannot be turned.
bool MineSystemController::checkIsCanTurnOn(int mapId, int gearId) {
    const auto map = gearStates.find(mapId);
    if (map == gearStates.end()) {
        return false;
    }
    const auto gear = map->second.find(gearId);
    return gear != map->second.end() && !gear->second;
}

// Marks the gear under the current map, after which `checkIsCanTurnOn` refuses it. Without hooks
// the mark goes under map 0.
void MineSystemController::turnOnGear(int gearId) {
    if (RequestHooks::instance) {
        RequestHooks::instance->request(WSCommand::MINE_ORGAN_UNLCOK, gearId);
    }
    // The server does not answer: the gear stays on here whatever becomes of the request.
    gearStates[GameHooks::instance ? GameHooks::instance->getCurrentMapId() : 0][gearId] = true;
}

// Doors

void MineSystemController::getDoorInfo(int mapId) {
    // Door lists are asked for on layers 25 and 30 alone.
    if (contains(kDoorListLayers, layerOf(mapId)) && RequestHooks::instance) {
        RequestHooks::instance->request(WSCommand::GET_MINE_DOOR_LIST, mapId);
    }
}

void MineSystemController::callBackGetDoorInfo(const std::string& payload) {
    if (!readOpenStates(payload, doorStates)) {
        logRejected(WSCommand::GET_MINE_DOOR_LIST, payload);
    }
}

void MineSystemController::useKeyUnLockDoor(int doorId, int keySlot) {
    if (RequestHooks::instance) {
        // Slots count from 0 here and from 1 in the request: slot 0 is sent as 1.
        RequestHooks::instance->request(WSCommand::OPEN_MINE_CAVES_DOOR, doorId, keySlot + 1);
    }
}

// The door's state changes only on this reply, unlike a gear's, which changes as soon as it is
// turned. An "ERROR" leaves the door shut.
void MineSystemController::callBackOpenDoor(const std::string& payload) {
    if (payload == "ERROR") {
        return;
    }
    const Fields fields(payload);
    const std::optional<int> doorId = fields.intInRange(0, 0, INT_MAX);
    const std::optional<int> mapId = fields.intInRange(1, 0, INT_MAX);
    const GameMap* map = mapId ? puzzleMap(*mapId) : nullptr;
    // Found by its id on its own map, so a reply for a map that is no longer loaded is rejected
    // and not remembered.
    const Building* door = map && doorId ? map->getBuildingById(*doorId) : nullptr;
    if (fields.size() != 2 || !door) {
        return logRejected(WSCommand::OPEN_MINE_CAVES_DOOR, payload);
    }
    doorStates[*mapId][*doorId] = true;
    // The hooks need no test here: without them `puzzleMap` would have given no map, and so no
    // door. The portal itself may be missing.
    if (Portal* inside = GameHooks::instance->getPortal(door->inPortalId)) {
        inside->flag = true;
    }
    // Tests the kind of door, `buildingId`, and not `doorId`, which names this single door on the
    // map.
    if (door->buildingId == kLowerCopperDoorId) {
        unLockLayer(*mapId, layerOf(*mapId));
    }
}

}  // namespace kyv
