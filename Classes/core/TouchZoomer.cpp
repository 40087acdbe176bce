/*
 * Keeps the position of each finger on the layer and turns the fingers into a zoom, a collected
 * job or a walk. A second finger records the starting distance and zoom, `update` scales by how
 * far the two have since moved apart, and the lift of one snaps the zoom. A lone finger that lifts
 * goes on to `clickMoveHandle`, which searches a path and marks the spot. The handlers share
 * `touches_`, whose size picks the gesture.
 */
#include "core/TouchZoomer.h"

#include "actors/cutscenes/MovieShowMgr.h"
#include "actors/player/Player.h"
#include "actors/player/Reach.h"
#include "core/MainGame.h"
#include "engine/ui/Image.h"
#include "foundation/ui/MsgMgr.h"
#include "systems/crafting/CraftManager.h"
#include "world/GameMap.h"

namespace kyv {
namespace {

constexpr std::size_t kPinchFingers = 2;
constexpr std::size_t kCollectFingers = 5;
constexpr float kMarkerSeconds = 1;
constexpr int kMarkerOrder = 101;

void collectFirstJob() {
    const CraftManager::Jobs& jobs = CraftManager::instance->getQueueList();
    if (!jobs.empty() && jobs.front()->done) {
        CraftManager::instance->finishQueue(jobs.front().get());
    }
}

}  // namespace

Ref<TouchZoomer> TouchZoomer::create() {
    // The static pointer is weak, so the caller must keep the returned reference or the new layer
    // dies.
    Ref<TouchZoomer> layer = instance_ ? Ref<TouchZoomer>(instance_.get()) : make<TouchZoomer>();
    instance_ = layer;
    return layer;
}

void TouchZoomer::eradicate() {
    // Clears the pointer before the layer is taken down, so `getInstance` already gives null
    // during the removal and a second call does nothing.
    if (TouchZoomer* layer = std::exchange(instance_, nullptr)) {
        layer->removeMarker();
        layer->removeFromParent();
    }
}

void TouchZoomer::initialize() {
    setTouchListener([this](const Touch& touch) {
        switch (touch.phase) {
            case TouchPhase::Began: return onTouchBegan(touch);
            case TouchPhase::Moved: return onTouchMoved(touch);
            case TouchPhase::Ended: return onTouchEnded(touch);
            case TouchPhase::Cancelled: return onTouchCancelled(touch);
        }
    });
}

void TouchZoomer::update(float dt) {
    // Fingers that began on the same point have distance 0, which must not become the divisor.
    // Starting at 200 apart with zoom 1, a distance of 300 asks for 1.5.
    if (touches_.size() == kPinchFingers && startDistance_ > 0) {
        const float distance = touches_.begin()->second.distanceTo(touches_.rbegin()->second);
        MainGame::instance->setLocalScale(startScale_ * distance / startDistance_, dt);
    }
}

void TouchZoomer::onTouchBegan(const Touch& touch) {
    // Tested before the new finger is stored, so a size of 1 means that this is the second one.
    if (touches_.size() == 1) {
        startDistance_ = touches_.begin()->second.distanceTo(touch.position);
        startScale_ = MainGame::instance->zoom;
        MainGame::instance->zoomEasing = false;
    }
    touches_[touch.id] = touch.position;
    if (touches_.size() == kCollectFingers) {
        collectFirstJob();
    }
}

void TouchZoomer::onTouchMoved(const Touch& touch) {
    // Without this test, the assignment would add an unknown finger and upset the counts that
    // choose the gesture.
    if (touches_.contains(touch.id)) {
        touches_[touch.id] = touch.position;
    }
}

// Any last finger is a tap where it lifts, also after a drag or a pinch.
void TouchZoomer::onTouchEnded(const Touch& touch) {
    // Must be worked out first, since `onTouchCancelled` erases the finger.
    const bool isTap = touches_.size() == 1 && touches_.contains(touch.id);
    onTouchCancelled(touch);
    if (!isTap || MovieShowMgr::getInstance()->getCurShowId() != 0) {
        return;
    }
    if (Player::instance->isFishing()) {
        showToast("正在钓鱼中");
    } else {
        clickMoveHandle(touch);
    }
}

void TouchZoomer::onTouchCancelled(const Touch& touch) {
    if (touches_.size() == kPinchFingers) {
        MainGame::instance->snapLocalScale();
    }
    touches_.erase(touch.id);
}

void TouchZoomer::clickMoveHandle(const Touch& touch) {
    Player& player = *Player::instance;
    GameMap* map = MainGame::instance->currentMap;
    const Vec2 point = MainGame::instance->screenToMap(touch.position);
    const MapCell target = reach::cellAt(point);
    const MapCell from = reach::cellAt(player.pos);
    if (!map || target == from) {
        return;
    }
    removeMarker();
    const MAPBLOCK* block = map->getMapBlock(target.col, target.row);
    if (!block) {
        return;
    }

    bool reachable = !block->blocked;
    if (reachable) {
        // An automatic walk may still be searching in the same field.
        player.joinPathThread();
        map->targetToBlock(Player::kPathfindingId, target.col, target.row, true, false, false, -1, -1, -1, true);
        // The search fills the field from the target, so one look at the player's own cell tells
        // whether the two are connected. A blocked target skips the search and only gets the other
        // marker.
        reachable = map->getHeatValue(Player::kPathfindingId, from.col, from.row) != kNoPath;
    }
    if (reachable) {
        player.standPos = reach::centreOf(target);
        player.setState(Player::PlayerState::CLICK_MOVE);
        if (player.compassSprite) {
            player.compassSprite->setVisible(false);
        }
    }
    showMarker(point, reachable);
}

void TouchZoomer::showMarker(Vec2 mapPosition, bool reachable) {
    const Ref<ui::Image> marker = make<ui::Image>(reachable ? "mainUI/biaoshi.png" : "Minimap/cilubutong.png");
    marker->setPosition({mapPosition.x, -mapPosition.y});
    marker->setCameraMask(kWorldCameraMask);
    marker->runAction(act::sequence({act::delay(kMarkerSeconds), act::removeSelf()}));
    MainGame::instance->addChild(marker, kMarkerOrder);
    // The parent owns the marker, which removes itself after `kMarkerSeconds`; the weak pointer
    // lets `removeMarker` take it away sooner.
    marker_ = marker;
}

void TouchZoomer::removeMarker() {
    if (marker_) {
        marker_->removeFromParent();
    }
}

}  // namespace kyv
