// How reports move objectives.
#include "actors/npc/Npc.h"
#include "foundation/Tables.h"
#include "foundation/events/EventMgr.h"
#include "systems/cards/CharacterSystem.h"
#include "systems/game/GameHooks.h"
#include "systems/game/GuideHooks.h"
#include "systems/game/RequestHooks.h"
#include "systems/items/ItemProvider.h"
#include "systems/missions/MissionSystem.h"
#include "systems/missions/RangeMissionController.h"
#include "world/GameMap.h"
#include "world/areas/MapUnlockManager.h"
#include "world/objects/animals/AnimalHouse.h"
#include "world/objects/animals/Granary.h"

namespace kyv {
namespace {

// Whole stars come from integer division, so 250 favour is 2 stars and 299 is still 2.
constexpr int kFavorPerStar = 100;
constexpr int kItemIdsPerType = 1000;
// In a feeding objective an amount of -1 asks for a full building instead of a count. Favour
// objectives read the same -1 as one star, so the meaning depends on the kind.
constexpr std::int64_t kUntilFull = -1;
// The bound is inclusive: map 100 still looks up its buildings, map 101 does not.
constexpr int kLastOutdoorMapId = 100;

constexpr int kTalkWithCard = 0;
constexpr int kTalkWithNpc = 1;

/// The first objective of this mission leads to a guide.
constexpr int kGuidedMission = 349;
constexpr int kGuideAfterFirstObjective = 64;

// Done objectives drop out here, so the reports that ask this leave their progress alone from then
// on.
bool isOpen(const MissionObjective& objective, CompleteType type) {
    return !objective.done && objective.completeType == type;
}

// An objective with data 0 takes any id. The reverse does not hold: a report with id 0 moves only
// objectives whose data is 0.
bool accepts(const MissionObjective& objective, int id) { return objective.data == 0 || objective.data == id; }

/// Also for an objective that the report did not match: one that needs 0 is done by any report of its kind.
void settle(MissionObjective& objective) { objective.done = objective.done || objective.progress >= objective.amount; }

/// A negative amount asks for so many stars of favour, whatever the progress.
void settleByStars(MissionObjective& objective, std::optional<int> stars) {
    // Zero belongs on this side: with nothing asked for, progress 0 >= 0 settles at once.
    if (objective.amount >= 0) {
        settle(objective);
    } else if (stars && objective.amount >= -*stars) {
        // With amount -3, three stars pass because -3 >= -3, and two fail because -3 < -2. Without
        // a star value the objective stays open.
        objective.done = true;
    }
}

std::optional<int> npcStars(int npcId) {
    const Npc* npc = GameHooks::instance->getNpcById(npcId);
    // An unknown npc gives no value rather than 0 stars, so it can never satisfy a star goal.
    return npc ? std::optional(npc->favor / kFavorPerStar) : std::nullopt;
}

int craftedTotal(int itemId) {
    const Item* item = ItemProvider::instance->getTemplate(itemId);
    return item ? item->craftedTotal : 0;
}

bool isFull(CompleteType type, int buildingId, int itemId) {
    GameMap* map = GameHooks::instance->currentMap;
    // Fullness can't be judged without a current map or on a map id above the limit, so an
    // until-full objective stays open there.
    if (!map || GameHooks::instance->getCurrentMapId() > kLastOutdoorMapId) {
        return false;
    }
    Building* building = map->getBuildingById(buildingId);
    if (type == CompleteType::FillGranary) {
        // The cast gives null both for an unknown building and for one of another class, and
        // either counts as not full.
        auto* granary = dynamic_cast<Granary*>(building);
        return granary && granary->isFull(itemId);
    }
    // Poultry and livestock share this path; the granary is the one kind handled apart.
    auto* house = dynamic_cast<AnimalHouse*>(building);
    return house && house->checkFodderFull(itemId);
}

/// Gives an objective that counts from the town's beginning its present total. False for any other kind.
bool takeCurrentTotal(MissionObjective& objective) {
    // Totals of seeds, beauty and crafts replace the progress instead of adding to it, so taking
    // them again counts nothing twice.
    switch (objective.completeType) {
        case CompleteType::CumulativeSeed: objective.progress = GameHooks::instance->seedCount; return true;
        case CompleteType::BeautyReached: objective.progress = GameHooks::instance->beauty; return true;
        case CompleteType::CumulativeCraft: objective.progress = craftedTotal(objective.data); return true;
        case CompleteType::CardLevelReached:
            // Any card at or above the amount will do. With amount 20 and levels 15, 22, 25 the
            // progress ends at 25; if no card qualifies it stays as it was.
            for (const CharacterCard* card : CharacterSystem::instance->getCards()) {
                if (card->level >= objective.amount) {
                    objective.progress = card->level;
                }
            }
            return true;
        case CompleteType::CardAttainLevelCount:
            // Here data is the level and amount the number of cards: for data 20, cards at 10, 20
            // and 30 add 2.
            for (const CharacterCard* card : CharacterSystem::instance->getCards()) {
                objective.progress += card->level >= objective.data ? 1 : 0;
            }
            return true;
        // False keeps the caller from settling other kinds; otherwise one with amount 0 would be
        // done without a report.
        default: return false;
    }
}

}  // namespace

// The count step adds to progress and offers the report to the ongoing missions in turn. Use the
// overload with a mission id when the report concerns a single mission, as talking and submitting
// do.
void MissionSystem::genericIdCountPair(CompleteType type, int id, int count) {
    for (int missionId : ongoingIds()) {
        genericIdCountPair(missionId, type, id, count);
    }
}

void MissionSystem::genericIdCountPair(int missionId, CompleteType type, int id, int count) {
    Mission* mission = getMissionById(missionId);
    if (!mission) {
        return;
    }
    for (MissionObjective& objective : mission->objectives) {
        if (isOpen(objective, type)) {
            // Progress is not capped: 3 of 5 plus a count of 4 gives 7, which `settle` accepts as
            // done.
            objective.progress += accepts(objective, id) ? count : 0;
            settle(objective);
        }
    }
    updateMissionComplete(missionId);
}

// The set step overwrites progress: values 7 and then 9 leave 9, not 16. Pass the full present
// value, not the gain.
void MissionSystem::genericIdTargetPair(CompleteType type, int id, std::int64_t value) {
    for (int missionId : ongoingIds()) {
        genericIdTargetPair(missionId, type, id, value);
    }
}

void MissionSystem::genericIdTargetPair(int missionId, CompleteType type, int id, std::int64_t value) {
    Mission* mission = getMissionById(missionId);
    if (!mission) {
        return;
    }
    bool awaitsArrival = false;
    for (MissionObjective& objective : mission->objectives) {
        // An open arrival goal counts as pending until the range controller has recorded this
        // mission as the last one arrived at. Until then the arrival objective takes no value,
        // though the mission's other objectives may.
        if (isOpen(objective, CompleteType::ArrivePlace) &&
            RangeMissionController::getInstance()->lastArrivedMissionId != missionId) {
            awaitsArrival = true;
        } else if (isOpen(objective, type)) {
            if (accepts(objective, id)) {
                objective.progress = value;
            }
            settle(objective);
        }
    }
    // While arrival is pending, neither target events nor completion go out from here, even if
    // another objective has just been done.
    if (!awaitsArrival) {
        updateMissionComplete(missionId);
    }
}

// For kinds whose progress needs more than an id match. The rule sees open objectives of the type
// and must set `done` itself; completion is then checked once per mission, after its last
// objective, and not for missions without such an objective.
void MissionSystem::advanceOpenObjectives(CompleteType type, const ObjectiveRule& rule) {
    for (Mission* mission : missionsOf(ongoing_)) {
        bool concerned = false;
        for (MissionObjective& objective : mission->objectives) {
            if (isOpen(objective, type)) {
                rule(objective);
                concerned = true;
            }
        }
        if (concerned) {
            updateMissionComplete(mission->missionId);
        }
    }
}

// Turns `done` flags into events and completion without changing progress, so callers must settle
// the objectives first.
void MissionSystem::updateMissionComplete(int missionId) {
    const Mission* mission = getMissionById(missionId);
    if (!mission) {
        return;
    }
    int number = 0;
    for (const MissionObjective& objective : mission->objectives) {
        // Counted before the skip, so the number is the place in the mission: if just the third
        // objective is done, the event carries 3.
        ++number;
        if (!objective.done) {
            continue;
        }
        // Progress events go out for the mission at the front of the tracking list alone.
        if (!tracking_.empty() && tracking_.front() == missionId) {
            postEvent(GameCustomEvent::COMPLETE_TASK_TARGET, number);
        }
        if (number == 1 && missionId == kGuidedMission) {
            GuideHooks::check(kGuideAfterFirstObjective);
        }
    }
    // A mission without `autoFinish` is not completed here, even when its last objective is done.
    if (mission->autoFinish && mission->allObjectivesDone()) {
        completeMission(missionId);
    }
}

void MissionSystem::autoUpdateCumulativeMission(int missionId) {
    Mission* mission = getMissionById(missionId);
    if (!mission) {
        return;
    }
    for (MissionObjective& objective : mission->objectives) {
        if (takeCurrentTotal(objective)) {
            settle(objective);
        }
    }
    // With a start script the totals are still stored and settled, but their events and completion
    // do not go out from this call.
    if (mission->startScript == 0) {
        updateMissionComplete(missionId);
    }
}

void MissionSystem::checkMissionTarget(Mission* mission) {
    for (MissionObjective& objective : mission->objectives) {
        if (isOpen(objective, CompleteType::UnlockMapId)) {
            // Counts an area that is unlocked already, which the `unlockMapId` report would not
            // announce again. With amount 1 the objective closes on this pass, and later passes
            // skip it.
            objective.progress += valueOr(MapUnlockManager::instance->entries, objective.data).unlocked ? 1 : 0;
            settle(objective);
            updateMissionComplete(mission->missionId);
        }
    }
}

void MissionSystem::addFodder(CompleteType type, int buildingId, int itemId, int amount) {
    advanceOpenObjectives(type, [&](MissionObjective& objective) {
        objective.progress += accepts(objective, itemId) ? amount : 0;
        // Must come before `settle`, where progress 0 >= -1 would close an until-full objective at
        // the first report.
        if (objective.amount == kUntilFull) {
            objective.done = isFull(type, buildingId, itemId);
        } else {
            settle(objective);
        }
    });
}

void MissionSystem::fillpoultry(int buildingId, int itemId, int amount) {
    addFodder(CompleteType::FillPoultry, buildingId, itemId, amount);
}

void MissionSystem::filllivestock(int buildingId, int itemId, int amount) {
    addFodder(CompleteType::FillLivestock, buildingId, itemId, amount);
}

void MissionSystem::fillgranary(int buildingId, int itemId, int amount) {
    addFodder(CompleteType::FillGranary, buildingId, itemId, amount);
}

void MissionSystem::reportGift(CompleteType type, int receiverId, int itemId, int count) {
    advanceOpenObjectives(type, [&](MissionObjective& objective) {
        // Receiver and item must both match, and 0 stands for any in either. The goal is
        // `giftCount()`, not `amount` as in the count step.
        if (accepts(objective, receiverId) && (objective.giftItemId() == 0 || objective.giftItemId() == itemId)) {
            objective.progress += count;
            objective.done = objective.progress >= objective.giftCount();
        }
    });
}

void MissionSystem::present(int npcId, int itemId, int count) {
    reportGift(CompleteType::Present, npcId, itemId, count);
}

void MissionSystem::presentCard(int cardId, int itemId, int count) {
    reportGift(CompleteType::PresentCard, cardId, itemId, count);
}

void MissionSystem::baoJunEquipCard(int itemId, int cardId, int count) {
    // The item comes first in this method's parameters but second in `reportGift`, so the two ids
    // change places here.
    reportGift(CompleteType::EquipCard, cardId, itemId, count);
}

void MissionSystem::reportFavor(int receiverId, int amount, std::optional<int> stars) {
    advanceOpenObjectives(CompleteType::AddFavor, [&](MissionObjective& objective) {
        objective.progress += accepts(objective, receiverId) ? amount : 0;
        settleByStars(objective, stars);
    });
}

// Stars are taken from the favour held at the time of the call; `amount` is not added to them
// here.
void MissionSystem::addfavornpc(int npcId, int amount) { reportFavor(npcId, amount, npcStars(npcId)); }

void MissionSystem::addfavorcard(int cardId, int amount) {
    const CharacterCard* card = CharacterSystem::instance->getById(cardId);
    reportFavor(cardId, amount, card ? std::optional(card->favour / kFavorPerStar) : std::nullopt);
}

void MissionSystem::npcFavorstarAttain(int npcId) {
    const std::optional<int> stars = npcStars(npcId);
    advanceOpenObjectives(CompleteType::NpcFavorStarAttain, [&](MissionObjective& objective) {
        // Here data is a number of stars, not an npc id, so `accepts` does not apply. With data 3,
        // an npc at 350 favour counts and one at 299 does not.
        objective.progress += stars && *stars >= objective.data ? 1 : 0;
        settleByStars(objective, stars);
    });
}

void MissionSystem::talknpc(int missionId, int npcId) {
    // The request goes out before the count, because the count can complete the mission.
    RequestHooks::instance->taskDialogue(kTalkWithNpc, npcId, missionId);
    genericIdCountPair(missionId, CompleteType::TalkNpc, npcId, 1);
}

void MissionSystem::talkcard(int missionId, int cardId) {
    RequestHooks::instance->taskDialogue(kTalkWithCard, cardId, missionId);
    genericIdCountPair(missionId, CompleteType::TalkCard, cardId, 1);
}

void MissionSystem::submititem(int missionId, int itemId, int count) {
    genericIdCountPair(missionId, CompleteType::SubmitItem, itemId, count);
}

// Sets progress to 1. The controller must have stored this mission in `lastArrivedMissionId`
// beforehand, or the arrival is passed over.
void MissionSystem::arrivePlace(int missionId) { genericIdTargetPair(missionId, CompleteType::ArrivePlace, 0, 1); }

void MissionSystem::useitem(int itemId) {
    advanceOpenObjectives(CompleteType::UseItem, [itemId](MissionObjective& objective) {
        // The objective names an item, or with a small number a whole type.
        const int data = objective.data;
        // Item 12034 matches data 12034 exactly, or data 12 because 12034 / 1000 is 12.
        const bool matches = data == 0 || (data > kItemIdsPerType && data == itemId) ||
                             (data < kItemIdsPerType && data == itemId / kItemIdsPerType);
        objective.progress += matches ? 1 : 0;
        settle(objective);
    });
}

void MissionSystem::retrievecrabcage(const std::map<int, int>& catches) {
    // Entries are reported one by one so that each id is matched by itself. An objective with data
    // 0 sums them: catches of 2 and 3 give 5.
    for (const auto& [itemId, count] : catches) {
        genericIdCountPair(CompleteType::RetrieveCrabCage, itemId, count);
    }
}

void MissionSystem::guestCatchCrabOrShrimp(const std::map<int, int>& catches) {
    for (const auto& [itemId, count] : catches) {
        genericIdCountPair(CompleteType::GuestCatchCrabOrShrimp, itemId, count);
    }
}

void MissionSystem::cumulativeseed() {
    // The total is read here, so the new seeds must be in `seedCount` before this is called.
    genericIdTargetPair(CompleteType::CumulativeSeed, 0, GameHooks::instance->seedCount);
}

void MissionSystem::cumulativeCraft(int itemId) {
    genericIdTargetPair(CompleteType::CumulativeCraft, itemId, craftedTotal(itemId));
}

}  // namespace kyv
