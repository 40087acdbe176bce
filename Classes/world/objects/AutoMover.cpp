/*
 * Moves and animates the walkers of a map, which stand about, wander round a home cell, go to
 * given points, play actions and speak when the player comes near. `update` runs the handler of
 * the current `moverState`, and handlers, orders and search results choose the next state. Ways
 * come from a flow field that the map keeps under the mover's pathfinding id: `moveToDest` has it
 * computed at once, wandering leaves it to a `PathSearch` and stays in Wait until the outcome
 * arrives. Searches are cancelled when the map changes or the mover is destroyed. Starting a
 * search, a postponed move or a speech bubble is put off through `afterPass`.
 */
#include "world/objects/AutoMover.h"

#include "actors/player/Player.h"
#include "foundation/Tables.h"
#include "foundation/Utilities.h"
#include "foundation/labels/PLabel.h"
#include "world/GameMap.h"
#include "world/objects/PathSearch.h"
#include "world/objects/props/TempDurationSprite.h"

namespace kyv {
namespace {

constexpr float kBodySide = 120;
constexpr float kPlayerBodySide = 100;
constexpr float kLongestStep = 0.5f;
constexpr float kWalkSpeed = 90;
constexpr float kTravelSpeed = 500;
constexpr float kActionSeconds = 0.5f;
constexpr int kFumoFrames = 120;
constexpr float kTalkDistance = 256;
constexpr int kTalkBubbleTag = 1;
constexpr int kTalkMillis = 5000;
/// How many targets that are too far round a wander search tries before it gives up.
constexpr int kMostWanderDraws = 16;

// Both tables are indexed by the value of `Direction`, so their order must follow the enum: index
// 2 is "d" in picture names and "front" in skeleton animations.
constexpr std::string_view kFacingLetters = "urdl";
constexpr std::array<std::string_view, 4> kFacingNames = {"back", "right", "front", "left"};

// The remainder keeps the index within the tables of four.
std::size_t indexOf(Direction direction) { return static_cast<std::size_t>(direction) % 4; }

Rect squareAround(Vec2 centre, float side) { return {centre.x - side / 2, centre.y - side / 2, side, side}; }

MapCell cellAt(Vec2 position) {
    // The division drops the fraction: an x of two and a half tiles gives column 2.
    return {static_cast<int>(position.x) / kTileSize, static_cast<int>(position.y) / kTileSize};
}

template <std::size_t Count>
void loadFacings(AutoMover::FramesByFacing<Count>& table, const std::string& prefix) {
    for (std::size_t facing = 0; facing < table.size(); ++facing) {
        for (std::size_t i = 0; i < Count; ++i) {
            // For prefix "chr7", facing down, the third picture is "chr7_d3". A name that is not
            // found leaves an empty entry, which `showFigure` skips.
            table[facing][i] = frames::find(fmt::format("{}_{}{}", prefix, kFacingLetters[facing], i + 1));
        }
    }
}

void loadStanding(std::array<Ref<SpriteFrame>, 4>& table, const std::string& prefix) {
    for (std::size_t facing = 0; facing < table.size(); ++facing) {
        table[facing] = frames::find(fmt::format("{}_{}", prefix, kFacingLetters[facing]));
    }
}

/// What a wander search knows of its mover.
struct Wanderer {
    Ref<GameMap> map;
    int pathfindingId;
    MapCell cell;
    MapCell home;
    int radius;

