// Teams of players: invitations, votes on who comes in and who goes, the leader, the name, the log, and what each
// member lets the others do in their home.

#include <algorithm>

#include <fmt/format.h>

#include "server/core/Rules.h"
#include "server/rules/social/Home.h"
#include "server/rules/social/Neighbours.h"
#include "server/rules/social/Team.h"

namespace server {
namespace {

// The oldest line is dropped beyond this many, and since every member keeps a copy of the log, it
// also bounds what each save holds.
constexpr std::size_t kKeptLogLines = 50;
/// Enough for a neighbour to be given the first permission of a home at once.
constexpr int kNeighbourIntimacy = 100;

template <class List, class Value>
bool holds(const List& list, const Value& value) {
    return std::ranges::find(list, value) != list.end();
}

std::string nameOf(Request& request, int userId) { return request.publicRecordOf(userId).name; }

// Returns the stored record itself, so a change through the reference touches this one account
// only. Code that copies it into a local TeamState must end in saveTeam, or the change is lost and
// the members' copies drift apart.
TeamState& teamOf(Request& request, int userId) { return request.onAccount(userId).edit<TeamState>(); }
TeamFellows& fellowsOf(Request& request, int userId) { return request.onAccount(userId).edit<TeamFellows>(); }

/// A team of the account alone, with an id that no team of it had before.
TeamState teamOfOne(int userId, int founded) {
    TeamState team;
    // For user 12 the first team is 1201 and the next 1202. Invitations are matched by this id, so
    // a new team of the same account must not answer to an invitation into an old one.
    team.id = userId * 100 + founded;
    team.leader = userId;
    team.members = {userId};
    return team;
}

/// The account's first team is its own from the start; each later one counts on.
TeamState ownTeam(Request& account) {
    TeamFellows& fellows = account.edit<TeamFellows>();
    // Counted before use: the first team was made by TeamState::start with 1 and left the counter
    // at 0, so the first call here gives 0 + 1 + 1 = 2.
    ++fellows.teamsFounded;
    return teamOfOne(account.userId(), 1 + fellows.teamsFounded);
}

/// A time for a line that these teams see, later than any they have.
std::int64_t stamp(Request& request, std::initializer_list<TeamState*> teams) {
    // Starts at the request's clock and moves past the last stamp of each team. With now = 1000
    // and last stamps 1000 and 1005, the result is 1006.
    std::int64_t time = request.now;
    for (const TeamState* team : teams) {
        time = std::max(time, team->lastStamp + 1);
    }
    // A second pass, because the time is final only after all teams have been looked at. Each team
    // passed in then holds the same last stamp, and the next line in any of them comes out later.
    for (TeamState* team : teams) {
        team->lastStamp = time;
    }
    return time;
}

// Changes only the team passed in, so callers log first and call saveTeam afterwards. The target's
// name is copied into the line and does not follow a later change of name.
void addLog(Request& request, TeamState& team, std::string_view type, int target) {
    team.log.push_back({std::string(type), stamp(request, {&team}), target, nameOf(request, target)});
    // One line is added per call, so taking off the single oldest line is enough to get back to
    // the limit.
    if (team.log.size() > kKeptLogLines) {
        team.log.erase(team.log.begin());
    }
}

/// Writes the team into every member's saves, and tells them.
void saveTeam(Request& request, const TeamState& team, std::string_view notice) {
    // Only accounts in the member list are written. A joining player must therefore be added
    // before this call and a leaving one taken out before it, or the leaver would get the old team
    // back.
    for (const int member : team.members) {
        teamOf(request, member) = team;
    }
    // Told last, because the hook that tellTeam runs for each member may read the saved team,
    // which must be the new one by then.
    tellTeam(request, team, notice);
}

/// The account leaves its team, whose other members are told, and leads a team of its own.
void leaveTeam(Request& request, int userId) {
    // A copy, so that the leaver's stored record stays as it is until it is replaced below, while
    // the remaining members get the changed copy through saveTeam.
    TeamState team = teamOf(request, userId);
    std::erase(team.members, userId);
    // A vote about the leaver has lost its subject, and in the other votes the leaver's ballot
    // must go, because settleVote counts ballots against the number of present members.
    std::erase_if(team.votes, [userId](const TeamVote& vote) { return vote.target == userId; });
    for (TeamVote& vote : team.votes) {
        vote.ballots.erase(userId);
    }
    if (team.leader == userId && !team.members.empty()) {
        // The members stand in the order in which they joined, so the lead passes to the one who
        // has been there longest.
        team.leader = team.members.front();
    }
    if (!team.members.empty()) {
        addLog(request, team, "LEAVE", userId);
        saveTeam(request, team, "LEAVE");
    }
    Request& account = request.onAccount(userId);
    TeamState fresh = ownTeam(account);
    // Carries on from the old team's last stamp, so that lines in the new team are later than
    // those the player saw in the old one.
    fresh.lastStamp = team.lastStamp;
    account.edit<TeamState>() = fresh;
    tellTeam(request, fresh, "LEAVE");
}

/// The player comes into the team from whatever team it was in, and its invitations end.
void join(Request& request, TeamState team, int userId) {
    // A player alone in a team has nobody to tell, and that team is simply overwritten by saveTeam
    // below. From a larger team the player has to leave properly first, which gives it a new team
    // of its own for the moment.
    if (teamOf(request, userId).members.size() > 1) {
        leaveTeam(request, userId);
    }
    for (const TeamInvitation& invitation : fellowsOf(request, userId).invitations) {
        // The joined team is skipped here because its invited list is corrected in the local copy
        // further down, and saveTeam would write over any change made to the stored one.
        if (invitation.teamId != team.id && request.hasAccount(invitation.inviterId)) {
            TeamState& other = teamOf(request, invitation.inviterId);
            // The inviter may have moved to another team since, whose own invitation to this
            // player must not be touched.
            if (other.id == invitation.teamId) {
                std::erase(other.invited, userId);
            }
        }
    }
    fellowsOf(request, userId).invitations.clear();
    // Runs before the player is added to the list, so that the player is not paired with itself.
    // Closeness is only ever raised to the threshold: at 30 a pair gains 70, and at 100 or more it
    // stays as it is.
    for (const int member : team.members) {
        const bool neighbourly = Neighbours::isNeighbour(member) || Neighbours::isNeighbour(userId);
        if (const int now = intimacyOf(request, member, userId); neighbourly && now < kNeighbourIntimacy) {
            addIntimacy(request, member, userId, kNeighbourIntimacy - now);
        }
    }
    std::erase(team.invited, userId);
    team.members.push_back(userId);
    addLog(request, team, "JOIN", userId);
    saveTeam(request, team, "JOIN");
}

/// Ends the vote when the ballots decide it: more than half of those who may vote say yes, or at least half no.
void settleVote(Request& request, TeamState team, int target) {
    // The team is a copy taken by value, so this iterator points into the local list. What is
    // needed from the vote is read before the vote is erased below.
    const auto vote = std::ranges::find(team.votes, target, &TeamVote::target);
    if (vote == team.votes.end()) {
        return;
    }
    const bool joining = vote->type == "JOIN";
    // The target of a KICK is a member but has no vote, while the target of a JOIN is not yet
    // among the members. In a team of four, four may vote on a JOIN and three on a KICK.
    const auto voters = static_cast<int>(team.members.size()) - (joining ? 0 : 1);
    const auto yes = static_cast<int>(std::ranges::count_if(vote->ballots, [](const auto& b) { return b.second; }));
    const auto no = static_cast<int>(vote->ballots.size()) - yes;
    // Neither side has decided it yet, so the ballots so far are saved and shown. With four
    // voters, two yes votes leave it open (4 <= 4), a third passes it (6 > 4), and two no votes
    // end it (4 < 4 is false).
    if (2 * yes <= voters && 2 * no < voters) {
        return saveTeam(request, team, "VOTE");
    }
    // A team that has filled up meanwhile takes nobody more.
    const bool passed = 2 * yes > voters && (!joining || team.members.size() < TeamState::kMaxMembers);
    team.votes.erase(vote);
    if (!passed) {
        // The invitation has been answered: the team may ask the player again.
        std::erase(team.invited, target);
        // The vote is already out of the local copy, so this one save both closes it for every
        // member and records the failure.
        addLog(request, team, joining ? "JOIN_FAIL" : "KICK_FAIL", target);
        return saveTeam(request, team, joining ? "JOIN_FAIL" : "KICK_FAIL");
    }
    if (joining) {
        // The copy without the vote goes on to join, which saves it together with the new member.
        return join(request, team, target);
    }
    // leaveTeam starts from the stored record of the target and not from this copy, so the closed
    // vote has to be saved first. Members hear VOTE and then LEAVE.
    saveTeam(request, team, "VOTE");
    leaveTeam(request, target);
}

void openVote(Request& request, TeamState team, int target, std::string_view type, int initiator) {
    // Votes are looked up by their target alone, so a second one on the same player could not be
    // told apart from the first, whatever its type.
    require(std::ranges::find(team.votes, target, &TeamVote::target) == team.votes.end(),
            "a vote on that player is open");
    team.votes.push_back({.target = target,
                          .targetName = nameOf(request, target),
                          .type = std::string(type),
                          .time = stamp(request, {&team}),
                          .initiatorName = nameOf(request, initiator),
                          .ballots = {{initiator, true}}});
    // The initiator's yes may decide at once. In a team of two, a KICK has one voter and 2 > 1
    // puts the member out immediately, while a JOIN has two voters and 2 > 2 fails, so it stays
    // open for the other member.
    settleVote(request, std::move(team), target);
}

// Takes the next argument of the request, so handlers call it before they read the fields that
// follow. Membership is checked against the requester's own copy of the team, and the requester
// counts as a member too.
int readMember(Request& request) {
    const int userId = request.arguments.integer();
    require(request.read<TeamState>().has(userId), "that player is not in the team");
    return userId;
}

// The record empties the client's parties, so they follow it as they follow a notice.
void getTeam(Request& request) {
    request.reply(teamRecord(request.read<TeamState>()));
    if (afterTeamNotice) {
        afterTeamNotice(request, request.userId());
    }
}

// An invitation is kept on both sides: the invitee's fellows record holds its details, and the
// team lists the invitee as invited. answerInvitation needs both. The count of members here leaves
// out open invitations, so the limit is checked again when one is accepted and when a vote is
// settled.
void invite(Request& request) {
    const int invitee = request.arguments.integer();
    TeamState& team = request.edit<TeamState>();
    require(invitee != request.userId() && request.hasAccount(invitee), "no such player to invite");
    require(!team.has(invitee), "that player is in the team");
    require(!holds(team.invited, invitee), "that player has been invited");
    require(team.members.size() < TeamState::kMaxMembers, "the team is full");
    require(request.publicRecordOf(invitee).ownsGatheringPlace, "that player has no home for a team");
    TeamState& theirs = teamOf(request, invitee);
    // The team's and the inviter's names are copied as they are now, so a later change of name
    // does not reach an invitation already sent. The time is later than the last stamp of both
    // teams, since both sides see it.
    const TeamInvitation invitation{.teamId = team.id,
                                    .teamName = team.name,
                                    .inviterId = request.userId(),
                                    .inviterName = nameOf(request, request.userId()),
                                    .time = stamp(request, {&team, &theirs})};
    fellowsOf(request, invitee).invitations.push_back(invitation);
    team.invited.push_back(invitee);
    saveTeam(request, team, "INVITATION");
    // The invitee's whole team is told as well, with its own record and not the inviter's. This
    // notice is also what makes a neighbour look at its invitations in answerTheTeam.
    tellTeam(request, teamOf(request, invitee), "INVITATION");
}

void answerInvitation(Request& request) {
    const int teamId = request.arguments.integer();
    const bool accepted = request.arguments.flag();
    std::vector<TeamInvitation>& invitations = request.edit<TeamFellows>().invitations;
    const auto invitation = std::ranges::find(invitations, teamId, &TeamInvitation::teamId);
    require(invitation != invitations.end(), "there is no such invitation");
    // Copied out first, because erasing the entry makes the iterator invalid.
    const int inviter = invitation->inviterId;
    invitations.erase(invitation);
    require(request.hasAccount(inviter), "the inviter is gone");
    TeamState team = teamOf(request, inviter);
    // The invitation stands only while the inviter is still in the same team and that team still
    // lists the player as invited. Declining one that has lapsed just removes the player's entry,
    // while accepting it is refused.
    const bool standing = team.id == teamId && holds(team.invited, request.userId());
    if (!standing) {
        require(!accepted, "the invitation no longer stands");
        return;
    }
    if (!accepted) {
        std::erase(team.invited, request.userId());
        return saveTeam(request, team, "INVITATION");
    }
    require(team.members.size() < TeamState::kMaxMembers, "the team is full");
    // With the inviter alone in the team there is nobody else to ask, so the player comes in
    // without a vote. In a larger team the vote opens with the inviter's yes, and the player stays
    // on the invited list until it is settled, which keeps invite from asking again meanwhile.
    if (team.members.size() == 1) {
        return join(request, std::move(team), request.userId());
    }
    openVote(request, std::move(team), request.userId(), "JOIN", inviter);
}

// Handles two cases by the target: a player who names itself leaves at once, without a vote, and a
// leader who names another member only opens a KICK vote, which may still fail.
void removeMember(Request& request) {
    const int userId = readMember(request);
    if (userId == request.userId()) {
        require(request.read<TeamState>().members.size() > 1, "nobody leaves a team alone");
        return leaveTeam(request, userId);
    }
    require(request.read<TeamState>().leader == request.userId(), "only the leader puts a member out");
    // openVote takes the team by value, so the vote is added to a copy, and settleVote then writes
    // the result to every member.
    openVote(request, request.read<TeamState>(), userId, "KICK", request.userId());
}

void vote(Request& request) {
    const int target = request.arguments.integer();
    const bool yes = request.arguments.flag();
    TeamState team = request.read<TeamState>();
    const auto open = std::ranges::find(team.votes, target, &TeamVote::target);
    require(open != team.votes.end(), "there is no such vote");
    require(open->target != request.userId(), "nobody votes on themselves");
    // Voting again replaces the earlier ballot, so a member can change its mind while the vote is
    // open and never counts twice.
    open->ballots[request.userId()] = yes;
    settleVote(request, std::move(team), target);
}

void setPermission(Request& request) {
    const int member = readMember(request);
    const std::string key(request.arguments.field());
    const bool allowed = request.arguments.flag();
    require(member != request.userId(), "the home is the player's own");
    const auto level = std::ranges::find(TeamFellows::kPermissions, key);
    require(level != TeamFellows::kPermissions.end(), "no such permission");
    const auto index = static_cast<std::size_t>(level - TeamFellows::kPermissions.begin());
    // The two arrays run in parallel, so the position of the key gives its threshold: LEVEL_3 is
    // at index 1 and needs 200. A new permission needs an entry at the same place in both.
    const int needed = TeamFellows::kIntimacyNeeded[index];
    // Closeness matters only for granting. A permission can be withdrawn at any time.
    require(!allowed || intimacyOf(request, request.userId(), member) >= needed, "they are not close enough");
    std::vector<std::string>& granted = request.edit<TeamFellows>().grants[member];
    // Erased first in both cases, so that granting a key twice leaves it in the list once.
    std::erase(granted, key);
    if (allowed) {
        granted.push_back(key);
    }
    tellGuestOfGrants(request, member);
}

// Lists the members in seat order and reads each one's details from its own account, so names,
// levels and signatures are current and not copies kept in the team.
void getMembers(Request& request) {
    Json members = Json::array();
    for (const int member : request.read<TeamState>().members) {
        const PublicRecord record = request.publicRecordOf(member);
        members.push(
            Json::object({{"userId", member},
                          {"username", record.name},
                          {"avatar", record.avatar},
                          {"level", record.townLevel},
                          {"intimacy", member == request.userId() ? 0 : intimacyOf(request, request.userId(), member)},
                          {"zoviruveLock", !record.ownsGatheringPlace},
                          {"signature", request.onAccount(member).read<TeamFellows>().signature}}));
    }
    request.reply(members);
}

void transfer(Request& request) {
    const int userId = readMember(request);
    TeamState team = request.read<TeamState>();
    require(team.leader == request.userId(), "only the leader hands on the lead");
    require(userId != request.userId(), "the player leads already");
    require(request.publicRecordOf(userId).ownsGatheringPlace, "the new leader has no home for the team");
    // Only the leader field changes. The order of the members stays, and with it the seats in the
    // team home.
    team.leader = userId;
    addLog(request, team, "TRANSFER", userId);
    saveTeam(request, team, "TRANSFER");
}

void setName(Request& request) {
    TeamState team = request.read<TeamState>();
    team.name = std::string(request.arguments.text());
    addLog(request, team, "SET_TEAM_NAME", request.userId());
    saveTeam(request, team, "SET_TEAM_NAME");
}

void getInvitations(Request& request) {
    Json list = Json::array();
    for (const TeamInvitation& invitation : request.read<TeamFellows>().invitations) {
        list.push(Json::object({{"teamId", invitation.teamId},
                                {"teamName", invitation.teamName},
                                {"inviterId", invitation.inviterId},
                                {"inviterName", invitation.inviterName},
                                {"time", invitation.time}}));
    }
    request.reply(list);
}

// The screens read "agree"; "result" says the same, for those who read that.
void getVotes(Request& request) {
    Json list = Json::array();
    for (const TeamVote& vote : request.read<TeamState>().votes) {
        Json ballots = Json::object();
        // The keys of a JSON object are strings, so the voter's id is written as text.
        for (const auto& [voter, yes] : vote.ballots) {
            ballots.set(std::to_string(voter), Json::object({{"agree", yes}, {"result", yes}}));
        }
        list.push(Json::object({{"type", vote.type},
                                {"target", vote.target},
                                {"targetName", vote.targetName},
                                {"time", vote.time},
                                {"initiatorName", vote.initiatorName},
                                {"voteMap", ballots}}));
    }
    request.reply(list);
}

void getMemberPermissions(Request& request) {
    // The answer is what the requester lets this member do in the requester's home, not the other
    // way round.
    const int member = readMember(request);
    request.reply(Json::object({{"accessPermissions", Json::arrayOf(grantsOf(request, request.userId(), member))}}));
}

void setSignature(Request& request) { request.edit<TeamFellows>().signature = std::string(request.arguments.text()); }

void getLog(Request& request) {
    Json list = Json::array();
    for (const TeamLogLine& line : request.read<TeamState>().log) {
        list.push(Json::object(
            {{"type", line.type}, {"time", line.time}, {"target", line.target}, {"targetName", line.targetName}}));
    }
    request.reply(list);
}

void getOwnerPermissions(Request& request) {
    Json grants = Json::object();
    for (const int member : request.read<TeamState>().members) {
        if (member != request.userId()) {
            grants.set(std::to_string(member), Json::arrayOf(grantsOf(request, request.userId(), member)));
        }
    }
    request.reply(grants);
}

}  // namespace

// A neighbour accepts the first invitation that it has and votes yes on every vote of its team.
void answerTheTeam(Request& neighbour, const Neighbours::Heard& heard, std::vector<std::string>& sends) {
    // Takes the word before the first comma, which is how tellTeam builds its payload. The JSON
    // after it is not parsed, as the neighbour's own stored record has what is needed.
    const std::string_view notice = heard.payload.substr(0, heard.payload.find(','));
    const std::vector<TeamInvitation>& invitations = neighbour.read<TeamFellows>().invitations;
    if (notice == "INVITATION" && !invitations.empty()) {
        sends.push_back(fmt::format("0264 {},1", invitations.front().teamId));
    }
    if (notice == "VOTE") {
        for (const TeamVote& vote : neighbour.read<TeamState>().votes) {
            // A neighbour passes over a vote about itself, which the vote handler would refuse,
            // and those it has already voted on. Its own ballot can bring another VOTE notice, and
            // without the second check it would answer that one again.
            if (vote.target != neighbour.userId() && !vote.ballots.contains(neighbour.userId())) {
                sends.push_back(fmt::format("0266 {},1", vote.target));
            }
        }
    }
}

void TeamState::start(Request& request) { *this = teamOfOne(request.userId(), 1); }

bool TeamState::has(int userId) const { return holds(members, userId); }

int intimacyOf(Request& request, int userId, int otherId) {
    const std::map<int, int>& intimacy = request.onAccount(userId).read<TeamFellows>().intimacy;
    const auto found = intimacy.find(otherId);
    // Looked up with find, so that asking about a stranger gives 0 and adds no entry to the
    // account's save.
    return found == intimacy.end() ? 0 : found->second;
}

void addIntimacy(Request& request, int userId, int otherId, int amount) {
    // Both sides change together, which is why intimacyOf may read either one of them. A pair
    // without an entry starts from 0.
    fellowsOf(request, userId).intimacy[otherId] += amount;
    fellowsOf(request, otherId).intimacy[userId] += amount;
}

std::vector<std::string> grantsOf(Request& request, int hostId, int guestId) {
    Request& host = request.onAccount(hostId);
    // Stored grants are not removed by leaveTeam, so this check is what suspends them. If the two
    // are in one team again, the old grants count once more.
    if (!host.read<TeamState>().has(guestId)) {
        return {};
    }
    const auto& grants = host.read<TeamFellows>().grants;
    const auto found = grants.find(guestId);
    return found == grants.end() ? std::vector<std::string>{} : found->second;
}

// Votes and the log are left out, and the client asks for them with commands of their own. Both
// member fields carry the same list, whose order gives the seats.
Json teamRecord(const TeamState& team) {
    return Json::object({{"id", team.id},
                         {"name", team.name},
                         {"leader", team.leader},
                         {"lock", team.lock},
                         {"memberList", Json::arrayOf(team.members)},
                         {"invitationList", Json::arrayOf(team.invited)},
                         {"memberIndex", Json::arrayOf(team.members)}});
}

// Changes no saved data, so the caller must have stored the team already. Each member gets the
// notice word, a comma and the record, and then the hook runs for that member, if one is set.
void tellTeam(Request& request, const TeamState& team, std::string_view notice) {
    for (const int member : team.members) {
        request.onAccount(member).push(Command::TeamDataCallback,
                                       fmt::format("{},{}", notice, teamRecord(team).dump()));
        if (afterTeamNotice) {
            afterTeamNotice(request, member);
        }
    }
}

void addTeamRules(Rules& rules) {
    // Every account has its team from its first login, so that asking about it later saves nothing new.
    rules.onLogin([](Request& request) {
        request.read<TeamState>();
        request.read<TeamFellows>();
    });
    rules.on(Command::GetTeamData, getTeam);
    rules.on(Command::TeamInvitation, invite);
    rules.on(Command::HandleTeamInvitation, answerInvitation);
    rules.on(Command::RemoveTeamMember, removeMember);
    rules.on(Command::HandleTeamVote, vote);
    rules.on(Command::SetTeamPermission, setPermission);
    rules.on(Command::GetZoviruveMember, getMembers);
    rules.on(Command::TeamTransfer, transfer);
    rules.on(Command::SetTeamName, setName);
    rules.on(Command::GetTeamInvitation, getInvitations);
    rules.on(Command::GetVoteResult, getVotes);
    rules.on(Command::GetMemberPermission, getMemberPermissions);
    rules.on(Command::SetZoviruveSignature, setSignature);
    rules.on(Command::GetTeamLog, getLog);
    rules.on(Command::GetOwnerPermissions, getOwnerPermissions);
}

}  // namespace server
