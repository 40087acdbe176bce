/*
 * Compares the player's tile with the areas of the watched missions, and on arrival tells the
 * server first and the mission system second. A mission leaves the watch set when reached, and one
 * update handles at most one arrival. The controller is built from the active missions on first
 * use and lasts until `clear`.
 */
#include "systems/missions/RangeMissionController.h"

#include "actors/player/Player.h"
#include "foundation/Tiles.h"
#include "systems/game/GameHooks.h"
#include "systems/game/RequestHooks.h"
#include "systems/missions/MissionSystem.h"

namespace kyv {
namespace {
std::optional<RangeMissionController> controller;
}

RangeMissionController* RangeMissionController::getInstance() {
    if (!controller) {
        controller.emplace().init();
    }
    return &*controller;
}

void RangeMissionController::clear() { controller.reset(); }

void RangeMissionController::init() {
    for (const Mission* mission : MissionSystem::instance->getActiveList()) {
        if (mission->hasArea()) {
            watchedMissions.insert(mission->missionId);
        }
    }
}

void RangeMissionController::update(float) {
    if (watchedMissions.empty()) {
        return;
    }
    const int mapId = GameHooks::instance->getCurrentMapId();
    const Vec2 pos = Player::instance->pos;
    const int column = static_cast<int>(pos.x / kTileSize);
    const int row = static_cast<int>(pos.y / kTileSize);

    const auto reached = std::find_if(watchedMissions.begin(), watchedMissions.end(), [&](int id) {
        const Mission* mission = MissionSystem::instance->getMissionById(id);
        return mission && mission->areaContains(mapId, column, row);
    });
    if (reached == watchedMissions.end()) {
        return;
    }
    // Copied first, because erasing makes the iterator invalid.
    const int id = *reached;
    watchedMissions.erase(reached);
    for (const MissionObjective& objective : MissionSystem::instance->getMissionById(id)->objectives) {
        if (!objective.done && objective.completeType == CompleteType::ArrivePlace &&
            objective.progress < objective.amount) {
            RequestHooks::instance->sendPlayerPos(pos.x, pos.y);
            RequestHooks::instance->request(WSCommand::ARRIVE_MISSION_PLACE, id);
            // Must precede `arrivePlace`: `genericIdTargetPair` passes over the arrival while this
            // holds another mission's id.
            lastArrivedMissionId = id;
            MissionSystem::instance->arrivePlace(id);
        }
    }
}

}  // namespace kyv
