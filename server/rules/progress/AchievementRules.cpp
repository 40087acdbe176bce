/*
 * Lists the achievements with the player's progress and pays out those that are reached. Progress
 * is not stored here: each objective's count is read from the Tally by its deed and id. Receiving
 * an achievement is itself a deed, which receive reports and both handlers look up, so that one
 * deed is what keeps a reward from being paid twice.
 */
#include "server/core/Rules.h"
#include "server/rules/progress/Payout.h"
#include "server/rules/progress/Records.h"

namespace server {
namespace {

std::int64_t countFor(Request& request, const Objective& objective) {
    return request.read<Tally>().count(objective.deed, objective.id);
}

// The 1 only fills the objective's amount, which countFor does not read.
bool isReceived(Request& request, int id) { return countFor(request, {Deed::Achieve, id, 1}) > 0; }

void list(Request& request) {
    Json all = Json::array();
    for (const auto& [id, achievement] : request.tables.get<Goals>().achievements) {
        Json complete = Json::object();
        Json required = Json::object();
        // Objectives have no key of their own, so both maps use the position, "0", "1" and so on,
        // to pair a count with its required amount.
        for (int index = 0; const Objective& objective : achievement.objectives) {
            const std::string name = std::to_string(index++);
            complete.set(name, countFor(request, objective));
            required.set(name, objective.amount);
        }
        // "toReceive" says only that the reward has not been taken; whether it is reached follows
        // from comparing the two maps.
        all.push(Json::object(
            {{"id", id}, {"toReceive", !isReceived(request, id)}, {"complete", complete}, {"require", required}}));
    }
    request.reply(all);
}

void receive(Request& request) {
    const int id = request.arguments.integer();
    const auto& achievements = request.tables.get<Goals>().achievements;
    // The id is checked first, which keeps the calls of at below from throwing.
    require(achievements.contains(id) && !isReceived(request, id), "no such achievement is waiting");
    for (const Objective& objective : achievements.at(id).objectives) {
        require(countFor(request, objective) >= objective.amount, "the achievement is not reached");
    }
    report(request, Deed::Achieve, id);
    payOut(request, achievements.at(id).reward);
    request.reply(id);
}

}  // namespace

void addAchievementRules(Rules& rules) {
    rules.on(Command::GetAchievementList, list);
    rules.answered(Command::ReceiveAchievementItems, receive);
}

}  // namespace server