    /// The open cells around home, row by row, that neither the mover nor an NPC stands on.
    std::vector<MapCell> candidates() const {
        // The mover's own cell counts as taken, so a wander leads somewhere else.
        std::vector<MapCell> taken{cell};
        // The blocked flags of the cells around home, row by row. A hen's home is the whole farm, so the list of the
        // open cells is made after the lock.
        std::vector<std::uint8_t> blocked;
        MapCell first;
        MapCell last;
        {
            // Other movers and the frame wait for this lock, so it covers no more than the reading.
            const auto lock = map->lock();
            for (const MoverFootprint& mover : map->publishedMovers()) {
                if (mover.isNpc) {
                    taken.push_back(mover.cell);
                }
            }
            first = {std::max(home.col - radius, 0), std::max(home.row - radius, 0)};
            last = {std::min(home.col + radius, map->width - 1), std::min(home.row + radius, map->height - 1)};
            // With home at column 3 and radius 5 the range starts at 0, not -2. If home lies so
            // far outside that no cell is left, the range is empty; without this test the negative
            // count would turn into a huge reservation.
            if (first.col <= last.col && first.row <= last.row) {
                blocked.reserve(static_cast<std::size_t>(last.col - first.col + 1) * (last.row - first.row + 1));
            }
            for (int row = first.row; row <= last.row; ++row) {
                for (int col = first.col; col <= last.col; ++col) {
                    blocked.push_back(map->getMapBlock(col, row)->blocked ? 1 : 0);
                }
            }
        }
        std::vector<MapCell> open;
        open.reserve(blocked.size());
        // These loops must run in the same order as the ones under the lock, because the flags
        // carry no cell of their own.
        std::size_t index = 0;
        for (int row = first.row; row <= last.row; ++row) {
            for (int col = first.col; col <= last.col; ++col) {
                if (blocked[index++] == 0) {
                    open.push_back({col, row});
                }
            }
        }
        // `binary_search` needs sorted input.
        std::ranges::sort(taken);
        std::erase_if(open, [&](MapCell free) { return std::ranges::binary_search(taken, free); });
        return open;
    }

