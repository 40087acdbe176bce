/*
 * Checks how SkillSystem decides whether a skill's condition holds and what its effect then adds.
 * Conditions are JSON trees made by leaf() and join(), stored through setCheck() under an id. A
 * skill pair names a condition first and an effect second, and the skill level picks the entry in
 * the effect's lists. The card is a plain fixture member, handed to the system by pointer.
 */
#include "systems/cards/SkillSystem.h"

#include "systems/cards/AccessoriesManager.h"
#include "systems/crafting/CraftRecipe.h"
#include "tests/support/game/ModelTest.h"

#include "engine/io/Json.h"

namespace kyv {
namespace {

std::string leaf(int kind, int value = 0) {
    return fmt::format(R"({{"skillItem": {{"id": {}, "dataValue": {}}}}})", kind, value);
}

std::string join(const std::string& left, char conjunction, const std::string& right) {
    return fmt::format(R"({{"skillItem": {{"conjunction": "{}"}}, "leftNode": {}, "rightNode": {}}})", conjunction,
                       left, right);
}

class SkillTest : public test::ModelTest {
protected:
    SkillTest() {
        skills.parseEffectJson(Json::parse(R"([
            {"effectId": 1, "buildUp": [10], "craftUp": [20, 30], "tradeUp": [5], "townExpUp": [20], "staminaUp": [50]},
            {"effectId": 2, "townExpUp": [0, 10.5], "addItem": [{"itemId": 1, "amount": 1}]}])"));
        card.id = 7;
        // The second pair refers to condition 99, which does not exist until a test sets it; until
        // then the pair must add nothing.
        card.skillPairs = {{1, 1}, {99, 1}};
    }

    void setCheck(const std::string& tree, int id = 1) {
        skills.parseCheckJson(Json::parse(fmt::format(R"([{{"checkid": {}, "tree": {}}}])", id, tree)));
    }

    SkillSystem& skills = *SkillSystem::instance;
    CharacterCard card;
};

TEST_F(SkillTest, WhereAConditionHolds) {
    // Whether it holds when building a building, crafting a dish, buying a fish, and for a job's town experience.
    const std::pair<std::string, std::string> cases[] = {
        {leaf(8), "bcte"},
        {leaf(2, 0), "b--e"},
        {leaf(2, 3), "-c--"},
        {leaf(2, 2), "--t-"},
        {leaf(5, 22), "b---"},
        {leaf(7, 0), "-c--"},
        {leaf(4, 16), "--t-"},
        {leaf(6, 7), "bcte"},
        {leaf(6, 8), "----"},
        {leaf(3, 16001), "----"},
        {"{}", "----"},
        {join(leaf(6, 8), '|', leaf(8)), "bcte"},
        {join(leaf(6, 7), '&', leaf(7, 1)), "b---"},
        {join(join(leaf(2, 3), '|', leaf(2, 2)), '&', join(leaf(5, 14), '|', leaf(5, 22))), "-c--"},
    };
    CraftRecipe house;
    house.product.type = ItemType::Building;
    CraftRecipe dish;
    dish.product.type = ItemType::Dish;
    for (const auto& [tree, expected] : cases) {
        setCheck(tree);
        double build = 0, craft = 0, trade = 0;
        // Starting from 100 makes the 20 percent visible as 120; the three bonuses start at 0 and
        // receive fractions such as 10 / 100 = 0.1.
        int exp = 100;
        skills.checkBuild(house, build, &card);
        skills.checkCraft(dish, craft, &card);
        skills.checkMutualMarketBuy(16001, trade, &card);
        skills.checkTownExp(&card, exp);
        const std::string held{build == 0.1 ? 'b' : '-', craft == 0.2 ? 'c' : '-', trade == 0.05 ? 't' : '-',
                               exp == 120 ? 'e' : '-'};
        EXPECT_EQ(held, expected) << tree;
    }
}

TEST_F(SkillTest, EffectsCompoundAccessoryFirstAndFollowTheClass) {
    setCheck(leaf(8));
    // An unknown conjunction never holds, even between two true leaves. If it did, effect 1 would
    // apply twice and stamina would pass 240.
    setCheck(join(leaf(8), '^', leaf(8)), 99);
    card.effectiveSpMax = 160;
    card.effectiveHpMax = 21;
    skills.checkCharacterUpdate(&card);
    // The 50 percent is cut to a whole number: 21 becomes 31.5 and then 31.
    EXPECT_EQ(std::tie(card.effectiveSpMax, card.effectiveHpMax), std::tuple(240, 31));

    Accessory& jewel = AccessoriesManager::instance->owned[1];
    jewel.skillPairs = {{1, 2}};
    jewel.skillLevel = 2;
    card.accessory = std::make_shared<Item>();
    card.accessory->portalId = 1;
    int exp = 9;
    skills.checkTownExp(&card, exp);
    EXPECT_EQ(exp, 10) << "9 x 1.105 is cut to 9 before the card's 1.2; the other way round gives 11";

    // Level 2 reads the second craftUp entry, 30. Levels 3 and 0 lie outside the list and give
    // nothing, rather than falling back to a neighbouring entry.
    for (const auto& [level, expected] : {std::pair{2, 0.3}, {3, 0.0}, {0, 0.0}}) {
        card.skillLevel = level;
        double craft = 0;
        skills.checkCraft({}, craft, &card);
        EXPECT_EQ(craft, expected) << level;
    }
}

TEST_F(SkillTest, TheDescriptionTakesTheValuesOfItsLevel) {
    CharacterTemplate original;
    // At level 2, effect 1 supplies 30 and effect 2 supplies 10.5, while the missing effect 404 is
    // skipped without using up a placeholder. The third %g finds no value and vanishes, "%%"
    // becomes one percent sign, and the lone one at the end stays.
    original.skillPairs = {{1, 1}, {2, 404}, {3, 2}};
    original.skillDescription = "快%g%%，多%g%%%g。%";
    EXPECT_EQ(formatCharacterSkillDescription(original, 2), "快30%，多10.5%。%");
}

}  // namespace
}  // namespace kyv
