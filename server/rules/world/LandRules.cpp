/*
 * Each rule here checks its conditions, then edits the world and settles what the player pays or
 * gains. Buying an area marks it in the player's own `World`, while a pickup takes the drop out of
 * the world that `worldToWork` gives and puts the goods with the player who asked. A ground change
 * is judged on a fresh `Grid`, since what occupies a cell is spread over several lists.
 */
#include "server/core/Rules.h"
#include "server/rules/belongings/Belongings.h"
#include "server/rules/belongings/Roster.h"
#include "server/rules/fieldwork/Use.h"
#include "server/rules/progress/Progress.h"
#include "server/rules/world/Grid.h"
#include "server/rules/world/Guests.h"

// The land itself: buying areas, changing the ground, and picking up what lies on it.
namespace server {
namespace {

void buyArea(Request& request) {
    const int areaId = request.arguments.integer();
    const std::map<int, Area>& areas = request.tables.get<Atlas>().areas;
    std::set<int>& unlocked = request.edit<World>().unlockedAreas;
    // The insert both tests and marks: `second` is false for an area bought before. `contains`
    // must come first, or an unknown id would be marked.
    require(areas.contains(areaId) && unlocked.insert(areaId).second, "no such locked area");
    const Area& area = areas.at(areaId);
    require(request.read<Town>().beauty >= area.beauty, "too little beauty");
    require(request.edit<Backpack>().take(area.items, 1), "too few materials");
    payCopper(request, area.copper);
    addTownExp(request, area.townExp);
    request.push(Command::UnlockScopeCallback, areaId);
    report(request, Deed::BuyArea, areaId);
    // The set already holds the new area, so the third purchase after two reports 3.
    report(request, Deed::AreasInAll, 0, std::ssize(unlocked));
}

// The client sends each bank that new water turns to grass as a change of its own, even under a tree.
void changeGround(Request& request) {
    const Cell cell = readCell(request);
    // The bounds run from grass, 1, to floor, 6, and so leave out void, shoal and reef.
    const auto ground = static_cast<Ground>(
        request.arguments.integer(static_cast<int>(Ground::Grass), static_cast<int>(Ground::Floor)));
    const int mapId = currentMapId(request);
    // The block is copied because the grid is a temporary: a reference into it would dangle after
    // this line.
    const Block block = Grid(request, mapId).at(cell);
    const bool isBare = block.occupant == Occupant::None && block.road == 0 && block.carpetId == 0;
    // A cell outside the map reads as void as well, which keeps the edit below within the grid.
    require(block.ground != Ground::Void, "no ground there");
    // Grass passes whatever stands on the cell; any other ground needs it bare and its area
    // bought.
    require(ground == Ground::Grass || (isBare && !block.locked), "the ground is in use");
    editMap(request, mapId).ground[cell] = ground;
    spendStamina(request, request.read<LastTool>().stamina);
}

void pickUp(Request& request) {
    const int dropId = request.arguments.integer();
    auto& drops = editMap(worldToWork(request), currentMapId(request)).drops;
    const auto found = drops.find(dropId);
    // The last moment counts: a drop whose expiry equals `now` can still be taken.
    require(found != drops.end() && request.now <= found->second.expiry, "no such drop");
    require(found->second.owner == guestMark(request), "that drop is another player's");
    // Extracting takes the entry off the map but keeps it alive in `picked`, so `drop` stays valid
    // to the end.
    const auto picked = drops.extract(found);
    const Drop& drop = picked.mapped();
    Stack stack = Stack::of(catalogueOf(request).item(drop.itemId), drop.amount);
    stack.quality = drop.quality;
    require(give(request, stack), "no room");
    report(request, Deed::PickUp, drop.itemId, drop.amount);
}

}  // namespace

void addLandRules(Rules& rules) {
    rules.on(Command::GetUnlockedScope,
             [](Request& request) { request.reply(Json::arrayOf(request.read<World>().unlockedAreas)); });
    rules.on(Command::UnlockScope, buyArea);
    rules.on(Command::ChangeMapBlock, changeGround);
    rules.on(Command::PickUp, pickUp);
}

}  // namespace server
