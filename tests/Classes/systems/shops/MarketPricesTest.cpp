/*
 * Holds the market's price rules against a table of results. The rules are plain functions of
 * their arguments, so each row calls one and stands alone. The rows lie close to the edges where
 * rounding, limits or an amount of zero decide the outcome.
 */
#include "systems/shops/MarketPrices.h"

#include <gtest/gtest.h>

namespace kyv::market {
namespace {

// Worked out by hand. The single-precision rules have a case where double precision rounds the other way.
TEST(MarketPrices, EachRuleGivesTheCopperWorkedOutByHand) {
    // Rounding differs from rule to rule. A part of a night lot rounds up and is then held to the
    // lot's price: 7 * 9 * 0.8 is 50.4 and gives 51, while 3 * 0.9 is 2.7 and would give 3 but
    // stops at 2. The slider moves one step for every 5 from the middle and drops the rest: 44 is
    // -1.2 and gives -1, 46 is -0.8 and gives 0. The night charge of 3 at 13 is 27.3, less 15 %
    // 23.2, so 23; cutting to 27 first would give 22.
    const struct {
        const char* rule;
        std::int64_t got;
        std::int64_t expected;
    } cases[] = {
        {"a lot of 5 at 12 with 0.8", lotPrice(12, 5, 0.8), 48},
        {"a lot of 5 at 12 with 0.85 is 51.0 truncated", lotPrice(12, 5, 0.85), 51},
        {"a lot of 10 at 7 with 0.8", lotPrice(7, 10, 0.8), 56},
        {"a lot without a discount costs nothing", lotPrice(7, 10, 0), 0},
        {"a lot beyond an int stops at its end", lotPrice(2'000'000'000, 2'000'000'000, 1), 2'147'483'647},
        {"9 of that lot round up", nightPartPrice(7, 9, 0.8, 56), 51},
        {"all 10 of it are the lot", nightPartPrice(7, 10, 0.8, 56), 56},
        {"3 of 4 at 10 with 0.5", nightPartPrice(10, 3, 0.5, 20), 15},
        {"rounding up never passes the lot", nightPartPrice(3, 1, 0.9, 2), 2},
        {"5 of 10 at 5 with 0.6 are 15.0000006 in single precision, 15 in double", nightPartPrice(5, 5, 0.6, 30), 16},
        {"one of 3 for 100", stallUnitPrice(100, 3), 33},
        {"one of nothing", stallUnitPrice(100, 0), 0},
        {"2 of 3 for 100", stallPartPrice(33, 2, 100), 66},
        {"3 of 3 for 100", stallPartPrice(33, 3, 100), 99},
        {"the part never passes the listing", stallPartPrice(60, 2, 100), 100},
        {"slider at 50", sliderPercentage(50), 0},
        {"slider at 47", sliderPercentage(47), 0},
        {"slider at 46 truncates toward zero", sliderPercentage(46), 0},
        {"slider at 44", sliderPercentage(44), -1},
        {"slider at 54", sliderPercentage(54), 0},
        {"slider at 55", sliderPercentage(55), 1},
        {"slider at 56", sliderPercentage(56), 1},
        {"slider at 100", sliderPercentage(100), 10},
        {"slider at 0", sliderPercentage(0), -10},
        {"3 % above 100", sliderPrice(100, 3), 103},
        {"10 % below 99 rounds up", sliderPrice(99, -10), 90},
        {"1 % above 15 rounds up", sliderPrice(15, 1), 16},
        {"no step is the middle", sliderPrice(40, 0), 40},
        {"the night charge of 5 at 12 with 0.8", nightCharge(0.8, 12, 5, 0), 48},
        {"a talent for trade of 0.1 takes 10 % off, rounded down", nightCharge(0.8, 12, 5, 0.1), 43},
        {"3 at 13 with 0.7 and 0.15 off", nightCharge(0.7, 13, 3, 0.15), 23},
        {"3 of 10 for 100 with 0.1 off", stallCharge(100, 10, 3, 0.1), 27},
        {"2 of 3 for 100 divide first", stallCharge(100, 3, 2, 0), 66},
        {"a listing of nothing costs nothing", stallCharge(100, 0, 1, 0), 0},
    };
    // All results were computed when the table was built. A wrong one does not stop the loop, and
    // its rule text tells which row it was.
    for (const auto& each : cases) {
        EXPECT_EQ(each.got, each.expected) << each.rule;
    }
}

}  // namespace
}  // namespace kyv::market
