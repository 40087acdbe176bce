// Who of the team stands in its home, and where they walk there; the way in through the gathering place and out
// again, and the visits of a member's home through its mirror.

#include "server/core/Rules.h"
#include "server/rules/belongings/Belongings.h"
#include "server/rules/belongings/Catalogue.h"
#include "server/rules/belongings/Roster.h"
#include "server/rules/social/Home.h"
#include "server/rules/social/Team.h"
#include "server/rules/world/Buildings.h"
#include "server/rules/world/Guests.h"
#include "server/rules/world/Layout.h"
#include "server/rules/world/World.h"

namespace server {
namespace {

/// On the path of the home, above its way out.
constexpr Cell kHomeArrival{23, 45};
/// The way out of the home, which the client fixes: columns 22 to 24 of rows 48 and 49.
constexpr Cell kHomeExitFirst{22, 48};
constexpr Cell kHomeExitLast{24, 49};

Json placeOf(const Point& point) {
    return Json::object({{"mapIndex", point.mapId}, {"position", Json::object({{"x", point.x}, {"y", point.y}})}});
}

/// The open front of a gathering place: the cells of its footprint that nothing stands on.
bool inFrontOf(Request& request, const Building& place, Cell cell) {
    const Footprint& footprint = request.tables.get<Atlas>().footprint(place.itemId);
    const int col = cell.col - place.cell.col;
    const int up = place.cell.row - cell.row;
    return col >= 0 && col < footprint.width && up >= 0 && up < footprint.height &&
           footprint.cells[static_cast<std::size_t>(up) * static_cast<std::size_t>(footprint.width) +
                           static_cast<std::size_t>(col)] == 0;
}

// The client has just sent where the player stands, which must be the place's open front.
void enterHome(Request& request) {
    const int mapId = request.arguments.integer();
    const Site site{mapId, request.arguments.integer()};
    require(!isGuest(request), "a guest does not go into the team's home");
    const Building& place = findBuilding(request, site);
    require(catalogueOf(request).item(place.itemId).hasTag(kGatheringPlaceTag), "that is no gathering place");
    const Point& standing = request.read<Whereabouts>();
    require(standing.mapId == mapId && inFrontOf(request, place, standing.cell()),
            "the player does not stand at the gathering place's front");
    movePlayer(request, Point::centreOf(kTeamHomeMapId, kHomeArrival));
    request.reply(placeOf(request.read<Whereabouts>()));
}

// Back below the front of the gathering place of the world that the player walks, the host's for a guest, a row clear
// of it so that nothing sends the player in again.
void exitHome(Request& request) {
    const Cell standing = request.read<Whereabouts>().cell();
    const bool atWayOut = standing.col >= kHomeExitFirst.col && standing.col <= kHomeExitLast.col &&
                          standing.row >= kHomeExitFirst.row && standing.row <= kHomeExitLast.row;
    require(currentMapId(request) == kTeamHomeMapId && atWayOut,
            "the player does not stand at the way out of the team's home");
    Request& world = worldOf(request);
    const std::vector<Site> places = buildingsTagged(world, kGatheringPlaceTag);
    require(!places.empty(), "there is no gathering place to come back to");
    const Building& place = findBuilding(world, places.front());
    const int width = request.tables.get<Atlas>().footprint(place.itemId).width;
    movePlayer(request, Point::centreOf(places.front().mapId, {place.cell.col + width / 2, place.cell.row + 2}));
    request.reply(placeOf(request.read<Whereabouts>()));
}

/// What the host of the player's visit lets the player do there; nothing at home or in a stranger's town.
Json grantsToGuest(Request& request) {
    const int host = request.read<Guest>().host;
    return Json::arrayOf(host != 0 ? grantsOf(request, host, request.userId()) : std::vector<std::string>{});
}

// A mirror of the team's home takes the player into that member's home as a guest.
void visitMember(Request& request) {
    const int member = request.arguments.integer();
    require(member != request.userId(), "the home is the player's own");
    require(request.read<TeamState>().has(member), "that player is not of the team");
    require(currentMapId(request) == kTeamHomeMapId, "the mirrors stand in the team's home");
    becomeTeammateGuest(request, member);
    request.reply("OK");
}

bool standsAtHome(Request& account) { return account.read<Whereabouts>().mapId == kTeamHomeMapId; }

Json positionOf(Request& account) {
    const Point& point = account.read<Whereabouts>();
    return Json::object({{"uid", account.userId()},
                         {"cardId", account.read<Roster>().currentCardId},
                         {"mapIndex", point.mapId},
                         {"position", Json::object({{"x", point.x}, {"y", point.y}})}});
}

/// The connected teammates in the home; the client leaves out its own record, which the list may also hold.
std::vector<int> membersAtHome(Request& request) {
    std::vector<int> found;
    for (const int member : request.read<TeamState>().members) {
        if (member != request.userId() && request.gameBox().contains(member) &&
            standsAtHome(request.onAccount(member))) {
            found.push_back(member);
        }
    }
    return found;
}

void listMembersAtHome(Request& request) {
    Json list = Json::array();
    for (const int member : membersAtHome(request)) {
        list.push(positionOf(request.onAccount(member)));
    }
    request.reply(list);
}

}  // namespace

void tellTeamHome(Request& request) {
    if (!standsAtHome(request)) {
        return;
    }
    const Json position = positionOf(request);
    for (const int member : membersAtHome(request)) {
        request.onAccount(member).push(Command::ZoviruvePositionCallback, position);
    }
}

void tellGuestOfGrants(Request& request, int guestId) {
    Request& guest = request.onAccount(guestId);
    if (guest.read<Guest>().host == request.userId() && request.gameBox().contains(guestId)) {
        guest.push(Command::PermissionsCallback, grantsToGuest(guest));
    }
}

void addHomeRules(Rules& rules) {
    rules.on(Command::GetPermissions, [](Request& request) { request.reply(grantsToGuest(request)); });
    rules.answered(Command::VisitZoviruveMember, visitMember);
    rules.on(Command::EnterZoviruve, enterHome);
    rules.on(Command::GetZoviruvePosition, listMembersAtHome);
    rules.on(Command::ExitZoviruve, exitHome);
}

}  // namespace server
