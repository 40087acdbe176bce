#pragma once

#include <array>
#include <atomic>
#include <string_view>

#include "foundation/Common.h"
#include "systems/team/TeamRecords.h"

namespace engine {
class Node;
}  // namespace engine

namespace kyv {

/// What a guest may do in the home being visited.
enum class HomePermission : int { Level1 = 0, Level2 = 1, Level3 = 2, Level4 = 3 };

/// The player's team: members, invitations, votes, permissions, parties and the marks in the team home.
/// Main thread only, except for `isGuest` and `hasHomePermission`.
class SocializeSystem {
public:
    enum class UserType : int { Nobody = 0, Self = 1, Other = 2 };

    /// Seats 1 to 4 own the houses with this item id and the three after it.
    static constexpr int kFirstSeatHouseId = 36375;
    static constexpr int kSeats = 4;
    static constexpr int kCheckInBuildingId = 36452;
    static constexpr std::array<int, 4> kIntimacyThresholds{100, 200, 300, 500};
    static constexpr std::array<std::string_view, 5> kPermissionNames{"LEVEL_1", "LEVEL_2", "LEVEL_3", "LEVEL_4",
                                                                      "LEVEL_5"};

    static inline SocializeSystem* instance = nullptr;
    /// Starts afresh, also when called again.
    static void init();

    // Guest mode
    /// The player walks another member's home.
    bool isGuest() const { return guest; }
    bool hasHomePermission(HomePermission level) const { return homePermissions_[static_cast<std::size_t>(level)]; }
    void setHomePermissions(const std::vector<std::string>& names);
    void initGuest(std::int64_t userId);
    void onLeaveGuest();

    // Filled by the replies
    void addMember(TeamMemberData member);
    void clearMemberData();
    void addInvita(ReceivedInvitation invitation);
    void addVoteMap(std::int64_t voteId, VoteData vote);
    void addRecycleItem(RecycleItem entry);
    void removeRecycleItem(int entryId);
    Item* getRecycleItem(int entryId);
    void addLogList(TeamLog entry);
    void addSelfPermission(OwnerPermission permission);
    void setMemberPermission(std::vector<std::string> names);
    void teamDataCallback(std::string_view noticeName);
    void inviteCallback();
    void voteCallback();

    // The team home
    void refreshMemberPos();
    /// Redraws the members' portraits over the check-in building.
    void refreshMapByMember();
    /// Draws the marks over the members' houses and the check-in building.
    void onPartyMapFresh();

    // Requests
    void invitaFriend(int userId);
    /// Answer 0 refuses.
    void handleInvita(std::int64_t invitingTeam, int answer);
    void handleVote(std::int64_t voteId, int answer);
    void removeTeamMember(int userId);
    void teamTransfer(int userId);
    void setPlayerSign(const std::string& text);

    // Queries
    std::vector<TeamMemberData> getMemberList() const { return members; }
    std::vector<TeamMemberData> getOtherList() const;
    UserType checkType(std::int64_t userId) const;
    /// The team has somebody besides the player.
    bool checkExistMember() const;
    static TeamLogType checkLogType(std::string_view name);
    static bool checkPermission(int intimacy, int index);
    static int checkFriendIndex(int intimacy);
    /// The member last asked about grants permission number n + 1.
    bool checkPermissionOpen(int n) const;
    /// The avatars of those to whom the player grants permission number n + 1.
    std::vector<int> getMemberForPlayerIntimacy(int n) const;
    bool checkVoteSelf(const std::map<std::int64_t, VoteResult>& results) const;
    /// There is no invitation, or one is the player's own.
    bool checkInvitSelf() const;
    /// Invitations, votes and log lines by time.
    std::map<std::int64_t, TeamLogEntry> getTeamLogList() const;
    void showTeamInvitaionViewList() {}

    // Parties
    void setPartyTime(std::int64_t start, std::int64_t end);
    /// Each frame: starts and ends the next party and keeps the HUD's party mark right.
    void checkPartyEndTime();
    void freshAllMemberPartyIcon();
    bool willJoinParty(std::int64_t userId) const;
    /// Replaces `date`, appends to `hourName` and returns the local hour.
    static int DateToChina(std::int64_t seconds, std::string& date, std::string& hourName);

    std::vector<std::int64_t> invitedUsers;
    bool homeLocked = false;
    std::int64_t teamId = 0;
    std::int64_t leader = 0;
    std::string teamName;
    /// The player's included.
    std::vector<int> memberIds;
    std::vector<int> seatOwners;
    std::vector<TeamMemberData> members;
    /// By team id.
    std::map<std::int64_t, ReceivedInvitation> invitations;
    std::map<std::int64_t, VoteData> votes;
    std::vector<RecycleItem> recycleEntries;
    std::vector<TeamLog> teamLog;
    /// By member.
    std::map<std::int64_t, OwnerPermission> grantedPermissions;
    std::vector<std::string> askedMemberPermissions;
    std::atomic<bool> guest = false;

    /// The next party first.
    std::vector<PartyRunningInfo> parties;
    /// Of the earliest party, in seconds since the epoch; the end is 0 when none is pending.
    std::int64_t partyStart = 0;
    std::int64_t partyEnd = 0;
    bool partying = false;

private:
    /// `seat` counts from 0.
    bool isOwnSeat(int seat) const;
    void setPartying(bool now);

    std::array<std::atomic<bool>, 4> homePermissions_{};
    /// The rings and portraits that `refreshMapByMember` drew last, which it takes away before it draws again: a team
    /// of more than four has more of them than the tags that it clears.
    std::vector<Weak<Node>> memberPortraits_;
};

}  // namespace kyv
