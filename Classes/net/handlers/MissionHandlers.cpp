/*
 * Carries the server's mission replies into MissionSystem, and turns a red-point mark into hints
 * on the HUD and the friend view. The full list starts each mission before laying the record's
 * progress on it, while an update only touches missions that are already ongoing; both go through
 * takeServerProgress. A finished mission is first put to MissionSystem, and the stage text, the
 * completion view and the milestones follow only if it accepts the id.
 */
#include "engine/io/Json.h"
#include "foundation/Fields.h"
#include "foundation/ui/MsgMgr.h"
#include "foundation/ui/UIViewMgr.h"
#include "net/WSManager.h"
#include "systems/collection/UnReadType.h"
#include "systems/game/HudHooks.h"
#include "systems/milestones/LiChengDataMrg.h"
#include "systems/missions/MissionSystem.h"
#include "views/social/FriendView.h"

namespace kyv {
namespace {

void takeServerProgress(const Json& record) {
    MissionSystem& missions = *MissionSystem::instance;
    const int id = record["id"].asInt();
    // An id that the mission system does not know is dropped here, before any of the force calls
    // below is made with it.
    if (!missions.getMissionById(id)) {
        return;
    }
    // The shorter array sets the count, so each index exists in both: 3 requirements with 2
    // progress values give 2 objectives.
    const int objectives = static_cast<int>(std::min(record["require"].size(), record["complete"].size()));
    for (int index = 0; index < objectives; ++index) {
        const std::int64_t progress = record["complete"][index].asInt64();
        // Reaching the requirement is enough: with 5 required, 4 is stored as progress, while 5 or
        // 7 completes the objective.
        if (progress < record["require"][index].asInt64()) {
            missions.forceSetObjectiveProgress(id, index, progress);
        } else {
            missions.forceCompleteObjective(id, index, progress);
        }
    }
    const int target = record["talkTargetId"].asInt();
    const int step = record["talkProgress"].asInt();
    // Both values are needed; if either is 0, the mission's target and script stay as they are.
    if (target != 0 && step != 0) {
        missions.forceSetTargetAndScript(id, target, step);
    }
}

}  // namespace

void WSManager::processGetFinishMissionList(const std::string& payload) {
    for (int id : Json::parse(payload).asInts()) {
        MissionSystem::instance->forceMissionComplete(id);
    }
}

void WSManager::processGetMissionList(const std::string& payload) {
    const Json list = Json::parse(payload);
    for (const Json& record : list.items()) {
        MissionSystem::instance->forceMissionStart(record["id"].asInt());
        takeServerProgress(record);
    }
}

void WSManager::processMissionCallback(const std::string& payload) {
    const Json list = Json::parse(payload);
    for (const Json& record : list.items()) {
        // An update never starts a mission. One that is not ongoing is logged, and the rest of the
        // list is still taken.
        if (MissionSystem::instance->isInOngoingList(record["id"].asInt())) {
            takeServerProgress(record);
        } else {
            logRejected(WSCommand::MISSION_DATA_CALLBACK, record.dump());
        }
    }
}

void WSManager::processFinishMission(const std::string& payload) {
    MissionSystem& missions = *MissionSystem::instance;
    const std::optional<int> id = parseInt(payload);
    // The call itself completes the mission and tells whether that worked; it is not made when the
    // payload is no number.
    if (!id || !missions.completeMissionCallback(*id)) {
        // ERROR is the server's plain refusal and is not logged. The mission system and the player
        // hear of the failure either way.
        if (payload != "ERROR") {
            logRejected(WSCommand::FINISH_MISSION, payload);
        }
        missions.completeMissionRefused();
        return showToast("完成任务失败！");
    }
    if (HudHooks* hud = HudHooks::get()) {
        hud->showStageText(*id);
    }
    missions.showCompleteMissionView(*id);
    LiChengDataMrg::getInstance()->completeMissionHandler(*id);
}

void WSManager::processGetMissionTrackingList(const std::string& payload) {
    std::vector<int> ids;
    // An empty payload is a valid answer that tracks nothing, so it is not handed to Fields.
    for (const int id : payload.empty() ? std::vector<int>() : Fields(payload).ints()) {
        if (id < 0) {
            continue;  // An empty place.
        }
        if (MissionSystem::instance->getMissionById(id)) {
            ids.push_back(id);
        } else {
            logRejected(WSCommand::GET_MISSION_TRACKING_LIST, fmt::format("mission {}", id));
        }
    }
    // Set even when no id has passed, so an empty payload reaches the mission system as an empty
    // list.
    MissionSystem::instance->setMissionTrackingList(ids, false);
}

void WSManager::processCustomRedPoint(const std::string& payload) {
    const Json marks = Json::parse(payload);
    if (marks.members().empty()) {
        return;
    }
    // Only the first member counts; further marks in the same reply are not looked at.
    const Json::Member& mark = marks.members().front();
    // The mark's key carries the type and its value must be 0: a Talk mark with 1, or a mark of
    // another type, lights nothing.
    if (static_cast<UnReadType>(leadingInt(mark.key)) != UnReadType::Talk || mark.value.asInt() != 0) {
        return;
    }
    if (HudHooks* hud = HudHooks::get()) {
        hud->setTownRedPointInfo(TownSubBtn::FriendCoins, true, true);
    }
    // The HUD and the friend view are looked up separately, so either hint is shown without the
    // other when one of them is absent.
    if (auto* friends = UIViewMgr::getInstance()->getView<FriendView>(UINAME::Friend)) {
        friends->setShouquRedPoint(true);
    }
}

}  // namespace kyv
