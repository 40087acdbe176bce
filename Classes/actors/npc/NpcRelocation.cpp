/*
 * Walks an NPC to a new building's entrance, and shifts one along x out of reach and back.
 * moveToNewBuilding starts a search whose job fills the map's path field and returns a function
 * that sets the target and the walking state. moveToNPCBuild then follows the field frame by
 * frame, and on the target cell it queues the report to the behaviour controller. The shift is
 * separate from the walk and keeps its own record of the place left.
 */
#include "actors/npc/BehaviorController.h"
#include "actors/npc/Npc.h"
#include "world/GameMap.h"

namespace kyv {
namespace {

constexpr float kBuildingWalkSpeed = 135;
constexpr float kCentringSpeed = 90;
constexpr int kNoPatienceLimit = 99999;

}  // namespace

// The walk to a new building

void Npc::moveToNewBuilding(int col, int row) {
    // An earlier search must end first, or its result could still replace this walk's target. The
    // NPC waits until the new one has a path.
    stopSearch();
    moverState = MoverState::Wait;
    GameMap* map = parentMap;
    if (!map) {
        return;
    }
    const int id = getPathfindingId();
    const MapCell start{mapCol, mapRow};
    const MapCell target{col, row + 1};
    // The job holds its own reference to the map and copies of the id and cells, so it does not
    // depend on the NPC's current cell.
    startSearch([this, map = Ref<GameMap>(map), id, start, target](const std::atomic<bool>&) -> std::function<void()> {
        map->targetToBlock(id, target.col, target.row, false, false, true, map->mapId, start.col, start.row, false);
        if (map->getHeatValue(id, start.col, start.row) == kNoPath) {
            // An entrance out of reach is not reported: the NPC waits until a reset puts it at its target.
            return nullptr;
        }
        const Vec2 direction = map->getPathVector(id, start.col, start.row);
        return [this, target, direction] {
            targetCol = target.col;
            targetRow = target.row;
            moveDir = direction;
            blockedWait_ = kNoPatienceLimit;
            moverState = MoverState::WalkToBuilding;
        };
    });
}

void Npc::moveToNPCBuild() {
    faceAlongMoveDir();
    // A blocked frame is spent standing with the state unchanged, so the walk can go on later.
    if (!tryMove()) {
        return showStanding();
    }
    const Vec2 flow = parentMap->getPathVector(getPathfindingId(), mapCol, mapRow);
    if (flow == moveDir) {
        setPos(mapPos + moveDir * frameDt_ * kBuildingWalkSpeed, true);
        // The NPC turns only at a cell's centre. At 1/60 s it snaps there from less than 1.5 units
        // away, otherwise it steps 2.25 towards it.
        takeCellFromPosition();
    } else if (const Vec2 centre = cellCentre(); mapPos.distanceTo(centre) < frameDt_ * kCentringSpeed) {
        setPos(centre, true);
        if (flow == Vec2{}) {
            moverState = MoverState::Idle;
        } else {
            moveDir = flow;
        }
    } else {
        setPos(mapPos + (centre - mapPos).normalized() * frameDt_ * kBuildingWalkSpeed, true);
    }
    showWalking(6);
    if (mapCol == targetCol && mapRow == targetRow) {
        moverState = MoverState::Idle;
        // Moving to another map changes the scene: that waits for the end of the object pass.
        afterPass([id = npcId] { BehaviorController::getInstance()->getNPCBehavior()->reachPos(id); });
    }
}

// Out of reach

double Npc::shiftedX() const {
    // Added in double from the place kept, since a float at a large shift would lose the fraction
    // of x.
    return static_cast<double>(reachShift_ == 0 ? mapPos.x : placeBeforeShift_.x) + reachShift_;
}

void Npc::shiftOutOfReach(int shift) {
    // Only the first shift records the place; later ones add up. After 5000 and then -5000 the sum
    // is 0 and the exact place returns.
    if (reachShift_ == 0) {
        placeBeforeShift_ = mapPos;
    }
    reachShift_ += shift;
    const Vec2 place = placeBeforeShift_;
    setPos(reachShift_ == 0 ? place : Vec2{place.x + static_cast<float>(reachShift_), place.y}, true);
}

}  // namespace kyv
