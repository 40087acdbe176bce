#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "server/core/Request.h"

namespace server {

/// A vote of a team on letting a player in ("JOIN") or putting a member out ("KICK").
struct TeamVote {
    int target = 0;
    std::string targetName;
    std::string type;
    std::int64_t time = 0;
    std::string initiatorName;
    /// By the voter's user id: true for yes.
    std::map<int, bool> ballots;

    void fields(auto& field) {
        field("target", target)("targetName", targetName)("type", type)("time", time)("initiatorName", initiatorName)(
            "ballots", ballots);
    }
};

struct TeamLogLine {
    std::string type;
    std::int64_t time = 0;
    int target = 0;
    std::string targetName;

    void fields(auto& field) { field("type", type)("time", time)("target", target)("targetName", targetName); }
};

/// The account's team, of which every member keeps the same copy: each change writes them all in one request.
/// Every account starts as the leader of a team of its own.
struct TeamState {
    static constexpr std::string_view kSection = "team";
    static constexpr int kMaxMembers = 6;

    int id = 0;
    int leader = 0;
    std::string name;
    bool lock = false;
    /// In the order in which they joined, which is also the order of the seats in the team home.
    std::vector<int> members;
    /// Those whom the team has invited and who have not answered.
    std::vector<int> invited;
    std::vector<TeamVote> votes;
    std::vector<TeamLogLine> log;
    /// Of the latest invitation, vote or log line that any member sees, so that no two share a time.
    std::int64_t lastStamp = 0;

    void fields(auto& field) {
        field("id", id)("leader", leader)("name", name)("lock", lock)("members", members)("invited", invited)(
            "votes", votes)("log", log)("lastStamp", lastStamp);
    }
    void start(Request& request);
    bool has(int userId) const;
};

struct TeamInvitation {
    int teamId = 0;
    std::string teamName;
    int inviterId = 0;
    std::string inviterName;
    std::int64_t time = 0;

    void fields(auto& field) {
        field("teamId", teamId)("teamName", teamName)("inviterId", inviterId)("inviterName", inviterName)("time", time);
    }
};

/// What is the account's own in its team: the invitations it has had, its closeness to the others, what it lets each
/// of them do in its home, and its signature.
struct TeamFellows {
    static constexpr std::string_view kSection = "teamFellows";
    /// The permissions of a home, each with the closeness that it needs.
    static constexpr std::array<std::string_view, 4> kPermissions{"LEVEL_2", "LEVEL_3", "LEVEL_4", "LEVEL_5"};
    static constexpr std::array<int, 4> kIntimacyNeeded{100, 200, 300, 500};

    std::vector<TeamInvitation> invitations;
    std::map<int, int> intimacy;
    /// By the member, what the account grants them.
    std::map<int, std::vector<std::string>> grants;
    std::string signature;
    /// Teams that the account has started after its first.
    int teamsFounded = 0;

    void fields(auto& field) {
        field("invitations", invitations)("intimacy", intimacy)("grants", grants)("signature", signature)(
            "teamsFounded", teamsFounded);
    }
};

/// The closeness of two accounts, the same for both.
int intimacyOf(Request& request, int userId, int otherId);
void addIntimacy(Request& request, int userId, int otherId, int amount);
/// What `hostId` lets `guestId` do in its home, while both are in one team.
std::vector<std::string> grantsOf(Request& request, int hostId, int guestId);
/// The team record as the client reads it.
Json teamRecord(const TeamState& team);
/// Pushes the notice with each member's record to every member, and then what `afterNotice` adds: the parties.
void tellTeam(Request& request, const TeamState& team, std::string_view notice);

/// Run after every notice for each member, and after the record that 261 answers, when set: the parties follow them
/// as a "PARTY" notice.
inline void (*afterTeamNotice)(Request& request, int memberId) = nullptr;

}  // namespace server
