/*
 * Works out how the skills of a card and its accessory change a number such as a work coefficient,
 * a maximum or town experience. Two tables give check trees and effects by id, and a card's
 * SkillPairs join them. Each public check gathers facts about the situation and calls adjust,
 * which has genericSkillCheck find the effects whose check holds and applies them one after
 * another. The tables must be read before a check is made, since a pair with an unknown check or
 * effect is passed over.
 */
#include "systems/cards/SkillSystem.h"

#include <climits>
#include <deque>
#include <optional>

#include "engine/io/Json.h"
#include "foundation/Tables.h"
#include "systems/cards/Accessory.h"
#include "systems/crafting/CraftQueue.h"
#include "systems/crafting/CraftRecipe.h"

namespace kyv {
namespace {

/// The keys of a row of the effect table, by `EffectType`.
constexpr std::string_view effectTypesStr[] = {"buildUp",   "craftUp",   "tradeUp", "staminaUp",
                                               "cardExpUp", "townExpUp", "moneyUp"};

// The values of `Condition::Activity`.
constexpr int kBuilding = 0;
constexpr int kTrading = 2;
constexpr int kCrafting = 3;

/// Null when the tree has a conjunction that is neither "&" nor "|".
std::unique_ptr<CheckNode> parseCheckNode(const Json& json) {
    auto node = std::make_unique<CheckNode>();
    const Json& item = json["skillItem"];
    // No conjunction means a leaf, which ends the recursion.
    if (item["conjunction"].isNull()) {
        node->condition = static_cast<Condition>(item["id"].asInt());
        node->dataValue = item["dataValue"].asInt();
        return node;
    }
    const std::string& conjunction = item["conjunction"].asString();
    node->kind = conjunction == "&" ? CheckNode::Kind::And : CheckNode::Kind::Or;
    node->left = parseCheckNode(json["leftNode"]);
    node->right = parseCheckNode(json["rightNode"]);
    // A null child makes its parent null as well, so one bad conjunction deep down discards the
    // whole tree. What is returned therefore has both children at each inner node, and checkNode
    // can follow them without a null test.
    const bool sound = (conjunction == "&" || conjunction == "|") && node->left && node->right;
    return sound ? std::move(node) : nullptr;
}

// What a check may ask about a build or craft job. The outdoor answer is written as 1 or 0, since
// leaves compare whole numbers.
std::array<SkillFact, 4> jobFacts(int cardId, int activity, const Item& product) {
    return {{{Condition::CardId, cardId},
             {Condition::Activity, activity},
             {Condition::ProductType, static_cast<int>(product.type)},
             {Condition::Outdoor, contains(outdoorTypeList, product.type) ? 1 : 0}}};
}

// Facts are gathered before genericSkillCheck turns a null card away, so a null must be bearable
// here.
int idOf(const CharacterCard* card) { return card ? card->id : -1; }

std::optional<double> valueAt(const Effect& effect, int levelIndex) {
    if (levelIndex < 0 || levelIndex >= std::ssize(effect.values)) {
        return std::nullopt;
    }
    return effect.values[levelIndex];
}

}  // namespace

// Each game's start makes it afresh: a game started after another in the same process finds nothing of the last.
void SkillSystem::init() {
    // emplace destroys the previous system first, so effect pointers from getEffectById do not
    // outlive this call.
    static std::optional<SkillSystem> system;
    instance = &system.emplace();
}

void SkillSystem::parseCheckJson(const Json& table) {
    for (const Json& row : table.items()) {
        const std::optional<int> key = rowKey(row, "skillChecks", "checkid");
        if (!key) {
            continue;
        }
        if (std::unique_ptr<CheckNode> tree = parseCheckNode(row["tree"])) {
            checks_[*key] = std::move(tree);
        } else {
            log::warning("skill check {} has an unknown conjunction and is skipped", row["checkid"].asInt());
        }
    }
}

void SkillSystem::parseEffectJson(const Json& table) {
    for (const Json& row : table.items()) {
        const std::optional<int> key = rowKey(row, "skillEffects", "effectId");
        if (!key) {
            continue;
        }
        std::vector<Effect> effects;
        for (std::size_t type = 0; type < std::size(effectTypesStr); ++type) {
            if (row.has(effectTypesStr[type])) {
                Effect& effect = effects.emplace_back();
                // The place in effectTypesStr becomes the EffectType, so names and enum must keep
                // the same order. A row with both craftUp and townExpUp gives two effects under
                // one id.
                effect.type = static_cast<EffectType>(type);
                for (const Json& value : row[effectTypesStr[type]].items()) {
                    effect.values.push_back(value.asDouble());
                }
            }
        }
        // Stands apart from the loop because its entries are items with amounts and not numbers by
        // level.
        if (row.has("addItem")) {
            Effect& effect = effects.emplace_back();
            effect.type = EffectType::AddItem;
            for (const Json& item : row["addItem"].items()) {
                effect.items.push_back({item["itemId"].asInt(), item["amount"].asInt()});
            }
        }
        effects_[*key] = std::move(effects);
    }
}

const std::vector<Effect>* SkillSystem::getEffectById(int effectId) const { return findValue(effects_, effectId); }

// Effects build on each other, and a whole-number target drops its fraction after each one: two 25
// percent stamina effects take 200 to 250, then 312.5 is kept as 312. The clamp comes before the
// cast because converting a double beyond the range of int is undefined.
template <typename Number>
void SkillSystem::adjust(Number& target, Facts facts, const CharacterCard* card, EffectType type) const {
    genericSkillCheck(facts, false, card, type, [&target](const Effect& effect, int levelIndex) {
        const double result = applyEffect(target, effect, levelIndex);
        target = static_cast<Number>(std::clamp<double>(result, INT_MIN, INT_MAX));
    });
}

void SkillSystem::checkBuild(const CraftRecipe& recipe, double& coefficient, const CharacterCard* card) const {
    adjust(coefficient, jobFacts(idOf(card), kBuilding, recipe.product), card, EffectType::BuildUp);
}

void SkillSystem::checkCraft(const CraftRecipe& recipe, double& coefficient, const CharacterCard* card) const {
    adjust(coefficient, jobFacts(idOf(card), kCrafting, recipe.product), card, EffectType::CraftUp);
}

void SkillSystem::checkBuildAfter(const CraftQueue& job, int& value) const {
    adjust(value, jobFacts(job.cardId, kBuilding, job.product), job.card(), EffectType::BuildUp);
}

void SkillSystem::checkCraftAfter(const CraftQueue& job, int& value) const {
    adjust(value, jobFacts(job.cardId, kCrafting, job.product), job.card(), EffectType::CraftUp);
}

void SkillSystem::checkTownExp(const CharacterCard* card, int& value) const {
    const SkillFact facts[] = {
        {Condition::CardId, idOf(card)}, {Condition::Activity, kBuilding}, {Condition::Activity, kCrafting}};
    adjust(value, facts, card, EffectType::TownExpUp);
}

// No product is named here, so a leaf that asks for a product type or for outdoor work fails.
void SkillSystem::checkMutualMarketBuy(int itemId, double& coefficient, const CharacterCard* card) const {
    const SkillFact facts[] = {{Condition::CardId, idOf(card)},
                               {Condition::Activity, kTrading},
                               {Condition::GoodsType, static_cast<int>(itemTypeOf(itemId))}};
    adjust(coefficient, facts, card, EffectType::TradeUp);
}

void SkillSystem::checkNightMarketBuy(int itemId, double& coefficient, const CharacterCard* card) const {
    checkMutualMarketBuy(itemId, coefficient, card);
}

// With no facts, the only leaves that hold are those that are always true. The maxima are
// multiplied in place, so they must be reset before each call: a 25 percent skill run twice on 200
// gives 312 and not 250.
void SkillSystem::checkCharacterUpdate(CharacterCard* card) const {
    if (card) {
        adjust(card->effectiveHpMax, {}, card, EffectType::StaminaUp);
        adjust(card->effectiveSpMax, {}, card, EffectType::StaminaUp);
    }
}

// The accessory's skills come before the card's own, an order that counts when results are rounded
// down in between. Each uses its own level: the accessory's skillLevel for its pairs, the card's
// for the rest.
void SkillSystem::genericSkillCheck(Facts facts, bool accessoryOnly, const CharacterCard* card, EffectType type,
                                    const Apply& apply) const {
    if (!card) {
        return;
    }
    const auto walk = [&](const SkillPairs& pairs, int level) {
        for (const auto& [checkId, effectId] : pairs) {
            const std::unique_ptr<CheckNode>* tree = findValue(checks_, checkId);
            const std::vector<Effect>* effects = getEffectById(effectId);
            if (!tree || !effects || !checkNode(**tree, facts, *card)) {
                continue;
            }
            for (const Effect& effect : *effects) {
                if (effect.type == type) {
                    // Levels count from 1 and values from 0, so level 1 passes index 0. Level 0 or
                    // less passes -1, for which valueAt has no value and the target stays
                    // unchanged.
                    apply(effect, std::max(level, 0) - 1);
                }
            }
        }
    };
    if (const Accessory* worn = card->wornAccessory()) {
        walk(worn->skillPairs, worn->skillLevel);
    }
    if (!accessoryOnly) {
        walk(card->skillPairs, card->skillLevel);
    }
}

bool SkillSystem::checkNode(const CheckNode& node, Facts facts, const CharacterCard& card) {
    switch (node.kind) {
        case CheckNode::Kind::Or: return checkNode(*node.left, facts, card) || checkNode(*node.right, facts, card);
        case CheckNode::Kind::And: return checkNode(*node.left, facts, card) && checkNode(*node.right, facts, card);
        case CheckNode::Kind::Leaf: break;
    }
    if (node.condition == Condition::Always) {
        return true;
    }
    // Only the first fact of a kind counts.
    const auto fact = std::ranges::find(facts, node.condition, &SkillFact::kind);
    // A question that the caller gave no fact for fails, even when the leaf asks for a difference.
    if (fact == facts.end()) {
        return false;
    }
    return node.condition == Condition::LikedItem ? checkUseToolInFavoriteList(node, fact->value, card)
                                                  : genericNodeCheck(node, fact->value);
}

// The second bracket is false for a leaf that asks for a difference, which flips the result: value
// 2 against 3 gives false == false, so the leaf holds.
bool SkillSystem::genericNodeCheck(const CheckNode& leaf, int value) {
    return (value == leaf.dataValue) == (leaf.comparison == CheckNode::Comparison::Equal);
}

// The fact's value is an item id looked up in the card's likes; the leaf's dataValue plays no
// part.
bool SkillSystem::checkUseToolInFavoriteList(const CheckNode& leaf, int value, const CharacterCard& card) {
    return contains(card.likedItems, value) == (leaf.comparison == CheckNode::Comparison::Equal);
}

// Table values are percentages. Work, trade and card experience add the share, so two effects of
// 25 take a coefficient of 1 to 1.25 and 1.5. Stamina and town experience multiply, so 25 takes
// 200 to 250. Without a value for the level the share is 0 and x comes back unchanged.
double SkillSystem::applyEffect(double x, const Effect& effect, int levelIndex) {
    const double share = valueAt(effect, levelIndex).value_or(0) / 100;
    switch (effect.type) {
        case EffectType::BuildUp:
        case EffectType::CraftUp:
        case EffectType::TradeUp:
        case EffectType::CardExpUp: return x + share;
        case EffectType::StaminaUp:
        case EffectType::TownExpUp: return x * (1 + share);
        // These two do not change a number by a share, so x is returned as it came.
        case EffectType::MoneyUp:
        case EffectType::AddItem: break;
    }
    return x;
}

// Fills each "%g" with the next value for this level, in the order of the check ids, without
// testing whether the checks hold. With 12.5 as the value, "Build +%g%%" becomes "Build +12.5%".
// Effects without values, such as added items, use up no placeholder.
std::string formatCharacterSkillDescription(const CharacterTemplate& card, int level) {
    std::deque<double> values;
    for (const auto& [checkId, effectId] : card.skillPairs) {
        if (const std::vector<Effect>* effects = SkillSystem::instance->getEffectById(effectId)) {
            for (const Effect& effect : *effects) {
                if (const std::optional<double> value = valueAt(effect, level - 1)) {
                    values.push_back(*value);
                }
            }
        }
    }

    const std::string& pattern = card.skillDescription;
    std::string text;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        // The second branch appends the character after the sign, to which its condition steps.
        if (pattern[i] != '%' || i + 1 == pattern.size()) {  // NOLINT(bugprone-branch-clone)
            text += pattern[i];
        } else if (pattern[++i] != 'g') {
            // Any other character after the sign is kept and the sign is dropped, which is how
            // "%%" gives "%". A sign at the very end was already copied by the first branch.
            text += pattern[i];
        } else if (!values.empty()) {
            // A placeholder with no value left writes nothing.
            text += fmt::format("{:g}", values.front());
            values.pop_front();
        }
    }
    return text;
}

}  // namespace kyv
