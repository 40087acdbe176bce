#include "server/core/Rules.h"

namespace server {

/// What the client asks when a gathering place appears. Every player is without a team so far.
void addTeamRules(Rules& rules) {
    rules.on(Command::GetTeamData, [](Request& request) { request.reply(Json::object()); });
    rules.on(Command::GetZoviruveMember, [](Request& request) { request.reply(Json::array()); });
    rules.on(Command::GetVoteResult, [](Request& request) { request.reply(Json::object()); });
}

}  // namespace server
