// Walking: by direction, along the path field, and in step with the server.

#include <cmath>
#include <optional>

#include "actors/cutscenes/MovieShowMgr.h"
#include "actors/player/Ground.h"
#include "actors/player/Player.h"
#include "actors/player/Reach.h"
#include "foundation/Tables.h"
#include "systems/cards/CharacterCard.h"
#include "systems/cards/CharacterSystem.h"
#include "systems/game/GameHooks.h"
#include "systems/game/HudHooks.h"
#include "systems/game/RequestHooks.h"
#include "world/GameMap.h"
#include "world/objects/AutoMover.h"
#include "world/objects/buildings/Building.h"
#include "world/objects/nature/MultiBlockResource.h"

namespace kyv {
namespace {

using enum Player::PlayerState;

// Moves the avatar and keeps it off blocked cells. Walks begin by storing a state and a direction:
// `moveToward` for the keys, `startSlowWalk` and `testMoveToTargetAndToolBlocked` for walks to a
// goal. `moveToTarget` then aims by the path field until `arrive` ends the walk, and `move` turns
// `moveDir` into a step tested against movers and grid. The path field is shared with the path
// thread, so code here that refills it joins that thread first. `validateServerPos` can overrule
// the result with the server's position.
constexpr float kWalkSpeed = 500;
constexpr float kSlowSpeed = 250;
// Applied to each axis by itself. A full step in a 1/60 s frame is about 8.3, so this drops the
// sideways part of a direction less than about 0.7 degrees off an axis.
constexpr float kLeastStep = 0.1f;
// Caps the time used for steering and for the arrival distance: at the cap one frame's step counts
// as 16.5.
constexpr float kLongestSteeringFrame = 0.033f;
constexpr float kArrivalDistance = 180;
constexpr float kSteeringResponseSeconds = 0.15f;
constexpr float kSnapDegrees = 5;
constexpr float kCorrectionDistance = 400;
/// Half the side of the avatar's box.
constexpr float kHalfBox = 50;
/// Against the grid the box ends at the feet.
constexpr float kFeet = 15.000001f;

// The full square is used against movers. The grid test takes its own corners, which end at the
// feet.
Rect boxAround(Vec2 centre) { return {centre.x - kHalfBox, centre.y - kHalfBox, 2 * kHalfBox, 2 * kHalfBox}; }

float withoutJitter(float step) { return std::abs(step) < kLeastStep ? 0 : step; }

// Stops at the goal instead of passing it: from 10 towards 50 with 8 allowed gives 18, from 47
// gives 50. `most` must not be negative, or the clamp's bounds would be reversed.
float approach(float value, float goal, float most) { return value + std::clamp(goal - value, -most, most); }

float degreesOf(Vec2 direction) { return std::atan2(direction.y, direction.x) * reach::kDegreesPerRadian; }

/// The facing of a walk that leans more to one axis than to the other. A diagonal as the keys make it has none.
std::optional<int> mainFacing(Vec2 direction) {
    const float across = std::abs(direction.x);
    const float down = std::abs(direction.y);
    // The zero vector ends up here too, so standing still has no facing either.
    if (across == down) {
        return std::nullopt;
    }
    // 0 and 2 are the vertical facings, 1 and 3 the horizontal ones; `slideIntoOpening` relies on
    // that when it tests for an even number. (0.6, -0.8) gives 0.
    return down > across ? (direction.y < 0 ? 0 : 2) : (direction.x > 0 ? 1 : 3);
}

void showPathMarker(bool show) {
    if (Sprite* marker = GameHooks::instance->pathMarker) {
        marker->setVisible(show);
    }
}

/// Rocks and buildings leave room around their solid part.
bool touchesOccupant(const GameMap& map, const MAPBLOCK& block, Vec2 position) {
    if (block.tileType == TileType::Rock) {
        const MultiBlockResource* rock = map.getMultiblockResourceById(block.objectId);
        // A rock that cannot be found counts as solid, and so does a missing building below.
        return !rock || rock->checkPlayerCollision(position.x, position.y);
    }
    // Other tile types leave the pointer null, which makes their blocked cell solid as a whole.
    const Building* building = block.tileType == TileType::Building ? map.getBuildingById(block.objectId) : nullptr;
    return !building || building->checkPlayerCollision(position.x, position.y);
}

}  // namespace

void Player::setMap(GameMap* map) {
    // The old parent may hold the last reference, so this one keeps the avatar alive until the new
    // map has taken it.
    const Ref<Player> self = this;
    removeFromParent(false);
    currentMap = map;
    if (map) {
        map->addChild(this);
        setCameraMask(map->cameraMask());
    }
}

void Player::validateServerPos(int mapId, float x, float y) {
    GameHooks& game = *GameHooks::instance;
    // During a cutscene the script owns the position. Returning here also leaves
    // `moveReportPending` as it was.
    if (MovieShowMgr::getInstance()->getCurShowId() != 0 || !currentMap) {
        return;
    }
    moveReportPending = false;
    if (mapId != currentMap->mapId) {
        if (!game.getMapById(mapId)) {
            return log::warning("The server puts the avatar on map {}, which is not loaded", mapId);
        }
        // The map changes before the position, because x and y are coordinates on the new map.
        game.setCurrentMap(mapId);
        pos = {x, y};
        initFollowPos();
        game.updateCamera();
    } else if (lastCheckPos.distanceTo({x, y}) > kCorrectionDistance) {
        // The distance is measured from `lastCheckPos`, not from `pos`, so steps taken since that
        // point do not count as an error. A difference of exactly 400 is still tolerated.
        pos = {x, y};
        game.updateCamera();
    }
}

void Player::reportPosition() const { RequestHooks::instance->sendPlayerPos(pos.x, pos.y); }

void Player::moveToward(Vec2 direction) {
    if (direction == Vec2{}) {
        // Letting go of the keys ends only a walk made by keys; an auto-walk in progress goes on.
        state = state == MOVE ? IDLE : state;
        return;
    }
    // Asked before the order of states is looked at, so walking off breaks off fishing wherever
    // its state stands in the enum.
    if (isFishing()) {
        cancelFishing();
        if (HudHooks* hud = HudHooks::get()) {
            hud->setFinishUIActive(false, false);
        }
        removeEvent("fish");
    } else if (state > MOVETOTARGETANDTOOL) {
        // This depends on the order of the enum: states after `MOVETOTARGETANDTOOL` are not
        // interrupted by walking.
        return;
    }
    moveDir = direction;
    state = MOVE;
    actionStartCallback_ = {};
}

// Only sends the request. The callers deal with the avatar's state and the local "fish" event
// themselves.
void Player::cancelFishing() {
    if (const CharacterCard* card = CharacterSystem::instance->getCurrentCard()) {
        RequestHooks::instance->cancelFishing(card->id);
    }
}

void Player::move() {
    // Shorter directions keep their length, so a stick pushed halfway gives half the speed, while
    // (1, 1) is cut to about (0.71, 0.71).
    if (moveDir.length() > 1) {
        moveDir = moveDir.normalized();
    }
    speed_ = slowMove_ ? kSlowSpeed : kWalkSpeed;
    const Vec2 step = moveDir * speed_ * frameDelta_;
    Vec2 next = pos + Vec2{withoutJitter(step.x), withoutJitter(step.y)};
    // The slow walk and the walk to a tool's target are not in this list and ignore movers.
    if (state == MOVE || state == MOVETOTARGET || state == CLICK_MOVE) {
        next = avoidMovers(next);
    }
    if (next != pos && checkMapCollision(next)) {
        const Vec2 across{next.x, pos.y};
        const Vec2 along{pos.x, next.y};
        // When the whole step is blocked, its x part is tried first, then its y part, so the
        // avatar glides along a wall instead of sticking to it.
        next = !checkMapCollision(across) ? across : !checkMapCollision(along) ? along : pos;
        if (state == MOVE) {
            next = slideIntoOpening(next, step.length());
        }
    }
    // Standing still is the sign of being stuck: an auto-walk searches again, a clicked walk gives
    // up.
    if (next == pos && state == MOVETOTARGET) {
        repath();
    } else if (next == pos && state == CLICK_MOVE) {
        state = IDLE;
    }

    // Taken before `pos` is overwritten, as the trail below records only real movement.
    const float moved = pos.distanceTo(next);
    pos = next;
    GameHooks::instance->updateCamera();
    if (moved > 1) {
        moveBuffer_[moveBufferIndex_] = pos;
        // The trail is filled backwards, so the newest entry is the one after the index. Adding
        // the size before subtracting 1 keeps the index from going negative: from 0 it wraps to
        // the last slot.
        moveBufferIndex_ = (moveBufferIndex_ + kMoveBufferSize - 1) % kMoveBufferSize;
    }
    leadFollowers();
}

Vec2 Player::avoidMovers(Vec2 wanted) {
    for (const AutoMover* mover : currentMap->getAutoMoverList()) {
        const Vec2 away = pos - mover->getPos();
        const auto meets = [&](Vec2 at) { return mover->collisionRect.intersects(boxAround(at)); };
        // A step that leads away from the mover is allowed even while the boxes overlap, so a
        // mover that has run into the avatar does not pin it down.
        if (wanted.distanceTo(mover->getPos()) > away.length() || !meets(wanted)) {
            continue;
        }
        const Vec2 across{wanted.x, pos.y};
        const Vec2 along{pos.x, wanted.y};
        if (state == MOVETOTARGET) {
            // The sidestep is not tested against the grid; standing still has `move` look for another way.
            pos = away.x * away.x > away.y * away.y ? along : across;
            return pos;
        }
        if (meets(across) && meets(along)) {
            return pos;
        }
        // The narrowed step is what the remaining movers are tested against.
        wanted = meets(across) ? along : across;
    }
    return wanted;
}

// The keys and the stick seldom point at the middle of a door, and the box is nearly as wide as a cell: a walk held up
// short of an opening in its own lane, or in the next lane when the box reaches well into that, slides across towards
// the middle of that lane, as an auto-walk caught on a corner makes for it, instead of stopping at the threshold or
// drifting along the wall.
Vec2 Player::slideIntoOpening(Vec2 next, float most) const {
    const std::optional<int> facing = mainFacing(moveDir);
    if (!facing) {
        return next;
    }
    const bool vertical = *facing % 2 == 0;
    const bool advances = vertical ? next.y != pos.y : next.x != pos.x;
    // The walk still gets ahead along its main axis, so there is nothing to slide for.
    if (advances) {
        return next;
    }
    const auto opens = [&](MapCell lane) { return ground::isWalkable(*currentMap, reach::ahead(lane, *facing)); };
    MapCell lane = reach::cellAt(pos);
    // The avatar's own lane is preferred; the neighbour is looked at only when the cell ahead in
    // this one is closed.
    if (!opens(lane)) {
        const Vec2 middle = reach::centreOf(lane);
        const float off = vertical ? pos.x - middle.x : pos.y - middle.y;
        const int side = off > 0 ? 1 : -1;
        // How far the box reaches past the lane's edge on that side; below, it ends at the feet.
        const float reach = (off > 0 && !vertical ? kFeet : kHalfBox) - (kTileSize / 2.f - std::abs(off));
        const MapCell beside = vertical ? MapCell{lane.col + side, lane.row} : MapCell{lane.col, lane.row + side};
        // Walking up with the centre 10 short of the lane's edge, the box reaches 50 - 10 = 40
        // into the next lane, enough for a slide. At 30 short it reaches 20, under the 25 needed.
        if (reach < kHalfBox / 2 || !opens(beside)) {
            return next;
        }
        lane = beside;
    }
    const Vec2 middle = reach::centreOf(lane);
    const Vec2 slid =
        vertical ? Vec2{approach(pos.x, middle.x, most), pos.y} : Vec2{pos.x, approach(pos.y, middle.y, most)};
    // The slide runs across `moveDir`, so it is tested with its own heading; otherwise the corners
    // on the side it moves to could be left out.
    return slid == pos || checkMapCollision(slid, slid - pos) ? next : slid;
}

bool Player::checkMapCollision(Vec2 position) const { return checkMapCollision(position, moveDir); }

bool Player::checkMapCollision(Vec2 position, Vec2 heading) const {
    if (MovieShowMgr::getInstance()->getCurShowId() != 0) {
        return false;
    }
    const GameMap& map = *currentMap;
    for (const Vec2 corner :
         {Vec2{-kHalfBox, -kHalfBox}, {kHalfBox, -kHalfBox}, {-kHalfBox, kFeet}, {kHalfBox, kFeet}}) {
        // Only corners on the leading side count, so an avatar already overlapping something can
        // walk out of it. Heading (1, 0) tests the two right corners, (1, 1) tests three, and a
        // zero heading none.
        const bool leads = corner.x * heading.x > 0 || corner.y * heading.y > 0;
        if (!leads) {
            continue;
        }
        const Vec2 point = position + corner;
        const MapCell cell{static_cast<int>(point.x / static_cast<float>(map.tileWidth)),
                           static_cast<int>(point.y / static_cast<float>(map.tileHeight))};
        const MAPBLOCK* block = ground::unlockedBlock(map, cell);
        // The cast to int rounds towards zero, so a point at -30 would land in cell 0. The sign
        // has to be tested on the point itself.
        if (point.x < 0 || point.y < 0 || !block) {
            return true;
        }
        if (block->blocked) {
            return touchesOccupant(map, *block, position);
        }
    }
    return false;
}

void Player::moveToTarget() {
    const float frameTime = std::min(frameDelta_, kLongestSteeringFrame);
    const float frameStep = kWalkSpeed * frameTime;
    const bool toStand = state == CLICK_MOVE || state == MOVETOTARGETANDTOOL;
    // In a 1/60 s frame `frameStep` is about 8.3: a walk to `standPos` or an exact one ends within
    // 16.7, a slow one within 8.3, any other within 180.
    const float nearEnough = toStand         ? 2 * frameStep
                             : slowMove_     ? frameStep
                             : exactArrival_ ? 2 * frameStep
                                             : kArrivalDistance;
    // A target on another map is never reached here: the field leads to a portal first.
    const Vec2 goal = toStand ? standPos : moveTargetMapId == currentMap->mapId ? moveTargetPos : Vec2{};
    if (pos.distanceTo(goal) <= nearEnough) {
        return arrive();
    }
    showPathMarker(!toStand && !slowMove_);

    const MapCell cell = reach::cellAt(pos);
    const MapCell goalCell = reach::cellAt(goal);
    Vec2 flow = currentMap->getPathVector(kPathfindingId, cell.col, cell.row);
    // Where the field gives no direction, the last one is kept.
    flow = flow == Vec2{} ? moveDir : flow;
    // In the goal's cell or one sharing a side with it, the avatar heads straight for the goal. A
    // diagonal neighbour counts as 2 and is still steered by the field.
    if (std::abs(goalCell.col - cell.col) + std::abs(goalCell.row - cell.row) > 1) {
        steer(flow, frameTime);
    } else {
        moveDir = (goal - pos).normalized();
    }

    // Taken after `steer`, which may shift `pos` itself, so that only progress made by `move`
    // counts.
    const Vec2 before = pos;
    move();
    if (pos != before) {
        return;
    }
    // Caught on a corner: make for the middle of the lane.
    const Vec2 toMiddle = reach::centreOf(cell) - pos;
    if (flow.y == 0) {
        // The offset is in map units while `moveDir` has unit length, so it dominates: (1, 0) with
        // an offset of -20 becomes about (0.05, -1).
        moveDir.y = toMiddle.y;
    } else if (flow.x == 0) {
        moveDir.x = toMiddle.x;
    } else {
        moveDir = flow;
    }
    moveDir = moveDir.normalized();
    // A second try in the same frame. If it fails as well, `repath` finds its first search still
    // pending and does not start another.
    move();
}

void Player::steer(Vec2 flow, float frameTime) {
    float heading = degreesOf(moveDir);
    const float wanted = reach::turnedTowards(degreesOf(flow), heading);
    // Turns by a share of the remaining angle: a tenth in a 1/60 s frame, so 9 of 90 degrees. The
    // share stays below 1, so a long frame cannot overshoot.
    heading = std::fmod(heading + (wanted - heading) * frameTime / (frameTime + kSteeringResponseSeconds), 360.f);
    if (std::abs(heading - wanted) < kSnapDegrees) {
        heading = wanted;
        const Vec2 middle = reach::centreOf(reach::cellAt(pos));
        // The pull to the middle of the lane runs at half walking speed, and only once the heading
        // has settled on a straight stretch.
        const float pull = kWalkSpeed * frameTime / 2;
        if (flow.x == 0) {
            pos.x = approach(pos.x, middle.x, pull);
        } else if (flow.y == 0) {
            pos.y = approach(pos.y, middle.y, pull);
        }
    }
    moveDir = {std::cos(heading / reach::kDegreesPerRadian), std::sin(heading / reach::kDegreesPerRadian)};
}

void Player::arrive() {
    if (state == MOVETOTARGET || state == MOVETOTARGETANDCALLBACK) {
        guideFindWayCallBack();
    }
    if (state == MOVETOTARGETANDCALLBACK && arrivalCallback_) {
        // The member is emptied before the call, so a callback can store a new one without having
        // it wiped.
        std::exchange(arrivalCallback_, {})();
    } else if (state == MOVETOTARGETANDTOOL) {
        // `moveToTargetAndTool` compares for exact equality, so the position must be set to the
        // very same value or the tool would not be used.
        pos = standPos;
    }
    showPathMarker(false);
    if (state != MOVETOTARGETANDTOOL) {
        state = IDLE;
    }
}

void Player::guideFindWayCallBack() {
    if (guideArrivalCallback) {
        std::exchange(guideArrivalCallback, {})();
    }
}

void Player::moveToTargetAndTool() { pos == standPos ? testInstanctAction() : moveToTarget(); }

bool Player::findWayTo(MapCell cell) {
    // The search runs on this thread and fills the same field as the path thread.
    joinPathThread();
    const MapCell own = reach::cellAt(pos);
    currentMap->targetToBlock(kPathfindingId, cell.col, cell.row, true, false, false, -1, -1, -1, true);
    return currentMap->getHeatValue(kPathfindingId, own.col, own.row) != kNoPath;
}

void Player::testMoveToTargetAndToolBlocked() {
    std::vector<MapCell> taken;
    for (const AutoMover* mover : currentMap->getAutoMoverList()) {
        const Rect& box = mover->collisionRect;
        for (const Vec2 corner : {box.origin(), {box.maxX(), box.y}, {box.x, box.maxY()}, {box.maxX(), box.maxY()}}) {
            taken.push_back(reach::cellAt(corner));
        }
    }
    const bool obstructed = std::ranges::any_of(reach::cellsOnLine(reach::cellAt(pos), target()), [&](MapCell cell) {
        const MAPBLOCK* block = currentMap->getMapBlock(cell.col, cell.row);
        // The target's own cell is left out: what the tool is meant for may well block it.
        return cell != target() && (!block || block->blocked || contains(taken, cell));
    });
    // The field is filled only if the straight line is obstructed. With no way round, the action
    // is dropped.
    state = !obstructed || findWayTo(target()) ? MOVETOTARGETANDTOOL : IDLE;
}

void Player::moveToPositionSlowly(float x, float y) {
    startSlowWalk({x, y}, [this] { movieShowOneStepCallback(); });
}

void Player::moveToPositionSlowlyAsyn(float x, float y) { startSlowWalk({x, y}, {}); }

void Player::startSlowWalk(Vec2 goal, Callback onArrival) {
    // Besides freeing the field, this drops a waiting outcome that could otherwise redirect the
    // walk. It may also reset the state, so the state is set last.
    joinPathThread();
    slowMove_ = exactArrival_ = true;
    moveTargetPos = goal;
    moveTargetMapId = currentMap->mapId;
    const MapCell cell = reach::cellAt(goal);
    const MapCell own = reach::cellAt(pos);
    currentMap->targetToBlock(kPathfindingId, cell.col, cell.row, false, false, true, -1, -1, -1, false);
    // Gives `moveToTarget` a direction to fall back on in its first frame.
    moveDir = currentMap->getPathVector(kPathfindingId, own.col, own.row);
    arrivalCallback_ = std::move(onArrival);
    state = MOVETOTARGETANDCALLBACK;
}

void Player::movieShowOneStepCallback() {
    onFinishMovieShow();
    MovieShowMgr::getInstance()->finishOneStep();
}

}  // namespace kyv
