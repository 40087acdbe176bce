/*
 * Turns an accessory's experience into levels. fillBars walks the bars of accessoryLevelSplit, and
 * the stored level and both previews come from its result, so they share one rule for when a bar
 * is passed.
 */
#include "systems/cards/Accessory.h"

#include "engine/io/Json.h"

namespace kyv {
namespace {

constexpr int kTopBar = static_cast<int>(accessoryLevelSplit.size()) - 1;

struct Progress {
    int bar = 1;
    int exp = 0;

    /// A bar that has been begun shows as the level after it.
    int level() const { return bar < kTopBar && exp >= 1 ? bar + 1 : bar; }
};

// A bar that is exactly full is not passed: 50 from bar 1 leaves 30 in bar 2, which shows as level
// 3. Only in the last bar can the loop leave more than fits, and there the min drops the surplus.
Progress fillBars(int firstBar, int exp) {
    Progress progress{std::clamp(firstBar, 1, kTopBar), exp};
    while (progress.bar < kTopBar && progress.exp > accessoryLevelSplit[progress.bar]) {
        progress.exp -= accessoryLevelSplit[progress.bar++];
    }
    progress.exp = std::min(progress.exp, accessoryLevelSplit[progress.bar]);
    return progress;
}

}  // namespace

void Accessory::readRecord(const Json& record) {
    itemId = record["itemId"].asInt();
    name = record["name"].asString();
    readAbilities(record);
    rarity = record["rarity"].asInt();
    skillLevelCount = record["skill"]["levelLength"].asInt();
    skillName = record["skill"]["name"].asString();
    levelLimits = record["levelLimitList"].asInts();
}

// Counts exp from bar `level`, where the previews count from `level - 1`; this is why setTotalExp
// goes back to level 1 first.
void Accessory::calculateLevel() {
    const Progress progress = fillBars(level, exp);
    level = progress.level();
    exp = progress.exp;
}

void Accessory::setTotalExp(int total) {
    level = 1;
    exp = total;
    calculateLevel();
}

int Accessory::expMax() const { return accessoryLevelSplit[std::clamp(level - 1, 1, kTopBar)]; }

int Accessory::addExpLevel(int barExp) const { return fillBars(level - 1, barExp).level(); }

Accessory::Bar Accessory::previewLevel(int barExp) const {
    const Progress progress = fillBars(level - 1, barExp);
    return {progress.exp, accessoryLevelSplit[progress.bar]};
}

bool Accessory::isUpgradeSkill() const {
    // Classes count from 1, and one without an entry in levelLimits is never at its limit.
    const bool atLimit =
        skillLevel >= 1 && skillLevel <= std::ssize(levelLimits) && level == levelLimits[skillLevel - 1];
    return !(atLimit && exp == expMax());
}

}  // namespace kyv
