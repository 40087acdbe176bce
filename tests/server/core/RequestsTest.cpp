/*
 * Sends raw frames to a server that runs inside the test and compares its answers, its reported
 * problems and the saved state. Reads taken before an attempt are set against the same reads after
 * it, so a refusal that still changed something shows up. A restart in between tells what was
 * saved from what was only held in memory.
 */
#include "server/rules/Profile.h"
#include "server/rules/belongings/Belongings.h"
#include "tests/support/server/ServerTest.h"

namespace server {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using testing::SizeIs;

using Requests = ServerTest;

TEST_F(Requests, OneThatIsMalformedIsReportedAndChangesNothing) {
    const Frames before[] = {ask("0024 "), ask("0025 "), ask("0210 ")};
    const std::pair<std::string, Frames> cases[] = {
        {"", {}},
        {"0024", {}},
        {"-024 ", {}},
        {"9999 ", {}},
        {"0014 1", {}},
        {"0014 1,121", {}},
        {"0014 1,2x", {}},
        {"0014 1,2,", {}},
        {"0014 1,2,3", {}},
        {"0001 99999999999,5", {}},
        {"0001 6000,2000,1", {}},
        {"0003 1,57,17,4", {"0003 ERROR"}},
        {"0123 \xff\xfe", {"0123 ERROR"}},
        {"1008 1,0014 1,2", {}},
        {"1007 1,the backpack differs", {}},
    };
    std::size_t count = 0;
    for (const auto& [frame, answers] : cases) {
        EXPECT_EQ(ask(frame), answers) << frame;
        // The list of problems grows from case to case, so the rising count demands exactly one
        // report for each bad frame, even where the client gets no answer.
        EXPECT_THAT(local->problems(), SizeIs(++count)) << frame;
    }
    EXPECT_THAT(before, ElementsAre(ask("0024 "), ask("0025 "), ask("0210 ")));
}

TEST_F(Requests, AFailureTakesBackEverySectionThatItTouched) {
    const int copper = get("0015 ")["money"].asInt();
    const auto halfDone = [](Request& request) {
        request.edit<Town>().copper = 1;
        request.edit<Chest>(77).growTo(5);
        request.edit<Profile>().name = "半途";
        refuse("no");
    };
    EXPECT_THROW(act(halfDone), Refused);
    // The restart stands in the loop's step: the first round reads the state in memory, the second
    // what a new server loads from the saves.
    for (int run = 0; run < 2; ++run, restart()) {
        EXPECT_EQ(get("0015 ")["money"].asInt(), copper);
        EXPECT_NE(get("0210 ")["username"].asString(), "半途");
        act([](Request& request) { EXPECT_EQ(request.read<Chest>(77).size(), 0); });
    }
}

TEST_F(Requests, ANameIsFreeTextOfFourCharactersAndSurvivesARestart) {
    // Exactly four characters, two of which, the comma and the apostrophe, also have a meaning in
    // frames and in SQL.
    EXPECT_THAT(ask("0123 田,'禾"), ElementsAre("0123 OK"));
    for (const char* unfit : {"0123 ", "0123   ", "0123 一二三四五", "0123 a\nb"}) {
        EXPECT_THAT(ask(unfit), ElementsAre("0123 ERROR")) << unfit;
    }
    restart();
    EXPECT_EQ(get("0210 ")["username"].asString(), "田,'禾");
    EXPECT_THROW(LocalServer({.dataFolder = savesFolder()}), std::runtime_error) << "one server for each folder";
}

TEST_F(Requests, DeveloperCommandsActOnTheSendersAccountAndAreOffUnlessAsked) {
    const Frames fresh = ask("0024 ");
    // Naming 10001 does not let the neighbour reach this account, and naming 10002 below still
    // gives to the sender: the id in the frame does not choose the account.
    local->ask("neighbour", "1002 10001,12002,5");
    EXPECT_EQ(ask("0024 "), fresh);
    ask("1002 10002,12002,5");
    const Frames richer = ask("0024 ");
    EXPECT_NE(richer, fresh);

    local.reset();
    local.emplace(Options{.dataFolder = savesFolder()});
    const std::string login = local->ask(kAccount, "1000 " + local->tokenFor(kAccount)).at(0);
    // Skips the four digits and the space of "1000 ". The id comes from the login so that the
    // expected refusal names this account and not the 424242 that the frame claims.
    Arguments answer(std::string_view{login}.substr(5));  // The time, then the account's user id.
    answer.field();
    const std::string refusal = fmt::format("developer command 1002 of account {} refused", answer.field());
    EXPECT_THAT(ask("1002 424242,12002,5"), IsEmpty());
    EXPECT_EQ(ask("0024 "), richer);
    EXPECT_EQ(logCount(refusal), 1) << "one line for each refused frame, naming the connection's account";
    EXPECT_THAT(local->refusals(), ElementsAre(testing::HasSubstr(refusal)));
    EXPECT_THAT(ask("1001 10001"), IsEmpty());
    EXPECT_THAT(ask("1008 10001,0024 "), ElementsAre("1008 " + richer.at(0))) << "a check is ordinary play";

    restart();
    EXPECT_THAT(ask("1001 10001"), ElementsAre("1022 "));
    EXPECT_EQ(ask("0024 "), fresh);
}

}  // namespace
}  // namespace server
