/*
 * Answers the client's requests to move, to jump to a teleport circle, and to list and open
 * circles and mailboxes. Each change of place goes through `movePlayer`, which stores the position
 * and pushes it to the client, so a bad step is corrected by the same message that confirms a good
 * one. Circles and mailboxes share their handlers and differ in the item id bound in front.
 */
#include <fmt/format.h>

#include "server/core/Rules.h"
#include "server/rules/belongings/Workshop.h"
#include "server/rules/progress/Progress.h"
#include "server/rules/world/Buildings.h"
#include "server/rules/world/Grid.h"

// Walking, portals, and the teleport circles and mailboxes that are opened on the spot.
namespace server {
namespace {

constexpr int kTeleportCircleId = 26388;
constexpr int kMailboxId = 22079;

bool isOpen(Request& request, int mapId, int portalId) {
    for (const auto& [id, building] : readMap(request, mapId).buildings) {
        // A portal in a building's door is shut while the workshop counts that building as busy;
        // one that belongs to no building on this map only has to exist.
        if (building.portalId == portalId) {
            return !request.read<Workshop>().isBusy({mapId, id});
        }
    }
    return request.read<World>().portals.contains(portalId);
}

// The client sends no more positions until it is answered, so one outside the map is answered with the last good one.
void move(Request& request) {
    const int x = request.arguments.integer();
    const Point reported{currentMapId(request), x, request.arguments.integer()};
    const Grid grid(request, reported.mapId);
    const Block& block = grid.at(reported.cell());
    if (reported.x < 0 || reported.y < 0 || !grid.contains(reported.cell())) {
        movePlayer(request, request.read<Whereabouts>());
    } else if (block.occupant == Occupant::Portal && isOpen(request, reported.mapId, block.id)) {
        // `at` throws on an unknown id, and `isOpen` does not look a building's portal up, so each
        // door's `portalId` needs its entry in `portals`. A shut portal falls to the last branch,
        // and the player merely stands on it.
        movePlayer(request, request.read<World>().portals.at(block.id).destination);
    } else {
        movePlayer(request, reported);
    }
}

void getPosition(Request& request) {
    const Point& point = request.read<Whereabouts>();
    request.reply(fmt::format("{},{},{}", point.mapId, point.x, point.y));
}

void teleport(Request& request) {
    const int mapId = request.arguments.integer();
    const Building& circle = findBuilding(request, {mapId, request.arguments.integer()});
    require(circle.itemId == kTeleportCircleId && circle.opened, "no open teleport circle");
    // Whole division: a footprint 3 wide gives 1, the column in the middle.
    const int middle = request.tables.get<Atlas>().footprint(circle.itemId).width / 2;
    // First, since the client takes the answer to be about the map that it is on.
    movePlayer(request, Point::centreOf(mapId, {circle.cell.col + middle, circle.cell.row}));
    request.reply("OK");
}

void listOpenings(int itemId, Request& request) {
    const int mapId = request.arguments.integer();
    Json list = Json::array();
    for (const auto& [id, building] : readMap(request, mapId).buildings) {
        if (building.itemId == itemId) {
            list.push(Json::object({{"mapIndex", mapId}, {"id", id}, {"unlock", building.opened}}));
        }
    }
    request.reply(list);
}

void open(int itemId, Request& request) {
    const Site site{currentMapId(request), request.arguments.integer()};
    require(findBuilding(request, site).itemId == itemId, "nothing to open");
    // `exchange` returns the earlier value, so the deed is reported once, however often the client
    // asks. `editMap` turns a guest away even if the thing is open already.
    if (!std::exchange(editMap(request, site.mapId).buildings[site.buildingId].opened, true)) {
        itemId == kMailboxId ? report(request, Deed::OpenMailbox) : report(request, Deed::OpenTeleport, site.mapId);
    }
}

}  // namespace

void addTravelRules(Rules& rules) {
    rules.on(Command::Move, move);
    rules.on(Command::GetPosition, getPosition);
    rules.on(Command::SendToMap, teleport);
    rules.on(Command::GetTransferArrayData, std::bind_front(listOpenings, kTeleportCircleId));
    rules.on(Command::GetMailBoxData, std::bind_front(listOpenings, kMailboxId));
    rules.on(Command::TransferArrayUnlock, std::bind_front(open, kTeleportCircleId));
    rules.on(Command::MailBoxUnlock, std::bind_front(open, kMailboxId));
}

}  // namespace server
