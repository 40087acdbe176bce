// The team: its record and notices, members, invitations, votes, log, permissions, guest visits and recycle entries.

#include <algorithm>

#include "engine/core/Clock.h"
#include "engine/io/Json.h"
#include "foundation/Fields.h"
#include "foundation/Tables.h"
#include "foundation/events/EventMgr.h"
#include "foundation/ui/UIViewMgr.h"
#include "net/WSManager.h"
#include "systems/game/GameHooks.h"
#include "systems/game/RequestHooks.h"
#include "systems/items/Backpack.h"
#include "systems/items/Item.h"
#include "systems/missions/MissionSystem.h"
#include "systems/team/SocializeSystem.h"
#include "systems/team/TeamHooks.h"

namespace kyv {
namespace {

/// The wire's 32-bit numbers keep their low bits.
int teamInt(const Json& value) { return static_cast<std::int32_t>(value.asInt64()); }

std::vector<int> teamInts(const Json& list) {
    std::vector<int> values;
    for (const Json& value : list.items()) {
        // No entry is skipped, so positions in the result match those in the list.
        values.push_back(teamInt(value));
    }
    return values;
}

std::vector<std::string> permissionNames(const Json& list) {
    std::vector<std::string> names;
    for (const Json& name : list.items()) {
        // Entries that are not strings are left out, so the result can be shorter than the list.
        if (name.isString()) {
            names.push_back(name.asString());
        }
    }
    return names;
}

/// A payload that is not JSON reads as null, whose keys are all missing.
Json teamJson(std::string_view payload) { return Json::tryParse(payload).value_or(Json()); }

/// The record of 261 and of a notice. One that does not parse empties the team, since a notice without a record may
/// mean that there is no team.
void storeTeamRecord(const Json& record, bool askForVotes) {
    SocializeSystem& team = *SocializeSystem::instance;
    team.homeLocked = record["lock"].asBool();
    team.leader = record["leader"].asInt64();
    team.teamId = record["id"].asInt64();
    team.teamName = record["name"].asString();
    // Set for the reply to a request for the team's data, not for a notice.
    if (askForVotes) {
        RequestHooks::instance->getVoteList();
    }
    // The record carries the full list, not changes to it, so the old one is emptied first. A
    // record without a list leaves nobody invited.
    team.invitedUsers.clear();
    for (const Json& userId : record["invitationList"].items()) {
        team.invitedUsers.push_back(userId.asInt64());
    }
    team.memberIds = teamInts(record["memberList"]);
    // A team of one does not count as joining others for the missions.
    if (team.memberIds.size() > 1) {
        MissionSystem::instance->joinOtherTeam();
    }
    team.seatOwners = teamInts(record["memberIndex"]);
}

PartyRunningInfo partyOf(const Json& party) {
    // The wire uses milliseconds, the result whole seconds. The end is divided after adding: a
    // start of 1500 and a duration of 2600 give 1 and 4, whereas dividing each part first would
    // give 3 for the end.
    const std::int64_t start = party["startTime"].asInt64();
    const std::string& status = party["status"].asString();
    // A status other than these two, or a missing one, counts as Planned.
    const auto state = status == "INVITATION" ? PartyState::Invitation
                       : status == "PARTYING" ? PartyState::Running
                                              : PartyState::Planned;
    return {.partyId = teamInt(party["id"]),
            .grade = teamInt(party["config"]["grade"]),
            .start = start / 1000,
            .end = (start + teamInt(party["config"]["duration"])) / 1000,
            .state = state,
            .refuseMembers = teamInts(party["refuseMembers"])};
}

std::string partyDate(std::int64_t start) {
    std::string date;
    std::string hourName;
    // Takes seconds, fills both strings through its parameters and returns the hour. A date D, an
    // hour name N and hour 12 read "D,N(12点)".
    const int hour = SocializeSystem::DateToChina(start, date, hourName);
    return fmt::format("{},{}({}点)", date, hourName, hour);
}

void offerParty(WSManager& link, int partyId, std::int64_t start) {
    // The outer call fixes the answer, and the function it returns runs when a button is pressed.
    // By then offerParty has ended, so partyId is copied; link is held by reference and must
    // outlive the notice.
    const auto answer = [&link, partyId](int yes) {
        return [&link, partyId, yes] {
            link.agreePartyInvitation(yes, partyId);
            UIViewMgr::getInstance()->hideView(UINAME::TeamNotice);
        };
    };
    TeamHooks::askAboutParty(partyDate(start), answer(1), answer(0));
}

/// The parties of a "PARTY" notice: those that are over are ended, and one invitation at most is offered.
void readParties(WSManager& link, const Json& list) {
    SocializeSystem& team = *SocializeSystem::instance;
    const std::int64_t now = Clock::millis() / 1000;
    // Narrowed to match hostId and refuseMembers, which teamInt has cut to 32 bits. Compared at
    // full width, a large user id would never match itself.
    const auto self = static_cast<int>(GameHooks::instance->userId);
    bool offered = false;
    for (const Json& party : list.items()) {
        PartyRunningInfo info = partyOf(party);
        const bool over = now >= info.end;
        // Takes in every party that is no longer an open invitation. At time 100, a party that
        // ends at 100 is ended, a planned one from 90 to 200 is kept, and an invitation from 90 to
        // 200 is neither kept nor ended.
        if (info.state != PartyState::Invitation || now >= info.start) {
            if (over) {
                link.endParty(info.partyId);
            }
            if (info.state != PartyState::Invitation && !over) {
                team.parties.push_back(std::move(info));
            }
            // info may have been moved from, so nothing further down may read it for this party.
            continue;
        }
        const bool declined = contains(info.refuseMembers, self);
        const bool hosted = teamInt(party["hostId"]) == self;
        // offered covers a notice opened earlier in this loop, the view test one still open from
        // an earlier message. Either way a second offer would compete for the same view.
        const bool asking = offered || UIViewMgr::getInstance()->isViewShow(UINAME::TeamNotice);
        if (!declined && !hosted && !asking) {
            offerParty(link, info.partyId, info.start);
            offered = true;
        }
        // An invitation stays in the list even if it was declined, is the player's own or could
        // not be offered now. The move comes last, after offerParty has read the entry.
        team.parties.push_back(std::move(info));
    }
    // Planned and running parties come first, by start time. Invitations compare as equal, and the
    // stable sort keeps them in the order sent: invitation 5, planned 30, invitation 2, planned 10
    // become planned 10, planned 30, invitation 5, invitation 2.
    std::ranges::stable_sort(team.parties, [](const PartyRunningInfo& a, const PartyRunningInfo& b) {
        const bool aPlanned = a.state != PartyState::Invitation;
        const bool bPlanned = b.state != PartyState::Invitation;
        return aPlanned != bPlanned ? aPlanned : aPlanned && a.start < b.start;
    });
    // After the sort, the front is the earliest party that is not an invitation, if there is one,
    // so testing the front is enough.
    if (!team.parties.empty() && team.parties.front().state != PartyState::Invitation) {
        team.setPartyTime(team.parties.front().start, team.parties.front().end);
    }
}

// Shared by the replies to reading and to updating the permissions; the command serves to name the
// right one in the log. A payload that is not a list leaves the permissions as they were, while an
// empty list goes through.
void readPermissions(WSCommand command, const std::string& payload) {
    const Json names = teamJson(payload);
    if (!names.isArray()) {
        return logRejected(command, payload);
    }
    SocializeSystem::instance->setHomePermissions(permissionNames(names));
}

}  // namespace

void WSManager::processGetTeamData(const std::string& payload) {
    const Json record = teamJson(payload);
    if (!record.isObject()) {
        // Logging does not end the method: the null record goes on to storeTeamRecord, which
        // empties the team.
        logRejected(WSCommand::GET_TEAM_DATA, payload);
    }
    storeTeamRecord(record, true);
    // Parties are filled from a "PARTY" notice alone, so this reply leaves none. They are cleared
    // before onPartyMapFresh, which then meets the empty list.
    SocializeSystem::instance->parties.clear();
    SocializeSystem::instance->onPartyMapFresh();
}

void WSManager::processTeamDataCallback(const std::string& payload) {
    // Splitting at the first comma leaves those inside the JSON alone: PARTY,{"id":3,"lock":true}
    // gives the notice PARTY and the whole object. Without a comma, the payload is taken both as
    // the notice and as the record.
    const std::size_t comma = payload.find(',');
    const std::string notice = payload.substr(0, comma);
    const Json record = teamJson(comma == std::string::npos ? payload : payload.substr(comma + 1));
    if (!record.isObject()) {
        logRejected(WSCommand::TEAM_DATA_CALLBACK, payload);
    }
    SocializeSystem& team = *SocializeSystem::instance;
    storeTeamRecord(record, false);
    // Runs after the record is stored, so it meets the new members and leader, but before the old
    // parties are cleared.
    team.teamDataCallback(notice);
    team.parties.clear();
    if (notice != "PARTY" || !record["partyList"].isArray()) {
        return;
    }
    readParties(*this, record["partyList"]);
    // Waits until readParties has filled and sorted the list.
    team.onPartyMapFresh();
}

void WSManager::processGetTeamMemberData(const std::string& payload) {
    const Json members = teamJson(payload);
    if (!members.isArray()) {
        return logRejected(WSCommand::GET_ZOVIRUVE_MEMBER, payload);
    }
    SocializeSystem& team = *SocializeSystem::instance;
    // Comes after the check, so a payload that is not a list keeps the members already held.
    team.clearMemberData();
    for (const Json& member : members.items()) {
        team.addMember({.userId = member["userId"].asInt64(),
                        .intimacy = teamInt(member["intimacy"]),
                        .username = member["username"].asString(),
                        .avatar = teamInt(member["avatar"]),
                        .homeLocked = member["zoviruveLock"].asBool(),
                        .signature = member["signature"].asString(),
                        .level = teamInt(member["level"])});
    }
    // The event and the map refresh wait for the last member, so neither works on half a list.
    postEvent(GameCustomEvent::UPDATE_TEAM_DATA);
    team.refreshMapByMember();
}

void WSManager::processGetInvitionList(const std::string& payload) {
    const Json invitations = teamJson(payload);
    if (!invitations.isArray()) {
        return logRejected(WSCommand::GET_TEAM_INVITATION, payload);
    }
    SocializeSystem& team = *SocializeSystem::instance;
    // The invitations already held are not cleared; these are handed to addInvita on top of them.
    for (const Json& invitation : invitations.items()) {
        team.addInvita({.inviterId = invitation["inviterId"].asInt64(),
                        .teamId = invitation["teamId"].asInt64(),
                        .inviterName = invitation["inviterName"].asString(),
                        .teamName = invitation["teamName"].asString(),
                        .time = invitation["time"].asInt64()});
    }
    team.inviteCallback();
}

void WSManager::processGetVoteResultList(const std::string& payload) {
    const Json votes = teamJson(payload);
    if (!votes.isArray()) {
        return logRejected(WSCommand::GET_VOTE_RESULT, payload);
    }
    SocializeSystem& team = *SocializeSystem::instance;
    for (const Json& vote : votes.items()) {
        VoteData data{.target = vote["target"].asInt64(),
                      .targetName = vote["targetName"].asString(),
                      .initiatorName = vote["initiatorName"].asString(),
                      .type = vote["type"].asString(),
                      .time = vote["time"].asInt64(),
                      .voteMap = {}};
        // The voters are keys of a JSON object and therefore text; leadingInt turns "42" into 42.
        for (const auto& [voter, ballot] : vote["voteMap"].members()) {
            data.voteMap[leadingInt(voter)] = {.agree = ballot["agree"].asBool(), .result = ballot["result"].asBool()};
        }
        // Copied out first, so that the call does not depend on whether its arguments are
        // evaluated before or after data is moved.
        const std::int64_t target = data.target;
        team.addVoteMap(target, std::move(data));
    }
    team.voteCallback();
}

void WSManager::processGetTeamLog(const std::string& payload) {
    const Json lines = teamJson(payload);
    if (!lines.isArray()) {
        return logRejected(WSCommand::GET_TEAM_LOG, payload);
    }
    SocializeSystem& team = *SocializeSystem::instance;
    // A reply replaces the log instead of adding to it, so asking twice does not double the lines.
    team.teamLog.clear();
    for (const Json& line : lines.items()) {
        team.addLogList({.time = line["time"].asInt64(),
                         .type = SocializeSystem::checkLogType(line["type"].asString()),
                         .target = line["target"].asInt64(),
                         .targetName = line["targetName"].asString()});
    }
    postEvent(GameCustomEvent::UPDATE_TEAM_INFORMATION_VIEW);
}

void WSManager::processGetMemberPermission(const std::string& payload) {
    const Json record = teamJson(payload);
    if (!record.isObject()) {
        return logRejected(WSCommand::GET_MEMBER_PERMISSION, payload);
    }
    // The names sit under a key of the record here, whereas readPermissions expects the payload
    // itself to be the list.
    SocializeSystem::instance->setMemberPermission(permissionNames(record["accessPermissions"]));
}

void WSManager::processGetOwnerPermissions(const std::string& payload) {
    const Json grants = teamJson(payload);
    if (!grants.isObject()) {
        return logRejected(WSCommand::GET_OWNER_PERMISSIONS, payload);
    }
    SocializeSystem& team = *SocializeSystem::instance;
    team.grantedPermissions.clear();
    // Each key is a user id as text and its value a list of names: {"42":["A","B"]} gives one
    // entry for user 42 with two permissions.
    for (const auto& [userId, names] : grants.members()) {
        team.addSelfPermission({.userId = leadingInt(userId), .permissions = permissionNames(names)});
    }
    postEvent(GameCustomEvent::UPDATE_TEAM_SELF_PERMISSION);
}

void WSManager::processGetZoviruvePermissions(const std::string& payload) {
    readPermissions(WSCommand::GET_PERMISSIONS, payload);
}

void WSManager::processUpdateZoviruvePermissions(const std::string& payload) {
    readPermissions(WSCommand::UPDATE_ZOVIRUVE_PERMISSIONS, payload);
}

void WSManager::processVisitZoviruveMember(const std::string& payload) {
    // Every answer but "OK" is treated as the end of the visit.
    if (payload != "OK") {
        return SocializeSystem::instance->onLeaveGuest();
    }
    GameHooks::instance->bootState = BootState::ReloadMap;
    MissionSystem::instance->mirrorZoviruve();
}

void WSManager::processRecycleSingle(const std::string& payload) {
    const Json record = teamJson(payload);
    if (!record.isObject()) {
        return logRejected(WSCommand::RECYCLE_VISITING_RECYCLE, payload);
    }
    SocializeSystem& team = *SocializeSystem::instance;
    const int entryId = teamInt(record["id"]);
    if (const Item* item = team.getRecycleItem(entryId)) {
        // The backpack gets a copy, because the item found belongs to the entry that
        // removeRecycleItem takes away below. The copy must therefore be made first.
        Backpack::instance->putAndClean(std::make_unique<Item>(*item));
    } else {
        log::warning("the recycle entry {} is not held", entryId);
    }
    // Removal and event also follow when the item was not held, so the view is refreshed either
    // way.
    team.removeRecycleItem(entryId);
    postEvent(GameCustomEvent::UPDATE_TEAM_RECYCLE_VIEW);
}

}  // namespace kyv
