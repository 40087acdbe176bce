/*
 * Gives a mine rock its look, answers blows against it and does the main thread's share of its
 * break. `initState` picks frames and skeleton from `itemId`, which must therefore be set first.
 * `hurt` only starts the shake; the break is stepped by `BreakingStep`, to which `update` hands
 * the crumbling test and `breakUp`. `breakUp` then frees the cell, reports the rock and has the
 * controller apply the server's result for that cell.
 */
#include "world/mines/Mine.h"

#include "systems/missions/MissionSystem.h"
#include "world/GameMap.h"
#include "world/mines/MineSystemController.h"
#include "world/objects/BreakingStep.h"

namespace kyv {
namespace {

constexpr float kHitShakeSeconds = 0.2f;
constexpr float kCrumbleStepSeconds = 0.15f;
constexpr int kCrumbleSteps = 4;

// Counts whole steps: 0.5 s makes 3 and is too early, 0.65 s makes 4 and ends the crumbling.
bool crumbled(float timer) { return static_cast<int>(timer / kCrumbleStepSeconds) >= kCrumbleSteps; }

/// A kind without frames of its own looks like the first.
Ref<SpriteFrame> frameOrFirst(std::string_view pattern, int kind, std::string_view suffix = "") {
    const Ref<SpriteFrame> own = frames::find(fmt::format("{}{}{}", pattern, kind, suffix));
    return own ? own : frames::get(fmt::format("{}1{}", pattern, suffix));
}

}  // namespace

int Mine::spineNumberOf(int itemId) {
    constexpr int kRubble = 29032;
    constexpr int kRubbleSpine = 29024;
    constexpr int kFirstStone = 29033;
    constexpr int kLastStone = 29035;
    constexpr int kStoneSpine = 29001;
    if (itemId == kRubble) {
        return kRubbleSpine;
    }
    return itemId >= kFirstStone && itemId <= kLastStone ? kStoneSpine : itemId;
}

void Mine::initState() {
    const int kind = itemId - kFirstItemId;
    setFrame(frameOrFirst("rock_", kind));
    for (int crack = 1; crack <= kCrumbleSteps; ++crack) {
        crackFrames[crack - 1] = frameOrFirst("rock_", kind, fmt::format("_{}", crack));
    }
    setPos(cellFoot() + Vec2{64, -16}, true);
    loadSpine(fmt::format("spine/rock/{}", spineNumberOf(itemId)), [this] { playSpine("level0", false); });
}

// Power must exceed hardness: 3 against 3 fails, 4 against 3 succeeds. The first test relies on
// the order of `State`, where all from `Breaking` on counts as broken.
bool Mine::hurt(int power, bool hit) {
    if (state >= State::Breaking) {
        return true;
    }
    if (power <= hardness || !hit) {
        return power > hardness;
    }
    animTimer = kHitShakeSeconds;
    state = State::Hit;
    playSpine("level1", false);
    return true;
}

void Mine::clearSelf() {
    if (state <= State::Hit) {
        destroy();
    }
}

void Mine::update(float dt) {
    BreakingStep<Mine>::run(*this, state, dt, crumbled, [this] { breakUp(); });
}

void Mine::breakUp() {
    playSpine("level2", false);
    GameMap* map = parentMap.get();
    if (!map) {
        return;
    }
    // The cell may hold another rock by now, which is not ours to take.
    const MineCell* cell = map->getMineMapBlock(mapCol, mapRow);
    if (cell && cell->rockId == objectId && map->getMine(objectId) == this) {
        // Must come before `updateMine` below, which may put something new into this same cell.
        map->removeMine(mapCol, mapRow, false);
    }
    MissionSystem::getInstance()->pickaxe(objectId, 1);
    // Whatever lay under this rock, and only that: results for other cells wait for their own rocks.
    MineSystemController::getInstance()->updateMine(map->mapId, mapCol, mapRow);
}

}  // namespace kyv
