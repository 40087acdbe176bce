// Routes across maps. The path thread only fills the maps' fields and `routeRecord`; the main thread acts on the
// outcome at the start of the avatar's next frame.

#include "actors/player/Player.h"
#include "actors/player/Reach.h"
#include "foundation/ui/MsgMgr.h"
#include "systems/game/GameHooks.h"
#include "world/GameMap.h"

namespace kyv {

using enum Player::PlayerState;

// Finds a way to a cell on a loaded map and sets the auto-walk going. `startRoute` searches on the
// path thread, and `applyPathOutcome` later hands the result to `followRoute` on the main thread;
// `setCompassTargetBody` does both in one call. `pathJobRunning` tells that the search has ended,
// `pathOutcome_` that its result still waits. Code that refills the fields or starts a new route
// calls `joinPathThread` first, which drops such a result.
bool Player::setCompassTarget(int mapId, int col, int row, bool showCompass, bool exact, bool noRoadCost) {
    return startRoute({mapId, {col, row}, showCompass, exact, noRoadCost}, {});
}

bool Player::setCompassTargetBody(int mapId, int col, int row, bool showCompass, bool exact, bool noRoadCost) {
    joinPathThread();
    const Route route{mapId, {col, row}, showCompass, exact, noRoadCost};
    return currentMap && followRoute(route, prepareSearch(route)());
}

bool Player::startRoute(const Route& route, std::function<void(bool)> then) {
    if (pathJobRunning || !currentMap) {
        return false;
    }
    // No job is running at this point, so this only collects a finished thread and drops an
    // outcome not yet applied.
    joinPathThread();
    if (isFishing()) {
        cancelFishing();
    }
    moveTargetMapId = 0;
    state = PATHFINDING;
    startPathJob(prepareSearch(route), [this, route, then = std::move(then)](bool found) {
        const bool started = followRoute(route, found);
        if (then) {
            then(started);
        }
    });
    // True means that the search has begun, not that there is a way; `then` reports that.
    return true;
}

// Whoever frees a map joins the path thread first, so the search may keep plain pointers.
std::function<bool()> Player::prepareSearch(const Route& route) {
    routeRecord = {};
    // The start is noted here, on the calling thread, so the search does not have to read `pos`
    // while the avatar may change it.
    routeRecord.routeSearchMapId = currentMap->mapId;
    routeRecord.routeSearchCell = reach::cellAt(pos);
    return
        [&record = routeRecord, route, here = currentMap.get(), there = GameHooks::instance->getMapById(route.mapId)] {
            if (there) {
                there->targetToBlock(kPathfindingId, route.cell.col, route.cell.row, true, true, false, -1, -1, -1,
                                     route.noRoadCost);
            }
            if (record.routeFound) {
                record.routeReplaying = true;
                // The search fills the fields from the target's side; replaying the best wave
                // gives the avatar's own map the directions to follow.
                here->generateHeatMap(kPathfindingId, record.routeBestWave);
                here->generateVectorMap(kPathfindingId, record.routeBestWave.diag);
            }
            return record.routeFound;
        };
}

bool Player::followRoute(const Route& route, bool found) {
    const MapCell own = reach::cellAt(pos);
    const int distance = found ? currentMap->getHeatValue(kPathfindingId, own.col, own.row) : kNoPath;
    if (distance == kNoPath) {
        giveUpRoute();
        return false;
    }
    if (state == FISHING) {
        cancelFishing();
    }
    actionStartCallback_ = {};
    moveTargetPos = reach::centreOf(route.cell);
    moveTargetMapId = route.mapId;
    if (route.showCompass) {
        compassSprite->setVisible(true);
    }
    // A walk that ends in a callback or a tool keeps its state, as `arrive` chooses what to do by
    // it.
    if (state != MOVETOTARGETANDCALLBACK && state != MOVETOTARGETANDTOOL) {
        state = MOVETOTARGET;
    }
    exactArrival_ = route.exact;
    // At distance 0 the avatar is already in the target cell and heads for its middle.
    moveDir = distance == 0 ? (moveTargetPos - pos).normalized()
                            : currentMap->getPathVector(kPathfindingId, own.col, own.row);
    return true;
}

void Player::giveUpRoute() {
    showToast("路被堵死了走不过去！");
    state = IDLE;
    exactArrival_ = false;
}

void Player::repath() {
    GameMap* there = GameHooks::instance->getMapById(moveTargetMapId);
    // Called again in each frame the avatar is stuck; the waiting outcome keeps it to one search
    // at a time.
    if (pathOutcome_ || !there) {
        return;
    }
    const auto search = [there, cell = reach::cellAt(moveTargetPos)] {
        there->targetToBlock(kPathfindingId, cell.col, cell.row, true, true, false, -1, -1, -1, false);
        return true;
    };
    startPathJob(search, [this](bool) {
        const MapCell own = reach::cellAt(pos);
        // The walk was not paused during the search, so the player may have taken over since.
        if (state != MOVETOTARGET) {
            return;
        }
        if (currentMap->getHeatValue(kPathfindingId, own.col, own.row) == kNoPath) {
            return giveUpRoute();
        }
        moveDir = currentMap->getPathVector(kPathfindingId, own.col, own.row);
    });
}

void Player::startPathJob(std::function<bool()> search, std::function<void(bool)> outcome) {
    GameMap::publishPortals();
    pathOutcome_ = std::move(outcome);
    pathJobRunning = true;
    pathThread_ = std::jthread([this, search = std::move(search)] {
        // The result is written before the flag is cleared, because the main thread reads it as
        // soon as the flag is down.
        pathFound_ = search();
        pathJobRunning = false;
    });
}

void Player::applyPathOutcome() {
    if (pathOutcome_ && !pathJobRunning) {
        pathThread_.join();
        // Emptied before the call, so an outcome may start the next search.
        std::exchange(pathOutcome_, {})(pathFound_);
    }
}

void Player::joinPathThread() {
    if (pathThread_.joinable()) {
        pathThread_.join();
    }
    pathOutcome_ = {};
    // With its outcome dropped, nothing else would end the `PATHFINDING` state.
    state = state == PATHFINDING ? IDLE : state;
}

float Player::getCompassAngle() const {
    const MapCell own = reach::cellAt(pos);
    const Vec2 flow = currentMap->getPathVector(kPathfindingId, own.col, own.row);
    // In radians, unlike the headings used for steering.
    return std::atan2(flow.y, flow.x);
}

}  // namespace kyv
