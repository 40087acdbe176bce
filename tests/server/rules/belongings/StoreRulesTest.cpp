#include <gmock/gmock.h>

#include "engine/core/Clock.h"
#include "server/rules/belongings/Belongings.h"
#include "tests/support/server/ServerTest.h"

namespace server {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using testing::StartsWith;

class StoreRules : public ServerTest {
protected:
    Json town() { return get("0015 "); }
    static std::vector<std::string> commands(const Frames& frames) {
        std::vector<std::string> numbers;
        std::ranges::transform(frames, std::back_inserter(numbers),
                               [](const std::string& frame) { return frame.substr(0, 4); });
        return numbers;
    }
};

TEST_F(StoreRules, APurchaseIsPaidInItsOwnCurrencyAndGivesItsProduct) {
    struct Case {
        std::string_view frame;
        std::vector<std::string> answers;
        int jade, branches;
    };
    // The new account has 200 jade and 25 branches. Product 11 costs 60 jade, 12 costs 10 branches, 13 costs money and
    // gives 60 jade.
    const Case cases[] = {
        {"0148 0,11,3", {"0089", "0148"}, 140, 25}, {"0148 0,11,4", {"0148"}, 140, 25},
        {"0148 1,11,3", {"0148"}, 140, 25},         {"0148 0,12,4", {"0089", "0015", "0148"}, 140, 15},
        {"0148 0,13,0", {"0089", "0148"}, 200, 15}, {"0148 0,13,3", {"0148"}, 200, 15},
        {"0148 0,99,3", {"0148"}, 200, 15},
    };
    for (const auto& [frame, answers, jade, branches] : cases) {
        SCOPED_TRACE(frame);
        const Frames frames = ask(frame);
        EXPECT_EQ(commands(frames), answers);
        EXPECT_EQ(frames.back(), answers.size() > 1 ? "0148 OK" : "0148 ERROR");
        EXPECT_EQ(town()["rechargeableCoin"].asInt(), jade);
        EXPECT_EQ(town()["friendCoin"].asInt(), branches);
    }
    // Without developer commands, money is never taken as paid.
    restart(false);
    EXPECT_THAT(ask("0148 0,13,1"), ElementsAre("0148 ERROR"));
}

TEST_F(StoreRules, OnlyWhatIsOnSaleIsListedAndSold) {
    // Product 15 is withdrawn; product 16 was sold until the first week of October 2025 was over.
    const auto listed = [this] {
        std::vector<int> ids;
        const Json reply = get("0151 0");
        for (const Json& product : reply.items()) {
            ids.push_back(product["productId"].asInt());
        }
        return ids;
    };
    EXPECT_THAT(listed(), ElementsAre(11, 12, 13, 14, 17, 18, 19));
    const Json before = town();
    const std::size_t refused = local->refusals().size();
    EXPECT_THAT(ask("0148 0,15,3"), ElementsAre("0148 ERROR"));
    EXPECT_THAT(ask("0148 0,16,3"), ElementsAre("0148 ERROR"));
    EXPECT_EQ(town(), before);
    EXPECT_EQ(local->refusals().size(), refused + 2);

    engine::Clock::drive(std::int64_t{1'759'500'000'000} * 1000);
    EXPECT_THAT(listed(), ElementsAre(11, 12, 13, 14, 16, 17, 18, 19));
    EXPECT_EQ(ask("0148 0,16,3").back(), "0148 OK");
    EXPECT_EQ(town()["rechargeableCoin"].asInt(), before["rechargeableCoin"].asInt() - 40);
}

TEST_F(StoreRules, TheTownsExperienceThatAProductCarriesRaisesItsLevel) {
    // The lantern, for 100 jade, carries what the first fourteen levels take; the player is told of the new level.
    EXPECT_THAT(ask("0148 0,19,3"), ElementsAre(StartsWith("0089 "), "0318 15", "0148 OK"));
    EXPECT_EQ(town()["experience"]["value"].asInt(), 13'580);
    EXPECT_EQ(town()["rechargeableCoin"].asInt(), 100);
    // Once more: 27,160 lie between the 26,580 of level 19 and the 30,780 of level 20.
    EXPECT_THAT(ask("0148 0,19,3"), ElementsAre(StartsWith("0089 "), "0318 19", "0148 OK"));
    EXPECT_THAT(ask("0148 0,19,3"), ElementsAre("0148 ERROR")) << "no jade is left";
}

TEST_F(StoreRules, APackageSellsUpToItsLimitAndTheMonthCardPaysDaily) {
    EXPECT_EQ(get("0232 1,2")["purchasedAmount"].asInt(), 0);
    EXPECT_EQ(ask("0148 1,2,1").back(), "0148 OK");
    EXPECT_EQ(ask("0148 1,2,1").back(), "0148 ERROR");
    EXPECT_EQ(get("0232 1,2")["purchasedAmount"].asInt(), 1);
    EXPECT_EQ(get("0232 1,2")["productType"].asString(), "PACKAGE");

    EXPECT_EQ(get("0232 1,1")["purchasedAmount"].asInt(), 0);
    EXPECT_THAT(get("0149 ").items(), IsEmpty());
    EXPECT_EQ(ask("0148 1,1,0").back(), "0148 OK");
    EXPECT_EQ(ask("0148 1,1,0").back(), "0148 ERROR") << "owned";
    EXPECT_EQ(get("0232 1,1")["purchasedAmount"].asInt(), 1);
    const Json due = get("0149 ");
    ASSERT_EQ(due.size(), 1u);
    EXPECT_LE(due[0]["nextTime"].asInt64(), engine::Clock::millis());

    const int copper = town()["money"].asInt();
    EXPECT_THAT(ask(fmt::format("0150 {}", due[0]["id"].asInt())), ElementsAre(StartsWith("0089 "), "0150 OK"));
    EXPECT_EQ(town()["money"].asInt(), copper + 200);
    // Once a day.
    EXPECT_THAT(ask("0150 1"), IsEmpty());
    EXPECT_GT(get("0149 ")[0]["nextTime"].asInt64(), engine::Clock::millis());
    EXPECT_THAT(ask("0150 2"), IsEmpty());
}

TEST_F(StoreRules, WhatDoesNotFitIntoTheBackpackIsNeitherPaidForNorClaimed) {
    ASSERT_EQ(ask("0148 1,1,0").back(), "0148 OK");
    act([](Request& request) { fillBackpack(request, 3001); });
    const Json before = town();
    // Ten carrot and five strawberry seeds for 60 jade; the month card's day brings two potato seeds. The player is
    // told why, since the client does not look at the room.
    EXPECT_THAT(ask("0148 0,11,3"), ElementsAre("0198 包袱已满！", "0148 ERROR"));
    EXPECT_THAT(ask("0150 1"), ElementsAre("0198 包袱已满！"));
    EXPECT_EQ(town(), before);
    // The room is what refuses, whatever the purse holds.
    act([](Request& request) { request.edit<Town>().jade = 0; });
    EXPECT_THAT(ask("0148 0,11,3"), ElementsAre("0198 包袱已满！", "0148 ERROR"));
    act([&before](Request& request) { request.edit<Town>().jade = before["rechargeableCoin"].asInt(); });
    EXPECT_EQ(get("0149 ")[0]["nextTime"].asInt64(), engine::Clock::millis()) << "still due";

    ask("0060 1");
    EXPECT_EQ(commands(ask("0150 1")), (std::vector<std::string>{"0089", "0150"}));
    EXPECT_EQ(town()["rechargeableCoin"].asInt(), before["rechargeableCoin"].asInt() + 20);
}

}  // namespace
}  // namespace server
