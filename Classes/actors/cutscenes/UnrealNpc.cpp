#include "actors/cutscenes/UnrealNpc.h"

#include "actors/cutscenes/MovieShowMgr.h"
#include "foundation/Tables.h"
#include "world/GameMap.h"

namespace kyv {
namespace {

constexpr float kLongestStep = 0.5f;
constexpr float kStraightSpeed = 180;
constexpr float kTurningSpeed = 135;
/// The look-ahead of the mover base, which tests the way by its own walking speed.
constexpr float kLookAheadSpeed = 90;
constexpr float kBodySide = 120;
constexpr int kLieFrames = 4;

}  // namespace

Ref<UnrealNpc> UnrealNpc::create() {
    Ref<UnrealNpc> actor = make<UnrealNpc>();
    actor->initPartyIcon();
    return actor;
}

void UnrealNpc::placeAt(Vec2 position) {
    setPos(position, true);
    targetPos = position;
    takeCellFromPosition();
}

bool UnrealNpc::checkPlayerCollision(float, float) const { return false; }

void UnrealNpc::initLieDownSpr() {
    for (int i = 0; i < kLieFrames; ++i) {
        lieFrames_[i] = frames::get(fmt::format("chr1_lie_{}", i + 1));
    }
}

// Walking

void UnrealNpc::moveToPos(float x, float y) { startWalk({x, y}, true); }

void UnrealNpc::moveToPosAsyn(float x, float y) { startWalk({x, y}, false); }

void UnrealNpc::startWalk(Vec2 target, bool tellShow) {
    stopSearch();
    moverState = MoverState::Wait;
    targetPos = target;
    GameMap* map = parentMap;
    if (!map) {
        return;
    }
    const int id = getPathfindingId();
    const MapCell start{mapCol, mapRow};
    const MapCell goal{static_cast<int>(target.x) / kTileSize, static_cast<int>(target.y) / kTileSize};
    startSearch([this, map = Ref<GameMap>(map), id, start, goal, tellShow](const std::atomic<bool>&) {
        map->targetToBlock(id, goal.col, goal.row, false, false, true, map->mapId, start.col, start.row, false);
        // The outcome runs only while the search is not cancelled, so the actor is still there. The callback is set
        // before the walk starts, so that an arrival at the first step is not missed.
        return [this, tellShow] {
            onArrive = tellShow ? std::function<void()>([this] { moveCallbackForMovieShow(); }) : nullptr;
            moverState = MoverState::Walk;
        };
    });
}

void UnrealNpc::moveCallbackForMovieShow() {
    onArrive = nullptr;
    // The step may run on an object worker: the show goes on on the main thread.
    MovieShowMgr::getInstance()->finishOneStepFromWorker();
}

void UnrealNpc::arrive() {
    moverState = MoverState::Idle;
    if (const std::function<void()> callback = std::exchange(onArrive, nullptr)) {
        callback();
    }
}

void UnrealNpc::update(float dt) {
    if (!parentMap) {
        return;
    }
    frameDt_ = std::min(dt, kLongestStep);
    switch (moverState) {
        case MoverState::Idle:
        case MoverState::Wait:
            animTimer = 0;
            showStanding();
            break;
        case MoverState::Walk: walk(); break;
        case MoverState::Lie: {
            const int frame = static_cast<int>(animTimer * 8) % 8;
            showFigure(lieFrames_[frame < kLieFrames ? frame : 0]);
            break;
        }
        default: break;
    }
}

void UnrealNpc::walk() {
    faceAlongMoveDir();
    const Rect ahead{mapPos + moveDir * frameDt_ * kLookAheadSpeed - Vec2{kBodySide / 2, kBodySide / 2},
                     {kBodySide, kBodySide}};
    if (parentMap->moverMeets(ahead, getPathfindingId())) {
        showStanding();
        // A walk given up still ends the step that waits for it, or the show would hang.
        if (--blockedWait_ == 0) {
            arrive();
        }
        return;
    }
    animTimer += frameDt_;
    showFigure(walkFrames_[static_cast<std::size_t>(facing) % 4][static_cast<int>(animTimer * 6) % 8]);
    if (mapPos.distanceTo(targetPos) < frameDt_ * kStraightSpeed) {
        setPos(targetPos, true);
        return arrive();
    }
    blockedWait_ = kPatienceFrames;
    const Vec2 flow = parentMap->getPathVector(getPathfindingId(), static_cast<int>(mapPos.x) / kTileSize,
                                               static_cast<int>(mapPos.y) / kTileSize);
    // The end of the flow comes first: an actor turned to face nowhere would otherwise stand still and never
    // arrive.
    if (flow == Vec2{}) {
        return arrive();
    }
    if (flow == moveDir) {
        setPos(mapPos + moveDir * frameDt_ * kStraightSpeed, true);
    } else {
        moveDir = flow;
        setPos(mapPos + flow * frameDt_ * kTurningSpeed, true);
    }
    takeCellFromPosition();
}

}  // namespace kyv
