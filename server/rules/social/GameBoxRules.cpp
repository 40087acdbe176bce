#include "server/core/Rules.h"
#include "server/rules/belongings/Roster.h"
#include "server/rules/social/GameBox.h"
#include "server/rules/social/Home.h"
#include "server/rules/world/World.h"

// Everyone connected sees everyone else: where they stand, walk and travel, and whom they play.
namespace server {
namespace {

Json recordOf(Request& request) {
    const Point& point = request.read<Whereabouts>();
    return Json::object({{"mapIndex", point.mapId},
                         {"uid", request.userId()},
                         {"cardId", request.read<Roster>().currentCardId},
                         {"position", Json::object({{"x", point.x}, {"y", point.y}})}});
}

// A login of an account that is already in the box, on another connection, enters nobody.
void enter(Request& request) {
    Json record = recordOf(request);
    if (!request.gameBox().contains(request.userId())) {
        request.tellGameBox(Command::EnterGameboxCallback, record);
    }
    request.showInGameBox(std::move(record));
}

void listPlayers(Request& request) { request.reply(Json::arrayOf(request.gameBox().othersThan(request.userId()))); }

}  // namespace

void showWhereabouts(Request& request, int previousMapId) {
    const Point& point = request.read<Whereabouts>();
    Json record = recordOf(request);
    request.showInGameBox(record);
    if (point.mapId == previousMapId) {
        request.tellGameBox(Command::GameboxMoveCallback, record);
        tellTeamHome(request);
    } else {
        request.tellGameBox(
            Command::TransmittingCallback,
            Json::object({{"mapIndex", point.mapId}, {"uid", request.userId()}, {"position", record["position"]}}));
    }
}

void addGameBoxRules(Rules& rules) {
    rules.onLogin(enter);
    rules.on(Command::GetGameboxPlayerList, listPlayers);
}

}  // namespace server
