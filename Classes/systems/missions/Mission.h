#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/Common.h"
#include "systems/missions/CompleteType.h"

namespace engine {
class Json;
}

namespace kyv {

struct MissionObjective {
    CompleteType completeType = CompleteType::None;
    std::string text;
    bool done = false;
    /// Which item, NPC, card, building, map or area counts; 0 is any.
    int data = 0;
    std::int64_t progress = 0;
    /// What is needed. Gifts keep an item id in the high half, favour may hold a negated threshold, and fodder -1 for
    /// "until full".
    std::int64_t amount = 0;

    static MissionObjective fromJson(const Json& row);

    /// The halves of a gift objective's amount.
    int giftItemId() const { return static_cast<int>(amount >> 32); }
    int giftCount() const { return static_cast<int>(amount); }
    /// A gift to a resident or a card, or an accessory that a card wears: kinds whose amount names an item too.
    bool isGift() const;
    /// What the player is told is needed: a gift's count without its item, every other amount as it stands.
    std::int64_t shownAmount() const { return isGift() ? giftCount() : amount; }
};

struct RewardItem {
    int itemId = 0;
    int amount = 0;
};

/// What a mission or an achievement pays.
struct Reward {
    int rewardExp = 0;
    int rewardMoney = 0;
    int rewardDiamond = 0;
    std::vector<RewardItem> rewardItems;

    static Reward fromJson(const Json& reward);
};

/// One row of the mission table with the player's progress in it. A game reset replaces every mission, so keep the id.
struct Mission : Reward {
    static constexpr int kSkippedCategory = -1;
    static constexpr int kDailyCategory = 2;
    static constexpr int kNoArea = -1;

    int missionId = 0;
    int order = 0;
    int groupId = 0;
    int groupOrder = 0;
    std::string groupName;
    /// The town level from which it may start.
    int level = 0;
    std::string title;
    std::string description;
    int category = 0;
    bool autoStart = false;
    bool autoFinish = false;
    /// Whose quest marks change with this mission.
    int npcId = 0;
    int triggerScript = 0;
    /// The current dialogue step towards finishing, and whom to talk to next.
    int finishScript = 0;
    int finishTarget = 0;
    int startScript = 0;
    int endScript = 0;
    std::vector<int> prerequisite;
    std::vector<MissionObjective> objectives;

    /// The arrival area: a map and an inclusive rectangle of cells.
    int mapIndex = kNoArea;
    int startX = -1;
    int startY = -1;
    int endX = -1;
    int endY = -1;

    /// Who offers it.
    int targetNPCId = 0;
    bool hide = false;
    std::string talkApproveJson;

    bool finished = false;
    bool completing = false;

    static Mission fromJson(const Json& row);

    bool isDaily() const { return category == kDailyCategory; }
    bool hasArea() const { return mapIndex != kNoArea; }
    bool areaContains(int mapId, int column, int row) const;
    bool allObjectivesDone() const;
    void markAllObjectivesDone();
};

}  // namespace kyv
