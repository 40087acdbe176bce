/*
 * Lets one request reach a second account through `onAccount` and checks that both share one
 * outcome: a commit keeps the edits of both and sends the frames, a refusal drops them together.
 * The other tests ask which user ids exist, what a public record holds and how the neighbours
 * appear as accounts. Bob is logged in on a socket before each test so that frames pushed to him
 * can be heard, and results are read back in later requests, once the tested one has ended.
 */
#include <fmt/format.h>

#include "server/rules/Profile.h"
#include "server/rules/social/Neighbours.h"
#include "tests/support/server/ServerTest.h"

namespace server {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

/// A rule of one account that reaches another, which is on a connection of its own.
class OtherAccounts : public ServerTest {
protected:
    void SetUp() override {
        logIn(bob, "bob");
        bobId = userIdOf("bob");
    }
    void TearDown() override { EXPECT_EQ(local->problems(), Frames{}); }

    // Reads in a request of its own, so it sees what earlier requests committed and nothing of an
    // edit still under way.
    std::string nameOf(std::string_view account) {
        std::string name;
        local->act(account, [&](Request& request) { name = request.read<Profile>().name; });
        return name;
    }

    std::optional<Socket> bob;
    int bobId = 0;
};

TEST_F(OtherAccounts, ChangeWithTheRequestAndHearWhatItSendsAfterTheCommit) {
    act([&](Request& request) {
        Request& other = request.onAccount(bobId);
        other.edit<Profile>().name = "改名";
        other.push(Command::ClientToastCallback, "有人找你");
        // One account has one Request object here, whichever side asks for it, so edits made
        // through either reference meet in the same state.
        EXPECT_EQ(&request.onAccount(request.userId()), &request);
        EXPECT_EQ(&other.onAccount(bobId), &other) << "reached once";
        EXPECT_EQ(&other.onAccount(request.userId()), &request) << "and back";
    });
    EXPECT_EQ(nameOf("bob"), "改名");
    EXPECT_THAT(bob->heard(), ElementsAre("0198 有人找你"));
    // The name has to be in bob's saved state as well, not just in what the next request reads.
    EXPECT_THAT(local->savedState("bob")["profile"].asString(), testing::HasSubstr("改名"));
}

TEST_F(OtherAccounts, RollBackWithTheRequestAndSendNothing) {
    const std::string before = nameOf(kAccount);
    EXPECT_THROW(act([&](Request& request) {
                     request.edit<Profile>().name = "甲";
                     request.onAccount(bobId).edit<Profile>().name = "乙";
                     request.onAccount(bobId).push(Command::ClientToastCallback, "不该到");
                     // Refuses last, when both accounts are edited and a frame is waiting, so that
                     // there is something of each kind to undo.
                     refuse("changed its mind");
                 }),
                 Refused);
    EXPECT_EQ(nameOf(kAccount), before);
    EXPECT_NE(nameOf("bob"), "乙");
    EXPECT_THAT(bob->heard(), IsEmpty());
}

TEST_F(OtherAccounts, AnUnknownUserIdIsRefused) {
    act([&](Request& request) {
        EXPECT_TRUE(request.hasAccount(bobId));
        EXPECT_FALSE(request.hasAccount(99999));
        EXPECT_FALSE(request.hasAccount(0));
        // `hasAccount` answers false for such an id, while `onAccount` throws. The throw is caught
        // inside the lambda, so the request around it still ends normally.
        EXPECT_THROW(request.onAccount(99999), Refused);
    });
}

TEST_F(OtherAccounts, APublicRecordComesFromTheSaves) {
    local->act("bob", [](Request& request) {
        request.edit<Profile>().name = "小桥";
        request.edit<Profile>().avatar = 4;
    });
    act([&](Request& request) {
        const PublicRecord record = request.publicRecordOf(bobId);
        EXPECT_EQ(record.uid, bobId);
        EXPECT_EQ(record.name, "小桥");
        EXPECT_EQ(record.avatar, 4);
        EXPECT_EQ(record.townLevel, 1);
        EXPECT_TRUE(record.ownsGatheringPlace) << "the town of every account has one";
    });
    const Json own = get("0210 ");
    EXPECT_EQ(own["playerLevel"].asInt(), 1);
    EXPECT_TRUE(own["haveTeamBuilding"].isBool());
}

TEST_F(OtherAccounts, NeighboursStandWithTheirNamesAndTowns) {
    for (const Neighbours::Neighbour& neighbour : Neighbours::all()) {
        act([&](Request& request) {
            const PublicRecord record = request.publicRecordOf(neighbour.userId);
            EXPECT_EQ(record.name, neighbour.name);
            EXPECT_EQ(record.avatar, neighbour.avatar);
            EXPECT_EQ(record.townLevel, neighbour.townLevel);
        });
    }
    restart();
    act([](Request& request) {
        EXPECT_EQ(request.publicRecordOf(Neighbours::all().front().userId).name, Neighbours::all().front().name)
            << "once more after a restart";
    });
}

TEST_F(OtherAccounts, NeighboursAreNotThereWhenTheServerIsToldSo) {
    // Bob's socket is logged in on the first server, so it goes before that server does. The new
    // one gets a folder of its own, where no neighbour can have been saved earlier.
    bob.reset();
    local.reset();
    local.emplace(Options{.dataFolder = savesFolder() / "alone", .neighbours = false});
    act([](Request& request) { EXPECT_FALSE(request.hasAccount(Neighbours::all().front().userId)); });
}

}  // namespace
}  // namespace server
