/*
 * Checks the achievement lists, progress and red point that AchievementManager derives from its
 * table and from server frames. Frame 0164 replaces the known records as a whole, and 0165
 * confirms a single claim. Events are queued, so deliverEvents() has to run before a test can tell
 * whether a view update was sent.
 */
#include "engine/io/Json.h"
#include "foundation/events/EventNames.h"
#include "systems/achievements/AchievementManager.h"
#include "tests/support/game/ModelTest.h"

namespace kyv {
namespace {

constexpr AchievementType kTab = AchievementType::Workshops;

class Achievements : public test::ModelTest {
protected:
    Achievements() {
        // Achievements 1 to 3 share a group and form a chain, and 4 is a chain of its own. Record
        // 9, with a bigType, is kept out of the list and found through getBigAchievement().
        achievements.parseJson(Json::parse(R"([
            {"achievementId":1,"group":1,"objectives":[{"amount":10}]},
            {"achievementId":2,"group":1,"objectives":[{"amount":20}]},
            {"achievementId":3,"group":1,"objectives":[{"amount":30}]},
            {"achievementId":4,"group":2,"objectives":[{"amount":40}]},
            {"achievementId":9,"bigType":2,"objectives":[{"data":1},{"data":2},{"data":3},{"data":4}]}])"));
    }

    std::vector<int> shown() const {
        std::vector<int> ids;
        for (const Achievement* record : achievements.getAchievementList(kTab)) {
            ids.push_back(record->achievementId);
        }
        return ids;
    }

    AchievementManager& achievements = *AchievementManager::instance;
};

TEST_F(Achievements, ATabShowsTheNextStepOfEachChain) {
    // toReceive false marks 1 as already claimed, so its chain moves on to 2 and progress is one
    // of four, 25 percent. The unknown id 77 changes nothing.
    receive(R"(0164 [{"id":1,"toReceive":false},{"id":77,"toReceive":true}])");
    EXPECT_EQ(shown(), (std::vector{2, 4}));
    EXPECT_EQ(achievements.getAchievementList(kTab)[1]->require, 40);
    EXPECT_FLOAT_EQ(achievements.getAchievementComplete(kTab), 25);
    EXPECT_EQ(achievements.getBigAchievement(kTab)->achievementId, 9);
    EXPECT_EQ(achievements.getBigAchievement(AchievementType::Farming), nullptr);
    EXPECT_FLOAT_EQ(achievements.getAchievementComplete(AchievementType::Farming), 0);

    const auto& viewUpdates = listen(GameCustomEvent::UPDATE_ACHIEVEMENT_VIEW);
    // None of these payloads is a number. Each must be logged and ignored, not read as some id.
    for (const char* refused : {"0165 ERROR", "0165 four", "0165 "}) {
        receive(refused);
    }
    EXPECT_EQ(logCount("the claim reply \"ERROR\" names no achievement"), 1);
    EXPECT_EQ(logCount("the claim reply \"four\" names no achievement"), 1);
    EXPECT_EQ(logCount("the claim reply \"\" names no achievement"), 1);
    EXPECT_EQ(shown(), (std::vector{2, 4})) << "a refusal takes nothing off the list";
    deliverEvents();
    EXPECT_TRUE(viewUpdates.empty());
    receive("0165 4");
    deliverEvents();
    EXPECT_EQ(viewUpdates.size(), 1u);
    // Achievement 4 was the last of its chain, so nothing takes its place.
    EXPECT_EQ(shown(), std::vector{2});
    // An empty list forgets the earlier claims, and both chains start again from their first step.
    receive("0164 []");
    EXPECT_EQ(shown(), (std::vector{1, 4}));
}

TEST_F(Achievements, TheRedPointWantsMoreThanIsRequired) {
    // The comparison is strict and must hold for each key: 10 of 10 is not enough, and b at 11 of
    // 10 does not help while a is at 1 of 10. toReceive has to be a JSON true; the number 1 does
    // not count.
    const std::pair<const char*, bool> cases[] = {
        {R"({"id":1,"toReceive":true,"complete":{"a":10},"require":{"a":10}})", false},
        {R"({"id":1,"toReceive":true,"complete":{"a":11},"require":{"a":10}})", true},
        {R"({"id":1,"toReceive":1,"complete":{"a":11},"require":{"a":10}})", false},
        {R"({"id":1,"toReceive":true,"complete":{"b":11,"a":1},"require":{"b":10,"a":10}})", false},
        {R"({"id":9,"toReceive":true,"complete":{"a":5},"require":{"a":4}})", true},
        {"", false}};
    for (const auto& [record, claimable] : cases) {
        // Each frame replaces the record before it, so the cases do not affect one another.
        receive(fmt::format("0164 [{}]", record));
        EXPECT_EQ(achievements.checkAchievementComplet(kTab), claimable) << record;
        EXPECT_EQ(achievements.checkAllAchievementComplet(), claimable) << record;
        EXPECT_FALSE(achievements.checkAchievementComplet(AchievementType::Farming));
    }
}

}  // namespace
}  // namespace kyv
