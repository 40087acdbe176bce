// The puzzles of the mines: stones to push, gears to turn and copper doors to unlock with their keys.

#include <algorithm>

#include "server/core/Rules.h"
#include "server/rules/belongings/Belongings.h"
#include "server/rules/mines/Mines.h"
#include "server/rules/progress/Progress.h"
#include "server/rules/progress/Records.h"
#include "server/rules/world/Grid.h"

namespace server {
namespace {

constexpr int kGearItemId = 36509;
constexpr int kCopperDoorIds[] = {36535, 36536, 36537};
/// The one copper door that leads down.
constexpr int kLowerDoorItemId = 36535;
constexpr int kDoorLayer = 30;
/// A door's item names its key in this value.
constexpr std::size_t kKeyValue = 1;

constexpr int kPushedOnceTag = 110;
constexpr int kPushedAgainTag = 122;

/// On this layer the stairs lie under a stone, which uncovers them while that mission is open.
constexpr int kCoveredStairsLayer = 25;
constexpr int kCoveredStairsMissionId = 558;
/// Its stones count once all five of these cells hold one, on whatever layer the client sees them.
constexpr int kPushGoalMissionId = 557;
constexpr Cell kPushGoals[] = {{13, 6}, {14, 7}, {15, 6}, {16, 6}, {17, 6}};

enum Direction { Up, Down, Left, Right };

Cell neighbour(Cell cell, int direction) {
    switch (direction) {
        case Up: return {cell.col, cell.row - 1};
        case Down: return {cell.col, cell.row + 1};
        case Left: return {cell.col - 1, cell.row};
        default: return {cell.col + 1, cell.row};
    }
}

/// The map that the player stands on, when it is a layer with a grid.
int currentLayerMap(Request& request) {
    const int mapId = currentMapId(request);
    const std::optional<int> layer = mineLayerOf(request, mapId);
    require(layer && *layer > 0, "the player is on no layer of the mines");
    return mapId;
}

bool finished(Request& request, int missionId) { return request.read<MissionLog>().finished.contains(missionId); }

/// A cell where a stone can go: floor with nothing on it, and not the stairs.
bool hasRoom(Request& request, int mapId, const MineLayer& layer, Cell cell) {
    const MineCell* mine = layer.at(cell);
    if (!mine || mine->standing() || mine->openIt != 0 || cell == layer.stairs) {
        return false;
    }
    const Grid grid(request, mapId);
    const Block& block = grid.at(cell);
    return block.ground == Ground::Floor && block.occupant == Occupant::None && !block.blocked;
}

void pushStone(Request& request) {
    const int direction = request.arguments.integer(Up, Right);
    const Cell from = readCell(request);
    const int mapId = currentLayerMap(request);
    MineLayer& layer = editMineLayer(request, mapId);
    MineCell* stone = layer.at(from);
    require(stone && stone->standing(), "no stone stands there");
    const ItemInfo& item = catalogueOf(request).item(stone->itemId());
    require(item.hasTag(kPushedOnceTag) || item.hasTag(kPushedAgainTag), "that does not move");
    const Cell to = neighbour(from, direction);
    require(hasRoom(request, mapId, layer, to), "the stone has no room there");
    std::swap(*stone, *layer.at(to));

    // The client counts these for itself, seeing the same cells.
    if (*mineLayerOf(request, mapId) == kCoveredStairsLayer && !finished(request, kCoveredStairsMissionId)) {
        report(request, Deed::PushStoneOffTeleport, mapId);
    }
    if (!finished(request, kPushGoalMissionId) &&
        std::ranges::all_of(kPushGoals, [&](Cell goal) { return layer.at(goal) && layer.at(goal)->standing(); })) {
        report(request, Deed::PushBoxToPosition, mapId);
    }
    request.reply(fmt::format("{},{},{},{}", mapId, direction, from.col, from.row));
}

/// The buildings of that kind on a layer, each with whether it is on or open.
Json stateList(Request& request, int mapId, const std::map<int, bool>& states, auto isOfKind) {
    Json list = Json::array();
    for (const auto& [id, building] : readMap(request, mapId).buildings) {
        if (isOfKind(building.itemId)) {
            const auto state = states.find(id);
            list.push(
                Json::object({{"mapIndex", mapId}, {"open", state != states.end() && state->second}, {"id", id}}));
        }
    }
    return list;
}

int readLayerMap(Request& request) {
    const int mapId = request.arguments.integer();
    const std::optional<int> layer = mineLayerOf(request, mapId);
    require(layer && *layer > 0, "no layer of the mines");
    return mapId;
}

void listGears(Request& request) {
    const int mapId = readLayerMap(request);
    request.reply(stateList(request, mapId, readMineLayer(request, mapId).gears,
                            [](int itemId) { return itemId == kGearItemId; }));
}

void turnOnGear(Request& request) {
    const int gearId = request.arguments.integer();
    const int mapId = currentLayerMap(request);
    const MapState& map = readMap(request, mapId);
    const auto gear = map.buildings.find(gearId);
    require(gear != map.buildings.end() && gear->second.itemId == kGearItemId, "no gear of that id");
    bool& on = editMineLayer(request, mapId).gears[gearId];
    require(!on, "the gear is on already");
    on = true;
    report(request, Deed::OpenGear, mapId);
}

bool isCopperDoor(int itemId) { return std::ranges::find(kCopperDoorIds, itemId) != std::end(kCopperDoorIds); }

void listDoors(Request& request) {
    const int mapId = readLayerMap(request);
    request.reply(stateList(request, mapId, readMineLayer(request, mapId).doors, isCopperDoor));
}

void openDoor(Request& request) {
    const int doorId = request.arguments.integer();
    const int slot = readSlot(request);
    const int mapId = currentLayerMap(request);
    require(*mineLayerOf(request, mapId) == kDoorLayer, "copper doors are on layer 30 only");
    const MapState& map = readMap(request, mapId);
    const auto door = map.buildings.find(doorId);
    require(door != map.buildings.end() && isCopperDoor(door->second.itemId), "no copper door of that id");
    bool& open = editMineLayer(request, mapId).doors[doorId];
    require(!open, "the door is open already");
    const ItemInfo& doorItem = catalogueOf(request).item(door->second.itemId);
    const int keyId = doorItem.values.size() > kKeyValue ? doorItem.value(kKeyValue) : 0;
    require(keyId != 0 && itemInSlot(request, slot).id == keyId, "that is not the door's key");
    takeFromSlot(request, slot);
    open = true;
    if (door->second.itemId == kLowerDoorItemId) {
        report(request, Deed::UnlockMineDoor, mapId);
    }
    request.reply(fmt::format("{},{}", doorId, mapId));
}

/// Layer 30's stones, their goals and the barriers that they open. The sample's layers stop above it, and its map
/// would name them; without it there are none.
void getLayerConfig(Request& request) {
    const int layer = request.arguments.integer();
    require(layer == kDoorLayer && mapOfMineLayer(request, layer), "no configuration for that layer");
    request.reply(fmt::format("{}-0-{{}}-{{}}", layer));
}

}  // namespace

void addMinePuzzleRules(Rules& rules) {
    rules.answered(Command::MineCavesPushStones, pushStone);
    rules.on(Command::MineOrganUnlock, turnOnGear);
    rules.answered(Command::OpenMineCavesDoor, openDoor);
    rules.on(Command::GetMineOrganList, listGears);
    rules.on(Command::GetMineDoorList, listDoors);
    rules.on(Command::GetMineLayerConfig, getLayerConfig);
}

}  // namespace server
