/*
 * Follows letters from arrival to deletion: the welcome from the neighbours, rewards, reading,
 * removing and expiry, and at the end the daily commissions on the same fixture. A letter has two
 * independent flags, one for being unread and one for a reward that still waits, and it can be
 * removed once both are cleared. Most tests use the three letters the fixture sends, whose ids 1
 * to 3 follow the order of sending. Amounts are compared before and after, since a refused reward
 * must change nothing.
 */
#include <gmock/gmock.h>

#include "engine/core/Clock.h"

#include "server/rules/belongings/Belongings.h"
#include "server/rules/social/Mailbox.h"
#include "tests/support/server/ServerTest.h"

namespace server {
namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::StartsWith;

/// An account with three letters: 1 pays copper and seeds, 2 seeds, 3 copper, wood and paving.
class MailRules : public ServerTest {
protected:
    MailRules() {
        act([](Request& request) {
            // The type is spelled out because nested braces alone give the loop nothing to deduce
            // it from.
            for (const auto& [copper, items] : std::vector<std::pair<int, std::vector<std::pair<int, int>>>>{
                     {200, {{8006, 5}}}, {0, {{8003, 5}, {8001, 5}}}, {100, {{12001, 10}, {25001, 5}}}}) {
                Letter letter{.title = "信", .sender = "林小溪"};
                // The middle argument is the rechargeable coin, which these letters do not pay.
                letter.attach(copper, 0, items);
                sendLetter(request, letter);
            }
        });
    }
    void TearDown() override { EXPECT_EQ(local->problems(), Frames{}); }