    /// The first direction of the way to one of `targets`, which is left in the mover's flow field.
    std::optional<Vec2> findWay(const std::vector<MapCell>& targets, Random random,
                                const std::atomic<bool>& stopped) const {
        for (int draw = 0; draw < kMostWanderDraws && !stopped; ++draw) {
            // `targets` must not be empty; `startWanderSearch` returns before it comes to this.
            const MapCell target = targets[random.below(static_cast<int>(targets.size()))];
            map->targetToBlock(pathfindingId, target.col, target.row, false, false, true, map->mapId, cell.col,
                               cell.row, false);
            const int distance = map->getHeatValue(pathfindingId, cell.col, cell.row);
            // A target without a way ends the whole search, whereas one that is merely too far
            // round costs a single draw.
            if (distance == kNoPath) {
                break;
            }
            // With radius 5, values up to 20 are accepted. A cell close to home that can only be
            // reached by a long detour is passed over. Returning at once matters, since the next
            // draw would overwrite the field.
            if (distance <= 4 * radius) {
                return map->getPathVector(pathfindingId, cell.col, cell.row);
            }
        }
        return std::nullopt;
    }
};

}  // namespace

AutoMover::AutoMover() : collisionRect(0, 0, kBodySide, kBodySide) {}

AutoMover::~AutoMover() = default;

void AutoMover::setPos(Vec2 position, bool) {
    // The second argument is ignored, and the base gets true whatever the caller passed. The
    // collision box has to follow every change of position.
    MapObject::setPos(position, true);
    centreCollisionRect();
}

void AutoMover::centreCollisionRect() {
    collisionRect = {mapPos - collisionRect.size().center(), collisionRect.size()};
}

void AutoMover::setParentMap(GameMap* map) {
    if (map != parentMap.get()) {
        // A running search works on the old map, and its way would mean nothing on the new one.
        // Setting the same map again leaves the search alone.
        cancelSearch();
    }
    MapObject::setParentMap(map);
}

void AutoMover::destroy() {
    // The search's outcome holds a pointer to this mover, so it is cancelled before the rest is
    // torn down.
    cancelSearch();
    MapObject::destroy();
}

// The product is the shared area only when the boxes overlap, so callers should test that first.
// Two boxes of side 120 shifted by (100, 20) share 20 * 100 = 2000.
float AutoMover::getCollisionArea(const Rect& other) const {
    return (std::min(collisionRect.maxX(), other.maxX()) - std::max(collisionRect.x, other.x)) *
           (std::min(collisionRect.maxY(), other.maxY()) - std::max(collisionRect.y, other.y));
}

// The figure

void AutoMover::setNpcFrames(const std::string& prefix, int id) {
    const std::string base = fmt::format("{}{}", prefix, id);
    loadStanding(stopFrames_, base);
    loadFacings(walkFrames_, base + "_walk");
    setStopFrame(Direction::Down);
}

void AutoMover::setCardFrames(int id) {
    const std::string base = fmt::format("chr{}", id);
    loadStanding(stopFrames_, base);
    loadFacings(walkFrames_, base);
    actionFrames_.assign(animationName.size(), {});
    for (std::size_t i = 0; i < animationName.size(); ++i) {
        using enum ActionAnimation;
        // These three actions load no pictures. Their rows stay empty, and while they play the
        // figure keeps its last picture.
        if (const auto action = static_cast<ActionAnimation>(i);
            action != Seed && action != CageThrow && action != PlaceHuntingTrap) {
            loadFacings(actionFrames_[i], fmt::format("{}_{}", base, animationName[i]));
        }
    }
    for (std::size_t i = 0; i < lieFrames_.size(); ++i) {
        // The lying pictures are those of chr1, whatever the card.
        lieFrames_[i] = frames::find(fmt::format("chr1_lie_{}", i + 1));
    }
    cardId = id;
    setStopFrame(Direction::Down);
}

void AutoMover::useTransparentFrames() {
    const Ref<SpriteFrame> transparent = frames::get("tran1x1");
    stopFrames_.fill(transparent);
    for (auto& row : walkFrames_) {
        row.fill(transparent);
    }
    setFrame(transparent);
}

void AutoMover::showFigure(SpriteFrame* figure) {
    // An empty frame keeps the current picture, so gaps in the tables do not make the figure
    // vanish.
    if (figure && figure != frame()) {
        setFrame(figure);
    }
}

void AutoMover::setSpineRes() {
    MapObject::setSpineRes();
    // A fresh skeleton stands facing left.
    spineAction_ = SpineAction::Idle;
    spineFacing_ = Direction::Left;
}

void AutoMover::loopSpine(SpineAction action, Direction direction) {
    // The handlers call this on every frame; without the comparison the loop would be played anew
    // each time.
    if (!spine || (action == spineAction_ && direction == spineFacing_)) {
        return;
    }
    spineAction_ = action;
    spineFacing_ = direction;
    // Move and MovingFrame both play the "move" animation, yet count as different actions, which
    // `dealSpineAction` relies on.
    const char* verb = action == SpineAction::Idle ? "idle" : action == SpineAction::Fumo ? "fumo" : "move";
    playSpine(fmt::format("{}_{}", verb, kFacingNames[indexOf(direction)]), true);
}

void AutoMover::dealSpineAction(MoverState state, Direction direction) {
    // Once `setMovingFrame` has taken charge of the skeleton, idling and walking leave it alone
    // until `setStopFrame` or petting ends that.
    if (spineAction_ != SpineAction::MovingFrame && (state == MoverState::Idle || state == MoverState::Walk)) {
        loopSpine(state == MoverState::Idle ? SpineAction::Idle : SpineAction::Move, direction);
    }
}

void AutoMover::setStopFrame(std::optional<Direction> direction) {
    facing = direction.value_or(facing);
    showFigure(stopFrames_[indexOf(facing)]);
    // The idle loop starts only to end a MovingFrame or to turn. A skeleton that already faces
    // this way keeps its loop.
    if (spineAction_ == SpineAction::MovingFrame || facing != spineFacing_) {
        loopSpine(SpineAction::Idle, facing);
    }
}

void AutoMover::setMovingFrame(std::optional<Direction> direction, int frameIndex) {
    facing = direction.value_or(facing);
    frameFacing = facing;
    // The mask wraps the index over eight pictures: 10 shows the one at index 2.
    showFigure(walkFrames_[indexOf(facing)][frameIndex & 7]);
    loopSpine(SpineAction::MovingFrame, facing);
}

void AutoMover::showStanding() {
    showFigure(stopFrames_[indexOf(facing)]);
    dealSpineAction(MoverState::Idle, facing);
}

void AutoMover::showWalking(float framesPerSecond) {
    animTimer += frameDt_;
    // At 6 pictures a second, a timer of 1.5 gives 9, which wraps to index 1.
    showFigure(walkFrames_[indexOf(facing)][static_cast<int>(animTimer * framesPerSecond) & 7]);
    dealSpineAction(MoverState::Walk, facing);
}

// The states

void AutoMover::update(float dt) {
    if (!parentMap || halted) {
        return;
    }
    // After a stall the frame counts as half a second at most, which limits one step to 45 units
    // walking and 250 travelling.
    frameDt_ = std::min(dt, kLongestStep);
    checkTalk();
    switch (moverState) {
        case MoverState::Idle: idle(); break;
        case MoverState::ChooseTarget: randomPos(); break;
        case MoverState::Walk: move(); break;
        case MoverState::Fumo: bePetted(); break;
        case MoverState::WalkToBuilding: moveToNPCBuild(); break;
        case MoverState::Travel: travel(); break;
        case MoverState::Animation: animation(); break;
        case MoverState::None: break;
        case MoverState::Wait:
            animTimer = 0;
            // Nothing here leaves the state: the outcome of the search does, or `cancelSearch`, or
            // a new order.
            showStanding();
            break;
        case MoverState::Lie: {
            const std::size_t index = static_cast<int>(animTimer * 8) & 7;
            // The index runs up to 7; whatever lies beyond the lying pictures shows the first one.
            showFigure(lieFrames_[index < lieFrames_.size() ? index : 0]);
            break;
        }
    }
}

void AutoMover::setMoverState(MoverState state) {
    moverState = state;
    if (state == MoverState::Fumo) {
        // Counted in updates, not in seconds.
        fumoCountdown_ = kFumoFrames;
        loopSpine(SpineAction::Fumo, Direction::Down);
    }
}

void AutoMover::idle() {
    animTimer = 0;
    showStanding();
    if (!wanderEnabled) {
        return;
    }
    // The chance rises as the countdown falls: from 3 it is 1/3, then 1/2, then certain. Every
    // frame of the countdown is thus equally likely to start the wander, and none comes later than
    // its end. The first test also keeps `below` from being asked for a range of 0.
    if (idleCountdown <= 1 || random_.below(idleCountdown) == 0) {
        moverState = MoverState::ChooseTarget;
        idleCountdown = kIdleFrames;
    } else {
        --idleCountdown;
    }
}

void AutoMover::bePetted() {
    animTimer += frameDt_;
    loopSpine(SpineAction::Fumo, Direction::Down);
    showFigure(fumoFrames_[indexOf(facing)][static_cast<int>(animTimer * 6) & 7]);
    if (--fumoCountdown_ <= 0) {
        moverState = MoverState::Idle;
        showFigure(stopFrames_[indexOf(facing)]);
        // The skeleton goes on facing whoever petted it until it next turns or walks.
        loopSpine(SpineAction::Idle, Direction::Down);
        // Only the record changes, nothing is played: the next `showStanding` finds idle and this
        // facing already noted and leaves the skeleton as it is.
        spineFacing_ = facing;
    }
}

void AutoMover::moveToNPCBuild() { moverState = MoverState::Idle; }

void AutoMover::faceAlongMoveDir() {
    // Only a full step along an axis turns the figure, y before x. A slanted direction such as
    // (0.7, 0.7) keeps the facing.
    if (std::abs(moveDir.y) == 1) {
        facing = moveDir.y > 0 ? Direction::Down : Direction::Up;
    } else if (std::abs(moveDir.x) == 1) {
        facing = moveDir.x > 0 ? Direction::Right : Direction::Left;
    }
}

void AutoMover::takeCellFromPosition() {
    const MapCell cell = cellAt(mapPos);
    setMapPos(cell.col, cell.row);
}

bool AutoMover::tryMove() const {
    // A mover that has been held up, or that has a moving player to reckon with, asks for more
    // room. At a frame of 0.02 seconds the box grows from 120 to 120 + 2 * 0.02 * 500 = 140, so it
    // does not start again at the first narrow gap.
    const bool wary = blockedWait_ < kPatienceFrames || isPlayerMoving();
    const Rect ahead =
        squareAround(mapPos + moveDir * frameDt_ * kWalkSpeed, kBodySide + (wary ? 2 * frameDt_ * kTravelSpeed : 0));
    const Player* player = Player::instance;
    if (player && player->currentMap.get() == parentMap.get() &&
        ahead.intersects(squareAround(player->pos, kPlayerBodySide))) {
        return false;
    }
    return !parentMap->moverMeets(ahead, getPathfindingId());
}

void AutoMover::move() {
    faceAlongMoveDir();
    // When the time runs out the state changes, but this frame's step is still carried out.
    walkBudget_ -= frameDt_;
    if (walkBudget_ <= 0) {
        walkBudget_ = 0;
        moverState = MoverState::Idle;
    }
    if (!tryMove()) {
        showStanding();
        // Counts the blocked frames in a row, since a free step restores the full patience. At
        // zero the mover gives up the walk.
        if (--blockedWait_ <= 0) {
            moverState = MoverState::Idle;
        }
        return;
    }
    blockedWait_ = kPatienceFrames;
    const float step = frameDt_ * kWalkSpeed;
    const Vec2 flow = parentMap->getPathVector(getPathfindingId(), mapCol, mapRow, flowMemo_);
    const Vec2 centre = cellCentre();
    // While the field agrees with the present direction the mover goes straight on. When it
    // differs, the mover first goes to the middle of its cell and turns there, so corners are not
    // cut.
    if (flow == moveDir) {
        setPos(mapPos + moveDir * step, true);
        takeCellFromPosition();
    } else if (mapPos.distanceTo(centre) >= step) {
        setPos(mapPos + (centre - mapPos).normalized() * step, true);
    } else {
        // Less than one step is left, 1.5 units at 60 frames a second, so the middle is taken
        // exactly instead of being overshot. A zero flow here means that there is nowhere further
        // to go.
        setPos(centre, true);
        if (flow == Vec2{}) {
            moverState = MoverState::Idle;
        } else {
            moveDir = flow;
        }
    }
    showWalking(6);
}

void AutoMover::moveToDest(Vec2 point) {
    // An action that plays or waits is not interrupted. The point is kept, a later one replacing
    // it, and `cancelAnimation` sets out for it when the action is over.
    if (pendingAction_ || moverState == MoverState::Animation) {
        pendingMove_ = point;
        return;
    }
    GameMap* map = parentMap;
    if (!map) {
        return;
    }
    // A wander search writes the flow field of the same pathfinding id, so it is stopped before
    // the field is computed for this target.
    stopSearch();
    destination_ = point;
    const int id = getPathfindingId();
    const MapCell target = cellAt(point);
    map->targetToBlock(id, target.col, target.row, true, false, true, map->mapId, mapCol, mapRow, false);
    const bool reachable = map->isInside(target.col, target.row) && map->getHeatValue(id, mapCol, mapRow) != kNoPath;
    if (isOtherPlayer()) {
        // Other players travel even without a way, in a straight line. Once set, the flag holds
        // until `endTravel`, even if a later point can be reached.
        directTravel_ = directTravel_ || !reachable;
        moveDir = map->getPathVector(id, mapCol, mapRow);
        moverState = MoverState::Travel;
    } else if (reachable) {
        // Whatever the last wander left of these would end the walk at its first step.
        walkBudget_ = wanderTimeLimit();
        blockedWait_ = kPatienceFrames;
        moverState = MoverState::Walk;
    } else {
        moverState = MoverState::Idle;
        return;
    }
    animTimer = 0;
}

void AutoMover::travel() {
    constexpr float kHomingDistance = 256;
    constexpr float kTurnSeconds = 0.1f;
    const float step = frameDt_ * kTravelSpeed;
    const float distance = mapPos.distanceTo(destination_);
    // Near the destination the flow field is too coarse, as it leads to a cell and not to the
    // point itself, so the mover heads straight for it.
    if (distance < kHomingDistance || directTravel_) {
        moveDir = destination_ - mapPos;
    } else {
        const Vec2 flow = parentMap->getPathVector(getPathfindingId(), mapCol, mapRow, flowMemo_);
        // Turns gradually towards the flow. At a frame of 0.025 seconds the weight is 0.025 /
        // 0.125 = 0.2, a fifth of the difference; longer frames turn faster, but the weight stays
        // below 1.
        moveDir += (flow - moveDir) * (frameDt_ / (frameDt_ + kTurnSeconds));
    }
    // Uses the position that the last step reached, and comes before the arrival test so that the
    // cell is right when the travel ends.
    takeCellFromPosition();
    // Arrival means within one step, about 8.3 units at 60 frames a second; the position is not
    // moved onto the point. Testing before the normalization below also spares it a zero vector at
    // the destination.
    if (distance <= step) {
        return endTravel();
    }
    moveDir = moveDir.normalized();
    setPos(mapPos + moveDir * step, true);
    facing = getDirectionFromAngle(std::atan2(moveDir.y, moveDir.x));
    showWalking(12);
}

void AutoMover::endTravel() {
    if (moverState != MoverState::Travel) {
        return;
    }
    moverState = MoverState::Idle;
    directTravel_ = false;
    // Taken out before it starts, because a leftover pending action would make `moveToDest`
    // postpone every further move.
    if (const auto pending = std::exchange(pendingAction_, std::nullopt)) {
        startAction(pending->direction, pending->action);
    }
}

void AutoMover::playAnimation(std::optional<Direction> direction, ActionAnimation action) {
    if (moverState == MoverState::Travel) {
        // The action waits for the arrival; a later call replaces it.
        pendingAction_ = PendingAction{direction, action};
    } else {
        startAction(direction, action);
    }
}

void AutoMover::moveAndPlayAnimation(Vec2 point, std::optional<Direction> direction, ActionAnimation action) {
    moveToDest(point);
    // Must follow the move: set earlier, it would make `moveToDest` postpone the very move that it
    // waits for.
    pendingAction_ = PendingAction{direction, action};
}

void AutoMover::startAction(std::optional<Direction> direction, ActionAnimation action) {
    facing = direction.value_or(facing);
    currentAction_ = action;
    animTimer = 0;
    moverState = MoverState::Animation;
}

void AutoMover::animation() {
    animTimer += frameDt_;
    if (animTimer < kActionSeconds) {
        // Half a second at 8 pictures a second shows indices 0 to 3 once. A mover without card
        // frames has no rows, so for it only the time passes.
        if (const auto row = static_cast<std::size_t>(currentAction_); row < actionFrames_.size()) {
            showFigure(actionFrames_[row][indexOf(facing)][static_cast<int>(animTimer * 8) & 3]);
        }
    } else if (currentAction_ == ActionAnimation::FishCast || currentAction_ == ActionAnimation::Fishing) {
        // Casting runs on into fishing, which repeats until something else ends it. Subtracting
        // instead of zeroing keeps the surplus: 0.52 goes on from 0.02.
        currentAction_ = ActionAnimation::Fishing;
        animTimer -= kActionSeconds;
    } else {
        cancelAnimation();
    }
}

void AutoMover::cancelAnimation() {
    // An action still on its way would never start now, and would hold back every later move.
    if (moverState == MoverState::Travel) {
        pendingAction_.reset();
    }
    moverState = MoverState::Idle;
    if (const auto point = std::exchange(pendingMove_, std::nullopt)) {
        // An action that waits belongs to this move, and must not put it off again.
        afterPass([this, point = *point] {
            const auto action = std::exchange(pendingAction_, std::nullopt);
            moveToDest(point);
            pendingAction_ = action;
        });
    }
}

// Wandering

void AutoMover::randomPos() {
    // Set before the search is put off: `startWanderSearch` starts only in this state, so an order
    // that arrives in between wins.
    moverState = MoverState::Wait;
    afterPass([this] { startWanderSearch(); });
}

void AutoMover::startWanderSearch() {
    if (!parentMap || moverState != MoverState::Wait) {
        return;
    }
    // The search works on this copy, which holds the map, and does not read the mover's fields
    // while they change. The forked generator likewise keeps it away from `random_`.
    const Wanderer wanderer{parentMap.get(), getPathfindingId(), {mapCol, mapRow}, homeCell, wanderRadius};
    startSearch([this, wanderer, random = random_.fork()](const std::atomic<bool>& stopped) -> PathSearch::Outcome {
        const std::vector<MapCell> targets = wanderer.candidates();
        if (targets.empty()) {
            return nullptr;
        }
        // The outcome runs only while the search is not cancelled, so the mover is still there.
        return [this, direction = wanderer.findWay(targets, random, stopped)] {
            // A new order may have changed the state since the search began, and its walk must not
            // be overwritten.
            if (moverState != MoverState::Wait) {
                return;
            }
            moverState = direction ? MoverState::Walk : MoverState::Idle;
            moveDir = direction.value_or(moveDir);
            blockedWait_ = kPatienceFrames;
            walkBudget_ = wanderTimeLimit();
        };
    });
}

void AutoMover::startSearch(PathSearch::Work search) {
    // Destroys the old search before the new one is constructed; the assignment alone would have
    // both alive for a moment.
    search_.reset();
    search_ = std::make_unique<PathSearch>(std::move(search));
}

void AutoMover::cancelSearch() {
    if (search_) {
        search_->cancel();
        // A cancelled search delivers no outcome, so nothing else would end the wait.
        if (moverState == MoverState::Wait) {
            moverState = MoverState::Idle;
        }
    }
}

void AutoMover::stopSearch() {
    cancelSearch();
    search_.reset();
}

int AutoMover::searchesRunning() { return PathSearch::running(); }

// Small talk

void AutoMover::checkTalk() {
    const std::vector<std::string>* lines = idleTalkLines();
    if (!lines) {
        return;
    }
    if (distanceToPlayer() >= kTalkDistance) {
        // Leaving the range arms the talk again, which makes it one bubble per approach.
        talkShown_ = false;
    } else if (!talkShown_ && !taskTip) {
        // The lines are captured by pointer and must still exist when the pass is over.
        afterPass([this, lines] { showTalkFrame(*lines); });
    }
}

void AutoMover::showTalkFrame(const std::vector<std::string>& lines) {
    constexpr float kMargin = 10;
    const std::string text = lines.empty() ? "数据为空！" : lines[random_.below(static_cast<int>(lines.size()))];
    // With an earlier bubble still up, `talkShown_` stays false, so the next frames try again
    // until it has gone.
    if (childByTag(kTalkBubbleTag)) {
        return;
    }
    auto& bubble = add<TempDurationSprite>();
    bubble.setFrame(frames::get("talkframe"));
    bubble.setTag(kTalkBubbleTag);
    bubble.setPosition(size().center() + Vec2{0, 256});
    bubble.endTime = currentTimeMillis() + kTalkMillis;

    const Ref<PLabel> label = PLabel::create(text, 22);
    label->setTextColor(kBlack);
    label->setMaxLineWidth(bubble.size().width - kMargin);
    label->setAnchor({0, 1});
    label->setPosition({kMargin, bubble.size().height - kMargin});
    bubble.addChild(label);
    bubble.setCameraMask(cameraMask());
    talkShown_ = true;
}

}  // namespace kyv
