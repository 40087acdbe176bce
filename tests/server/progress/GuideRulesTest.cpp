/*
 * Drives one account's guide records and tips through text frames against a local server,
 * comparing the answers, the list of refusals and the purse. A restart inside a test shuts the
 * server down and opens another on the same folder, so what is read afterwards must have come from
 * disk. Broken rules are expected among the refusals, while TearDown demands that no test leaves
 * anything among the problems.
 */
#include <gmock/gmock.h>

#include "server/LocalServer.h"
#include "server/rules/belongings/Belongings.h"
#include "tests/support/Folders.h"

namespace server {
namespace {

using Frames = std::vector<std::string>;
using testing::IsEmpty;

class GuideRules : public testing::Test {
protected:
    GuideRules() { restart(); }
    void TearDown() override { EXPECT_THAT(server->problems(), IsEmpty()); }

    void restart() {
        server.reset();
        Options options;
        options.dataFolder = folder.path();
        server.emplace(options);
    }
    Frames ask(std::string_view frame) { return server->ask("ann", frame); }
    int jade() {
        int jade = 0;
        server->act("ann", [&](Request& request) { jade = request.read<Town>().jade; });
        return jade;
    }

    test::TemporaryFolder folder;
    std::optional<LocalServer> server;
};

TEST_F(GuideRules, ANewAccountHasNoRecords) { EXPECT_EQ(ask("0329 "), Frames{"0329 []"}); }

TEST_F(GuideRules, EachRecordIsKeptAsItLastCameAcrossALogin) {
    EXPECT_THAT(ask("0328 2,1,0,1"), IsEmpty());
    EXPECT_THAT(ask("0328 8,1,0,5"), IsEmpty());
    EXPECT_THAT(ask("0328 2,0,1,1"), IsEmpty());
    restart();
    EXPECT_EQ(ask("0329 "), Frames{R"(0329 [{"id":2,"progress":0,"count":1,"maxCount":1},)"
                                   R"({"id":8,"progress":1,"count":0,"maxCount":5}])"});
    EXPECT_THAT(server->refusals(), IsEmpty());
}

TEST_F(GuideRules, ARecordOutOfBoundsIsRefusedAndChangesNothing) {
    ask("0328 3,1,0,1");
    // Each frame breaks a single bound: the id in the first three, then progress 2, a count of 2
    // above a maxCount of 1, a negative count, and a maxCount of 256.
    for (const std::string_view frame : {"0328 86,0,1,1", "0328 -1,0,1,1", "0328 300,0,1,1", "0328 3,2,0,1",
                                         "0328 3,0,2,1", "0328 3,0,-1,1", "0328 3,0,0,256"}) {
        SCOPED_TRACE(frame);
        const auto before = server->refusals().size();
        EXPECT_THAT(ask(frame), IsEmpty());
        EXPECT_EQ(server->refusals().size(), before + 1);
    }
    EXPECT_EQ(ask("0329 "), Frames{R"(0329 [{"id":3,"progress":1,"count":0,"maxCount":1}])"});
}

TEST_F(GuideRules, ATipPaysFiveJadeOnceAndOnlyIfTheBookHasIt) {
    const int before = jade();
    EXPECT_THAT(ask("0359 1"), IsEmpty());
    EXPECT_EQ(jade(), before + 5);
    restart();
    ask("0359 1");
    ask("0359 13");
    ask("0359 400");
    // Neither the second claim of tip 1 nor the ids 13 and 400 pay, so the balance is still 5
    // above the start, and the new server lists just these three refusals.
    EXPECT_EQ(jade(), before + 5);
    EXPECT_EQ(server->refusals().size(), 3U);
    ask("0359 18");
    EXPECT_EQ(jade(), before + 10);
}

}  // namespace
}  // namespace server
