#include <algorithm>
#include <set>

#include <fmt/format.h>

#include "server/core/Rules.h"
#include "server/rules/belongings/Belongings.h"
#include "server/rules/mines/Mines.h"
#include "server/rules/progress/Progress.h"
#include "server/rules/progress/Records.h"
#include "server/rules/social/GameBox.h"
#include "server/rules/world/Buildings.h"

// The layers of the mines: going in with a ticket and out by the HUD, down the stairs and by the lift, each layer's
// grid and its ores, and how deep the account has been.
namespace server {
namespace {

/// The lift stops at every fifth layer.
constexpr int kLiftStep = 5;
/// A rock whose item has this many values names the ore it yields in the last.
constexpr std::size_t kOreValues = 5;

/// The building whose door leads into the hall; the request names it, and is refused for any other.
const Building& hallEntrance(Request& request, int buildingId, std::optional<int> mapId = {}) {
    const std::optional<Site> entrance = ownerOfInterior(request, kMineHallMapId);
    require(entrance && entrance->buildingId == buildingId && mapId.value_or(entrance->mapId) == entrance->mapId,
            "that is not the building that leads into the mines");
    return findBuilding(request, *entrance);
}

/// The layer where the account stands: 0 in the hall, nothing outside the mines.
std::optional<int> currentLayer(Request& request) { return mineLayerOf(request, currentMapId(request)); }

/// Every layer below the hall: the maps that the client asks the mines' state of. It counts the hall as a mine map
/// of its own.
void listMineMaps(Request& request) {
    std::vector<int> mapIds;
    for (const auto& [mapId, entry] : request.read<World>().maps) {
        if (mineLayerOf(request, mapId).value_or(0) > 0) {
            mapIds.push_back(mapId);
        }
    }
    request.reply(Json::arrayOf(mapIds));
}

/// Whether the stairs of the layer are found and, where they wait for a mission, open.
bool stairsOpen(Request& request, int layer) {
    const std::optional<int> mapId = mapOfMineLayer(request, layer);
    if (!mapId || layer == 0) {
        return false;
    }
    const MineLayer& grid = readMineLayer(request, *mapId);
    const MineCell* stairs = grid.at(grid.stairs);
    return stairs && !stairs->standing() && !grid.lockPortal;
}

void enter(Request& request) {
    const int buildingId = request.arguments.integer();
    const int mapId = request.arguments.integer();
    const Building& entrance = hallEntrance(request, buildingId, mapId);
    require(currentMapId(request) == mapId, "the player is not at the entrance");
    require(request.edit<Backpack>().take(kMineTicketItemId, 1), "no mining ticket");
    // The client goes in through the entrance's portal by itself.
    static_cast<Point&>(request.edit<Whereabouts>()) = request.read<World>().portals.at(entrance.portalId).destination;
    showWhereabouts(request, mapId);
    request.reply("OK");
}

void exitMines(Request& request) {
    const Building& entrance = hallEntrance(request, request.arguments.integer());
    require(currentLayer(request).has_value(), "the player is not in the mines");
    movePlayer(request, request.read<World>().portals.at(entrance.portalId + 1).destination);
    request.reply("OK");
}

void goToLayer(Request& request) {
    const int layer = request.arguments.integer(0, 9999);
    const std::optional<int> from = currentLayer(request);
    require(from.has_value(), "the player is not in the mines");
    const std::optional<int> mapId = mapOfMineLayer(request, layer);
    require(mapId.has_value(), "the mines have no such layer");
    const bool byLift = layer == 0 || (layer % kLiftStep == 0 && layer <= request.read<Mines>().deepest);
    const bool byStairs = layer == *from + 1 && stairsOpen(request, *from);
    require(byLift || byStairs, "the way to that layer is not open");
    movePlayer(request, Point::centreOf(*mapId, layoutOf(request, *mapId).arrival));
    request.reply("OK");
    report(request, Deed::UnlockMine, layer - 1);
}

void getLayerMap(Request& request) {
    const int mapId = request.arguments.integer();
    const MineLayer& layer = readMineLayer(request, mapId);
    request.reply(Json::object({{"id", mapId},
                                {"portalMapPosition", codec::encode(layer.stairs)},
                                {"data", crypto::base64(layer.bytes())},
                                {"lockValueId", layer.lockValueId},
                                {"lockPortal", layer.lockPortal}}));
}

void unlockStairs(Request& request) {
    const int buildingId = request.arguments.integer();
    const int layer = request.arguments.integer(1, 9999);
    hallEntrance(request, buildingId, request.arguments.integer());
    const std::optional<int> mapId = mapOfMineLayer(request, layer);
    require(mapId.has_value() && currentMapId(request) == *mapId, "the player is not on that layer");
    MineLayer& grid = editMineLayer(request, *mapId);
    MineCell* stairs = grid.at(grid.stairs);
    require(stairs && !stairs->standing(), "the stairs are not found yet");
    require(grid.lockValueId != 0, "the stairs of that layer have no lock");
    require(request.read<MissionLog>().finished.contains(grid.lockValueId), "the lock's mission is not finished");
    grid.lockPortal = false;
    stairs->locked = 0;
    int& deepest = request.edit<Mines>().deepest;
    deepest = std::max(deepest, layer);
    request.reply(std::to_string(layer));
}

void getProgress(Request& request) {
    hallEntrance(request, request.arguments.integer());
    request.reply(Json::object({{"archiveLevel", request.read<Mines>().deepest}}));
}

void listOres(Request& request) {
    const std::optional<int> mapId = mapOfMineLayer(request, request.arguments.integer(0, 9999));
    require(mapId.has_value(), "the mines have no such layer");
    std::set<int> ores;
    if (const std::optional<Layout::Mine>& mine = layoutOf(request, *mapId).mine) {
        for (const Layout::Mine::Rock& rock : mine->rocks) {
            if (catalogueOf(request).item(rock.itemId).values.size() >= kOreValues) {
                ores.insert(rock.itemId);
            }
        }
    }
    request.reply(fmt::format("[{}]", fmt::join(ores, ",")));
}

}  // namespace

void addMineRules(Rules& rules) {
    rules.on(Command::GetMineMapIdList, listMineMaps);
    rules.answered(Command::EnterMineCaves, enter);
    rules.answered(Command::ExitMineMap, exitMines);
    rules.answered(Command::MineElevator, goToLayer);
    rules.on(Command::GetMineCavesMap, getLayerMap);
    rules.answered(Command::Unlock, unlockStairs);
    rules.answered(Command::GetMineCavesDate, getProgress);
    rules.answered(Command::MineCavesConfigData, listOres);
}

}  // namespace server
