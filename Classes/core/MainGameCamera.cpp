/*
 * Keeps one view state, made of zoom, cameraCenter and visibleRect, and places the world camera
 * and the weather from it. Pans, tweens and easing change their own numbers and then go through
 * updateCamera, which picks the centre and leaves the limits to placeCamera. Map y grows downwards
 * and node y upwards, so y is negated where a map position becomes a node position. Until
 * createCameras has run, placeCamera updates the numbers but moves no camera.
 */
#include "core/MainGame.h"

#include "actors/cutscenes/MovieShowMgr.h"
#include "actors/player/Player.h"
#include "actors/weather/Weather.h"
#include "actors/weather/WeatherController.h"
#include "core/Zoom.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Shapes.h"
#include "engine/scene/Stage.h"
#include "world/GameMap.h"

namespace kyv {
namespace {

constexpr float kZoomResponseSeconds = 0.1f;
constexpr float kZoomArrival = 0.01f;
/// A cut-scene may ask for any zoom, and the camera divides by it.
constexpr float kLeastZoom = 0.01f;

// Covers dt / (dt + 0.1) of the gap, a fraction below 1, so a long frame cannot overshoot. A frame
// of 0.1 s closes half the gap, one of 1/60 s a seventh.
float smoothZoom(float zoom, float target, float dt) {
    return dt > 0 ? zoom + (target - zoom) * dt / (dt + kZoomResponseSeconds) : zoom;
}

}  // namespace

void MainGame::createCameras() {
    Scene& scene = *Stage::get().scene();
    worldCamera = make<Camera>(kWorldCameraMask);
    uiCamera = make<Camera>();
    filterSprite_ = make<MeshNode>();
    scene.addChild(worldCamera, 2);
    scene.addChild(uiCamera, 2);
    scene.addChild(filterSprite_, 5);
    setFilterColor(kTransparent, Blend::Normal);
    placeCamera({});
}

Vec2 MainGame::playerNodePosition() const { return player_ ? Vec2{player_->pos.x, -player_->pos.y} : Vec2{}; }

void MainGame::updateCamera() {
    Vec2 center = player_ ? player_->pos : cameraCenter;
    bool panHasEnded = false;
    if (pan_) {
        // A pan without duration is complete at once, which also avoids a division by zero. The
        // last step can take remaining below 0, hence the cap at 1.
        const float progress = pan_->duration > 0 ? std::min(1 - pan_->remaining / pan_->duration, 1.f) : 1;
        center = pan_->start + (pan_->target - pan_->start) * progress;
        panHasEnded = pan_->remaining <= 0;
    }
    placeCamera(center);
    placeWeather(true);
    // Last, since the cut-scene's next step may start another pan.
    if (panHasEnded && std::exchange(pan_, std::nullopt)->nextStep) {
        MovieShowMgr::getInstance()->goNextStep();
    }
}

void MainGame::updateCameraOnSetMap() {
    placeCamera(player_ ? player_->pos : cameraCenter);
    placeWeather(false);
}

void MainGame::placeCamera(Vec2 center) {
    zoom = std::max(zoom, kLeastZoom);
    // Half the window in map units: 1280 pixels at zoom 2 show 640 units, 320 to each side.
    const Vec2 half = windowSize.center() / zoom;
    if (currentMap) {
        center = {clampViewCenter(center.x, half.x, static_cast<float>(currentMap->width * kTileSize)),
                  clampViewCenter(center.y, half.y, static_cast<float>(currentMap->height * kTileSize))};
    }
    cameraCenter = center;
    visibleRect = {center.x - half.x, center.x + half.x, center.y - half.y, center.y + half.y};
    if (worldCamera) {
        worldCamera->setScale(1 / zoom);
        worldCamera->setPosition({visibleRect.left, -visibleRect.maxY});
    }
}

void MainGame::placeWeather(bool shiftParticles) {
    const WeatherController& weather = *WeatherController::getInstance();
    const Vec2 before = weatherContainer_->position();
    Vec2 position{visibleRect.left, -visibleRect.maxY};
    if (!weather.isRaining()) {
        position -= weatherContainer_->size().center() - windowSize.center();
    }
    weatherContainer_->setPosition(position);
    // The exchange stands first so that the flag is set even when no shift is wanted. The first
    // placement has no earlier one to measure a shift from.
    if (std::exchange(weatherPlaced_, true) && shiftParticles) {
        weather.getWeather()->fixParticlePos(position - before);
    }
}

Vec2 MainGame::screenToMap(Vec2 screen) const {
    return {visibleRect.left + screen.x / zoom, visibleRect.maxY - screen.y / zoom};
}

Vec2 MainGame::mapToScreen(Vec2 mapPosition) const {
    return Vec2{mapPosition.x - visibleRect.left, visibleRect.maxY - mapPosition.y} * zoom;
}

void MainGame::initCameraScaleAction(float from, float to, float duration) {
    zoomTween_ = {from, to, duration, duration};
}

void MainGame::initMoveCamera(float dx, float dy, float time, bool nextStep) {
    const Vec2 start = player_ ? player_->pos : cameraCenter;
    // A time of 250 makes a pan of 2.5 s. It starts at the player, even if the view was held
    // elsewhere by the map's edge.
    pan_ = CameraPan{start, start + Vec2{dx, dy}, time / 100, time / 100, nextStep};
}

void MainGame::updateCameraScaleAction(float dt) {
    if (ZoomTween& tween = zoomTween_; tween.remaining > 0) {
        tween.remaining = std::max(tween.remaining - dt, 0.f);
        // Linear in the time left: from 1 to 2 with a quarter remaining gives 2 + 0.25 * (1 - 2) =
        // 1.75. At 0 it is exactly the end value.
        zoom = tween.to + tween.remaining / tween.duration * (tween.from - tween.to);
        updateCamera();
    }
}

void MainGame::stepCameraScripts(float dt) {
    // Cut-scenes are timed to a tween that runs at twice the clock.
    updateCameraScaleAction(2 * dt);
    if (pan_) {
        pan_->remaining -= dt;
        updateCamera();
    }
}

void MainGame::setLocalScale(float scale, float dt) {
    // The clamp needs cameraScaleList to be filled and in ascending order.
    zoom = smoothZoom(zoom, std::clamp(scale, cameraScaleList.front(), cameraScaleList.back()), dt);
    updateCamera();
}

void MainGame::snapLocalScale() {
    zoomTarget = nearestZoomLevel(zoom);
    zoomEasing = true;
}

void MainGame::stepZoomEasing(float dt) {
    if (!zoomEasing) {
        return;
    }
    zoom = smoothZoom(zoom, zoomTarget, dt);
    // Each step leaves part of the gap, so this threshold ends the easing. A gap of 1 takes 30
    // frames of 1/60 s.
    if (std::abs(zoom - zoomTarget) < kZoomArrival) {
        zoom = zoomTarget;
        zoomEasing = false;
    }
    updateCamera();
}

}  // namespace kyv
