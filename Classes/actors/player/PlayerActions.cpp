// The frame that every tool shares: choosing a cell, walking up to it, and the timeline of the blow.

#include <cstdlib>

#include "actors/player/Ground.h"
#include "actors/player/Player.h"
#include "actors/player/Reach.h"
#include "foundation/SoundSystem.h"
#include "foundation/Tables.h"
#include "foundation/Utilities.h"
#include "systems/cards/CharacterCard.h"
#include "systems/cards/CharacterSystem.h"
#include "systems/game/GameHooks.h"
#include "systems/game/RequestHooks.h"
#include "systems/items/Backpack.h"
#include "systems/items/Item.h"
#include "world/GameMap.h"

namespace kyv {
namespace {

using enum Player::PlayerState;

// The search covers a square of 7 by 7 cells around the starting cell, less where the map ends.
constexpr int kSearchRadius = 3;
// Only a lower score replaces the avatar's own cell, so at 2 it loses to a match one step straight
// ahead (score 1) but wins over one beside or behind (1 plus the penalty of 1).
constexpr int kOwnCellScore = 2;
// A score has to stay below this, so 6 is the highest that can still win, penalty included.
constexpr int kTooFarScore = 7;

// Each entry is the time at which a frame ends. Past the last one the index is 3, which gives four
// frames in all and begins at the moment of the hit.
constexpr std::array kFrameEnds{0.1f, 0.2f, 0.3f};
constexpr float kHitSeconds = 0.3f;
constexpr float kActionSeconds = 0.5f;

constexpr std::array swingSoundList{ItemType::Pickaxe,  ItemType::Hoe,    ItemType::Axe,   ItemType::FishingRod,
                                    ItemType::CrabCage, ItemType::Shovel, ItemType::Weapon};

/// Where the product of a harvest is, in the avatar's own space, as it is pulled up.
Vec2 iconPosition(int facing, int frame) {
    // One offset for each of the four frames. With a step ahead of one column to the right the
    // icon goes from (480, 400) in frame 0 to (400, 700) in frame 3; facing up or down it only
    // rises.
    constexpr std::array kSideways{80, 80, 40, 0};
    return {400 + reach::ahead(MapCell{}, facing).col * kSideways[frame], 400 + 100 * frame};
}

// The sign of the dot product decides. With a step of (1, 0), a cell two columns on and three rows
// off gives 2 and counts as ahead, while one exactly beside gives 0 and does not.
bool liesAhead(MapCell cell, MapCell from, int facing) {
    const MapCell step = reach::ahead(MapCell{}, facing);
    return (cell.col - from.col) * step.col + (cell.row - from.row) * step.row > 0;
}

}  // namespace

// MOVETOTARGETANDTOOL is left out on purpose of the test: a new action may replace one that is
// still walking to its target.
bool Player::isOccupied() const {
    return state == TOOL_ACTION_INIT || state == TOOL_ACTION || state == MOVETOTARGETANDCALLBACK || state == FISHING ||
           waitingForReply || coolDown > 0;
}

// The item and the callbacks are stored only once a cell has been found, so a failed search leaves
// the earlier ones in place.
void Player::genericAction(const Item& item, ToolAction action) {
    setActionStartTarget(action.animation);
    // findBlock() overwrites the target, so the cell in front is kept here for approachTarget(),
    // which compares the two to see whether a walk is needed.
    const MapCell front = target();
    if (!findBlock(front.col, front.row, action.accepts, action.skipOwnCell)) {
        return;
    }
    setActionItem(item);
    actionStartCallback_ = std::move(action.start);
    actionCallback_ = std::move(action.hit);
    instantAction_ = action.instant;
    approachTarget(front);
}

void Player::setActionStartTarget(ActionAnimation animation) {
    // This must come first: it may still run the previous action's hit, which needs the old
    // target.
    finishInterruptedAction();
    // An action that was still being walked to has lost its target.
    state = state == MOVETOTARGETANDTOOL ? IDLE : state;
    removeActionIcon();
    actionAnimation_ = animation;
    // The target starts as the avatar's own cell; updateToolDirection() then moves it one step the
    // way the avatar faces.
    targetCol = static_cast<int>(pos.x / static_cast<float>(currentMap->tileWidth));
    targetRow = static_cast<int>(pos.y / static_cast<float>(currentMap->tileHeight));
    updateToolDirection(true);
}

void Player::updateToolDirection(bool step) {
    toolDir = static_cast<int>(getDirectionFromAngle(faceAngle));
    const MapCell cell = reach::ahead(target(), toolDir, step ? 1 : 0);
    // Clamping keeps the target on the map. At column 0 facing left, column -1 becomes 0, so the
    // target is the avatar's own cell.
    targetCol = std::max(std::min(cell.col, currentMap->width - 1), 0);
    targetRow = std::max(std::min(cell.row, currentMap->height - 1), 0);
}

// Picks the accepted cell with the lowest score, which is the walking distance plus 1 if the cell
// is not ahead. On success it moves the target there and sets targetPos, standPos and moveDir; on
// failure it changes none of them.
bool Player::findBlock(int col, int row, const CellPredicate& accepts, bool skipOwnCell) {
    GameMap& map = *currentMap;
    const MapCell own = reach::cellAt(pos);
    const int facing = static_cast<int>(getDirectionFromAngle(faceAngle));
    std::optional<MapCell> best;
    int bestScore = kTooFarScore;
    if (accepts(own) && !skipOwnCell) {
        best = own;
        bestScore = kOwnCellScore;
    }
    for (int y = std::max(row - kSearchRadius, 0); y <= std::min(row + kSearchRadius, map.height - 1); ++y) {
        for (int x = std::max(col - kSearchRadius, 0); x <= std::min(col + kSearchRadius, map.width - 1); ++x) {
            const MapCell cell{x, y};
            const int penalty = liesAhead(cell, own, facing) ? 0 : 1;
            // No way is shorter than the straight one, which spares most of the waves.
            if (cell == own || !accepts(cell) || std::abs(x - own.col) + std::abs(y - own.row) + penalty >= bestScore) {
                continue;
            }
            // The pathfinding heat layer is rewritten for every candidate, so the path thread is
            // joined and the map locked before it is touched.
            joinPathThread();
            const auto held = map.lock();
            map.clearHeat(kPathfindingId);
            GameMap::clearHeatMapGenerated(kPathfindingId);
            map.generateHeatMap(kPathfindingId, x, y, 0, -1, true, false, true, map.mapId, own.col, own.row, true);
            // The heat spreads from the candidate, so its value at the avatar's cell is the length
            // of the way. A value of 3 with the penalty scores 4. On a tie the cell met first
            // stays, rows before columns.
            if (const int score = map.getHeatValue(kPathfindingId, own.col, own.row) + penalty; score < bestScore) {
                best = cell;
                bestScore = score;
            }
        }
    }
    if (!best) {
        return false;
    }
    targetCol = best->col;
    targetRow = best->row;
    standPos = targetPos = reach::centreOf(*best);
    moveDir = (targetPos - pos).normalized();
    return true;
}

// Acts on the spot if the target is still the cell in front, otherwise heads for the walkable
// neighbour of the target that is nearest to the avatar. Without such a cell or a way to it the
// avatar goes idle.
void Player::approachTarget(MapCell front) {
    if (target() == front) {
        return testInstanctAction();
    }
    std::optional<MapCell> stand;
    for (const MapCell cell : reach::neighboursOf(target())) {
        // standPos still holds the target's own centre from findBlock(), so it is compared only
        // after a first neighbour has replaced it.
        if (ground::isWalkable(*currentMap, cell) &&
            (!stand || pos.distanceTo(reach::centreOf(cell)) < pos.distanceTo(standPos))) {
            stand = cell;
            standPos = reach::centreOf(cell);
        }
    }
    state = stand && findWayTo(*stand) ? MOVETOTARGETANDTOOL : IDLE;
}

void Player::testInstanctAction() {
    moveDir = (targetPos - pos).normalized();
    if (!instantAction_) {
        state = TOOL_ACTION_INIT;
        return;
    }
    // An instant action has no timeline to keep isOccupied() true, so the cool-down spaces the
    // presses instead.
    coolDown = kCoolDownSeconds;
    // The call goes through a copy because the hit may assign actionCallback_ while it runs.
    Callback{actionCallback_}();
    spendStamina(false);
    instantAction_ = false;
    state = IDLE;
}

void Player::playAction(Callback hit) {
    // Dropping the old start step keeps beginTimedAction() from running one that belongs to an
    // earlier tool.
    actionStartCallback_ = {};
    actionCallback_ = std::move(hit);
    state = TOOL_ACTION_INIT;
}

void Player::beginTimedAction() {
    speed_ = stateTimer_ = 0;
    frameIndex = 0;
    instantAction_ = hitDone_ = false;
    state = TOOL_ACTION;
    if (actionIcon_) {
        actionIcon_->setPosition(iconPosition(faceDir, 0));
        actionIcon_->setVisible(true);
    }
    if (actionItem_ && contains(swingSoundList, actionItem_->type)) {
        SoundSystem::instance->swing();
    } else if (actionItem_ && actionItem_->type == ItemType::Sickle) {
        SoundSystem::instance->sickle();
    }
    if (actionStartCallback_) {
        // Remembers where the start step was announced, so that finishInterruptedAction() can
        // settle it if the timeline is cut short.
        announcedMap_ = currentMap;
        std::exchange(actionStartCallback_, {})();
    }
}

void Player::stepTimedAction() {
    stateTimer_ += frameDelta_;
    // The index is that of the first frame end later than the timer: 0.25 s gives frame 2, 0.3 s
    // gives 3.
    frameIndex = static_cast<int>(std::ranges::upper_bound(kFrameEnds, stateTimer_) - kFrameEnds.begin());
    // However long the frame, the hit comes before the end: the object that waits for it would wait for good.
    const bool over = stateTimer_ >= kActionSeconds;
    // `over` was worked out before this call because the hit may reset the timer, as
    // waitForReply() does.
    if (stateTimer_ >= kHitSeconds && !hitDone_) {
        runHit();
    }
    if (over) {
        // A state that the hit has set, such as WAITINGFORREPLY, must outlast the timeline.
        state = state == TOOL_ACTION ? IDLE : state;
        removeActionIcon();
    } else if (actionIcon_) {
        actionIcon_->setPosition(iconPosition(faceDir, frameIndex));
    }
}

void Player::runHit() {
    // Both marks are set before the callback, so an action started from inside it does not find
    // this one unfinished and hit again.
    hitDone_ = true;
    announcedMap_ = nullptr;
    if (actionCallback_) {
        // A copy, since a hit may set up the next one.
        Callback{actionCallback_}();
    }
    spendStamina(true);
}

// A tap on the map, a route or a map switch can end an action whose start step has already told the server.
void Player::finishInterruptedAction() {
    // The timeline is still running and will deliver the hit itself.
    if (state == TOOL_ACTION) {
        return;
    }
    // A visible icon belongs to an action that had begun; beginTimedAction() is what shows it.
    if (actionIcon_ && actionIcon_->isVisible()) {
        removeActionIcon();
    }
    if (GameMap* map = std::exchange(announcedMap_, nullptr)) {
        // On the same map the hit is simply made up for. After a map switch the target's
        // coordinates fit only the old map, so the object waiting there is released instead.
        if (map == currentMap.get()) {
            return runHit();
        }
        map->clearMapObjectWaitAction(targetCol, targetRow);
        spendStamina(true);
    }
}

void Player::spendStamina(bool byCount) {
    CharacterCard* card = CharacterSystem::instance->getCurrentCard();
    // The exchange stands first so that the one-time exemption is used up even when there is no
    // item or card.
    if (std::exchange(noStaminaHit_, false) || !actionItem_ || !card) {
        return;
    }
    int amount = valueOr(itemTypeStaminaMap, actionItem_->type);
    // The hoe and the can pay for each counted cell: a cost of 2 with a count of 3 takes 6.
    // Reading the count also sets it back to 0.
    if (byCount && actionItem_->type == ItemType::Hoe) {
        amount *= std::exchange(hoeCount_, 0);
    } else if (byCount && actionItem_->type == ItemType::WateringCan) {
        amount *= std::exchange(waterCount_, 0);
    }
    card->useStamina(amount);
}

void Player::removeActionIcon() {
    if (actionIcon_) {
        std::exchange(actionIcon_, nullptr)->removeFromParent();
    }
}

void Player::waitForReply() {
    stateTimer_ = 0;
    waitingForReply = true;
    state = WAITINGFORREPLY;
}

void Player::clearWaitForReply() {
    waitingForReply = false;
    // Only the waiting state is undone; a state entered in the meantime stays.
    state = state == WAITINGFORREPLY ? IDLE : state;
}

// The action keeps the slot and item id, not the stack's address, since the stack may be gone by
// the time of the hit.
void Player::setActionItem(const Item& item) { actionItem_ = {item.uniqueId, item.itemId, item.type, item.values}; }

// Null if the slot is empty or now holds a different item.
Item* Player::stackOf(const ActionItem& item) {
    Item* stack = Backpack::instance->at(item.slot);
    return stack && stack->itemId == item.itemId ? stack : nullptr;
}

void Player::useUp(const ActionItem& item) {
    if (Item* stack = stackOf(item)) {
        --stack->amount;
        Backpack::instance->callbackUpdate(stack, true);
    } else {
        // The stack has gone since the action began, so there is nothing to deduct and a check of
        // the backpack is asked for.
        GameHooks::instance->backpackCheckPending = true;
    }
}

// Needs actionItem_ to be set. The position goes out before the use.
void Player::sendUse(MapCell cell) const {
    reportPosition();
    RequestHooks::instance->useItem(actionItem_->slot, cell.col, cell.row, toolDir);
}

}  // namespace kyv
