/*
 * Builds and drives the nodes laid over the maps: the colour filter, weather, darkness with its
 * lights, the path marker and the charge bar. Nodes that belong to the world go through
 * addOverMap, which gives them the world camera, while the path marker and the brief light of
 * onDrawLight are placed in window coordinates on the stage's scene. createLayers makes the
 * lasting layers, and the other methods make, reuse or remove their nodes on demand. The parts of
 * the dark environment are found again by name.
 */
#include "core/MainGame.h"

#include "actors/weather/Weather.h"
#include "actors/weather/WeatherController.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Scheduler.h"
#include "engine/scene/Shapes.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/Stage.h"
#include "foundation/labels/PLabel.h"
#include "foundation/ui/BaseView.h"
#include "world/GameMap.h"

namespace kyv {
namespace {

constexpr Color kDarkness{1, 1, 1};
constexpr float kDarknessSide = 15000;
// The order counts: createDarkEnvironment unpacks the names as layer, fixed light and player's
// light. removeDarkEnvironment goes through the same list, so a part whose name is not in it would
// be left behind.
constexpr std::array kDarkEnvironmentNames = {"darkLayer_", "light_1", "light_2"};

/// Puts a node into the world, over the maps.
template <class T>
Ref<T> addOverMap(Node& parent, Ref<T> node, int order, float z, Vec2 position) {
    node->setCameraMask(kWorldCameraMask);
    node->setZ(z);
    node->setPosition(position);
    parent.addChild(node, order);
    return node;
}

Ref<Sprite> makeLight(std::string_view name) {
    Ref<Sprite> light = make<Sprite>("res/bg/rn.png");
    light->setName(name);
    light->setOpacity(100);
    // Additive blending makes the light brighten what lies beneath it, where normal blending would
    // cover it.
    light->setBlend(Blend::Additive);
    return light;
}

Ref<Node> makeChargeBar() {
    const Ref<ui::Image> bar = make<ui::Image>("mainUI/xuLiBg.png");
    bar->add<ui::Image>("mainUI/xuLiBar.png").setNormalizedPosition(kCenter);

    const Ref<PLabel> label = PLabel::createWithTTF("", std::string(kGameFont), 28);
    // updateXuLiUI looks the label up by this name and uses the result without a null test, so the
    // two must change together.
    label->setName("timeText");
    label->setTextColor(kBlack);
    label->setAnchor(kCenter);
    label->setNormalizedPosition(kCenter);
    bar->addChild(label);
    return bar;
}

}  // namespace

void MainGame::createLayers() {
    constexpr float kWholeWorld = 99999;
    constexpr float kOutOfSight = 999999;
    colorLayer_ =
        addOverMap(*this, make<ColorLayer>(kTransparent, Size{kWholeWorld, kWholeWorld}), 100, 1, {0, -kWholeWorld});

    // The container starts far above the world, so it is not seen until something moves it into
    // view.
    weatherContainer_ = addOverMap(*this, make<Layer>(), 99, 2, {0, kOutOfSight});
    weatherContainer_->setSize(windowSize * 2);
    WeatherController::getInstance()->getWeather()->setContainer(weatherContainer_);

    // The layer begins with no size and hidden, so code that shows it has to give it a size first.
    darkLayer_ = addOverMap(*this, make<ColorLayer>(kDarkness.withAlpha(142), Size{}), 101, 0.7f, {0, -kDarknessSide});
    darkLayer_->setVisible(false);
}

void MainGame::createPathMarker() {
    // The marker is made once and then reused, since postInitialize runs again on each boot. Every
    // call leaves it hidden.
    if (!pathMarker) {
        pathMarker = make<Sprite>("pathfinding");
        pathMarker->setPosition(windowSize.center());
        Stage::get().scene()->addChild(pathMarker);
    }
    pathMarker->setVisible(false);
}

void MainGame::setFilterColor(Color color, Blend blend) {
    std::vector<Vertex> corners;
    for (const Vec2 corner : {Vec2{0, 0}, Vec2{0, 1}, Vec2{1, 0}, Vec2{1, 1}}) {
        // The unit corner serves twice, as the texture coordinate and, scaled by the window, as
        // the position. In a window of 1280 by 720, corner (1, 1) lies at (1280, 720).
        corners.push_back({windowSize.at(corner), 0, color, corner});
    }
    // Two triangles share the diagonal between corners 1 and 2, and this index order gives both
    // the same winding.
    filterSprite_->setGeometry(std::move(corners), {0, 1, 2, 3, 2, 1});
    filterSprite_->setBlend(blend);
    filterSprite_->setVisible(color.a > 0);
}

void MainGame::createDarkEnvironment() {
    // Clearing first keeps a second call from stacking another layer and lights under the same
    // names.
    removeDarkEnvironment();
    const auto [layerName, fixedLightName, playerLightName] = kDarkEnvironmentNames;
    // The dark layer has order 98 and both lights 99, so the lights are drawn over the darkness
    // and not under it.
    addOverMap(*this, make<ColorLayer>(kDarkness, Size{kDarknessSide, kDarknessSide}), 98, 0.7f, {0, -kDarknessSide})
        ->setName(layerName);
    addOverMap(*this, makeLight(fixedLightName), 99, 0.4f, {820, -1255});
    // Only this light is remembered, because mainGame moves it along with the player every frame.
    playerLight_ = addOverMap(*this, makeLight(playerLightName), 99, 0.4f, playerNodePosition());
}

void MainGame::removeDarkEnvironment() {
    for (const char* name : kDarkEnvironmentNames) {
        removeChildByName(name);
    }
}

void MainGame::onDrawLight() {
    const Ref<Sprite> light = make<Sprite>("res/bg/r.png");
    light->setScale(1.8f);
    light->setPosition(windowSize.center() - Vec2{100, 0});
    Stage::get().scene()->addChild(light);
    // The light is taken off again by the posted task, and the captured reference keeps it alive
    // until that has run.
    scheduler::post([light] { light->removeFromParent(); });
}

void MainGame::updateXuLiUI(bool show, int value) {
    constexpr int kAboveAllObjects = 65555;
    // Without a map there is nothing to attach the bar to, so that case is treated like a request
    // to hide it. A bar that was never made is not made just to be hidden.
    if (!show || !currentMap) {
        if (chargeBar_) {
            chargeBar_->setVisible(false);
        }
        return;
    }
    // The local reference keeps a newly made bar alive until addChild gives it a parent.
    const Ref<Node> bar = chargeBar_ ? Ref<Node>(chargeBar_.get()) : makeChargeBar();
    chargeBar_ = bar;
    if (bar->parent() != currentMap.get()) {
        currentMap->addChild(bar, kAboveAllObjects);
    }
    bar->setVisible(true);
    bar->setCameraMask(kWorldCameraMask);
    // The position is set only here, so the bar follows the player only as often as this method is
    // called.
    bar->setPosition(playerNodePosition());
    bar->childByName<PLabel>("timeText")->setString(std::to_string(value));
}

}  // namespace kyv
