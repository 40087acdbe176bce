/*
 * Keeps an object's map position, culling bounds, place in the scene and optional skeleton in step
 * with one another. A move recomputes the bounds, and the map hears of it only when they change.
 * Coming into or leaving view then attaches or detaches the node, builds or drops the skeleton,
 * and tells the object pass whether the object still needs updates. Work that reaches beyond the
 * object during a pass is queued through `afterPass`, which skips it once `destroy` has run.
 */
#include "world/objects/MapObject.h"

#include <limits>
#include <numbers>

#include "actors/player/Player.h"
#include "core/ObjectPass.h"
#include "engine/animation/Skeleton.h"
#include "systems/game/GameHooks.h"
#include "world/GameMap.h"

namespace kyv {

MapObject::MapObject(OutOfScene outOfScene) : outOfScene_(outOfScene) {}

MapObject::~MapObject() { dropSpine(); }

Ref<MapObject> MapObject::createWithSpriteFrame(SpriteFrame* frame) {
    if (!frame) {
        return nullptr;
    }
    Ref<MapObject> object = make<MapObject>();
    object->setFrame(frame);
    return object;
}

Ref<MapObject> MapObject::createWithSpriteFrameName(const std::string& name) {
    const Ref<SpriteFrame> frame = frames::find(name);
    return createWithSpriteFrame(frame ? frame : frames::get("item_bag_wutu"));
}

void MapObject::setMapPos(int col, int row) {
    mapCol = col;
    mapRow = row;
}

void MapObject::setParentMap(GameMap* map) {
    // Setting the same map again keeps the current random stream, and so does a null map.
    if (map && map != parentMap.get()) {
        random_ = map->chance().fork();
    }
    parentMap = map;
}

void MapObject::setPos(Vec2 position, bool updateZ) {
    mapPos = position;
    // Map y grows downwards and node y upwards, so map (100, 250) becomes node (100, -250).
    setPosition({position.x, -position.y});
    updateBoundary();
    if (updateZ) {
        setZ(kDefaultZ, kDefaultOrder);
    }
    // The skeleton is a sibling, not a child, so it does not follow the node by itself.
    if (spine) {
        spine->setPosition(this->position());
        spine->setZ(z());
        spine->setLocalOrder(localOrder());
    }
}

void MapObject::setZ(float depth, int order) {
    // With the foot at y 300 the defaults give depth 64235 and order 310: further down the map
    // means less depth and a later order.
    setZ(depth == kDefaultZ ? depthAt(mapPos.y) : depth);
    setLocalOrder(order == kDefaultOrder ? orderAt(mapPos.y) : order);
    if (spine) {
        spine->setZ(z());
        spine->setLocalOrder(localOrder());
    }
}

void MapObject::updateBoundary() {
    const Rect box = frame() ? frame()->trimmedBox() : Rect{};
    const Vec2 pivot = frame() ? frame()->size.at(frame()->anchor.value_or(anchor())) : Vec2{};
    // The trimmed box counts upwards from the frame's lower edge. At (200, 300), with pivot (50,
    // 0) and box (10, 5, 80, 90), x spans 160 to 240 and y 205 to 295. Without a frame the bounds
    // shrink to the point `mapPos`.
    const float minX = mapPos.x - pivot.x + box.x;
    const float maxY = mapPos.y + pivot.y - box.y;
    setBoundary(minX, minX + box.width, maxY - box.height, maxY);
}

void MapObject::setBoundary(float minX, float maxX, float minY, float maxY) {
    if (minX == boundMinX && maxX == boundMaxX && minY == boundMinY && maxY == boundMaxY) {
        return;
    }
    boundMinX = minX;
    boundMaxX = maxX;
    boundMinY = minY;
    boundMaxY = maxY;
    if (GameMap* map = parentMap) {
        map->onBoundaryChanged(*this);
    }
}

void MapObject::setBoundaryFromSpine() {
    const Rect box = spine->bounds();
    // Only the box's height is used for y, so its foot lies on `mapPos.y` whatever `box.y` is. The
    // skeleton must be built before this is called.
    setBoundary(mapPos.x + box.x, mapPos.x + box.maxX(), mapPos.y - box.height, mapPos.y);
}

void MapObject::updateVisible(float left, float right, float top, float bottom) {
    showInView(meetsView(left, right, top, bottom));
}

void MapObject::showInView(bool inView) {
    if (!parentMap) {
        setVisible(inView);
    } else if (inView && !isAttached()) {
        parentMap->addChild(this);
    } else if (!inView && isAttached()) {
        removeFromParent(false);
    }
    // This is also where `unloadSpine` takes effect, since it only clears the flag.
    if (!isAttached() || !spineEnabled) {
        dropSpine();
    } else if (!spine) {
        setSpineRes();
    }
}

void MapObject::onEnter() {
    Sprite::onEnter();
    if (outOfScene_ != OutOfScene::Updates && GameHooks::instance) {
        GameHooks::instance->objectPass().setResting(*this, false);
    }
}

void MapObject::wake() {
    if (GameHooks::instance && !ObjectPass::onWorker()) {
        GameHooks::instance->objectPass().setResting(*this, false);
    }
}

void MapObject::restIfIdle() {
    if (isInScene() || !idleUntil()) {
        return;
    }
    // Decided again once the pass has ended, since what ran before may have woken it.
    afterPass([this] {
        if (const auto until = isInScene() ? std::nullopt : idleUntil(); until && GameHooks::instance) {
            GameHooks::instance->objectPass().restUntil(*this, *until);
        }
    });
}

void MapObject::onExit() {
    Sprite::onExit();
    // A `RestsWhenIdle` object is not put to rest here; `restIfIdle` does that from its own
    // update.
    if (restsOutOfScene() && GameHooks::instance) {
        GameHooks::instance->objectPass().setResting(*this, true);
    }
}

void MapObject::detach() {
    dropSpine();
    removeFromParent(false);
}

void MapObject::destroy() {
    // Leaving the parent may release the last other reference, so this one keeps the object alive
    // to the end of the call.
    const Ref<MapObject> self(this);
    destroyed_ = true;
    if (GameHooks::instance) {
        GameHooks::instance->removeUpdate(this);
    }
    unscheduleUpdate();
    dropSpine();
    removeAllChildren();
    removeFromParent();
}

void MapObject::loadSpine(const std::string& resource, std::function<void()> onLoaded) {
    // Compared before `spineRes` is overwritten. A different resource rebuilds a shown skeleton at
    // once; the same one leaves it running, and the new callback waits for the next build.
    const bool replacesShown = spine && resource != spineRes;
    spineEnabled = true;
    spineRes = resource;
    onSpineLoaded_ = std::move(onLoaded);
    if (replacesShown) {
        setSpineRes();
    }
}

void MapObject::unloadSpine() { spineEnabled = false; }

void MapObject::setSpineRes() {
    dropSpine();
    if (!isAttached()) {
        return;
    }
    spine = Skeleton::load(spineRes);
    if (spine->hasAnimation("idle")) {
        spine->play("idle", true);
    }
    spine->setPosition(position());
    spine->setZ(z() + 1);
    spine->setCameraMask(cameraMask());
    // Called after "idle" has started, so the callback can replace that animation.
    if (onSpineLoaded_) {
        onSpineLoaded_();
    }
    parent()->addChild(spine, localOrder() - 1);
    updateBoundary();
    setVisible(true);
}

void MapObject::dropSpine() {
    if (spine) {
        spine->removeFromParent();
        spine = nullptr;
    }
}

void MapObject::playSpine(const std::string& animation, bool loop) {
    if (spine) {
        spine->play(animation, loop);
    }
}

void MapObject::removeTimer() {
    if (parentMap) {
        parentMap->removeFarmList(mapCol, mapRow);
    }
}

void MapObject::draw(Canvas& canvas) {
    if (!spine) {
        Sprite::draw(canvas);
    }
}

void MapObject::afterPass(std::function<void()> work) {
    // The reference keeps the object alive while the work is queued, and the flag is read when the
    // work runs, not when it is queued.
    auto unlessDestroyed = [self = Ref<MapObject>(this), work = std::move(work)] {
        if (!self->destroyed_) {
            work();
        }
    };
    if (GameHooks::instance) {
        GameHooks::instance->afterPass(std::move(unlessDestroyed));
    } else {
        unlessDestroyed();
    }
}

// The exchange comes last, so a report held back by `waitAction` stays pending for a later call.
bool MapObject::takeDeathReport() { return deathPending && !waitAction && std::exchange(deathPending, false); }

bool MapObject::touchesCollisionBox(int itemId, Vec2 origin, float x, float y) {
    const auto& boxes = GameHooks::instance->getMoveCollisionInfoMap();
    const auto found = boxes.find(itemId);
    if (found == boxes.end()) {
        return true;
    }
    const auto& box = found->second;
    // `origin` is the lower-left corner and y grows downwards, hence the subtracted height: from y
    // 200, a box 60 high without offset covers 140 to 200. The body is 75 by 100, centred on (x,
    // y).
    const Rect solid{origin + Vec2{box.offsetX, box.offsetY - box.high}, Size{box.width, box.high}};
    return solid.intersects({x - 37.5f, y - 50, 75, 100});
}

float MapObject::distanceToPlayer() const {
    // Infinity without an avatar makes every "is it near" test fail.
    return Player::instance ? mapPos.distanceTo(Player::instance->pos) : std::numeric_limits<float>::infinity();
}

bool MapObject::isPlayerMoving() { return Player::instance && Player::instance->isMoving(); }

int MapObject::mapId() const { return parentMap ? parentMap->mapId : 0; }

Vec2 MapObject::cellCentre() const { return Vec2{mapCol + 0.5f, mapRow + 0.5f} * kTileSize; }

Vec2 MapObject::cellFoot() const { return Vec2{mapCol, mapRow + 1} * kTileSize; }

float MapObject::swayAngle(float amplitude) const {
    // One full sine wave: the swing peaks at 0.075 s, crosses zero at 0.15 s, peaks the other way
    // at 0.225 s and is back at 0.3 s.
    return std::sin(animTimer / kSwaySeconds * 2 * std::numbers::pi_v<float>) * amplitude;
}

}  // namespace kyv
