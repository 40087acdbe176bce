#pragma once

#include <array>
#include <string>
#include <vector>

#include "systems/cards/CharacterCard.h"

namespace kyv {

/// The sizes of an accessory's experience bars. Level L, from 2, fills bar L - 1; entry 0 is no bar.
inline constexpr std::array<int, 60> accessoryLevelSplit = {
    0,    20,   30,   43,   59,   78,   100,  125,  153,  185,  220,  258,  299,  343,  390,
    440,  493,  549,  608,  670,  735,  803,  874,  948,  1025, 1105, 1188, 1274, 1363, 1455,
    1550, 1648, 1749, 1853, 1960, 2070, 2183, 2299, 2418, 2540, 2665, 2793, 2924, 3058, 3195,
    3335, 3478, 3624, 3773, 3925, 4080, 4238, 4399, 4563, 4730, 4900, 5073, 5249, 5428, 5610};

/// A jewel that a card can wear, as a template or as the player owns it. Its abilities are bonuses for the wearer.
class Accessory : public Abilities {
public:
    struct Bar {
        int exp = 0;
        int size = 0;

        bool operator==(const Bar&) const = default;
    };

    /// Reads what the table and the server's list spell alike.
    void readRecord(const Json& record);
    /// Turns surplus experience into levels.
    void calculateLevel();
    /// Starts again from level 1 with the server's total.
    void setTotalExp(int total);
    /// The size of the present bar.
    int expMax() const;
    /// The level it would show with `barExp` in its present bar.
    int addExpLevel(int barExp) const;
    /// The bar it would show then.
    Bar previewLevel(int barExp) const;
    int previewBuild(int atLevel) const { return preview(buildMax, atLevel); }
    int previewTrade(int atLevel) const { return preview(tradeMax, atLevel); }
    int previewCraft(int atLevel) const { return preview(craftMax, atLevel); }
    int previewStamina(int atLevel) const { return preview(staminaMax, atLevel); }
    /// Whether it can still gain experience in its class.
    bool isUpgradeSkill() const;

    /// 0 in a template.
    int id = 0;
    int itemId = 0;
    std::string name;
    /// Inside the present level.
    int exp = 0;
    int level = 1;
    int ownerCardId = -1;
    int rarity = 0;
    /// The accessory's class.
    int skillLevel = 1;
    int skillLevelCount = 0;
    std::string skillName;
    std::string skillDescription;
    std::string description;
    SkillPairs skillPairs;
    /// The highest level of each class.
    std::vector<int> levelLimits;

private:
    static int preview(int maximum, int atLevel) {
        return atLevel * maximum / static_cast<int>(accessoryLevelSplit.size());
    }
};

}  // namespace kyv
