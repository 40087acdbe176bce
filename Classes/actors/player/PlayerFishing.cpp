// Fishing: the cast, the wait for the bite, the bar on the HUD and the reel-in that ends it.

#include "actors/player/Player.h"
#include "engine/io/Files.h"
#include "engine/io/Json.h"
#include "foundation/SoundSystem.h"
#include "foundation/Utilities.h"
#include "foundation/ui/MsgMgr.h"
#include "systems/game/HudHooks.h"
#include "systems/game/RequestHooks.h"
#include "systems/items/Backpack.h"
#include "systems/items/Item.h"
#include "world/GameMap.h"
#include "world/objects/props/TempDurationSprite.h"

namespace kyv {
namespace {

using enum Player::PlayerState;

/// Until the server has named the bite, it lies a day ahead.
constexpr std::int64_t kNoBiteMillis = 86'400'000;
constexpr std::int64_t kExclamationMillis = 1000;
constexpr Vec2 kExclamationOffset{96, 96};
constexpr float kExclamationNearer = 10;
constexpr int kExclamationOrderAbove = 10;
constexpr float kFishingFramesPerSecond = 4;

/// A member of a fish row: absent is 0, and anything but a whole number makes the row unreadable.
std::optional<int> member(const Json& row, std::string_view key) {
    if (!row.has(key)) {
        return 0;
    }
    return row[key].isInteger() ? std::optional(row[key].asInt()) : std::nullopt;
}

}  // namespace

// Bad input costs only what it touches: unreadable text gives an empty map, and a bad row is
// skipped alone. A row with just fishId 7 is kept, with 0 for both other values.
std::map<int, Player::FishInfo> Player::parseFishConfig(std::string_view text) {
    std::map<int, FishInfo> fish;
    const std::optional<Json> rows = Json::tryParse(text);
    if (!rows || !rows->isArray()) {
        log::warning("fish.json is no list of fish; no fish has a bar of its own");
        return fish;
    }
    for (const Json& row : rows->items()) {
        // The object test comes first, because member looks up keys and a row may be a plain
        // number or a list.
        const std::optional<int> fishId = row.isObject() ? member(row, "fishId") : std::nullopt;
        const std::optional<int> drain = row.isObject() ? member(row, "attenuationDt") : std::nullopt;
        const std::optional<int> width = row.isObject() ? member(row, "barWidth") : std::nullopt;
        if (!fishId || !drain || !width) {
            log::warning("fish.json skips the row {}, which is no object of numbers", row.dump());
            continue;
        }
        if (fish.contains(*fishId)) {
            log::warning("fish.json names fish {} again; the later row holds", *fishId);
        }
        fish[*fishId] = {.attenuationDt = *drain, .barWidth = *width};
    }
    return fish;
}

void Player::initFishConfig() {
    const std::optional<std::string> text = files::read("fish.json");
    if (!text) {
        log::warning("there is no fish.json; no fish has a bar of its own");
    }
    // A missing file is parsed as an empty list, which empties the map without a second warning.
    fishInfoMap = parseFishConfig(text.value_or("[]"));
}

// Replaces the placeholders that fishcastCallback sets. Until then the id is 0 and the bite a day
// away, so reeling in counts as too early.
void Player::setFishCallbackParam(std::int64_t biteTime, int itemId, int id) {
    fishBiteTime = biteTime;
    fishItemId = itemId;
    fishingId = id;
}

// One use of the rod means different things by state: it casts when the avatar is free, reels in
// while the line is out, and is refused while the bar is open or another action plays.
void Player::fishRod(Item* rod) {
    if (state == TOOL_ACTION_INIT || state == TOOL_ACTION) {
        return;
    }
    if (state == FISHING_PROGRESS) {
        return showToast("正在钓鱼中！");
    }
    if (state == FISHING) {
        state = TOOL_ACTION_INIT;
        // Reeling in before the bite plays the finishing move at once. After it the pose stays, as
        // endFishBar sets that move once the bar has closed.
        if (currentTimeMillis() < fishBiteTime) {
            actionAnimation_ = ActionAnimation::FinishFish;
        }
        actionStartCallback_ = {};
        actionCallback_ = [this] { fishFinishCallback(); };
        noStaminaHit_ = true;
        return;
    }
    if (!rod->attachedItem) {
        return showToast("没有鱼饵！");
    }
    setActionStartTarget(ActionAnimation::FishCast);
    // The check reads the target cell, so the target has to be set before this line.
    const MAPBLOCK* block = currentMap->getMapBlock(targetCol, targetRow);
    if (!block || !block->isWater()) {
        return showToast("没法在陆地上钓鱼！");
    }
    if (block->tileType == TileType::Building) {
        return showToast("该区域不许钓鱼！");
    }
    setActionItem(*rod);
    actionStartCallback_ = {};
    actionCallback_ = [this] { fishcastCallback(); };
    state = TOOL_ACTION_INIT;
}

void Player::fishcastCallback() {
    // These values are set before sendUse, so that they cannot overwrite what the answer brings.
    fishingId = 0;
    fishBiteTime = currentTimeMillis() + kNoBiteMillis;
    fishBiteShown = false;
    stateTimer_ = 0;
    frameIndex = 0;
    actionAnimation_ = ActionAnimation::Fishing;
    state = FISHING;
    // The stack is looked up again because the cast took time: the rod or its bait may be gone by
    // now. The last piece of bait is removed and not left with an amount of 0.
    if (Item* rod = stackOf(*actionItem_); rod && rod->attachedItem) {
        if (--rod->attachedItem->amount <= 0) {
            rod->attachedItem.reset();
        }
        postEvent(GameCustomEvent::UPDATE_BACK_PACK);
    }
    sendUse(target());
}

void Player::fishing(float dt) {
    // The flag lets the mark appear once per bite, and without a parent there is no node to add it
    // to.
    if (currentTimeMillis() > fishBiteTime && !fishBiteShown && parent()) {
        const Ref<TempDurationSprite> exclamation = TempDurationSprite::create();
        exclamation->setFrame(frames::get("bikkuri"));
        // The two y axes run in opposite directions, hence the subtraction: a position of (100,
        // 200) puts the mark at (196, -104).
        exclamation->setPosition({pos.x + kExclamationOffset.x, kExclamationOffset.y - pos.y});
        exclamation->setZ(z() - kExclamationNearer);
        exclamation->endTime = currentTimeMillis() + kExclamationMillis;
        exclamation->setCameraMask(cameraMask());
        parent()->addChild(exclamation, localOrder() + kExclamationOrderAbove);
        SoundSystem::instance->fishExclamation();
        fishBiteShown = true;
    }
    stateTimer_ += dt;
    // Four frames a second in a cycle of four: 1.3 seconds give 5, which wraps to frame 1.
    frameIndex = static_cast<int>(stateTimer_ * kFishingFramesPerSecond) % 4;
}

// Runs twice for a bite that was shown. The first time fishBiteShown is set and the bar opens;
// endFishBar then starts the finishing action, and the second time fishSuccess decides between the
// request and the failure message.
void Player::fishFinishCallback() {
    if (fishingId < 1 || currentTimeMillis() < fishBiteTime) {
        fishSuccess = false;
        return cancelFishing();
    }
    if (std::exchange(fishBiteShown, false)) {
        state = FISHING_PROGRESS;
        // An earlier handler is taken off first, so that one result does not end the bar twice.
        removeEvent("fish");
        if (HudHooks* hud = HudHooks::get()) {
            hud->setFinishUIActive(true, false);
        }
        addEvent("fish", GameCustomEvent::RESTART_FISH,
                 [this](const Event& event) { endFishBar(event.valueOr(0) != 0); });
        return;
    }
    // Reading the flag also clears it, so a catch is reported once and does not carry over to the
    // next cast.
    if (std::exchange(fishSuccess, false)) {
        RequestHooks::instance->finishFishing(fishingId);
        SoundSystem::instance->fishUp();
        return;
    }
    showToast("失败");
    cancelFishing();
}

// Without a HUD there is nothing to close, but the action still goes on, so the avatar does not
// stay stuck in FISHING_PROGRESS.
void Player::endFishBar(bool caught) {
    if (HudHooks* hud = HudHooks::get()) {
        hud->setFinishUIActive(false, caught);
    }
    removeEvent("fish");
    state = TOOL_ACTION_INIT;
    actionAnimation_ = ActionAnimation::FinishFish;
    noStaminaHit_ = true;
    fishSuccess = caught;
}

}  // namespace kyv
