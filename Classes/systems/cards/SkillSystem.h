#pragma once

#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "systems/items/Item.h"

namespace engine {
class Json;
}

namespace kyv {

class CharacterCard;
struct CharacterTemplate;
struct CraftQueue;
struct CraftRecipe;

enum class EffectType { BuildUp, CraftUp, TradeUp, StaminaUp, CardExpUp, TownExpUp, MoneyUp, AddItem };

struct Effect {
    EffectType type = EffectType::BuildUp;
    /// Percentages, one for each skill level.
    std::vector<double> values;
    /// In place of `values` for `AddItem`.
    std::vector<ItemAmount> items;
};

/// The kinds of fact that a skill can depend on.
enum class Condition {
    Activity = 2,
    LikedItem = 3,
    GoodsType = 4,
    ProductType = 5,
    CardId = 6,
    Outdoor = 7,
    Always = 8,
};

struct SkillFact {
    Condition kind{};
    int value = 0;
};

/// A node of a skill's condition tree.
struct CheckNode {
    enum class Kind { Leaf, Or, And };
    enum class Comparison { Equal, Different };

    Kind kind = Kind::Leaf;
    std::unique_ptr<CheckNode> left;
    std::unique_ptr<CheckNode> right;
    Condition condition{};
    Comparison comparison = Comparison::Equal;
    int dataValue = 0;
};

/// Applies the skills of a card and of its accessory at the game's few hook points. Main thread only.
class SkillSystem {
public:
    using Facts = std::span<const SkillFact>;
    /// Called with each effect that holds, and the row of the skill's level.
    using Apply = std::function<void(const Effect&, int levelIndex)>;

    static inline SkillSystem* instance = nullptr;
    static void init();

    /// "/skillChecks".
    void parseCheckJson(const engine::Json& table);
    /// "/skillEffects".
    void parseEffectJson(const engine::Json& table);
    const std::vector<Effect>* getEffectById(int effectId) const;

    // The hooks. Each changes its number in place, and does nothing without a card.

    void checkBuild(const CraftRecipe& recipe, double& coefficient, const CharacterCard* card) const;
    void checkCraft(const CraftRecipe& recipe, double& coefficient, const CharacterCard* card) const;
    void checkBuildAfter(const CraftQueue& job, int& value) const;
    void checkCraftAfter(const CraftQueue& job, int& value) const;
    void checkTownExp(const CharacterCard* card, int& value) const;
    void checkMutualMarketBuy(int itemId, double& coefficient, const CharacterCard* card) const;
    void checkNightMarketBuy(int itemId, double& coefficient, const CharacterCard* card) const;
    /// Raises the card's effective stamina and health maxima.
    void checkCharacterUpdate(CharacterCard* card) const;

    /// Walks the accessory's skill and then, unless `accessoryOnly`, the card's own.
    void genericSkillCheck(Facts facts, bool accessoryOnly, const CharacterCard* card, EffectType type,
                           const Apply& apply) const;
    static bool checkNode(const CheckNode& node, Facts facts, const CharacterCard& card);
    static bool genericNodeCheck(const CheckNode& leaf, int value);
    static bool checkUseToolInFavoriteList(const CheckNode& leaf, int value, const CharacterCard& card);
    static double applyEffect(double x, const Effect& effect, int levelIndex);

private:
    template <typename Number>
    void adjust(Number& target, Facts facts, const CharacterCard* card, EffectType type) const;

    std::map<int, std::unique_ptr<CheckNode>> checks_;
    std::map<int, std::vector<Effect>> effects_;
};

/// The card's skill text with the values of skill level `level` filled in.
std::string formatCharacterSkillDescription(const CharacterTemplate& card, int level);

}  // namespace kyv
