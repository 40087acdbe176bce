/*
 * Runs a dropped item as a state machine that update steps from New through Flying and Landed to
 * Collected. While it lies, lie checks its expiry, bobs it and may start an automatic pick-up.
 * collect books the item and sends the request at once, so flyToPlayer is only the closing
 * animation. Removal and automatic pick-up are put off with afterPass, and idleUntil tells when a
 * landed drop next needs a step.
 */
#include "world/objects/drops/DropItem.h"

#include <numbers>

#include "actors/player/Player.h"
#include "foundation/Utilities.h"
#include "foundation/events/EventMgr.h"
#include "systems/game/GameHooks.h"
#include "systems/game/RequestHooks.h"
#include "systems/items/Backpack.h"
#include "systems/missions/MissionSystem.h"
#include "systems/team/SocializeSystem.h"
#include "systems/visits/VisitSystem.h"
#include "world/GameMap.h"

namespace kyv {
namespace {

// Launched at 400 and slowed by 2000 a second, a drop rises about 400 * 400 / (2 * 2000) = 40 and
// lands after about 0.4 s.
constexpr float kHopSpeed = 400;
constexpr float kGravity = 2000;
constexpr float kBobHeight = 10;
constexpr float kPickUpReach = 300;
constexpr float kHomingSpeed = 600;

// In a teammate's home, what the guest gathers is the guest's with the grant that lets it gather there: the axe, the
// pickaxe and the sickle come with the second level.
bool playerMayGather() {
    const SocializeSystem& team = *SocializeSystem::instance;
    return GameHooks::instance->isRunning() &&
           (!VisitSystem::instance->isGuest() || (team.isGuest() && team.hasHomePermission(HomePermission::Level2)));
}

}  // namespace

DropItem::DropItem() : MapObject(OutOfScene::RestsWhenIdle) {
    setScale(0.75f);
    setLocalOrder(100);
}

void DropItem::setData(const Item& carried) {
    item = carried;
    const Ref<SpriteFrame> icon = frames::find(item.frameName);
    setFrame(icon ? icon : frames::get("ablankbg"));
}

void DropItem::update(float dt) {
    switch (dropState) {
        case State::New:
            verticalSpeed_ = kHopSpeed;
            height_ = 0;
            dropState = State::Flying;
            break;
        case State::Flying:
            height_ += verticalSpeed_ * dt;
            verticalSpeed_ -= kGravity * dt;
            if (height_ < 0) {
                height_ = 0;
                dropState = State::Landed;
            }
            showAtHeight(height_);
            break;
        case State::Landed: lie(dt); break;
        case State::Collected: flyToPlayer(dt); break;
    }
    restIfIdle();
}

std::optional<std::int64_t> DropItem::idleUntil() const {
    if (dropState != State::Landed) {
        return std::nullopt;
    }
    // lie removes the drop only once the clock is past expiredTime, hence the 1; INT64_MAX is
    // returned as it is because adding to it would overflow.
    return expiredTime == INT64_MAX ? expiredTime : expiredTime + 1;
}

void DropItem::lie(float dt) {
    // Expiry comes before the isAttached test, so a drop out of the scene still runs out.
    if (currentTimeMillis() > expiredTime) {
        return afterPass([this] {
            unregister();
            destroy();
        });
    }
    if (!isAttached()) {
        return;
    }
    // Half a turn a second: one full bob takes 2 s.
    bobPhase_ += dt * std::numbers::pi_v<float>;
    showAtHeight(kBobHeight * std::sin(bobPhase_));
    if (canAutoPickUp && distanceToPlayer() < kPickUpReach) {
        afterPass([this] {
            if (parentMap.get() == GameHooks::instance->currentMap.get() && playerMayGather()) {
                // autoPickUp tests the state again, so of several queued calls only the first
                // collects.
                autoPickUp();
            }
        });
    }
}

void DropItem::flyToPlayer(float dt) {
    const Vec2 way = Player::instance->pos - mapPos;
    const float step = kHomingSpeed * dt;
    if (way.length() > step) {
        return setPos(mapPos + way.normalized() * step, true);
    }
    afterPass([this] {
        destroy();
        postEvent(GameCustomEvent::UPDATE_BACK_PACK);
    });
}

void DropItem::showAtHeight(float height) { setPosition({mapPos.x, height - mapPos.y}); }

bool DropItem::pickUp() {
    if (!canBeTaken()) {
        return false;
    }
    collect();
    return true;
}

bool DropItem::autoPickUp() {
    if (ownerId != GameHooks::instance->userId || !canBeTaken()) {
        return false;
    }
    RequestHooks::instance->sendPlayerPos(Player::instance->pos.x, Player::instance->pos.y);
    collect();
    return true;
}

bool DropItem::canBeTaken() const { return dropState == State::Landed && Backpack::instance->tryPut(item); }

void DropItem::collect() {
    // From here canBeTaken is false, so a second pick-up cannot follow; wake ends the rest of a
    // landed drop so that it flies.
    dropState = State::Collected;
    wake();
    RequestHooks::instance->pickUp(getId());
    MissionSystem::getInstance()->pick(item.itemId, item.amount);
    Item taken = item;
    Backpack::instance->put(taken);
    GameHooks::instance->backpackCheckPending = true;
    // The map forgets the drop now, though it lives on until flyToPlayer destroys it.
    unregister();
}

void DropItem::unregister() {
    // Only its own entry is removed; the id may be unknown or belong to another object.
    if (GameMap* map = parentMap; map && map->getObject(MapObjectKind::DropItem, getId()) == this) {
        map->unregisterObject(MapObjectKind::DropItem, getId());
    }
}

}  // namespace kyv
