// Starting, finishing and tracking missions.
#include "actors/cutscenes/MovieShowMgr.h"
#include "actors/npc/Npc.h"
#include "foundation/Tables.h"
#include "foundation/events/EventMgr.h"
#include "foundation/ui/MsgMgr.h"
#include "foundation/ui/UIViewMgr.h"
#include "systems/game/GameHooks.h"
#include "systems/game/GuideHooks.h"
#include "systems/game/HudHooks.h"
#include "systems/game/RequestHooks.h"
#include "systems/items/Backpack.h"
#include "systems/missions/MissionSystem.h"
#include "systems/missions/RangeMissionController.h"
#include "views/mines/MineCommonView.h"
#include "views/townsfolk/NewTalkToNpcView.h"

namespace kyv {
namespace {

/// Missions whose start plays a built-in cut-scene in place of their start script.
const std::map<int, int> kStartShows{{213, 1}, {197, 7}};
constexpr int kMissionWithEndShow = 273;
constexpr int kEndShow = 9;
constexpr int kNeverRestoredMission = 131;
/// Their start scripts are not played again when the game starts.
constexpr std::array kScriptPlaysOnce{164, 477};
constexpr int kEleventhLayerMission = 474;

constexpr int kLastTownsfolkId = 9999;
// The tracking request carries exactly this many places, whatever the length of the list.
constexpr std::size_t kTrackedOnServer = 5;

constexpr int kMainCategory = 0;
constexpr int kSideCategory = 1;
constexpr int kGrowthCategory = 4;

void playScript(int scriptId) {
    if (auto* view = UIViewMgr::getInstance()->showView<NewTalkToNpcView>(UINAME::NewTalkToNpc)) {
        view->loadScript(scriptId);
    }
}

// True means that a show takes the place of the start script, so callers must not play the script
// as well. Missions outside the map are left to the show manager's decision.
bool playStartShow(int missionId) {
    if (const auto show = kStartShows.find(missionId); show != kStartShows.end()) {
        MovieShowMgr::getInstance()->startShow(show->second);
        return true;
    }
    return MovieShowMgr::getInstance()->checkShowWhenGetMission(missionId);
}

void checkGuide(const std::map<int, int>& guides, int missionId) {
    if (const auto guide = guides.find(missionId); guide != guides.end()) {
        GuideHooks::check(guide->second);
    }
}

// An id of 0 stands for no NPC, and one that cannot be found is passed over.
void refreshQuestMarks(int npcId) {
    if (Npc* npc = npcId != 0 ? GameHooks::instance->getNpcById(npcId) : nullptr) {
        npc->updateTaskTipsUI();
    }
}

int freeBackpackSlots() {
    return Backpack::instance->usableSlotCount() - static_cast<int>(Backpack::instance->getHasItems().size());
}

}  // namespace

bool MissionSystem::startMission(int id, bool showPanel) {
    // The erase is also the check: an id that is ongoing, finished or unknown is not in left_, so
    // a repeated start returns false before any request or event.
    if (left_.erase(id) == 0) {
        return false;
    }
    ongoing_.insert(id);
    Mission& mission = catalogue_.at(id);
    if (!mission.isDaily()) {
        RequestHooks::instance->acceptMission(id);
    }
    // A mission without objectives is flagged finished but stays in ongoing_, and still has to
    // pass through completeMission to be paid.
    if (mission.objectives.empty()) {
        mission.finished = true;
    } else {
        autoUpdateCumulativeMission(id);
    }
    if (showPanel && !mission.hide) {
        postEvent(GameCustomEvent::UPDATE_TASK_PANEL_DATA, id);
    }
    // The test for zero comes first, so a mission without a start script gets no cut-scene from
    // here either.
    if (mission.startScript != 0 && !playStartShow(id)) {
        playScript(mission.startScript);
    }
    checkGuide(missionGuideMap, id);
    refreshQuestMarks(mission.npcId);
    if (mission.hasArea()) {
        RangeMissionController::getInstance()->watchedMissions.insert(id);
    }
    if (HudHooks* hud = HudHooks::get(); hud && !mission.hide) {
        hud->startMissionUI(&mission);
        postEvent(GameCustomEvent::REDPOINT_MISSION);
    }
    checkMissionTarget(&mission);
    return true;
}

// Unless forced, nothing starts while the game is not running. The panel is given a mission here
// only when the player tracks none.
void MissionSystem::checkMissionAutoStart(bool force) {
    if (!force && !GameHooks::instance->isRunning()) {
        return;
    }
    for (const Mission* mission : getStartableMissionList()) {
        if (mission->autoStart) {
            startMission(mission->missionId, false);
        }
    }
    if (const Mission* shown = tracking_.empty() ? missionForHud() : nullptr) {
        postEvent(GameCustomEvent::UPDATE_TASK_PANEL_DATA, shown->missionId);
        postEvent(GameCustomEvent::REDPOINT_MISSION);
    }
}

// Picks the mission for the panel: main before side before growth, hidden ones left out. Main and
// side give the highest id and growth the lowest, so ongoing main missions 12 and 30 give 30,
// while the same ids as growth missions give 12. The list is built anew for each category because
// the filter thins it out.
const Mission* MissionSystem::missionForHud() {
    for (int category : {kMainCategory, kSideCategory, kGrowthCategory}) {
        std::vector<Mission*> missions = missionsOf(ongoing_);
        std::erase_if(missions, [category](const Mission* each) { return each->hide || each->category != category; });
        if (!missions.empty()) {
            return category == kGrowthCategory ? missions.front() : missions.back();
        }
    }
    return nullptr;
}

bool MissionSystem::completeMission(int id) {
    const Mission* mission = getMissionById(id);
    // Each reward entry is counted as one free slot, whatever its amount: three entries with two
    // free slots are refused. Nothing has been queued by then, so the call can be repeated once
    // there is room.
    if (!mission || static_cast<int>(mission->rewardItems.size()) > freeBackpackSlots()) {
        return false;
    }
    checkGuide(missionFinishGuideMap, id);
    // The pending test stops a second request while the first is unanswered, since the mission
    // stays in ongoing_ until completeMissionCallback.
    if (isFinishPending(id) || !isMissionCompletable(id)) {
        return false;
    }
    pendingFinishMissionId_.push_back(id);
    RequestHooks::instance->finishMission(id);
    // The server pays before its reply gets here, so a check sent in between would find a difference.
    GameHooks::instance->skipTownCheck = true;
    return true;
}

bool MissionSystem::completeMissionCallback(int id) {
    Mission* mission = getMissionById(id);
    if (!mission) {
        return false;
    }
    postEvent(GameCustomEvent::COMPLETE_TASK, id);
    // While this is set, isMissionCompletable answers false and forceCheckComplete leaves the
    // objectives alone.
    mission->completing = true;
    showToast(fmt::format("任务「{}」已完成！", mission->title));
    markMissionFinishForShow(id);
    mission->completing = false;

    finishmission(id);
    if (mission->npcId <= kLastTownsfolkId) {
        refreshQuestMarks(mission->npcId);
    }
    // The list is shortened here without a request to the server. Once it is empty,
    // checkMissionAutoStart below can choose another mission for the panel.
    if (const auto tracked = std::find(tracking_.begin(), tracking_.end(), id); tracked != tracking_.end()) {
        tracking_.erase(tracked);
    }
    if (mission->endScript >= 1) {
        playScript(mission->endScript);
    }
    // Has to follow markMissionFinishForShow: the id must be in finished_ before missions that
    // name it as a prerequisite can start.
    checkMissionAutoStart(false);
    if (id == kMissionWithEndShow) {
        MovieShowMgr::getInstance()->startShow(kEndShow);
    } else {
        MovieShowMgr::getInstance()->checkShowWhenCompleteMission(id);
    }
    // Removal is by id, so this works whichever place the request holds in the queue. Until here
    // isFinishPending stays true, which blocks another request during the steps above.
    std::erase(pendingFinishMissionId_, id);
    return true;
}

void MissionSystem::completeMissionRefused() {
    if (!pendingFinishMissionId_.empty()) {
        pendingFinishMissionId_.pop_front();
    }
}

void MissionSystem::showCompleteMissionView(int id) {
    if (id != kEleventhLayerMission) {
        return;
    }
    if (auto* view = UIViewMgr::getInstance()->showView<MineCommonView>(UINAME::MineCommon)) {
        view->setTitle("注意");
        view->setContent("        解锁进入第11层的通道了。", "好的", 1, false);
        view->setContentFontSize(30);
    }
}

void MissionSystem::checkAllMissionComplete() {
    for (const Mission* mission : missionsOf(ongoing_)) {
        if (mission->autoFinish && isMissionCompletable(mission->missionId)) {
            // A refusal, such as for a full backpack, is not kept; the mission stays ongoing and
            // is tried again at the next check.
            completeMission(mission->missionId);
        }
    }
}

// Plays at most one start script, that of the first suitable mission by ascending id. Missions
// without a script, or whose cut-scene was started instead, are passed over. One listed in
// kScriptPlaysOnce ends the walk without playing anything.
void MissionSystem::checkGameStartAutoScript() {
    for (const Mission* mission : missionsOf(ongoing_)) {
        if (mission->startScript < 1 || playStartShow(mission->missionId)) {
            continue;
        }
        if (!contains(kScriptPlaysOnce, mission->missionId)) {
            playScript(mission->startScript);
        }
        return;
    }
}

void MissionSystem::setMissionTrackingList(const std::vector<int>& ids, bool send) {
    tracking_ = ids;
    if (send) {
        std::vector<int> places = tracking_;
        // Resizing both pads and cuts: tracking 12 and 30 sends "12,30,-1,-1,-1", while of seven
        // ids only the first five are sent. The copy keeps tracking_ itself at its full length.
        places.resize(kTrackedOnServer, -1);
        RequestHooks::instance->setMissionTrackingList(fmt::to_string(fmt::join(places, ",")));
    }
}

void MissionSystem::setFinishScript(int id, int step) {
    if (Mission* mission = getOngoingMissionById(id)) {
        mission->finishScript = step;
        // The request carries target and step together, so each of the two setters sends the
        // other's current value along with its own.
        RequestHooks::instance->taskDialogueProgress(id, mission->finishTarget, step);
    }
}

void MissionSystem::setFinishTarget(int id, int npcId) {
    if (Mission* mission = getOngoingMissionById(id)) {
        mission->finishTarget = npcId;
        RequestHooks::instance->taskDialogueProgress(id, npcId, mission->finishScript);
    }
}

void MissionSystem::debugCompleteCurrentMission() {
    // Walks a copy, because completeMissionCallback erases from tracking_.
    for (int id : std::vector(tracking_)) {
        if (Mission* mission = getOngoingMissionById(id)) {
            RequestHooks::instance->devMission(id);
            // Must come before completeMission, which refuses a mission with open objectives.
            mission->markAllObjectivesDone();
            completeMission(id);
        }
    }
}

void MissionSystem::forceMissionStart(int id) {
    const Mission* mission = getMissionById(id);
    if (!mission) {
        return log::warning("mission {} cannot start: it is not in the table", id);
    }
    // A daily mission waits in finished_ and any other in left_, so each is taken out of its own
    // set. A daily left in finished_ would still be reported as finished while it is ongoing.
    if (id != kNeverRestoredMission) {
        (mission->isDaily() ? finished_ : left_).erase(id);
        ongoing_.insert(id);
    }
}

void MissionSystem::forceMissionComplete(int id) {
    Mission* mission = getMissionById(id);
    if (!mission) {
        log::warning("mission {} cannot finish: it is not in the table", id);
        return RequestHooks::instance->sendDebugLog(fmt::format("不存在的任务{}", id));
    }
    // Leaves ongoing_ as it is; markMissionFinishForShow is the call that takes an id out of
    // there.
    finished_.insert(id);
    left_.erase(id);
    mission->finished = true;
    mission->markAllObjectivesDone();
}

// The index counts from 0, so an objective numbered 1 in COMPLETE_TASK_TARGET is index 0 here. A
// bad id or index is logged and gives null, which callers have to test.
MissionObjective* MissionSystem::objectiveAt(int missionId, int index) {
    Mission* mission = getMissionById(missionId);
    if (!mission || index < 0 || index >= std::ssize(mission->objectives)) {
        log::warning("mission {} has no objective {}", missionId, index);
        return nullptr;
    }
    return &mission->objectives[index];
}

void MissionSystem::forceCompleteObjective(int id, int index, std::int64_t progress) {
    if (MissionObjective* objective = objectiveAt(id, index)) {
        // A mission that finishes by itself keeps the progress it had, and only its done mark is
        // set.
        if (!catalogue_.at(id).autoFinish) {
            objective->progress = progress;
        }
        objective->done = true;
    }
}

void MissionSystem::forceSetObjectiveProgress(int id, int index, std::int64_t progress) {
    if (MissionObjective* objective = objectiveAt(id, index)) {
        objective->progress = progress;
    }
}

// Unlike setFinishTarget and setFinishScript, it does not ask for the mission to be ongoing, so it
// can run before forceMissionStart.
void MissionSystem::forceSetTargetAndScript(int id, int npcId, int step) {
    if (Mission* mission = getMissionById(id)) {
        mission->finishTarget = npcId;
        mission->finishScript = step;
    }
}

void MissionSystem::forceCheckComplete(int id) {
    if (Mission* mission = getOngoingMissionById(id); mission && !mission->completing) {
        mission->markAllObjectivesDone();
    }
}

// Repeating it does no harm, since inserting a present id and erasing an absent one change
// nothing. The objectives keep their state.
void MissionSystem::markMissionFinishForShow(int id) {
    if (Mission* mission = getMissionById(id)) {
        mission->finished = true;
        finished_.insert(id);
        ongoing_.erase(id);
    }
}

}  // namespace kyv
