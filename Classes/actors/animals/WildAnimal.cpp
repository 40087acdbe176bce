/*
 * Drives wild animals as a state machine that update steps once a frame: idle, choose a target,
 * walk, and flee when the avatar comes near. A flight passes through runAway, which picks a cell
 * and waits, a path search that runs apart from the frame, and speedUp, which follows the
 * directions the search left in the map. The unreal animal shares the kind, direction and target
 * code but has its own update, which walks to a target, fades, and removes itself after the pass.
 */
#include "actors/animals/WildAnimal.h"

#include <cmath>

#include "actors/player/Player.h"
#include "engine/animation/Skeleton.h"
#include "foundation/Tables.h"
#include "systems/game/GameHooks.h"
#include "world/GameMap.h"
#include "world/objects/PathSearch.h"

namespace kyv {
namespace {

// Caps a long frame, so that a fleeing animal moves at most 0.5 * 550 = 275 pixels in one step.
constexpr float kLongestStep = 0.5f;
constexpr float kCell = kTileSize;
constexpr int kAhead = 4;
/// How fast its animation runs while it flees.
constexpr float kFleeTimeScale = 3;

Vec2 centreOf(MapCell cell) { return {cell.col * kCell + kCell / 2, cell.row * kCell + kCell / 2}; }

// The horizontal part wins when both are set. Y grows downwards, and a zero direction gives Up.
Direction facingOf(Vec2 direction) {
    if (direction.x != 0) {
        return direction.x > 0 ? Direction::Right : Direction::Left;
    }
    return direction.y > 0 ? Direction::Down : Direction::Up;
}

}  // namespace

WildAnimal::WildAnimal() { idleCountdown = kIdleCountdown; }

void WildAnimal::setAnimalId(int kind) {
    animalId = kind;
    const Size box = valueOr(animalBoxMap, fmt::format("w{}-1", kind));
    collisionRect = {collisionRect.origin(), box};
    centreCollisionRect();
    // The skeleton is picked without regard to the kind; only the collision box depends on it.
    const char* name = kSkeletons[static_cast<std::size_t>(random_.below(static_cast<int>(kSkeletons.size())))];
    setSize(Size{});
    loadSpine(fmt::format("spine/animal_land/{}", name), [this] {
        playSpine("idle_front", true);
        // The state is read when this callback runs, so an animal already fleeing by then gets the
        // fast animation.
        spine->setTimeScale(moverState == kFleeing ? kFleeTimeScale : 1);
    });
}

void WildAnimal::updateBoundary() {
    if (!spine) {
        return MapObject::updateBoundary();
    }
    const Rect box = spine->bounds();
    // The box is relative to the animal and reaches upwards from box.y. At y = 400 with box.y = 10
    // and a height of 80, it spans 330 to 410.
    setBoundary(mapPos.x + box.x, mapPos.x + box.maxX(), mapPos.y + box.y - box.height, mapPos.y + box.y);
}

bool WildAnimal::checkPlayer() const {
    const Player* player = Player::instance;
    return player && parentMap && player->currentMap.get() == parentMap.get() &&
           player->pos.distanceTo(mapPos) < kScareDistance;
}

void WildAnimal::update(float dt) {
    if (!parentMap || halted) {
        return;
    }
    frameDt_ = std::min(dt, kLongestStep);
    switch (moverState) {
        case MoverState::Idle: return animalIdle();
        case MoverState::ChooseTarget: return randompos();
        case MoverState::Walk:
            if (checkPlayer()) {
                moverState = kRunningAway;
                return;
            }
            return move();
        case kFleeing: return speedUp();
        case kRunningAway: return runAway();
        // Nothing moves here until the search started by runAway changes the state.
        case MoverState::Wait: animTimer = 0; return;
        default: return;
    }
}

void WildAnimal::animalIdle() {
    if (checkPlayer()) {
        moverState = kRunningAway;
        return;
    }
    animTimer = 0;
    dealSpineAction(MoverState::Idle, facing);
    if (!wanderEnabled) {
        return;
    }
    if (idleCountdown <= 0) {
        idleCountdown = 1;
    } else if (idleCountdown != 1 && random_.next() % idleCountdown != 0) {
        --idleCountdown;
        return;
    }
    moverState = MoverState::ChooseTarget;
    idleCountdown = kIdleCountdown;
    dealSpineAction(MoverState::Walk, facing);
}

void WildAnimal::randompos() {
    if (checkPlayer()) {
        moverState = kRunningAway;
        return;
    }
    randomPos();
}

void WildAnimal::runAway() {
    if (!checkPlayer()) {
        moverState = MoverState::ChooseTarget;
        return;
    }
    // Must come before the target is chosen, since randomTargetBlock looks along the direction set
    // here.
    setDirection(true);
    const MapCell target = randomTargetBlock(mapCol, mapRow);
    GameMap* map = parentMap.get();
    // Off the map's edge it stays where it is.
    if (!(target.col > 2 && target.col < map->width && target.row > 2 && target.row < map->height)) {
        moverState = MoverState::Idle;
        return;
    }
    // Set before the search is queued: the later steps go on only if the state is still Wait, so
    // any change of state in between cancels the flight.
    moverState = MoverState::Wait;
    // The id and the starting cell are copied now, so the search works from fixed values and not
    // from fields that may change meanwhile. The Ref keeps the map alive until then.
    const int id = getPathfindingId();
    const MapCell from{mapCol, mapRow};
    afterPass([this, target, from, id, map = Ref<GameMap>(map)] {
        if (moverState != MoverState::Wait || parentMap.get() != map.get()) {
            return;
        }
        startSearch([this, target, from, id, map](const std::atomic<bool>&) -> PathSearch::Outcome {
            map->targetToBlock(id, target.col, target.row, false, false, true, map->mapId, from.col, from.row, false);
            return [this] {
                if (moverState != MoverState::Wait) {
                    return;
                }
                moverState = kFleeing;
                blockedWait_ = kPatienceFrames;
                walkBudget_ = wanderTimeLimit();
                if (spine) {
                    spine->setTimeScale(kFleeTimeScale);
                }
            };
        });
    });
}

void WildAnimal::speedUp() {
    const auto stop = [this] {
        moverState = MoverState::Idle;
        if (spine) {
            spine->setTimeScale(1);
        }
    };
    facing = facingOf(moveDir);
    walkBudget_ -= frameDt_;
    if (walkBudget_ <= 0) {
        walkBudget_ = 0;
        stop();
    }
    if (!tryMove()) {
        // Counts blocked frames in a row, because each successful move refills the count. When it
        // runs out, the animal gives up and idles.
        if (--blockedWait_ == 0) {
            stop();
        }
        return;
    }
    blockedWait_ = kPatienceFrames;
    const float step = frameDt_ * kFleeSpeed;
    const Vec2 flow = parentMap->getPathVector(getPathfindingId(), mapCol, mapRow);
    // While the path agrees with the current direction the animal keeps straight on. Otherwise it
    // first goes to the centre of its cell and turns there, so it does not cut corners; a zero
    // direction at the centre means the path has ended.
    if (flow == moveDir) {
        setPos(mapPos + moveDir * step, true);
        takeCellFromPosition();
    } else if (const Vec2 centre = cellCentre(); mapPos.distanceTo(centre) < step) {
        setPos(centre, true);
        if (flow == Vec2{}) {
            stop();
        } else {
            moveDir = flow;
        }
    } else {
        setPos(mapPos + (centre - mapPos).normalized() * step, true);
    }
    animTimer += frameDt_;
    dealSpineAction(MoverState::Walk, facing);
}

void WildAnimal::setDirection(bool away) {
    const Player* player = Player::instance;
    if (!player) {
        return;
    }
    const float a = mapPos.y - player->pos.y;
    const float b = mapPos.x - player->pos.x;
    const bool horizontal = std::abs(b) >= std::abs(a);
    const float along = horizontal ? b : a;
    // With the animal at (500, 300) and the avatar at (400, 280), the differences are 100 across
    // and 20 down, so the axis is horizontal. Away gives +1, to the right; towards gives -1.
    const float sign = (along > 0) == away ? 1.0f : -1.0f;
    moveDir = horizontal ? Vec2{sign, 0} : Vec2{0, sign};
    facing = facingOf(moveDir);
}

bool WildAnimal::isOpen(int col, int row) const {
    const MAPBLOCK* block = parentMap ? parentMap->getMapBlock(col, row) : nullptr;
    return block && !block->blocked;
}

MapCell WildAnimal::randomTargetBlock(int col, int row) {
    const int dx = static_cast<int>(moveDir.x);
    const int dy = static_cast<int>(moveDir.y);
    // From column 20, row 10 and facing right, this is (24, 10). If that is blocked, column 20 is
    // searched from row 6 to row 13 and the first open row is taken.
    MapCell target{col + kAhead * dx, row + kAhead * dy};
    if (!parentMap || !parentMap->isInside(target.col, target.row)) {
        // The returned cell lies outside the map here, so a caller must check it before using it.
        moverState = MoverState::Idle;
        return target;
    }
    if (isOpen(target.col, target.row)) {
        return target;
    }
    if (dx != 0) {
        return {col, changeMapBlock(col, target.row, false)};
    }
    return {changeMapBlock(target.col, row, true), row};
}

int WildAnimal::changeMapBlock(int col, int row, bool horizontal) const {
    const int from = (horizontal ? col : row) - kAhead;
    for (int i = from; i < from + 2 * kAhead; ++i) {
        if (horizontal ? isOpen(i, row) : isOpen(col, i)) {
            return i;
        }
    }
    // 0 stands for no open cell, and runAway's bounds check turns it down.
    return 0;
}

void WildAnimal::moveToPos(float x, float y, bool random) {
    targetPos = {x, y};
    if (random) {
        // The pixels are turned into a cell, and the target becomes the centre of the cell chosen
        // from there along the current direction.
        targetPos = centreOf(randomTargetBlock(static_cast<int>(x / kCell), static_cast<int>(y / kCell)));
    }
    targetDistance = mapPos.distanceTo(targetPos);
}

// The unreal animal

Ref<UnrealWildAnimal> UnrealWildAnimal::create() {
    // Unlike PetObj::create, this does not register the animal for updates; the caller has to.
    Ref<UnrealWildAnimal> animal = make<UnrealWildAnimal>();
    animal->wanderEnabled = false;
    animal->idleCountdown = kIdleCountdown;
    return animal;
}

void UnrealWildAnimal::update(float dt) {
    if (!parentMap) {
        return;
    }
    facing = facingOf(moveDir);
    blockedWait_ = kPatienceFrames;
    // Unlike a roaming animal's, its step is not cut short on a long frame: it fades by the clock.
    const float step = dt * kSpeed;
    // No path is asked for under its key: whatever the map holds for it leads it, and nothing leads it straight on.
    const Vec2 flow = parentMap->getPathVector(getPathfindingId(), static_cast<int>(mapPos.x / kCell),
                                               static_cast<int>(mapPos.y / kCell));
    if (flow == moveDir) {
        setPos(mapPos + moveDir * step, true);
        takeCellFromPosition();
    } else if (mapPos.distanceTo(targetPos) < step) {
        setPos(targetPos, true);
        if (flow == Vec2{}) {
            // Removal waits until the pass is over, as this animal is still being stepped in it.
            // The Ref keeps it alive until then, and the wild animal with the same id, if there is
            // one, takes its place on the map.
            afterPass([self = Ref<UnrealWildAnimal>(this)] {
                GameHooks::instance->removeUpdate(self);
                if (GameMap* map = self->parentMap.get(); map && !map->objectsOf(MapObjectKind::WildAnimal).empty()) {
                    if (WildAnimal* twin = map->getWildAnimal(self->getId())) {
                        twin->setVisible(true);
                    }
                }
                self->destroy();
            });
            return;
        }
        moveDir = flow;
    } else {
        setPos(mapPos + (targetPos - mapPos).normalized() * step, true);
    }
    stateTimer_ += dt;
    // After 2 seconds the opacity is 255 - 100 = 155, and after 5.1 seconds it stays at 0. The
    // walk goes on until the target is reached, even when nothing can be seen.
    const int opacity = static_cast<int>(std::max(0.0f, 255 - kFadePerSecond * stateTimer_));
    setOpacity(opacity);
    if (spine) {
        spine->setOpacity(opacity);
    }
    // Six frames a second, wrapping after eight: at 1.5 seconds, 9 & 7 gives frame 1.
    showFigure(walkFrames_[static_cast<std::size_t>(facing)][static_cast<int>(stateTimer_ * 6) & 7]);
}

}  // namespace kyv
