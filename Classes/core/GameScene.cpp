/*
 * Prepares search paths, font and random numbers before the scene is made, and adds the game when
 * the scene is entered.
 */
#include "core/GameScene.h"

#include "core/MainGame.h"
#include "engine/core/Random.h"
#include "engine/io/Files.h"
#include "foundation/Utilities.h"
#include "foundation/labels/PLabel.h"
#include "foundation/ui/BaseView.h"

namespace kyv {

void GameScene::prepareResources() {
    files::addSearchPath("res/");
    files::addSearchPath("res/plist");
    PLabel::initWithFontPath(std::string(kGameFont));
}

Ref<GameScene> GameScene::createScene() {
    prepareResources();
    // The cast keeps the low 32 bits of the milliseconds, which still differ from one start to the
    // next.
    Random::seed(static_cast<std::uint32_t>(currentTimeMicros() / 1000));
    return make<GameScene>();
}

void GameScene::onEnter() { addChild(MainGame::create(), 2); }

}  // namespace kyv
