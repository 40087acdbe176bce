/*
 * Connects the host's life cycle to the game. `launch` sets up the stage, runs the scene and then
 * starts the scripts; the scene creates `MainGame` once it is entered. The background calls pause
 * and resume the stage and the sound.
 */
#include "core/GameApplication.h"

#include "core/GameScene.h"
#include "core/InputManager.h"
#include "core/MainGame.h"
#include "engine/io/Files.h"
#include "engine/io/Settings.h"
#include "engine/scene/Stage.h"
#include "engine/script/Script.h"
#include "foundation/SoundSystem.h"
#include "foundation/ui/BaseView.h"
#include "lua/KyvModule.h"
#include "net/Endpoints.h"

namespace kyv {

Size GameApplication::getDesignResolutionSize() { return kDesignSize; }

void GameApplication::prepare() {
    // The loading screen's largest pictures, which its first frame would otherwise decode while the player waits.
    const std::array<std::string, 2> pictures{"res/bg/spineBg_2.png", "res/plist/login.png"};
    textures::decodeAhead(pictures);
}

bool GameApplication::launch() {
    host::setWindowTitle("kyv");
    Stage& stage = Stage::get();
    stage.setShowsStatistics(true);

    // The height is fixed, and the width follows the screen's shape.
    const float height = getDesignResolutionSize().height;
    // On a frame of 1920 by 1080, a design height of 720 gives a scale of 1.5 and a width of 1280.
    stage.setDesignSize({stage.frameSize().width / (stage.frameSize().height / height), height});

    const Ref<GameScene> scene = GameScene::createScene();
    InputManager::create()->schedule();
    stage.runScene(scene);

    register_all_cpp_kyv(script::state());
    // Set before the entry script is executed, so that it is in force for that one too.
    script::setCipher(settings::getString(setting::kScriptKey), settings::getString(setting::kScriptSign));
    for (const char* folder : {"src/64bit", "src", "res"}) {
        files::addSearchPath(folder);
    }
    return script::executeFile("mainEntry.lua") == 0;
}

void GameApplication::enterBackground() {
    Stage::get().setPaused(true);
    // The sound is created only later in the boot, so the window may lose focus before it exists.
    if (SoundSystem::instance) {
        SoundSystem::instance->suspend();
    }
}

void GameApplication::enterForeground() {
    Stage::get().setPaused(false);
    if (SoundSystem::instance) {
        SoundSystem::instance->resume();
    }
}

void GameApplication::shutDown() {
    // The game stops its threads while the sound still exists.
    if (MainGame::instance) {
        MainGame::instance->shutDown();
    }
    SoundSystem::release();
}

}  // namespace kyv

engine::Application* kyvEntry() {
    static std::unique_ptr<kyv::GameApplication> application;
    engine::log::info("kyvEntry");
    // The static pointer keeps ownership, so the caller must not delete the result, and a second
    // call leaves the earlier result dangling.
    application = std::make_unique<kyv::GameApplication>();
    return application.get();
}
