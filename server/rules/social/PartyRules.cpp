// The team's parties: a member plans one for a day and an hour and brings the level's dishes, the invited answer, and
// once it is over everyone who came grows closer.

#include <fmt/format.h>

#include <algorithm>
#include <set>

#include "server/core/Rules.h"
#include "server/rules/belongings/Belongings.h"
#include "server/rules/social/Neighbours.h"
#include "server/rules/social/Team.h"

namespace server {
namespace {

constexpr std::int64_t kHourMs = 3'600'000;
/// The planning screen offers today and the two days after it.
constexpr std::int64_t kFurthestAheadMs = 3 * 24 * kHourMs;

struct Party {
    int id = 0;
    int grade = 0;
    std::int64_t startTime = 0;
    std::int64_t duration = 0;
    int host = 0;
    std::vector<int> guests;
    /// By guest: whether they come.
    std::map<int, bool> answers;

    void fields(auto& field) {
        field("id", id)("grade", grade)("startTime", startTime)("duration", duration)("host", host)("guests", guests)(
            "answers", answers);
    }
    bool operator==(const Party&) const = default;
    bool awaits(int userId) const {
        return std::ranges::find(guests, userId) != guests.end() && !answers.contains(userId);
    }
    std::vector<int> refusals() const {
        std::vector<int> refused;
        for (const auto& [guest, comes] : answers) {
            if (!comes) {
                refused.push_back(guest);
            }
        }
        return refused;
    }
};

/// The parties of the account's team, of which every member keeps the same copy.
struct TeamParties {
    static constexpr std::string_view kSection = "teamParties";

    /// Of the parties that the account has planned.
    int planned = 0;
    std::vector<Party> parties;

