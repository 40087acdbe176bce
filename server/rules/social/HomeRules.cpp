// Who of the team stands in its home, and where they walk there.

#include "server/core/Rules.h"
#include "server/rules/belongings/Roster.h"
#include "server/rules/social/Home.h"
#include "server/rules/social/Team.h"
#include "server/rules/world/World.h"

namespace server {
namespace {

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

void addHomeRules(Rules& rules) { rules.on(Command::GetZoviruvePosition, listMembersAtHome); }

}  // namespace server
