#include <fmt/format.h>

#include "server/core/Rules.h"
#include "server/rules/belongings/Roster.h"
#include "server/rules/fieldwork/Use.h"
#include "server/rules/mines/Mines.h"
#include "server/rules/progress/Progress.h"

// The rocks and chests of the mines' layers. The pickaxe lowers a rock's hit points by its power, once the power is
// above the rock's hardness; a rock that gives way leaves its yield and springs the trap under it. Each blow is told
// to the client by the cell's new state (287), which the client applies once its rock has crumbled.
namespace server {
namespace {

constexpr int kChestTag = 102;
/// Stones are pushed, never broken.
constexpr int kStoneTags[] = {110, 122};

/// What a trap of each kind takes from the card, as the client takes it.
int trapStamina(int trapType) {
    switch (trapType) {
        case 1: return 10;
        case 2: return 5;
        case 3: return 12;
        case 4: return 6;
        default: return 2;
    }
}

/// The cell as the client reads a rock result: column, row, blocked, hit points, whether something stands there,
/// whether it is open, the map, a field that is not read, and whether the blow crushed a rock.
void tellCell(Request& request, int mapId, Cell cell, const MineCell& state, bool crushed) {
    const bool standing = state.standing();
    request.push(Command::MineCavesMapBlockDataCallback,
                 fmt::format("{},{},{},{},{},{},{},0,{}", cell.col, cell.row, standing ? 1 : 0, state.hp,
                             state.secondType, state.openIt, mapId, crushed ? 1 : 0));
}

/// The rock or chest on the cell gives way: its yield falls out, and the trap under it springs on the current card,
/// which has paid for the blow by then. The stairs under a rock hold no trap.
void breakUp(Request& request, int mapId, Cell cell, MineCell& state, int blowStamina) {
    const MineLayer& layer = readMineLayer(request, mapId);
    const ItemInfo& item = catalogueOf(request).item(state.itemId());
    if (state.trapType != 0 && !(layer.stairs == cell)) {
        Card& card = request.edit<Roster>().current();
        const int afterBlow = card.stamina >= blowStamina ? card.stamina - blowStamina : card.stamina;
        if (const int cost = trapStamina(state.trapType); afterBlow >= cost) {
            card.stamina -= cost;
        }
    }
    state.hp = 0;
    state.secondType = 0;
    state.trapType = 0;
    dropItems(request, mapId, cell, {{item.value(2), item.value(3)}});
}

}  // namespace

void mineLayerRock(const Use& use) {
    Request& request = use.request;
    MineCell& state = editMineCell(request, use.mapId, use.cell);
    require(state.standing(), "no rock stands there");
    const ItemInfo& rock = catalogueOf(request).item(state.itemId());
    require(std::ranges::none_of(kStoneTags, [&](int tag) { return rock.hasTag(tag); }),
            "a stone is pushed, not broken");
    // As on the farm, a rock withstands a pickaxe that is exactly as hard.
    require(use.item.value(0) > state.hardness, "the rock is too hard");
    const int rockId = state.rockId;
    state.hp = static_cast<std::uint16_t>(std::max(state.hp - use.item.value(0), 0));
    const bool crushed = state.hp == 0;
    if (crushed) {
        breakUp(request, use.mapId, use.cell, state, kPickaxeStamina);
        // The client counts a mine rock by the id that it keeps it under, and a crushed one by its map.
        report(request, Deed::BreakRock, rockId);
        report(request, Deed::CrushStones, use.mapId);
    }
    tellCell(request, use.mapId, use.cell, state, crushed);
}

namespace {

void openChest(Request& request) {
    const int mapId = request.arguments.integer();
    const Cell cell{request.arguments.integer(), request.arguments.integer()};
    require(currentMapId(request) == mapId, "the player is on another map");
    MineCell& state = editMineCell(request, mapId, cell);
    require(state.standing() && catalogueOf(request).item(state.itemId()).hasTag(kChestTag), "no closed chest there");
    request.reply("OK");
    const int rockId = state.rockId;
    breakUp(request, mapId, cell, state, 0);
    // The client's chest breaks up as a rock does, and counts as one.
    report(request, Deed::BreakRock, rockId);
    tellCell(request, mapId, cell, state, false);
}

}  // namespace

void addRockRules(Rules& rules) { rules.answered(Command::OpenOreChests, openChest); }

}  // namespace server
