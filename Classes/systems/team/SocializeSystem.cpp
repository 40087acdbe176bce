// The team's records, requests and queries.
#include "systems/team/SocializeSystem.h"

#include "foundation/Tables.h"
#include "foundation/events/EventMgr.h"
#include "systems/game/GameHooks.h"
#include "systems/game/RequestHooks.h"
#include "systems/mailbox/MailBoxSystem.h"
#include "systems/visits/VisitSystem.h"

namespace kyv {
namespace {

/// In the order of `TeamLogType`.
constexpr std::array<std::string_view, 9> kLogTypeNames{"INVITATION", "VOTE",          "JOIN",     "LEAVE", "JOIN_FAIL",
                                                        "KICK_FAIL",  "SET_TEAM_NAME", "TRANSFER", "PARTY"};

// User ids arrive as int in some lists and as 64-bit in others; returning the wide type lets
// either be compared with the player's id without narrowing.
std::int64_t ownId() { return GameHooks::instance->userId; }

/// The permission pages skip the first level, which every member has.
std::optional<std::string_view> permissionOfPage(int n) {
    // The name taken is one above n, so n runs from -1 to 3: -1 gives LEVEL_1, 0 gives LEVEL_2 and
    // 3 gives LEVEL_5. A page of 4 would read past the array and yields nothing instead.
    if (n < -1 || n >= std::ssize(SocializeSystem::kPermissionNames) - 1) {
        return std::nullopt;
    }
    return SocializeSystem::kPermissionNames[n + 1];
}

}  // namespace

void SocializeSystem::init() {
    // Emplacing destroys the previous system and builds a new one in the same storage. The address
    // in `instance` stays the same, but references into the old lists and maps are dead after a
    // second call.
    static std::optional<SocializeSystem> system;
    instance = &system.emplace();
}

void SocializeSystem::setHomePermissions(const std::vector<std::string>& names) {
    // Each flag is written whether or not its name is present, so a shorter list also takes rights
    // away and an empty one takes them all. There are four flags, so LEVEL_5 in the list has no
    // effect here.
    for (std::size_t level = 0; level < homePermissions_.size(); ++level) {
        homePermissions_[level] = contains(names, kPermissionNames[level]);
    }
}

void SocializeSystem::initGuest(std::int64_t userId) {
    // The flag goes up before VisitSystem is called, so code run by that call already sees guest
    // mode; leaving lowers it in the same order.
    guest = true;
    VisitSystem::instance->zovIrUveToGuest(userId);
}

void SocializeSystem::onLeaveGuest() {
    guest = false;
    VisitSystem::instance->zovIruveLeaveGuest();
}

// Appends without looking for the same user, so a full member list has to be preceded by
// `clearMemberData`. Lookups by user id take the first match.
void SocializeSystem::addMember(TeamMemberData member) { members.push_back(std::move(member)); }
void SocializeSystem::clearMemberData() { members.clear(); }
void SocializeSystem::addVoteMap(std::int64_t voteId, VoteData vote) { votes[voteId] = std::move(vote); }
void SocializeSystem::addRecycleItem(RecycleItem entry) { recycleEntries.push_back(std::move(entry)); }
void SocializeSystem::addLogList(TeamLog entry) { teamLog.push_back(std::move(entry)); }

// Keyed by team, so a second invitation from the same team replaces the first, even when another
// member sent it.
void SocializeSystem::addInvita(ReceivedInvitation invitation) {
    const std::int64_t key = invitation.teamId;
    invitations[key] = std::move(invitation);
}

void SocializeSystem::addSelfPermission(OwnerPermission permission) {
    const std::int64_t key = permission.userId;
    grantedPermissions[key] = std::move(permission);
}

// Removes the first entry with this id; an unknown id leaves the list as it is.
void SocializeSystem::removeRecycleItem(int entryId) {
    const auto entry = std::ranges::find(recycleEntries, entryId, &RecycleItem::id);
    if (entry != recycleEntries.end()) {
        recycleEntries.erase(entry);
    }
}

// The entry keeps its share of the item, so the pointer should not be held beyond
// `removeRecycleItem`. Null means either that no entry has the id or that the entry holds no item.
Item* SocializeSystem::getRecycleItem(int entryId) {
    const auto entry = std::ranges::find(recycleEntries, entryId, &RecycleItem::id);
    return entry == recycleEntries.end() ? nullptr : entry->item.get();
}

// The new list replaces the answer for the member asked about before, and it is stored ahead of
// the event because `checkPermissionOpen` reads it when the view is redrawn.
void SocializeSystem::setMemberPermission(std::vector<std::string> names) {
    askedMemberPermissions = std::move(names);
    postEvent(GameCustomEvent::UPDATE_TEAM_MEMBER_VIEW);
}

// Turns a notice into fresh requests: the notice carries only a name, and the replies refill the
// records. Names that are unknown or have no case here ask for nothing.
void SocializeSystem::teamDataCallback(std::string_view noticeName) {
    RequestHooks& link = *RequestHooks::instance;
    switch (checkLogType(noticeName)) {
        case TeamLogType::Invitation:
            // Cleared before asking, because `addInvita` adds or replaces but never removes: an
            // invitation that the server no longer lists would otherwise stay.
            invitations.clear();
            link.getInvitationList();
            break;
        case TeamLogType::Vote:
            votes.clear();
            link.getVoteList();
            break;
        case TeamLogType::Join:
            votes.clear();
            refreshMemberPos();
            link.getTeamMember();
            break;
        case TeamLogType::Leave:
        case TeamLogType::Transfer:
            refreshMemberPos();
            link.getTeamMember();
            link.getSocialTeamData();
            break;
        default: break;
    }
}

void SocializeSystem::inviteCallback() {
    // `checkInvitSelf` is also true for an empty map, so this is reached with at least one
    // invitation and none sent by the player.
    if (!checkInvitSelf()) {
        MailBoxSystem::instance->setTeamInformation(true);
    }
}

void SocializeSystem::voteCallback() {
    if (!votes.empty()) {
        MailBoxSystem::instance->setTeamInformation(true);
    }
}

void SocializeSystem::invitaFriend(int userId) { RequestHooks::instance->invitaFriend(userId); }
void SocializeSystem::removeTeamMember(int userId) { RequestHooks::instance->removeTeamMember(userId); }
void SocializeSystem::teamTransfer(int userId) { RequestHooks::instance->teamTransfer(userId); }

void SocializeSystem::handleInvita(std::int64_t invitingTeam, int answer) {
    RequestHooks::instance->handleTeamInvita(static_cast<int>(invitingTeam), answer);
    // A refusal drops this one invitation and leaves the others open. Any other answer empties the
    // whole map, since the remaining invitations no longer matter once one is taken.
    if (answer == 0) {
        invitations.erase(invitingTeam);
    } else {
        invitations.clear();
    }
    RequestHooks::instance->getTeamMember();
}

void SocializeSystem::handleVote(std::int64_t voteId, int answer) {
    RequestHooks::instance->handleTeamVote(static_cast<int>(voteId), answer);
    // The vote leaves the local map at once, whatever the answer was and without waiting for a
    // reply, so it is no longer listed as pending.
    votes.erase(voteId);
    RequestHooks::instance->getTeamMember();
}

void SocializeSystem::setPlayerSign(const std::string& text) {
    RequestHooks::instance->setTeamSignature(text);
    // The player's own record is changed in place so that the new text shows before the member
    // list is fetched again. If the player is not in the list, just the request is sent.
    if (const auto self = std::ranges::find(members, ownId(), &TeamMemberData::userId); self != members.end()) {
        self->signature = text;
    }
}

std::vector<TeamMemberData> SocializeSystem::getOtherList() const {
    std::vector<TeamMemberData> others = members;
    std::erase_if(others, [](const TeamMemberData& member) { return member.userId == ownId(); });
    return others;
}

SocializeSystem::UserType SocializeSystem::checkType(std::int64_t userId) const {
    // Zero is tested first, so it means nobody even while the player's own id is still 0.
    if (userId == 0) {
        return UserType::Nobody;
    }
    return userId == ownId() ? UserType::Self : UserType::Other;
}

bool SocializeSystem::checkExistMember() const {
    // Looks at `memberIds`, not at `members`, so it does not depend on the detailed records having
    // arrived. For player 7, {7} is false and {7, 9} is true; an empty list is false.
    return std::ranges::any_of(memberIds, [](int id) { return id != ownId(); });
}

TeamLogType SocializeSystem::checkLogType(std::string_view name) {
    // The position in the table is the enum value: VOTE is found at 1, which is `Vote`. A name
    // that is not found gives the table's length, 9, which is `Unknown`; a new type must therefore
    // go into both, and `Unknown` must stay equal to the length.
    return static_cast<TeamLogType>(std::ranges::find(kLogTypeNames, name) - kLogTypeNames.begin());
}

bool SocializeSystem::checkPermission(int intimacy, int index) {
    // The bounds are tested before the array is read, and an index past the last threshold counts
    // as not reached. `checkFriendIndex` relies on this to stop.
    return index >= 0 && index < std::ssize(kIntimacyThresholds) && intimacy >= kIntimacyThresholds[index];
}

int SocializeSystem::checkFriendIndex(int intimacy) {
    int index = 0;
    // Climbs while the next threshold is reached. The first one is not tested, so an intimacy of
    // 50 and one of 100 both give 0; 250 gives 1, and 500 gives 3, where index 4 ends the loop.
    while (checkPermission(intimacy, index + 1)) {
        ++index;
    }
    return index;
}

bool SocializeSystem::checkPermissionOpen(int n) const {
    const auto name = permissionOfPage(n);
    // A page out of range has no name and counts as closed.
    return name && contains(askedMemberPermissions, *name);
}

std::vector<int> SocializeSystem::getMemberForPlayerIntimacy(int n) const {
    std::vector<int> avatars;
    const auto name = permissionOfPage(n);
    for (const auto& [userId, granted] : grantedPermissions) {
        const auto member = std::ranges::find(members, userId, &TeamMemberData::userId);
        // Someone who was granted permissions but is not in `members` has no avatar to show and is
        // skipped, as is everyone when the page has no name.
        if (name && member != members.end()) {
            // Inserts the avatar as many times as the name occurs in the grant: no times when it
            // is missing, normally once.
            avatars.insert(avatars.end(), std::ranges::count(granted.permissions, *name), member->avatar);
        }
    }
    return avatars;
}

bool SocializeSystem::checkVoteSelf(const std::map<std::int64_t, VoteResult>& results) const {
    // Having an entry is what counts, not whether the player agreed.
    return results.contains(ownId());
}

bool SocializeSystem::checkInvitSelf() const {
    return invitations.empty() ||
           std::ranges::any_of(invitations, [](const auto& entry) { return entry.second.inviterId == ownId(); });
}

std::map<std::int64_t, TeamLogEntry> SocializeSystem::getTeamLogList() const {
    // The time is the key, which sorts the lines. Of several lines with the same time the last one
    // written stays: a vote replaces an invitation, and a log line replaces either.
    std::map<std::int64_t, TeamLogEntry> lines;
    for (const auto& [id, invitation] : invitations) {
        // Invitations that the player sent are left out, as there is nothing for the player to
        // answer.
        if (invitation.inviterId != ownId()) {
            lines[invitation.time] = invitation;
        }
    }
    for (const auto& [id, vote] : votes) {
        // The id is packed in with the vote because `VoteData` does not hold it, and `handleVote`
        // needs it.
        lines[vote.time] = PendingVote{id, vote};
    }
    for (const TeamLog& entry : teamLog) {
        lines[entry.time] = entry;
    }
    return lines;
}

}  // namespace kyv