    void fields(auto& field) { field("planned", planned)("parties", parties); }
};

/// A level of the package's party file.
struct PartyLevel {
    int hour = 0;
    int max = 0;
    int qinmi = 0;
    std::map<int, int> dishes;
};

PartyLevel levelOf(Request& request, int grade) {
    const Json& levels = request.tables.file("package/ZovIrUveParty.json");
    require(grade >= 1 && grade <= static_cast<int>(levels.items().size()), "no such party level");
    const Json& row = levels[grade - 1];
    PartyLevel level{.hour = row["hour"].asInt(), .max = row["max"].asInt(), .qinmi = row["qinmi"].asInt()};
    for (const Json& dish : row["content"].items()) {
        level.dishes[dish[0].asInt()] += dish[1].asInt();
    }
    return level;
}

Json partyRecord(const Party& party, int member, std::int64_t now) {
    const bool running = now >= party.startTime && now < party.startTime + party.duration;
    return Json::object({{"id", party.id},
                         {"status", party.awaits(member) ? "INVITATION"
                                    : running            ? "PARTYING"
                                                         : "PLANNED"},
                         {"startTime", party.startTime},
                         {"config", Json::object({{"duration", party.duration}, {"grade", party.grade}})},
                         {"hostId", party.host},
                         {"refuseMembers", Json::arrayOf(party.refusals())}});
}

/// A member who has just come finds the parties of the team, which its first member keeps; one who is alone keeps
/// only those that it hosts, and no party of a team that it has left.
void keepTheTeamsParties(Request& request, int member) {
    Request& account = request.onAccount(member);
    const TeamState team = account.read<TeamState>();
    if (team.members.empty()) {
        return;
    }
    std::vector<Party> parties = request.onAccount(team.members.front()).read<TeamParties>().parties;
    if (team.members.size() == 1) {
        std::erase_if(parties, [member](const Party& party) { return party.host != member; });
    }
    if (parties != account.read<TeamParties>().parties) {
        account.edit<TeamParties>().parties = std::move(parties);
    }
}

/// The team's notice of its parties, as each member sees them.
void tellParties(Request& request, int member) {
    keepTheTeamsParties(request, member);
    Request& account = request.onAccount(member);
    Json record = teamRecord(account.read<TeamState>());
    Json list = Json::array();
    for (const Party& party : account.read<TeamParties>().parties) {
        list.push(partyRecord(party, member, request.now));
    }
    record.set("partyList", std::move(list));
    account.push(Command::TeamDataCallback, fmt::format("PARTY,{}", record.dump()));
}

/// Writes the parties into every member's saves, and tells them.
void saveParties(Request& request, const TeamState& team, const std::vector<Party>& parties) {
    for (const int member : team.members) {
        request.onAccount(member).edit<TeamParties>().parties = parties;
    }
    for (const int member : team.members) {
        tellParties(request, member);
    }
}

std::vector<Party>::iterator findParty(std::vector<Party>& parties, int id) {
    const auto found = std::ranges::find(parties, id, &Party::id);
    require(found != parties.end(), "the team has no such party");
    return found;
}

void planParty(Request& request) {
    const int grade = request.arguments.integer();
    const std::int64_t start = request.arguments.integer64();
    std::vector<int> guests;
    while (!request.arguments.atEnd()) {
        guests.push_back(request.arguments.integer());
    }
    const TeamState& team = request.read<TeamState>();
    const PartyLevel level = levelOf(request, grade);
    require(!guests.empty() && static_cast<int>(guests.size()) < level.max, "too few or too many guests");
    require(std::set(guests.begin(), guests.end()).size() == guests.size(), "a guest is named twice");
    for (const int guest : guests) {
        require(guest != request.userId() && team.has(guest), "a guest is no other member of the team");
    }
    require(start > request.now && start < request.now + kFurthestAheadMs, "the party is not within the days offered");
    std::vector<Party> parties = request.read<TeamParties>().parties;
    require(std::ranges::none_of(parties, [start](const Party& party) { return party.startTime == start; }),
            "another party of the team is at that hour");
    require(request.read<Backpack>().has(level.dishes), "the dishes are not in the backpack");
    Backpack& backpack = request.edit<Backpack>();
    backpack.take(level.dishes, 1);

    TeamParties& own = request.edit<TeamParties>();
    parties.push_back({.id = request.userId() * 1000 + ++own.planned,
                       .grade = grade,
                       .startTime = start,
                       .duration = level.hour * kHourMs,
                       .host = request.userId(),
                       .guests = guests});
    std::ranges::sort(parties, {}, &Party::startTime);
    saveParties(request, team, parties);
}

void answerParty(Request& request) {
    const int answer = request.arguments.integer(0, 1);
    const int id = request.arguments.integer();
    std::vector<Party> parties = request.read<TeamParties>().parties;
    Party& party = *findParty(parties, id);
    require(party.awaits(request.userId()), "the player is not asked, or has answered");
    require(request.now < party.startTime, "the party has begun");
    party.answers[request.userId()] = answer == 1;
    saveParties(request, request.read<TeamState>(), parties);
}

void startParty(Request& request) {
    const int id = request.arguments.integer();
    std::vector<Party> parties = request.read<TeamParties>().parties;
    require(request.now >= findParty(parties, id)->startTime, "the party has not begun");
}

// Only the first member who hears that it is over ends it; the others find it gone.
void endParty(Request& request) {
    const int id = request.arguments.integer();
    std::vector<Party> parties = request.read<TeamParties>().parties;
    const auto found = findParty(parties, id);
    require(request.now >= found->startTime + found->duration, "the party is not over");
    const TeamState& team = request.read<TeamState>();
    std::vector<int> came{found->host};
    for (const auto& [guest, comes] : found->answers) {
        if (comes && team.has(guest)) {
            came.push_back(guest);
        }
    }
    const int closer = levelOf(request, found->grade).qinmi;
    for (std::size_t i = 0; i < came.size(); ++i) {
        for (std::size_t j = i + 1; j < came.size(); ++j) {
            addIntimacy(request, came[i], came[j], closer);
        }
    }
    parties.erase(found);
    saveParties(request, team, parties);
}

}  // namespace

// A neighbour comes to every party that it is asked to.
void comeToTheParty(Request& neighbour, const Neighbours::Heard& heard, std::vector<std::string>& sends) {
    const std::string_view notice = heard.payload.substr(0, heard.payload.find(','));
    if (notice != "PARTY") {
        return;
    }
    for (const Party& party : neighbour.read<TeamParties>().parties) {
        if (party.awaits(neighbour.userId()) && neighbour.now < party.startTime) {
            sends.push_back(fmt::format("0289 1,{}", party.id));
        }
    }
}

void addPartyRules(Rules& rules) {
    afterTeamNotice = [](Request& request, int member) { tellParties(request, member); };
    // The planner has spent the dishes already: a refusal tells it what the backpack holds.
    rules.ahead(Command::PartyInvitation, planParty, tellHoldings);
    rules.on(Command::AnswerPartyInvitation, answerParty);
    rules.on(Command::StartParty, startParty);
    rules.on(Command::EndParty, endParty);
}

}  // namespace server
