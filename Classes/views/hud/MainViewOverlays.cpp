// What the HUD lays over the game for a while: the map-switch screen, stage captions and the mine's controls.

#include "core/MainGame.h"
#include "core/screens/loading/LoadingSwitchView.h"
#include "engine/scene/Layers.h"
#include "foundation/ui/UIViewMgr.h"
#include "views/hud/CustomTaskNode.h"
#include "views/hud/MainStageNode.h"
#include "views/hud/MainView.h"
#include "world/mines/LightSystemController.h"
#include "world/mines/MineSystemController.h"

namespace kyv {
namespace {

// Puts up overlays that last for a while. The map-switch screen counts down from ten seconds:
// showSwitchMapBg() starts it, loadingSwitchTimer() advances it on each step of the HUD, and
// deleteSwitchMapBg() takes the screen away, with the time, the running flag and the view pointer
// shared between them. Captions remove themselves after three seconds, while the mine's controls
// and floor label stay until they are switched off.
constexpr float kMapSwitchSeconds = 10;
constexpr float kCaptionSeconds = 3;

void showMineControls(MainView& hud, bool shown) {
    hud.setShown("Button_2", shown);
    hud.setShown("fireBg", shown);
    // There may be no dark layer, and then only the HUD's two widgets change.
    if (Node* darkness = MainGame::instance->getDarkLayer()) {
        darkness->setVisible(shown);
    }
}

}  // namespace

void MainView::showSwitchMapBg(bool moveAvatar) {
    mapSwitchMovesAvatar_ = moveAvatar;
    mapSwitchRunning_ = true;
    // A further call during a countdown starts it again from the full ten seconds.
    mapSwitchTime_ = kMapSwitchSeconds;
    mapSwitchView_ = UIViewMgr::getInstance()->showView<LoadingSwitchView>(UINAME::LoadingSwitch);
}

void MainView::loadingSwitchTimer(float dt, bool stop) {
    // The countdown stands still while the main view is not shown, and a request to stop is passed
    // over as well.
    if (!mapSwitchRunning_ || !UIViewMgr::getInstance()->isViewShow(UINAME::Main)) {
        return;
    }
    // Ends the count only; the screen itself stays until deleteSwitchMapBg() is called.
    if (stop) {
        mapSwitchRunning_ = false;
        return;
    }
    mapSwitchTime_ -= dt;
    if (mapSwitchTime_ < 0) {
        deleteSwitchMapBg();
        mapSwitchRunning_ = false;
    } else if (mapSwitchView_) {
        // With 4 of the 10 seconds left the bar shows 60. If the screen was closed early, the
        // count runs on without drawing or moving the avatar.
        mapSwitchView_->setPercentValue(100 - 100 * mapSwitchTime_ / kMapSwitchSeconds, 100);
        if (mapSwitchMovesAvatar_) {
            Player::instance->setPosInLoadingProcess();
        }
    }
}

void MainView::deleteSwitchMapBg() {
    UIViewMgr::getInstance()->hideView(UINAME::LoadingSwitch);
    // The timer may still be running, and it tests this pointer before it draws.
    mapSwitchView_ = nullptr;
}

// Only these two stages have a caption; other ids do nothing.
void MainView::showStageText(int stageId) {
    if (stageId == 213) {
        showStageText("-viz: 苏醒-");
    } else if (stageId == 342) {
        showStageText("-viz: 虚幻-");
    }
}

void MainView::showStageText(const std::string& text) {
    if (!parent()) {
        return;
    }
    const Ref<MainStageNode> caption = MainStageNode::create();
    caption->setData(text);
    caption->setName("stageText");
    // Centred, 200 points below the parent's upper edge. The caption hangs on the parent, beside
    // the HUD and not in it.
    caption->setPosition(parent()->size().at({0.5f, 1}) - Vec2{0, 200});
    parent()->addChild(caption);
    caption->runAction(act::sequence({act::delay(kCaptionSeconds), act::removeSelf()}));
}

void MainView::createExitLabel() { showMineControls(*this, true); }

void MainView::clearExitLabel() {
    showMineControls(*this, false);
    // Takes away the torch picture that showLitTorch() placed here, and the fire itself is put out
    // after it.
    widget("fireBg").removeAllChildren();
    LightSystemController::getInstance()->closePlayerFire();
}

void MainView::isShowMineUI(bool show, int mapId) {
    // The label is made at the first showing and afterwards only hidden or shown, so hiding it
    // before that creates nothing.
    if (show && !mineFloorLabel_ && parent()) {
        mineFloorLabel_ = &parent()->add<ui::Text>("", kSerifFont, 40);
        mineFloorLabel_->setName("mineFloor");
        mineFloorLabel_->setTextColor(kWhite);
        mineFloorLabel_->setNormalizedPosition({0.5f, 0.95f});
    }
    if (mineFloorLabel_) {
        mineFloorLabel_->setVisible(show);
        mineFloorLabel_->setString(fmt::format("第  {}  层", MineSystemController::getInstance()->layerOf(mapId)));
    }
}

void MainView::snakeNode(Node* node) {
    constexpr int kShakeTag = 1;
    constexpr Vec2 kJolts[] = {{4, 4.8f},     {-4.4f, 4.8f}, {-7.2f, 3.2f}, {3.2f, -4.4f}, {-4, 4},
                               {2.8f, -5.2f}, {-5.2f, -6},   {3.2f, 6},     {2, 2}};
    // A second shake would take a point of the first for the node's place.
    if (!node || node->hasActions(kShakeTag)) {
        return;
    }
    // Nine moves of 0.018 seconds make a shake of about 0.16 seconds.
    std::vector<Action> steps;
    for (const Vec2 jolt : kJolts) {
        steps.push_back(act::moveBy(0.018f, jolt));
    }
    // The jolts add up to (-5.6, 9.2), not zero, so the node would drift with each shake. Its
    // place is captured here, before the first move.
    steps.push_back(act::call([node, home = node->position()] { node->setPosition(home); }));
    node->runAction(act::sequence(std::move(steps)), kShakeTag);
}

}  // namespace kyv
