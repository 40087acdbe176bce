/*
 * Exercises the arithmetic and the small nodes behind crafting limits and progress. Plain
 * functions turn a recipe's limit entries and a town level into what the catalogue and the bench
 * report, and milliseconds into text. The node tests then run a started tip in a scene and read a
 * freshly filled limit pop-up.
 */
#include "engine/render/SpriteFrame.h"
#include "tests/support/game/ModelTest.h"
#include "views/common/ItemPictures.h"
#include "views/crafting/BuildLimitNode.h"
#include "views/crafting/CraftParts.h"

namespace kyv {
namespace {

CraftRecipe limitedBy(std::vector<CraftRecipe::AmountLimit> limits) {
    CraftRecipe recipe;
    recipe.amountLimitList = std::move(limits);
    return recipe;
}

TEST(CraftLimits, TheCatalogueAndTheBenchReadTheLastEntryThatTheTownReaches) {
    const CraftRecipe twoSteps = limitedBy({{5, 1}, {10, 2}});
    const CraftRecipe none = limitedBy({});
    struct Case {
        const CraftRecipe& recipe;
        int townLevel;
        bool locked;
        int limit;
        std::optional<int> allowed;
    };
    // Level 4 is below the first entry {5, 1}: the catalogue reads locked with 0, yet the bench
    // still allows 1. Level 9 stays on {5, 1}. Without entries the catalogue falls back to 10 and
    // the bench has no value.
    for (const auto& [recipe, townLevel, locked, limit, allowed] : {
             Case{twoSteps, 4, true, 0, 1},
             Case{twoSteps, 5, false, 1, 1},
             Case{twoSteps, 9, false, 1, 1},
             Case{twoSteps, 10, false, 2, 2},
             Case{twoSteps, 60, false, 2, 2},
             Case{none, 1, false, 10, std::nullopt},
         }) {
        SCOPED_TRACE(townLevel);
        const CatalogueLimit reading = catalogueLimit(recipe, townLevel);
        EXPECT_EQ(reading.locked, locked);
        EXPECT_EQ(reading.limit, limit);
        EXPECT_EQ(benchAllowed(recipe, townLevel), allowed);
    }
}

TEST(CraftLimits, TimesLeftReadAsWholeMinutesAndSeconds) {
    // Leftover milliseconds are cut off: 725999 ms is 12 minutes and 5.999 seconds. Negative time
    // reads as zero.
    EXPECT_EQ(minutesAndSeconds(12 * 60000 + 5999), "12分5秒");
    EXPECT_EQ(minutesAndSeconds(999), "0分0秒");
    EXPECT_EQ(minutesAndSeconds(-5000), "0分0秒");
}

class CraftPartsNodes : public test::ModelTest {
protected:
    CraftPartsNodes() {
        loadSampleData();
        frames::loadSheet("plist/niantulu.plist");
    }
};

TEST_F(CraftPartsNodes, AStartedTipShowsItsProgressAndLeavesAfterFourSeconds) {
    const Ref<StartedTip> tip = StartedTip::create(iconOf(kMoneyItemId), "面粉", 3);
    bool gone = false;
    tip->onGone = [&] { gone = true; };
    scene().addChild(tip);
    // Start, duration and present time: 1000 of 4000 ms have passed, so 25 percent, with 3 seconds
    // left.
    tip->show(1000, 4000, 2000);
    EXPECT_FLOAT_EQ(tip->childByName<ui::LoadingBar>("bar")->percent(), 25);
    EXPECT_EQ(tip->childByName("bar")->childByName<ui::Text>("time")->string(), "0分3秒");
    tip->show(1000, 4000, 5000);
    EXPECT_EQ(tip->childByName("bar")->childByName<ui::Text>("time")->string(), "已完成");
    // A zero duration counts as complete instead of being divided by.
    tip->show(1000, 0, 1000);
    EXPECT_FLOAT_EQ(tip->childByName<ui::LoadingBar>("bar")->percent(), 100);

    // The tip detaches itself between 3.9 and 4.1 seconds of frames; the Ref above keeps it
    // readable afterwards.
    runFor(3.9f);
    EXPECT_FALSE(gone);
    runFor(0.2f);
    EXPECT_TRUE(gone);
    EXPECT_EQ(tip->parent(), nullptr);
}

TEST_F(CraftPartsNodes, ALimitPopUpHasALineForEachEntry) {
    const Ref<BuildLimitNode> node = BuildLimitNode::create(BuildLimitNode::sizeFor(2));
    ASSERT_TRUE(node);
    node->showLimits({{1, 2}, {5, 4}});
    EXPECT_EQ(node->widget("kuang").size(), (Size{327, 105}));
    Texts lines;
    for (const Ref<Node>& child : node->children()) {
        if (const auto* line = dynamic_cast<ui::Text*>(child.get())) {
            lines.push_back(line->string());
        }
    }
    EXPECT_EQ(lines, (Texts{"等级达到1可建造2个", "等级达到5可建造4个"}));
}

}  // namespace
}  // namespace kyv
