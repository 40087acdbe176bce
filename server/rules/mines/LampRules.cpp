// The lamps on the walls of the mines, which the player lights with a fire starter.

#include <fmt/format.h>

#include <map>
#include <set>

#include "server/core/Rules.h"
#include "server/rules/belongings/Belongings.h"
#include "server/rules/progress/Progress.h"
#include "server/rules/world/World.h"

namespace server {

/// The lamps that the player has lit, by map. A lamp stays lit.
struct LitLamps {
    static constexpr std::string_view kSection = "lamps";

    std::map<int, std::set<int>> byMap;

    void fields(auto& field) { field("byMap", byMap); }
};

namespace {

/// The wall decoration that is a lamp, as the client knows it too.
constexpr int kWallLamp = 38037;
constexpr int kFireStarterType = 68;

/// The lamp that hangs on that cell, or 0.
int lampAt(const MapState& map, Cell cell) {
    for (const auto& [id, picture] : map.pictures) {
        if (picture.itemId == kWallLamp && picture.cell == cell) {
            return id;
        }
    }
    return 0;
}

// "slot,col,row" on the player's map → "map,lamp".
void lightTheLamp(Request& request) {
    const int slot = readSlot(request);
    const Cell cell = readCell(request);
    require(itemInSlot(request, slot).type == kFireStarterType, "no fire starter in that slot");
    const int mapId = currentMapId(request);
    const int lampId = lampAt(readMap(request, mapId), cell);
    require(lampId != 0, "no lamp on that cell of the player's map");
    require(request.edit<LitLamps>().byMap[mapId].insert(lampId).second, "the lamp is lit already");
    report(request, Deed::LightTheLamp, mapId);
    request.reply(fmt::format("{},{}", mapId, lampId));
}

// "map" → "map*[lit lamps]", or "map*{}" for a map without lamps.
void getLightState(Request& request) {
    const int mapId = request.arguments.integer();
    const MapState& map = readMap(request, mapId);
    const bool hasLamps =
        std::ranges::any_of(map.pictures, [](const auto& picture) { return picture.second.itemId == kWallLamp; });
    if (!hasLamps) {
        return request.reply(fmt::format("{}*{{}}", mapId));
    }
    const auto& lit = request.read<LitLamps>().byMap;
    const auto found = lit.find(mapId);
    request.reply(fmt::format("{}*{}", mapId, found == lit.end() ? "[]" : Json::arrayOf(found->second).dump()));
}

}  // namespace

void addLampRules(Rules& rules) {
    rules.on(Command::LightTheLamp, lightTheLamp);
    rules.on(Command::GetLightState, getLightState);
}

}  // namespace server
