/*
 * Sends the server's team replies as text frames and checks what SocializeSystem then holds, which
 * frames go out in answer and which events fire. The fixture takes the place of the party
 * question, so a test can look at what the player would be asked and give either answer itself.
 * Each call of sent() gives the frames since the call before it, so the checks on it depend on
 * their order. The last test fills every store first and shows that replies of the wrong shape
 * leave them as they were.
 */
#include "core/MainGame.h"
#include "engine/core/Clock.h"
#include "systems/items/Backpack.h"
#include "systems/items/ItemProvider.h"
#include "systems/mailbox/MailBoxSystem.h"
#include "systems/team/SocializeSystem.h"
#include "systems/team/TeamHooks.h"
#include "tests/support/game/ModelTest.h"

namespace kyv {
namespace {

using test::Frames;

class TeamReplies : public test::ModelTest {
protected:
    // The player's own id, which the frames below write out as 11.
    static constexpr int kSelf = 11;

    TeamReplies() {
        MainGame::instance->userId = kSelf;
        // The team's record and notices wait until the game runs.
        MainGame::instance->bootState = BootState::Running;
        // Keeps the question with both answers instead of showing it. The hook is static, so the
        // destructor takes it away again.
        TeamHooks::partyQuestion = [](const std::string& when, TeamHooks::Answer yes, TeamHooks::Answer no) {
            asked().push_back({when, std::move(yes), std::move(no)});
        };
    }
    ~TeamReplies() override { TeamHooks::partyQuestion = nullptr; }

    struct Question {
        std::string when;
        TeamHooks::Answer yes;
        TeamHooks::Answer no;
    };
    // Static because the hook's lambda captures nothing. The list therefore outlives a single
    // test, and a test that fills it has to clear it.
    static std::vector<Question>& asked() {
        static std::vector<Question> questions;
        return questions;
    }

    static std::vector<int> partyIds() {
        std::vector<int> ids;
        for (const PartyRunningInfo& party : SocializeSystem::instance->parties) {
            ids.push_back(party.partyId);
        }
        return ids;
    }

