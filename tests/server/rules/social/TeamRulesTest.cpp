/*
 * Follows teams from the one-player team that everybody starts with, through invitations and
 * votes, to a new leader, members leaving and permissions between members. 0262 invites and 0264
 * answers; an invited player joins a lone leader at once, but a bigger team first votes with 0266.
 * Each member's account holds its own copy of the team record, so the tests often act on one
 * account and read the result from another. Refusals are checked by comparing their count before
 * and after.
 */
#include <fmt/format.h>

#include "server/rules/social/Neighbours.h"
#include "server/rules/social/Team.h"
#include "server/rules/world/World.h"
#include "tests/support/server/ServerTest.h"

namespace server {
namespace {

using testing::ElementsAre;

/// Three players, each with a gathering place in town, and the teams that they make.
class TeamRules : public ServerTest {
protected:
    static constexpr int kGatheringPlace = 22065;
    static constexpr int kTownMap = 7;
    static constexpr int kPlaceId = 9000;

    void SetUp() override {
        for (const char* account : {kAccount, "bob", "cat", "dan"}) {
            // The town's gathering place stands for a home that a team can share.
            local->act(account, [](Request& request) {
                Building place;
                place.itemId = kGatheringPlace;
                place.cell = {35, 10};
                editMap(request, kTownMap).buildings[kPlaceId] = place;
            });
        }
        me = userIdOf(kAccount);
        bob = userIdOf("bob");
        cat = userIdOf("cat");
        dan = userIdOf("dan");
    }
    void TearDown() override { EXPECT_EQ(local->problems(), Frames{}); }

    // Returns a copy of the record as this one account has it, which lets a test compare the
    // copies of different members.
    TeamState teamOf(std::string_view account) {
        TeamState team;
        local->act(account, [&](Request& request) { team = request.read<TeamState>(); });
        return team;
    }
    // An answer can come among other notices, so this picks the first frame with the same
    // four-digit code and parses what follows the code and the blank. It gives an empty Json when
    // there is none, as after a refusal.
    Json answer(std::string_view account, std::string_view frame) {
        const Frames frames = local->ask(account, frame);
        const auto reply =
            std::ranges::find_if(frames, [&](const std::string& each) { return each.starts_with(frame.substr(0, 4)); });
        return reply == frames.end() ? Json() : Json::parse(std::string_view{*reply}.substr(5));
    }
    // Counts over the whole life of the server, so a test should compare it with an earlier count
    // and not with zero.
    std::size_t refusals() const { return local->refusals().size(); }
    /// `account` invites the player, who accepts.
    void bring(std::string_view account, std::string_view invitee, int inviteeId) {
        local->ask(account, fmt::format("0262 {}", inviteeId));
        // The team id is read from the inviter, whose team is the one to join. If that team
        // already has two members, this yes only opens a vote, and the invitee is outside until
        // the others have agreed.
        local->ask(invitee, fmt::format("0264 {},1", teamOf(account).id));
    }

