/*
 * Feeds 0081 answers to the item templates of the shared fixture and reads back their buy and sell
 * counts. Entries are taken one by one, so a bad count or an unknown item costs only itself, while
 * a body that is no JSON object is refused whole.
 */
#include "tests/Classes/systems/Holdings.h"

namespace kyv {
namespace {

constexpr int kPeachSapling = 9001;
constexpr int kCarrotSeed = 8006;

using NpcQuotas = Holdings;

// A limited item takes what the server says is left; an unlimited one reads as a full stack, whatever it says.
TEST_F(NpcQuotas, TodaysQuotasComeFromTheServer) {
    templateOf(kPeachSapling).sellLimit = 4;
    receive(R"(0081 {"9001": {"buy": 2, "sell": 1}, "8006": {"buy": 0, "sell": 0}})");
    EXPECT_EQ(std::tuple(templateOf(kPeachSapling).buyCount, templateOf(kPeachSapling).sellCount), std::tuple(2, 1));
    EXPECT_EQ(std::tuple(templateOf(kCarrotSeed).buyCount, templateOf(kCarrotSeed).sellCount), std::tuple(99, 99));

    receive("0081 {}");
    EXPECT_EQ(templateOf(kPeachSapling).buyCount, 2) << "an empty answer changes nothing";
}

TEST_F(NpcQuotas, AnswersThatNameNoItemAreLoggedAndSkipped) {
    expectLog("");
    receive(R"(0081 {"777": {"buy": 1}, "x": {"buy": 1}, "9001": {"buy": 3}})");
    EXPECT_EQ(templateOf(kPeachSapling).buyCount, 3);
    EXPECT_EQ(logCount("the quotas of item 777 are skipped"), 1);
    EXPECT_EQ(logCount("the quotas of item x are skipped"), 1);

    templateOf(kPeachSapling).sellLimit = 4;
    templateOf(kPeachSapling).sellCount = 2;
    // Sell is set to 2 beforehand so that a kept count can be told from a new one. The string, the
    // null and the bare 5 leave their counts alone, and buy stays at the 3 of the first answer.
    receive(R"(0081 {"9001": {"buy": "lots", "sell": null}, "8006": 5})");
    EXPECT_EQ(std::tuple(templateOf(kPeachSapling).buyCount, templateOf(kPeachSapling).sellCount), std::tuple(3, 2))
        << "counts that are no numbers are kept";
    EXPECT_EQ(logCount("the sell quota of item 9001 is kept"), 2) << "one from the answer above, which has no sell";
    EXPECT_EQ(logCount("the buy quota of item 8006 is kept"), 1);

    // The array wraps a usable buy of 1, which must not get through.
    receive(R"(0081 [{"9001": {"buy": 1}}])");
    receive("0081 {\"9001\":");
    EXPECT_EQ(templateOf(kPeachSapling).buyCount, 3);
    EXPECT_EQ(logCount("rejected 0081 GET_TRADE_LIST"), 2);
}

}  // namespace
}  // namespace kyv
