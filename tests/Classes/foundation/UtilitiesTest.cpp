/*
 * Pins the results of the helpers for time, splitting, Base64, zlib and directions, and of sorting
 * tagged items into the shared tables. The clock and the tables belong to the whole process, so
 * the tests that use them set or clear them first.
 */
#include "foundation/Utilities.h"

#include <gmock/gmock.h>

#include <numbers>
#include <numeric>

#include "engine/core/Clock.h"
#include "foundation/Tables.h"

namespace kyv {
namespace {

using testing::ElementsAre;

TEST(Utilities, TheGameClockFollowsTheServerAndTheHttpDateTheDevice) {
    constexpr std::int64_t kDeviceMillis = 1'709'647'389'000;
    // The clock is driven in microseconds. The extra 250 must vanish from the millisecond reading
    // and survive in the microsecond one.
    Clock::drive(kDeviceMillis * 1000 + 250);
    EXPECT_EQ(currentTimeMillis(), kDeviceMillis);

    // Puts the game clock 5000 ms ahead of the device. After 7 ms more it is 5007 ahead, while the
    // HTTP date still shows the device's second.
    adjustTime(kDeviceMillis + 5000);
    Clock::advance(std::chrono::milliseconds(7));
    EXPECT_EQ(currentTimeMillis(), kDeviceMillis + 5007);
    EXPECT_EQ(currentTimeMicros(), (kDeviceMillis + 5007) * 1000 + 250);
    EXPECT_EQ(currentTimeRfc1123(), "Tue, 05 Mar 2024 14:03:09 GMT");
}

TEST(Utilities, SplittingKeepsEmptyPieces) {
    EXPECT_THAT(splitStringByDelimiter("a,,b,", ","), ElementsAre("a", "", "b", ""));
    EXPECT_THAT(splitStringByDelimiter("a--b-c", "--"), ElementsAre("a", "b-c"));
    // An empty text gives one empty piece, not an empty list, and an empty delimiter leaves the
    // text whole.
    EXPECT_THAT(splitStringByDelimiter("", ","), ElementsAre(""));
    EXPECT_THAT(splitStringByDelimiter("ab", ""), ElementsAre("ab"));
}

TEST(Utilities, Base64) {
    const std::pair<std::string, std::string> both[] = {
        {"", ""}, {"a", "YQ=="}, {"ab", "YWI="}, {"abc", "YWJj"}, {std::string("\xfb\xff\xbf\0", 4), "+/+/AA=="}};
    for (const auto& [bytes, text] : both) {
        EXPECT_EQ(b64encode(bytes), text);
        EXPECT_EQ(b64decode(text), bytes);
    }
    // Padding may be missing: three letters carry 18 bits, of which two whole bytes are kept.
    EXPECT_EQ(b64decode("YWI"), "ab");
    EXPECT_EQ(b64decode("YWJjZGU"), "abcde");
    // A last letter alone holds less than a byte.
    EXPECT_EQ(b64decode("YWJjZ"), "abc");
    // Here - and . are read as +, and _ and , as /, so the text equals "+/+/".
    EXPECT_EQ(b64decode("-_.,"), "\xfb\xff\xbf");
    // Inside the text, a letter outside the alphabet and an early = each count as six zero bits,
    // like A.
    EXPECT_EQ(b64decode("Y?=j"), b64decode("YAAj"));
}

TEST(Utilities, ZlibRefusesWhatIsDamagedOrDoesNotFit) {
    std::vector<unsigned char> plain(500);
    std::iota(plain.begin(), plain.end(), 0);
    std::vector<unsigned char> packed(GetMaxCompressedLen(500));
    const int length = CompressData(plain.data(), 500, packed.data(), static_cast<int>(packed.size()));
    ASSERT_GT(length, 0);

    std::vector<unsigned char> out(500);
    EXPECT_EQ(UncompressData(packed.data(), length, out.data(), 500), 500);
    EXPECT_EQ(out, plain);
    // One byte too little room, then one byte of input missing: both give -1, not a partial
    // length.
    EXPECT_EQ(UncompressData(packed.data(), length, out.data(), 499), -1);
    EXPECT_EQ(UncompressData(packed.data(), length - 1, out.data(), 500), -1);
    EXPECT_EQ(CompressData(plain.data(), 500, packed.data(), 10), -1);
}

// A diagonal belongs to the quarter whose upper bound it is.
TEST(Utilities, DirectionsAreInMapCoordinates) {
    // On the map y grows downwards, so (0, -5) is Up. The angle runs from Right through Down and
    // Left to Up; (5, 5) therefore closes the quarter of Right and (5, -5) that of Up.
    const std::pair<Vec2, Direction> cases[] = {
        {{0, -5}, Direction::Up},       {{5, -4}, Direction::Right}, {{5, 4}, Direction::Right},
        {{4, 5}, Direction::Down},      {{-4, 5}, Direction::Down},  {{-5, 0}, Direction::Left},
        {{-5, -4}, Direction::Left},    {{0, 0}, Direction::Right},  {{5, -5}, Direction::Up},
        {{5, 5}, Direction::Right},     {{-5, 5}, Direction::Down},  {{-5, -5}, Direction::Left},
        {{128, 128}, Direction::Right},
    };
    for (const auto& [offset, direction] : cases) {
        EXPECT_EQ(getDirectionFromVecDiff(Vec2{10, 20} + offset, {10, 20}), direction) << offset.x << ' ' << offset.y;
    }
    // NaN compares false with every bound, yet it has to give a fixed direction.
    EXPECT_EQ(getDirectionFromAngle(std::nanf("")), Direction::Left);
}

TEST(Tables, TagsSortItemsIntoListsAndLevels) {
    // No catalogue was read here, though a game before this test in the process may have read one.
    clearTaggedItems();
    // One item may stand in several lists and twice in the same one, as duplicates are not
    // dropped.
    for (const int tag : {13, 14, 34, 130, 999}) {
        addTaggedItem(tag, 22001);
    }
    EXPECT_THAT(pethouseList, ElementsAre(22001, 22001));
    EXPECT_THAT(bedList, ElementsAre(22001));
    EXPECT_EQ(valueOr(buildingLvMap, 22001), 3);
    EXPECT_EQ(itemTypeName(ItemType::FireStarter), "打火工具");
    EXPECT_EQ(itemTypeName(static_cast<ItemType>(-1)), "");
}

}  // namespace
}  // namespace kyv