    int me = 0;
    int bob = 0;
    int cat = 0;
    int dan = 0;
};

TEST_F(TeamRules, EveryoneLeadsATeamOfTheirOwnAndAnInvitationToOneAloneJoinsAtOnce) {
    const Json record = answer(kAccount, "0261 ");
    EXPECT_EQ(record["leader"].asInt(), me);
    EXPECT_EQ(record["memberList"].asInts(), std::vector{me});

    const Frames told = local->ask(kAccount, fmt::format("0262 {}", bob));
    EXPECT_THAT(told, ElementsAre(testing::StartsWith("0263 INVITATION,"), testing::StartsWith("0263 PARTY,")))
        << "the parties follow every notice";
    const Json invitations = answer("bob", "0291 ");
    ASSERT_EQ(invitations.size(), 1u);
    EXPECT_EQ(invitations[0]["inviterId"].asInt(), me);
    EXPECT_EQ(invitations[0]["teamId"].asInt(), teamOf(kAccount).id);

    local->ask("bob", fmt::format("0264 {},1", teamOf(kAccount).id));
    // The inviter stays first and newcomers are added at the end, an order that later tests rely
    // on when they index the member list.
    EXPECT_EQ(teamOf(kAccount).members, (std::vector{me, bob}));
    EXPECT_EQ(teamOf("bob").members, (std::vector{me, bob})) << "each member keeps the same record";
    EXPECT_EQ(answer("bob", "0291 ").size(), 0u);
    const Json log = answer(kAccount, "0302 ");
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(std::pair(log[0]["type"].asString(), log[0]["target"].asInt()), std::pair(std::string("JOIN"), bob));
}

TEST_F(TeamRules, ABiggerTeamVotesOnWhoComesIn) {
    bring(kAccount, "bob", bob);
    local->ask(kAccount, fmt::format("0262 {}", cat));
    // Inviting counts as the farmer's yes. With two members that is 1 of 2, and more than half is
    // needed, so cat has to wait for bob.
    local->ask("cat", fmt::format("0264 {},1", teamOf(kAccount).id));
    EXPECT_EQ(teamOf(kAccount).members.size(), 2u) << "one yes of two is no majority";
    const Json votes = answer("bob", "0292 ");
    ASSERT_EQ(votes.size(), 1u);
    EXPECT_EQ(votes[0]["type"].asString(), "JOIN");
    // Ballots are keyed by the user id as text. The farmer has one here without having sent a
    // 0266.
    const Json ballot = votes[0]["voteMap"][std::to_string(me)];
    EXPECT_EQ(std::pair(ballot["agree"].asBool(), ballot["result"].asBool()), std::pair(true, true));

    // The second yes makes 2 of 2, and cat is in without another frame of her own.
    local->ask("bob", fmt::format("0266 {},1", cat));
    EXPECT_EQ(teamOf("cat").members, (std::vector{me, bob, cat}));
    EXPECT_EQ(answer(kAccount, "0292 ").size(), 0u);

    // Two no of three members end a vote.
    local->ask(kAccount, fmt::format("0262 {}", dan));
    local->ask("dan", fmt::format("0264 {},1", teamOf(kAccount).id));
    // The vote now stands at one yes and one no out of three, which decides nothing yet.
    local->ask("bob", fmt::format("0266 {},0", dan));
    EXPECT_EQ(teamOf(kAccount).members.size(), 3u);
    local->ask("cat", fmt::format("0266 {},0", dan));
    EXPECT_EQ(teamOf(kAccount).members.size(), 3u);
    // The member count is 3 both before and after the last no, so it is the empty vote list that
    // shows the vote has ended.
    EXPECT_EQ(answer(kAccount, "0292 ").size(), 0u);
    EXPECT_EQ(teamOf(kAccount).log.back().type, "JOIN_FAIL");
    EXPECT_EQ(answer(kAccount, "0261 ")["invitationList"].size(), 0u) << "the invitation has been answered";

    // So the team may ask the player again.
    const std::size_t before = refusals();
    local->ask(kAccount, fmt::format("0262 {}", dan));
    EXPECT_EQ(refusals(), before);
    EXPECT_EQ(answer("dan", "0291 ").size(), 1u);
}

TEST_F(TeamRules, TheLeaderHandsOnTheLeadAndMembersLeaveOrArePutOut) {
    bring(kAccount, "bob", bob);
    bring(kAccount, "cat", cat);
    // The team had two members when cat accepted, so bob's yes is still needed to let her in.
    local->ask("bob", fmt::format("0266 {},1", cat));
    ASSERT_EQ(teamOf(kAccount).members.size(), 3u);

    const std::size_t before = refusals();
    // Bob is a member but not the leader, so both frames are refused and the count rises by
    // exactly two.
    local->ask("bob", fmt::format("0278 {}", cat));
    local->ask("bob", fmt::format("0265 {}", cat));
    EXPECT_EQ(refusals(), before + 2) << "only the leader hands on the lead and puts out";

    local->ask(kAccount, fmt::format("0278 {}", bob));
    EXPECT_EQ(teamOf("cat").leader, bob);
    // The same 0265 that puts others out means leaving when it carries the sender's own id, and
    // then no vote is held. The lead was handed on first, so the team left behind has bob to lead
    // it.
    local->ask(kAccount, fmt::format("0265 {}", me));
    EXPECT_EQ(teamOf("bob").members, (std::vector{bob, cat}));
    EXPECT_EQ(teamOf(kAccount).members, std::vector{me}) << "the one who left leads a team of its own again";
    EXPECT_NE(teamOf(kAccount).id, teamOf("bob").id);

    std::vector<std::string> types;
    std::vector<std::int64_t> times;
    const Json log = answer("cat", "0302 ");
    for (const Json& line : log.items()) {
        types.push_back(line["type"].asString());
        times.push_back(line["time"].asInt64());
    }
    EXPECT_THAT(types, ElementsAre("JOIN", "JOIN", "TRANSFER", "LEAVE"));
    // Looks for a neighbouring pair whose first time is not earlier than the second. Finding none
    // means that the times rise strictly, although the events follow each other within moments.
    EXPECT_TRUE(std::ranges::adjacent_find(times, std::greater_equal<>()) == times.end()) << "each time its own";

    // With two members, the leader's yes puts the other out.
    local->ask("bob", fmt::format("0265 {}", cat));
    EXPECT_EQ(teamOf("bob").members, std::vector{bob});
    EXPECT_EQ(teamOf("cat").members, std::vector{cat});
}

TEST_F(TeamRules, ANameSignatureAndPermissions) {
    bring(kAccount, "bob", bob);
    // A name may hold commas and line breaks. It has to be taken as one text, not split like the
    // fields of other frames.
    local->ask(kAccount, "0279 晨光,小队\n第二行");
    EXPECT_EQ(answer("bob", "0261 ")["name"].asString(), "晨光,小队\n第二行");
    local->ask("bob", "0295 早,安");
    const Json members = answer(kAccount, "0277 ");
    ASSERT_EQ(members.size(), 2u);
    EXPECT_EQ(members[1]["signature"].asString(), "早,安");
    EXPECT_FALSE(members[1]["zoviruveLock"].asBool());

    const std::size_t before = refusals();
    // The fields are the member, the permission and 1 to grant or 0 to withdraw. Bob has just
    // joined, and the two have no intimacy that would allow LEVEL_2.
    local->ask(kAccount, fmt::format("0269 {},LEVEL_2,1", bob));
    EXPECT_EQ(refusals(), before + 1) << "not close enough";
    // 250 points are enough for LEVEL_2 and LEVEL_3, but not for LEVEL_4. The last frame withdraws
    // LEVEL_2, so LEVEL_3 alone is left even though it is the higher one.
    local->act(kAccount, [&](Request& request) { addIntimacy(request, me, bob, 250); });
    local->ask(kAccount, fmt::format("0269 {},LEVEL_2,1", bob));
    local->ask(kAccount, fmt::format("0269 {},LEVEL_3,1", bob));
    local->ask(kAccount, fmt::format("0269 {},LEVEL_4,1", bob));
    local->ask(kAccount, fmt::format("0269 {},LEVEL_9,1", bob));
    local->ask(kAccount, fmt::format("0269 {},LEVEL_2,0", bob));
    EXPECT_EQ(answer(kAccount, fmt::format("0294 {}", bob))["accessPermissions"].asStrings(),
              std::vector<std::string>{"LEVEL_3"});
    EXPECT_EQ(answer(kAccount, "0306 ")[std::to_string(bob)].asStrings(), std::vector<std::string>{"LEVEL_3"});
    // Bob sees the same 250 from his side; the farmer, as the first member, is at index 0.
    EXPECT_EQ(answer("bob", "0277 ")[0]["intimacy"].asInt(), 250);
    // One refusal from before the points were added, and two more for LEVEL_4 and LEVEL_9.
    EXPECT_EQ(refusals(), before + 3);
}

TEST_F(TeamRules, ANeighbourJoinsWhenAskedAndVotesYes) {
    const Neighbours::Neighbour& neighbour = Neighbours::all().front();
    const auto login = std::string(neighbour.login);
    // SetUp gives gathering places to its four players only, so the neighbour gets one here under
    // the same id.
    local->act(login, [](Request& request) {
        Building place;
        place.itemId = kGatheringPlace;
        editMap(request, kTownMap).buildings[kPlaceId] = place;
    });
    local->ask(kAccount, fmt::format("0262 {}", neighbour.userId));
    // The invitation alone is enough: no 0264 is sent for the neighbour.
    EXPECT_EQ(teamOf(kAccount).members, (std::vector{me, neighbour.userId}));
    EXPECT_EQ(answer(kAccount, "0277 ")[1]["intimacy"].asInt(), 100) << "enough for the first permission";

    local->ask(kAccount, fmt::format("0262 {}", bob));
    local->ask("bob", fmt::format("0264 {},1", teamOf(kAccount).id));
    // Bob needs 2 yes of 2. The farmer's comes with the invitation and the neighbour's by itself,
    // as no 0266 is sent.
    EXPECT_EQ(teamOf("bob").members, (std::vector{me, neighbour.userId, bob})) << "the neighbour voted yes";
}

}  // namespace
}  // namespace server
