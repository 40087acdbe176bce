/*
 * Tests the rules of the social system without a map: intimacy levels, notices, invitations,
 * votes, permissions, party times and the written date. The fixture makes the player user 11,
 * which lets the cases tell the player's own entries from those of others. Many calls change the
 * local state and send a request in one go, so the tests check both. The party case drives the
 * clock by hand, and the date case fixes the time zone.
 */
#include <cstdlib>
#include <ctime>

#include "core/MainGame.h"
#include "engine/core/Clock.h"
#include "systems/mailbox/MailBoxSystem.h"
#include "systems/team/SocializeSystem.h"
#include "tests/support/game/ModelTest.h"

namespace kyv {
namespace {

using test::Frames;

class Team : public test::ModelTest {
protected:
    static constexpr int kSelf = 11;

    Team() { MainGame::instance->userId = kSelf; }

    static ReceivedInvitation invitation(int inviter, int teamId, int time = 0) {
        return {inviter, teamId, "", "", time};
    }
    static TeamMemberData member(int userId, int avatar) { return {userId, 0, "", avatar, false, "", 1}; }
    static VoteData vote(int time) { return {0, "", "", "", time, {}}; }

    SocializeSystem& team = *SocializeSystem::instance;
};

TEST_F(Team, IntimacyThresholds) {
    // The index rises at 200 and 300 and reaches 3 by 10000; everything lower, negative values
    // included, gives 0.
    const std::pair<int, int> cases[] = {{-5, 0},  {99, 0},  {100, 0}, {199, 0},
                                         {200, 1}, {300, 2}, {499, 2}, {10000, 3}};
    for (const auto& [intimacy, index] : cases) {
        EXPECT_EQ(SocializeSystem::checkFriendIndex(intimacy), index) << intimacy;
    }
    // Index 0 alone does not grant the lowest permission: 99 and 100 share that index, but only
    // 100 is enough. Permission 4 is refused even at 10000.
    EXPECT_FALSE(SocializeSystem::checkPermission(99, 0));
    EXPECT_TRUE(SocializeSystem::checkPermission(100, 0));
    EXPECT_FALSE(SocializeSystem::checkPermission(10000, 4));
}

TEST_F(Team, ANoticeAsksForWhatItChanged) {
    struct Case {
        const char* notice;
        int number;
        Frames requests;
        std::size_t invitations;
        std::size_t votes;
    };
    const Case cases[] = {{"INVITATION", 0, {"0291 "}, 0, 1},
                          {"VOTE", 1, {"0292 "}, 1, 0},
                          {"JOIN", 2, {"0277 "}, 1, 0},
                          {"LEAVE", 3, {"0277 ", "0261 "}, 1, 1},
                          {"TRANSFER", 7, {"0277 ", "0261 "}, 1, 1},
                          {"KICK_FAIL", 5, {}, 1, 1},
                          {"PARTY", 8, {}, 1, 1},
                          {"party", 9, {}, 1, 1}};
    for (const Case& each : cases) {
        SCOPED_TRACE(each.notice);
        // The state carries over from case to case, but the same team and vote ids are used again,
        // so each count is 1 before the notice arrives.
        team.addInvita(invitation(12, 1));
        team.addVoteMap(1, vote(0));
        // A notice drops the local entries it makes stale and asks for them anew; LEAVE and
        // TRANSFER reload two lists. The names are case-sensitive, so "party" falls to 9, the
        // number for an unknown notice.
        team.teamDataCallback(each.notice);
        EXPECT_EQ(static_cast<int>(SocializeSystem::checkLogType(each.notice)), each.number);
        EXPECT_EQ(sent(), each.requests);
        EXPECT_EQ(team.invitations.size(), each.invitations);
        EXPECT_EQ(team.votes.size(), each.votes);
    }
}

TEST_F(Team, InvitationsRaiseTheMailboxAndAcceptingDropsThemAll) {
    team.inviteCallback();
    team.addInvita(invitation(kSelf, 1));
    team.addInvita(invitation(12, 2));
    team.addInvita(invitation(13, 3));
    team.inviteCallback();
    EXPECT_FALSE(MailBoxSystem::instance->anythingNew);

    // While the player's own invitation to team 1 is held, the callback leaves the mailbox alone
    // in spite of the two others. Once it is declined, the same callback raises the flag.
    team.handleInvita(1, 0);
    EXPECT_EQ(team.invitations.size(), 2u);
    team.inviteCallback();
    EXPECT_TRUE(MailBoxSystem::instance->anythingNew);
    // Accepting one team empties the list, the invitation of team 3 included. Both answers are
    // followed by a 0277 request.
    team.handleInvita(2, 1);
    EXPECT_TRUE(team.invitations.empty());
    EXPECT_EQ(sent(), (Frames{"0264 1,0", "0277 ", "0264 2,1", "0277 "}));
}

// Times that collide show which kind wins: at 20 the vote replaces the invitation, and at 10 the
// log line replaces the vote. The player's own invitation at 5 does not appear. The lines come out
// by time, with the variant index 0 for a log line, 1 for an invitation and 2 for a vote.
TEST_F(Team, TheLogKeepsOneLineForEachTime) {
    team.addInvita(invitation(12, 1, 30));
    team.addInvita(invitation(13, 2, 20));
    team.addInvita(invitation(kSelf, 3, 5));
    team.addVoteMap(1, vote(20));
    team.addVoteMap(2, vote(10));
    team.addLogList({10, TeamLogType::Join, 12, ""});

    std::vector<std::pair<int, int>> lines;
    for (const auto& [time, entry] : team.getTeamLogList()) {
        lines.emplace_back(time, entry.index());
    }
    EXPECT_EQ(lines, (std::vector<std::pair<int, int>>{{10, 0}, {20, 2}, {30, 1}}));
}

TEST_F(Team, MembersAndTheirPermissions) {
    team.memberIds = {kSelf};
    EXPECT_FALSE(team.checkExistMember());
    team.memberIds = {kSelf, 12};
    EXPECT_TRUE(team.checkExistMember());

    team.members = {member(12, 2), member(kSelf, 1), member(13, 3)};
    // The player's own member entry takes the new text at once, without a reply, and the comma is
    // sent as it is.
    team.setPlayerSign("早,安");
    EXPECT_EQ(sent(), Frames{"0295 早,安"});
    EXPECT_EQ(team.members[1].signature, "早,安");
    EXPECT_EQ(team.getOtherList().size(), 2u);

    team.addSelfPermission({12, {"LEVEL_1", "LEVEL_2"}});
    team.addSelfPermission({13, {"LEVEL_2", "LEVEL_5"}});
    team.addSelfPermission({14, {"LEVEL_2"}});
    // Permission index 0 stands for "LEVEL_2" and 3 for "LEVEL_5". Users 12 and 13 hold the first,
    // so their avatars 2 and 3 are returned; 14 holds it too but is no member.
    EXPECT_EQ(team.getMemberForPlayerIntimacy(0), (std::vector{2, 3}));
    EXPECT_EQ(team.getMemberForPlayerIntimacy(3), std::vector{3});

    team.setMemberPermission({"LEVEL_1", "LEVEL_5"});
    // "LEVEL_1" has no index of its own here, so index 0 stays closed, and index 4 lies past the
    // last level.
    EXPECT_FALSE(team.checkPermissionOpen(0));
    EXPECT_TRUE(team.checkPermissionOpen(3));
    EXPECT_FALSE(team.checkPermissionOpen(4));

    team.setHomePermissions({"LEVEL_1"});
    // The second call replaces the set and does not add to it, so Level1 is gone.
    team.setHomePermissions({"LEVEL_4"});
    EXPECT_FALSE(team.hasHomePermission(HomePermission::Level1));
    EXPECT_TRUE(team.hasHomePermission(HomePermission::Level4));
}

TEST_F(Team, APartyStartsOnceAndEnds) {
    // The clock is driven in microseconds and the parties are in seconds, so this is 999, one
    // second before the first party.
    Clock::drive(999'000'000);
    team.parties = {{7, 1, 1000, 1100, PartyState::Planned, {12}}, {8, 1, 2000, 2100, PartyState::Planned, {}}};
    // The earlier start replaces 2000, while the third call, with an equal start, changes nothing:
    // the party below ends at 1100, not 1500.
    team.setPartyTime(2000, 2100);
    team.setPartyTime(1000, 1100);
    team.setPartyTime(1000, 1500);
    EXPECT_FALSE(team.willJoinParty(12));
    EXPECT_TRUE(team.willJoinParty(kSelf));

    const auto after = [&](int seconds) {
        Clock::advance(std::chrono::seconds(seconds));
        team.checkPartyEndTime();
        return std::pair(sent(), team.partying);
    };
    // The clock passes 999, 1000, 1099 and 1100. The start is announced when 1000 is reached, the
    // party still runs at 1099, and at 1100 it is ended and removed from the list.
    EXPECT_EQ(after(0), std::pair(Frames{}, false));
    EXPECT_EQ(after(1), std::pair(Frames{"0314 7"}, true));
    EXPECT_EQ(after(99), std::pair(Frames{}, true));
    EXPECT_EQ(after(1), std::pair(Frames{"0290 7"}, false));
    ASSERT_EQ(team.parties.size(), 1u);
    EXPECT_EQ(team.parties[0].partyId, 8);

    team.setPartyTime(2000, 2100);
    team.parties.clear();
    // The jump from 1100 to 2100 passes the start and the end in one check. With no party listed,
    // the times are cleared and no request goes out.
    EXPECT_EQ(after(1000), std::pair(Frames{}, false)) << "there is no party left to end";
    EXPECT_EQ(team.partyEnd, 0);
    EXPECT_FALSE(team.willJoinParty(kSelf));
}

TEST(PartyDate, IsWrittenInLocalTime) {
    // In this notation the sign is reversed, so CST-8 is eight hours ahead of UTC. The C library
    // takes up the changed variable through tzset().
    setenv("TZ", "CST-8", 1);
    tzset();
    constexpr std::int64_t kNewYear = 1'767'196'800;  // Local midnight before 1 January 2026.
    constexpr int kHour = 3600;
    constexpr int kDay = 24 * kHour;
    const std::tuple<std::int64_t, const char*, const char*, int> cases[] = {
        {kNewYear - kHour, "十二月三十一日", ",子时", 23},
        {kNewYear + 12 * kHour, "一月一日", ",午时", 12},
        {kNewYear + 9 * kDay + 19 * kHour, "一月十日", ",戌时", 19},
        {kNewYear + 10 * kDay + 8 * kHour, "一月十一日", ", ", 8},
        {kNewYear + 292 * kDay, "十月二十日", ", ", 0}};
    for (const auto& [time, date, hourName, hour] : cases) {
        // The two texts are treated differently: the date overwrites "old", while the hour name is
        // appended to the comma. Hours 8 and 0 append a single space.
        std::string dateText = "old";
        std::string hourText = ",";
        EXPECT_EQ(SocializeSystem::DateToChina(time, dateText, hourText), hour);
        EXPECT_EQ(dateText, date);
        EXPECT_EQ(hourText, hourName);
    }
}

}  // namespace
}  // namespace kyv
