#pragma once

#include <map>
#include <memory>

#include "systems/missions/Mission.h"

namespace kyv {

/// The tabs of the achievements screen.
enum class AchievementType : int { Farming = 0, Workshops = 1, Markets = 2, Gatherings = 3, Exploring = 4 };

struct AchievementTemplate : Reward {
    int achievementId = 0;
    std::string title;
    std::string description;
    /// False for the big achievement that sums up a tab.
    bool regular = true;
    AchievementType type{};
    /// The chain it is a step of.
    int group = 0;
    std::vector<MissionObjective> objectives;
};

struct Achievement {
    int achievementId = 0;
    std::shared_ptr<const AchievementTemplate> achievementTemplate;
    int complete = 0;
    int require = 0;
    /// The reward has not been taken yet.
    bool toReceive = true;

    /// Strictly more, so that the 0 of 0 of an untouched big achievement raises no red point.
    bool isClaimable() const { return toReceive && complete > require; }
};

/// The achievement table and the progress that the server has counted. Main thread only.
class AchievementManager {
public:
    static inline AchievementManager* instance = nullptr;
    static void init();

    void parseJson(const Json& table);
    void processGetAchievementData(const std::string& payload);
    void processReceiveAchievement(const std::string& payload);
    void clearData();

    /// The first unclaimed step of each chain.
    std::vector<const Achievement*> getAchievementList(AchievementType type) const;
    /// In percent.
    float getAchievementComplete(AchievementType type) const;
    const Achievement* getBigAchievement(AchievementType type) const;
    bool checkAchievementComplet(AchievementType type) const;
    bool checkAllAchievementComplet() const;

private:
    const Achievement* find(AchievementType type, int id) const;
    /// Enters a fresh record under the template's tab.
    Achievement& addRecord(const std::shared_ptr<AchievementTemplate>& source);

    std::map<int, std::shared_ptr<AchievementTemplate>> templates_;
    std::map<AchievementType, std::vector<int>> tabLists_;
    std::map<AchievementType, std::map<int, Achievement>> progress_;
    std::map<AchievementType, int> bigAchievementIds_;
};

}  // namespace kyv
