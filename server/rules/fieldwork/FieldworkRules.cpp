/*
 * Finds the handler for a used item by its type and registers the fieldwork commands. useItem
 * first lets consume deal with the slot; failing that, it takes the matching row of kUsages and
 * calls its handler with a Use, whose area and anchor turn the facing into cells. What it then
 * notes in LastTool is the stamina that a later harvest pays.
 */
#include "server/core/Rules.h"
#include "server/rules/belongings/Roster.h"
#include "server/rules/fieldwork/Use.h"
#include "server/rules/fishing/Fishing.h"
#include "server/rules/snares/Snares.h"
#include "server/rules/world/Guests.h"
#include "server/rules/world/Plants.h"

// One request stands for the use of every tool, seed and thing that is placed: the item in the slot decides.
namespace server {
namespace {

struct Usage {
    int itemType;
    void (*apply)(const Use&);
    // What useItem charges once the handler is done; at 0 any cost is left to the handler.
    int stamina = 0;
};

// Both enums number the same item types, and the first matching row wins, so a type must not
// appear twice in kUsages.
constexpr int typeOf(Goods goods) { return static_cast<int>(goods); }
constexpr int typeOf(Placed placed) { return static_cast<int>(placed); }

// The watering can pays by itself, since a refill is free.
constexpr Usage kUsages[] = {
    {typeOf(Goods::Pickaxe), mine, kPickaxeStamina},
    {typeOf(Goods::Hoe), hoe, 2},
    {typeOf(Goods::Axe), chop, 2},
    {typeOf(Goods::WateringCan), water},
    {typeOf(Goods::FishingRod), castRod, 6},
    {typeOf(Goods::CrabCage), setCage},
    {typeOf(Goods::Sickle), reap},
    {typeOf(Placed::Seed), sow},
    {typeOf(Placed::FruitTree), sow},
    {typeOf(Goods::Shovel), dig, 2},
    {typeOf(Placed::Tree), sow},
    {typeOf(Placed::Building), build},
    {typeOf(Placed::Fence), putFence},
    {typeOf(Placed::Road), layRoad},
    {typeOf(Placed::Ornament), build},
    {typeOf(Placed::Flower), sow},
    {typeOf(Placed::Chest), putChest},
    {typeOf(Placed::Furniture), build},
    {typeOf(Placed::AnyFurniture), build},
    {typeOf(Placed::WallPicture), hangPicture},
    {typeOf(Goods::Fertiliser), fertilise},
    {typeOf(Placed::Carpet), layCarpet},
    {typeOf(Goods::DugFlower), replant},
    {typeOf(Goods::DugFruitTree), replant},
    {typeOf(Goods::DugTree), replant},
    {typeOf(Goods::HuntingTrap), setTrap},
};

void useItem(Request& request) {
    const int slot = readSlot(request);
    const Cell cell = readCell(request);
    const auto facing = static_cast<Facing>(request.arguments.integer(0, 3));
    if (consume(request, slot)) {
        return;
    }
    const ItemInfo& item = itemInSlot(request, slot);
    const Usage* usage = std::ranges::find(kUsages, item.type, &Usage::itemType);
    require(usage != std::end(kUsages), "that item has no use here");
    // The world whose land is worked may belong to another request than the player's, so grid and
    // plants come from it, while slot and stamina stay with the player.
    Request& world = worldToUse(request, item.type);
    const int mapId = currentMapId(request);
    const Grid grid(world, mapId);
    require(!grid.at(cell).locked, "not the player's land");
    usage->apply({request, world, slot, item, mapId, growPlants(world, mapId), grid, cell, grid.at(cell), facing});
    // Charged after the handler, so a refused use never gets this far.
    spendStamina(request, usage->stamina);
    // A hoe is paid by the cell, and a harvest tills none.
    request.edit<LastTool>().stamina = usage->apply == hoe ? 0 : usage->stamina;
}

}  // namespace

// Rows run away from the player, starting with the cell itself; up and left count downwards. Width
// 3 and length 2 facing left from (5, 5) cover columns 5 and 4, rows 4 to 6. An even width covers
// one cell less.
std::vector<Cell> Use::area(int width, int length) const {
    const bool upright = facing == Facing::Up || facing == Facing::Down;
    const int step = facing == Facing::Up || facing == Facing::Left ? -1 : 1;
    const int half = (width - 1) / 2;
    std::vector<Cell> cells;
    for (int ahead = 0; ahead < length; ++ahead) {
        for (int aside = -half; aside <= half; ++aside) {
            cells.push_back({cell.col + (upright ? aside : ahead * step), cell.row + (upright ? ahead * step : aside)});
        }
    }
    return cells;
}

// For a thing 3 wide and 2 high at (10, 10), facing left gives (8, 10), down gives (10, 11), and
// up or right the cell itself.
Cell Use::anchor(int width, int height) const {
    return {cell.col - (facing == Facing::Left ? width - 1 : 0), cell.row + (facing == Facing::Down ? height - 1 : 0)};
}

void addFieldworkRules(Rules& rules) {
    // Without this, the first harvest after a login would be charged for a tool used before it.
    rules.onLogin([](Request& request) { request.edit<LastTool>() = {}; });
    rules.answered(Command::UseTool, useItem);
    rules.answered(Command::Harvest, harvest);
    rules.on(Command::ClearHangingDecoration, takePictureDown);
    // The side to which a tree fell matters only to onlookers.
    rules.on(Command::TheTreeFell, [](Request& request) { request.arguments.integers(); });
}

}  // namespace server