    SocializeSystem& team = *SocializeSystem::instance;
};

TEST_F(TeamReplies, TheTeamRecordIsStoredAndAsksForTheVotes) {
    // A party is put in beforehand so that the empty list at the end shows that the record cleared
    // it.
    team.parties = {{7, 1, 1000, 1100, PartyState::Planned, {}}};
    // The ids differ in width. The team's id 4294967301 is 2^32 + 5 and must come through whole,
    // while the member 4294967307 is 2^32 + 11 and is cut to 32 bits, which gives 11, the player.
    receive(R"(0261 {"lock": true, "id": 4294967301, "leader": 12, "name": "晨光, 小队", "invitationList": [13, 14],)"
            R"( "memberList": [12, 4294967307], "memberIndex": [12, 11]})");
    EXPECT_EQ(sent(), Frames{"0292 "});
    EXPECT_TRUE(team.homeLocked);
    EXPECT_EQ(std::tuple(team.teamId, team.leader, team.teamName), std::tuple(4294967301, 12, "晨光, 小队"));
    EXPECT_EQ(team.invitedUsers, (std::vector<std::int64_t>{13, 14}));
    EXPECT_EQ(team.memberIds, (std::vector{12, kSelf})) << "the members are 32-bit";
    EXPECT_EQ(team.seatOwners, (std::vector{12, kSelf}));
    EXPECT_TRUE(team.parties.empty());

    // A notice without a record may mean that there is no team, so an unreadable one empties it.
    expectLog("rejected 0263");
    receive("0263 LEAVE");
    // Besides emptying the team, the notice asks for the members and the team record again.
    EXPECT_EQ(sent(), (Frames{"0277 ", "0261 "}));
    EXPECT_EQ(std::tuple(team.teamId, team.leader, team.teamName, team.memberIds.size()),
              std::tuple(0, 0, "", std::size_t{0}));
}

TEST_F(TeamReplies, APartyNoticeKeepsWhatIsToComeAndOffersOneInvitation) {
    Clock::drive(10'000'000'000);  // 10,000 s.
    // Takes the start in seconds and writes milliseconds, as the frame has them. Every party lasts
    // 3600 s.
    const auto party = [](int id, std::string_view status, int startSeconds, int host = 12,
                          std::string_view refused = "[]") {
        return fmt::format(R"({{"id": {}, "status": "{}", "startTime": {}, "config": {{"duration": 3600000,)"
                           R"( "grade": 2}}, "hostId": {}, "refuseMembers": {}}})",
                           id, status, std::int64_t{startSeconds} * 1000, host, refused);
    };
    // Now is 10,000 s. Party 3 ended at 5,000 + 3,600 = 8,600 and is over; party 4 runs until
    // 11,600. Invitation 5 began at 9,000 and would last until 12,600: too late to accept, yet not
    // over, so it is dropped from the list without a frame.
    const std::vector<std::string> parties{party(1, "INVITATION", 20'000),
                                           party(2, "PLANNED", 30'000),
                                           party(3, "PLANNED", 5'000),
                                           party(4, "PARTYING", 8'000),
                                           party(5, "INVITATION", 9'000),
                                           party(6, "INVITATION", 21'000, kSelf),
                                           party(7, "INVITATION", 22'000, 12, "[11]"),
                                           party(8, "INVITATION", 23'000),
                                           party(9, "PLANNED", 12'000)};
    receive(fmt::format(R"(0263 PARTY,{{"memberList": [11, 12], "partyList": [{}]}})", fmt::join(parties, ",")));

    EXPECT_EQ(sent(), (Frames{"0290 3"})) << "over: party 3; party 4 runs, and invitation 5 has begun but not ended";
    // Party 4 starts at 8,000, 9 at 12,000 and 2 at 30,000. The invitations come after them even
    // though all four start before party 2.
    EXPECT_EQ(partyIds(), (std::vector{4, 9, 2, 1, 6, 7, 8})) << "the planned by their start, the invitations after";
    // The times of the running party 4, held in seconds: 8,000 + 3,600 = 11,600.
    EXPECT_EQ(std::pair(team.partyStart, team.partyEnd), std::pair(std::int64_t{8'000}, std::int64_t{11'600}));
    // Of the four invitations left, 6 is hosted by the player, 7 lists 11 among its refusals, and
    // 8 waits behind 1.
    ASSERT_EQ(asked().size(), 1u) << "not the player's own, nor one declined, nor a second at once";
    EXPECT_THAT(asked()[0].when, testing::EndsWith("点)"));

    asked()[0].no();
    // The first number is the answer, 0 for no and 1 for yes; the second is the party's id.
    EXPECT_EQ(sent(), Frames{"0289 0,1"});
    asked()[0].yes();
    EXPECT_EQ(sent(), Frames{"0289 1,1"});
    asked().clear();

    // Any other notice empties the list without a word about parties.
    receive(R"(0263 VOTE,{"memberList": [11, 12]})");
    EXPECT_EQ(sent(), Frames{"0292 "});
    EXPECT_TRUE(team.parties.empty());
    receive(R"(0263 PARTY,{"memberList": [11, 12], "partyList": []})");
    EXPECT_TRUE(asked().empty());
}

TEST_F(TeamReplies, MembersInvitationsVotesAndTheLog) {
    // The reference goes on filling as events fire, so its size counts them.
    std::vector<int>& members = listen(GameCustomEvent::UPDATE_TEAM_DATA);
    receive(R"(0277 [{"userId": 12, "username": "阿梅", "intimacy": 250, "avatar": 3, "zoviruveLock": 1,)"
            R"( "signature": "你好", "level": 9}, {"userId": 11, "zoviruveLock": true}])");
    ASSERT_EQ(team.members.size(), 2u);
    EXPECT_EQ(std::tuple(team.members[0].username, team.members[0].intimacy, team.members[0].avatar,
                         team.members[0].homeLocked, team.members[0].signature, team.members[0].level),
              std::tuple("阿梅", 250, 3, false, "你好", 9))
        << "a flag is true only as JSON's true";
    EXPECT_TRUE(team.members[1].homeLocked);
    EXPECT_EQ(members.size(), 1u);

    receive(R"(0291 [{"inviterId": 12, "teamId": 5, "inviterName": "阿梅", "teamName": "晨光", "time": 7}])");
    EXPECT_TRUE(MailBoxSystem::instance->anythingNew);
    // Invitations are filed by the team's id, not by the inviter's.
    EXPECT_EQ(team.invitations.at(5).inviterName, "阿梅");

    // Both votes are on target 13. The second replaces the first outright: its missing voteMap
    // leaves an empty one, and the earlier voice of member 12 is not carried over.
    receive(R"(0292 [{"target": 13, "type": "JOIN", "time": 8, "voteMap": {"12": {"agree": true, "result": true}}},)"
            R"( {"target": 13, "type": "KICK", "time": 9}])");
    ASSERT_EQ(team.votes.size(), 1u);
    EXPECT_EQ(team.votes.at(13).type, "KICK") << "the later vote on a target is held";
    EXPECT_TRUE(team.votes.at(13).voteMap.empty());
    // `agree` and `result` differ here, which shows that the voice is read from `agree`.
    receive(R"(0292 [{"target": 14, "type": "JOIN", "voteMap": {"12": {"agree": true, "result": false}}}])");
    EXPECT_TRUE(team.votes.at(14).voteMap.at(12).agree);

    std::vector<int>& logs = listen(GameCustomEvent::UPDATE_TEAM_INFORMATION_VIEW);
    // An entry of an unknown type stays in the log as Unknown instead of being dropped, so the
    // count remains 2.
    receive(R"(0302 [{"type": "TRANSFER", "time": 10, "target": 12, "targetName": "阿梅"}, {"type": "DANCE"}])");
    ASSERT_EQ(team.teamLog.size(), 2u);
    EXPECT_EQ(team.teamLog[0].type, TeamLogType::Transfer);
    EXPECT_EQ(team.teamLog[1].type, TeamLogType::Unknown);
    receive("0302 []");
    EXPECT_TRUE(team.teamLog.empty());
    EXPECT_EQ(logs.size(), 2u);
}

TEST_F(TeamReplies, PermissionsAndGuestVisits) {
    std::vector<int>& member = listen(GameCustomEvent::UPDATE_TEAM_MEMBER_VIEW);
    std::vector<int>& own = listen(GameCustomEvent::UPDATE_TEAM_SELF_PERMISSION);
    // The 3 is no string and is left out; the names around it are kept.
    receive(R"(0294 {"accessPermissions": ["LEVEL_2", 3, "LEVEL_4"]})");
    EXPECT_EQ(team.askedMemberPermissions, (std::vector<std::string>{"LEVEL_2", "LEVEL_4"}));
    receive(R"(0306 {"12": ["LEVEL_2"], "13": ["LEVEL_3", "LEVEL_5"]})");
    EXPECT_EQ(team.grantedPermissions.at(13).permissions, (std::vector<std::string>{"LEVEL_3", "LEVEL_5"}));
    // An empty object is a valid answer and empties the store, and it fires the event again, hence
    // two events for 0306.
    receive("0306 {}");
    EXPECT_TRUE(team.grantedPermissions.empty());
    EXPECT_EQ(std::pair(member.size(), own.size()), std::pair(std::size_t{1}, std::size_t{2}));

    const auto flags = [&] {
        std::vector<bool> held;
        for (const auto level :
             {HomePermission::Level1, HomePermission::Level2, HomePermission::Level3, HomePermission::Level4}) {
            held.push_back(team.hasHomePermission(level));
        }
        return held;
    };
    receive(R"(0270 ["LEVEL_1", "LEVEL_3"])");
    EXPECT_EQ(flags(), (std::vector{true, false, true, false}));
    // The new list replaces the old one: levels 1 and 3 are gone, and LEVEL_5 opens none of the
    // four asked about.
    receive(R"(0271 ["LEVEL_5"])");
    EXPECT_EQ(flags(), (std::vector{false, false, false, false}));

    // Only the exact text "OK" admits the guest; another case, a trailing blank or any other word
    // ends the visit. The flag is set again each time, as the refusal before has cleared it.
    for (const char* refusal : {"0272 ok", "0272 OK ", "0272 ERROR"}) {
        team.guest = true;
        receive(refusal);
        EXPECT_FALSE(team.isGuest()) << refusal;
    }
    team.guest = true;
    receive("0272 OK");
    EXPECT_TRUE(team.isGuest());
    EXPECT_EQ(game().bootState, BootState::ReloadMap);
}

TEST_F(TeamReplies, ARecycledEntryComesBackIntoTheBackpack) {
    loadSampleData();
    // Gives the backpack room, so that the four pieces can go back in.
    Backpack::instance->setUsableSlots(10);
    team.addRecycleItem(
        {.id = 3, .item = ItemProvider::instance->spawnItemWithAmount(12001, 4), .sourceId = 12, .recycleTime = 0});
    std::vector<int>& shown = listen(GameCustomEvent::UPDATE_TEAM_RECYCLE_VIEW);
    expectLog("the recycle entry 9 is not held");
    // An id that is not held leaves entry 3 alone. The view is still told, which makes two events
    // over the two replies.
    receive(R"(0307 {"id": 9})");
    EXPECT_EQ(team.recycleEntries.size(), 1u);
    receive(R"(0307 {"id": 3})");
    EXPECT_TRUE(team.recycleEntries.empty());
    EXPECT_EQ(Backpack::instance->getItemAmountByItemId(12001), 4);
    EXPECT_EQ(shown.size(), 2u);
}

TEST_F(TeamReplies, ARepliesOfTheWrongShapeChangeNothing) {
    // One entry in each store, so that a reply that wrongly cleared one would be seen below.
    team.members = {{12, 0, "阿梅", 3, false, "", 1}};
    team.addInvita({12, 5, "", "", 7});
    team.addVoteMap(13, {});
    team.addLogList({10, TeamLogType::Join, 12, ""});
    team.setMemberPermission({"LEVEL_2"});
    team.addSelfPermission({12, {"LEVEL_2"}});
    team.setHomePermissions({"LEVEL_2"});
    team.addRecycleItem({.id = 3, .item = nullptr, .sourceId = 0, .recycleTime = 0});
    // Objects where lists belong, lists where objects belong, a bare number, and a word that is no
    // JSON. Each code occurs once, so exactly one "rejected" line is expected for it.
    for (const char* frame : {"0277 {}", "0291 {\"teamId\": 1}", "0292 7", "0302 {}", "0294 []", "0306 [1]", "0270 {}",
                              "0271 LEVEL_2", "0307 [3]"}) {
        // The first four characters of a frame are its code.
        expectLog(fmt::format("rejected {}", std::string_view(frame).substr(0, 4)));
        receive(frame);
        EXPECT_EQ(logCount(fmt::format("rejected {}", std::string_view(frame).substr(0, 4))), 1) << frame;
    }
    EXPECT_EQ(team.members.size(), 1u);
    EXPECT_EQ(std::tuple(team.invitations.size(), team.votes.size(), team.teamLog.size()),
              std::tuple(std::size_t{1}, std::size_t{1}, std::size_t{1}));
    EXPECT_EQ(team.askedMemberPermissions, std::vector<std::string>{"LEVEL_2"});
    EXPECT_EQ(team.grantedPermissions.size(), 1u);
    EXPECT_TRUE(team.hasHomePermission(HomePermission::Level2));
    EXPECT_EQ(team.recycleEntries.size(), 1u);
}

}  // namespace
}  // namespace kyv
