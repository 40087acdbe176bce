/*
 * Pins down how text from replies is turned into numbers and comma-separated fields. The leading
 * readers take what they can from the front and fall back to 0, while the parse functions accept
 * the whole text or return nothing.
 */
#include "foundation/Fields.h"

#include <gtest/gtest.h>

#include <climits>

namespace kyv {
namespace {

TEST(Fields, NumbersAreReadTolerantlyOrChecked) {
    const struct {
        const char* text;
        int leading;
        std::optional<int> whole;
    } cases[] = {
        {"42", 42, 42},
        {" -7\r\n", -7, -7},
        {"+3", 3, 3},
        {"0012", 12, 12},
        {"12ab", 12, {}},
        {"1.9", 1, {}},
        {"1 2", 1, {}},
        {"", 0, {}},
        {"ERROR", 0, {}},
        {"-", 0, {}},
        {"+-1", 0, {}},
        {"2147483647", INT_MAX, INT_MAX},
        {"2147483648", INT_MAX, {}},
        {"-99999999999999999999999", INT_MIN, {}},
    };
    // Blanks around a number are allowed by both. For "12ab" the tolerant reader gives 12 and the
    // strict one nothing; past the range of int the tolerant one stops at INT_MAX or INT_MIN.
    for (const auto& [text, leading, whole] : cases) {
        EXPECT_EQ(leadingInt(text), leading) << text;
        EXPECT_EQ(parseInt(text), whole) << text;
    }
    EXPECT_EQ(parseInt64("1700000000000"), 1'700'000'000'000);
    // Both bounds belong to the range.
    EXPECT_EQ(parseIntInRange("120", 1, 120), 120);
    EXPECT_FALSE(parseIntInRange("121", 1, 120));
    EXPECT_FALSE(parseIntInRange("0", 1, 120));
    EXPECT_EQ(leadingFloat("1.5x"), 1.5f);
    EXPECT_EQ(leadingFloat("nan"), 0);
    // Too large a float gives 0, unlike leadingInt, which stops at the limit.
    EXPECT_EQ(leadingFloat("1e999"), 0);
}

TEST(Fields, EmptyFieldsCountAndTheLastMayKeepItsCommas) {
    EXPECT_EQ(Fields("").size(), 1u);
    EXPECT_EQ(Fields("1,,x,4,").ints(), (std::vector{1, 0, 0, 4, 0}));

    // Splits at the first comma only, so the JSON keeps its own.
    const Fields reply = Fields::first(2, R"(5,{"x":1,"y":2})");
    EXPECT_EQ(reply.intAt(0), 5);
    EXPECT_EQ(reply[1], R"({"x":1,"y":2})");
    EXPECT_EQ(reply[2], "");
    // There is no field 2: it reads as empty text, and as no number rather than 0.
    EXPECT_FALSE(reply.intInRange(2, 0, 9));
}

}  // namespace
}  // namespace kyv
