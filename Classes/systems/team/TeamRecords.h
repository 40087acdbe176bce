#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace kyv {

class Item;

/// What a team notice or a line of the team's log is about.
enum class TeamLogType : int {
    Invitation = 0,
    Vote = 1,
    Join = 2,
    Leave = 3,
    JoinFail = 4,
    KickFail = 5,
    SetTeamName = 6,
    Transfer = 7,
    Party = 8,
    Unknown = 9,
};

struct TeamMemberData {
    std::int64_t userId = 0;
    int intimacy = 0;
    std::string username;
    /// The card whose portrait stands for the member.
    int avatar = 0;
    bool homeLocked = false;
    std::string signature;
    int level = 0;
};

struct ReceivedInvitation {
    std::int64_t inviterId = 0;
    std::int64_t teamId = 0;
    std::string inviterName;
    std::string teamName;
    std::int64_t time = 0;
};

struct VoteResult {
    bool agree = false;
    bool result = false;
};

struct VoteData {
    std::int64_t target = 0;
    std::string targetName;
    std::string initiatorName;
    std::string type;
    std::int64_t time = 0;
    /// By the voter's user id.
    std::map<std::int64_t, VoteResult> voteMap;
};

struct TeamLog {
    std::int64_t time = 0;
    TeamLogType type = TeamLogType::Unknown;
    std::int64_t target = 0;
    std::string targetName;
};

struct PendingVote {
    std::int64_t voteId = 0;
    VoteData vote;
};

/// A line of the team's information page. Its `index()` is the line's kind.
using TeamLogEntry = std::variant<TeamLog, ReceivedInvitation, PendingVote>;

/// What the player lets one member do.
struct OwnerPermission {
    std::int64_t userId = 0;
    std::vector<std::string> permissions;
};

struct RecycleItem {
    int id = 0;
    std::shared_ptr<Item> item;
    std::int64_t sourceId = 0;
    std::int64_t recycleTime = 0;
};

enum class PartyState : int { Invitation = 0, Planned = 1, Running = 2 };

struct PartyRunningInfo {
    int partyId = 0;
    int grade = 0;
    /// Seconds since the epoch.
    std::int64_t start = 0;
    std::int64_t end = 0;
    PartyState state = PartyState::Invitation;
    std::vector<int> refuseMembers;
};

}  // namespace kyv