    std::vector<int> ids() {
        std::vector<int> found;
        const Json letters = get("0154 ");
        for (const Json& letter : letters.items()) {
            found.push_back(letter["id"].asInt());
        }
        return found;
    }
    // Asks for the list anew on each call, so it shows the flags as they are now. Gives a null
    // value when the letter is gone.
    Json letter(int id) {
        const Json letters = get("0154 ");
        for (const Json& each : letters.items()) {
            if (each["id"].asInt() == id) {
                return each;
            }
        }
        return {};
    }
    int copper() { return get("0015 ")["money"].asInt(); }
    int held(int itemId) {
        int amount = 0;
        act([&](Request& request) { amount = request.read<Backpack>().count(itemId); });
        return amount;
    }
};

TEST_F(MailRules, EachNeighbourWelcomesANewPlayerOnceWithALetterAndAReward) {
    // Hides the fixture's own logIn. The socket is local and closes on return, so calling it twice
    // is two separate logins.
    const auto logIn = [this](std::string_view account) {
        Socket socket = connect();
        socket.send("1000 " + local->tokenFor(account));
        EXPECT_THAT(socket.heard(), testing::Not(Contains(StartsWith("0158 ")))) << "the game asks for its mail";
        return Json::parse(local->ask(account, "0154 ").at(0).substr(5)).size();
    };
    EXPECT_EQ(logIn("newcomer"), 3U);
    EXPECT_EQ(logIn("newcomer"), 3U) << "once";
    const Frames letters = local->ask("newcomer", "0154 ");
    const Json list = Json::parse(letters.at(0).substr(5));
    ASSERT_EQ(list.size(), 3U);
    const Json& first = list[0];
    EXPECT_EQ(first["id"].asInt(), 1);
    EXPECT_EQ(first["title"].asString(), "邻居的问候");
    EXPECT_EQ(first["sender"].asString(), "林小溪");
    EXPECT_TRUE(first["canRead"].asBool());
    EXPECT_TRUE(first["canReceive"].asBool());
    // The validity is counted in milliseconds, as are both times of the letter.
    EXPECT_EQ(first["expireTime"].asInt64() - first["sendDate"].asInt64(), kLetterValidity);
    EXPECT_EQ(first["reward"]["money"].asInt(), 200);
    EXPECT_EQ(first["reward"]["itemList"][0]["itemId"].asInt(), 8006);
    EXPECT_EQ(first["reward"]["itemList"][0]["amount"].asInt(), 5);
    EXPECT_EQ(list[1]["sender"].asString(), "石大山");
    EXPECT_EQ(list[1]["reward"]["money"].asInt(), 0);
    EXPECT_EQ(list[2]["sender"].asString(), "花婆婆");

    local->playNeighbours(false);
    // Needs an account that was not there before: newcomer would still have the three letters from
    // earlier.
    EXPECT_EQ(logIn("quiet"), 0U) << "nobody writes while the neighbours are off";
}

TEST_F(MailRules, ReceivingPaysOnceThroughTheRewardPushAndAnswersOkExactly) {
    const int before = copper();
    const int seeds = held(8006);
    const Frames answer = ask("0156 1");
    ASSERT_EQ(answer.size(), 2U);
    EXPECT_THAT(answer[0], StartsWith("0089 "));
    EXPECT_EQ(Json::parse(answer[0].substr(5))["money"].asInt(), 200);
    // Spelled with a small k, unlike the OK of other commands, so the comparison is exact on
    // purpose.
    EXPECT_EQ(answer[1], "0156 Ok");
    EXPECT_EQ(copper(), before + 200);
    EXPECT_EQ(held(8006), seeds + 5);
    EXPECT_FALSE(letter(1)["canReceive"].asBool());
    EXPECT_TRUE(letter(1)["canRead"].asBool()) << "only opening it reads it";

    EXPECT_EQ(ask("0156 1"), Frames{"0156 ERROR"}) << "a reward is paid once";
    EXPECT_EQ(ask("0156 99"), Frames{"0156 ERROR"});
    EXPECT_EQ(copper(), before + 200);
}

TEST_F(MailRules, AFullBackpackOrPurseRefusesTheWholeReward) {
    // Letter 3 pays copper and items. The purse has room, so only the backpack can stop it, and
    // the copper must not be paid alone.
    act([](Request& request) { fillBackpack(request, 1002); });
    const int before = copper();
    EXPECT_EQ(ask("0156 3"), Frames{"0156 ERROR"});
    EXPECT_EQ(copper(), before) << "the copper waits with the items";
    EXPECT_TRUE(letter(3)["canReceive"].asBool());
    EXPECT_THAT(local->refusals(), Contains(HasSubstr("no room for the mail's reward")));

    act([](Request& request) {
        // Now the other way round. The backpack is emptied and enlarged so that only the full
        // purse refuses, and so that a count of 0 wood below proves that no item was handed out.
        request.edit<Backpack>() = {};
        request.edit<Backpack>().growTo(40);
        request.edit<Town>().copper = copperCap(townLevel(request));
    });
    EXPECT_EQ(ask("0156 3"), Frames{"0156 ERROR"});
    EXPECT_EQ(held(12001), 0);
    EXPECT_EQ(ask("0156 2").back(), "0156 Ok") << "a letter without copper still pays at the cap";
}

TEST_F(MailRules, ReadLettersGoAndOnesWithAWaitingRewardStay) {
    ask("0155 2");
    ask("0155 3");
    EXPECT_FALSE(letter(2)["canRead"].asBool());
    // Letter 2 is read, but its five and five seeds have not been taken, so deleting it is
    // refused.
    ask("0157 2");
    EXPECT_EQ(ids(), (std::vector<int>{1, 2, 3})) << "its reward waits";
    EXPECT_THAT(local->refusals(), Contains(HasSubstr("the mail's reward waits")));

    ask("0156 2");
    // 0315 clears everything that may go and answers with the ids: 1 is unread, 3 still has its
    // reward, so only 2 leaves.
    EXPECT_EQ(get("0315 "), Json::parse("[2]")) << "3 is read but its reward waits";
    EXPECT_EQ(ids(), (std::vector<int>{1, 3}));
    ask("0156 3");
    ask("0157 3");
    EXPECT_EQ(ids(), (std::vector<int>{1}));
    // Letter 1 is neither read nor paid, so it stays however often this is asked.
    EXPECT_EQ(get("0315 "), Json::parse("[]"));
    ask("0155 7");
    EXPECT_THAT(local->refusals(), Contains(HasSubstr("no such mail")));
}

TEST_F(MailRules, APostedLetterIsPushedWithANewIdAndKeptInTheSaves) {
    act([](Request& request) {
        Letter letter{.title = "问候", .content = "你好", .sender = "阿远"};
        // Pays 5 rechargeable coins and no copper, the middle argument the fixture leaves at 0.
        letter.attach(0, 5, {{8006, 2}});
        sendLetter(request, letter);
    });
    const Json fourth = letter(4);
    EXPECT_EQ(fourth["title"].asString(), "问候");
    EXPECT_EQ(fourth["reward"]["rechargeableCoin"].asInt(), 5);
    EXPECT_TRUE(fourth["canReceive"].asBool());

    const Frames posted = ask(R"(1011 0,{"title":"补偿","content":"x","sender":"柳村长","reward":{"money":30}})");
    ASSERT_EQ(posted.size(), 1U);
    EXPECT_THAT(posted[0], StartsWith("0158 "));
    EXPECT_EQ(Json::parse(posted[0].substr(5))["id"].asInt(), 5);
    EXPECT_EQ(Json::parse(posted[0].substr(5))["reward"]["money"].asInt(), 30);

    // An unknown item spoils the whole letter: nothing is answered, and the ids below end at 5, so
    // none was stored.
    EXPECT_THAT(ask(R"(1011 0,{"title":"x","reward":{"itemList":[{"itemId":77777,"amount":1}]}})"), ElementsAre());
    EXPECT_EQ(ids(), (std::vector<int>{1, 2, 3, 4, 5}));
}

TEST_F(MailRules, AnExpiredLetterIsGone) {
    EXPECT_EQ(ids().size(), 3U);
    // Moving on by the full validity and no further is enough: a letter does not outlive its
    // expiry time.
    engine::Clock::advance(std::chrono::milliseconds(kLetterValidity));
    EXPECT_EQ(get("0154 "), Json::parse("[]"));
}

using Commissions = MailRules;

// Runs on the mail fixture under another suite name; the letters play no part. A finished
// commission cannot be started again on the same day. After the turn of the day it can, and the
// first listing then is preceded by one 0322 frame.
TEST_F(Commissions, TheDaysOffersAreTheDailyMissionsOfTheLevelAndComeBackAtTheDaysTurn) {
    EXPECT_EQ(get("0293 "), Json::parse(R"([{"id":3001},{"id":3002},{"id":3003}])"));
    ask("0053 3001");
    ask("1012 0,3001");
    ASSERT_EQ(ask("0054 3001").back(), "0054 3001");
    EXPECT_EQ(ask("0053 3001"), Frames{});
    EXPECT_THAT(local->refusals(), Contains(HasSubstr("the mission cannot start")));
    // A single frame means that no turn of the day was announced.
    EXPECT_EQ(ask("0293 ").size(), 1U) << "the same day";

    engine::Clock::advance(std::chrono::hours(24));
    const Frames turned = ask("0293 ");
    ASSERT_EQ(turned.size(), 2U);
    EXPECT_EQ(turned[0], "0322 ");
    ask("0053 3001");
    const Json ongoing = get("0057 ");
    EXPECT_THAT(ongoing.items(),
                Contains(testing::Truly([](const Json& mission) { return mission["id"].asInt() == 3001; })))
        << "the finished commission is offered again";
    // The turn is announced once: the second listing of the new day comes alone again.
    EXPECT_EQ(ask("0293 ").size(), 1U);
}

}  // namespace
}  // namespace server
