/*
 * Builds the game controller, runs its frame and takes it down. Each `update` steps the boot, then
 * handles the queued events and views. Map objects join the object pass through `addUpdate`, which
 * worker threads may call as well.
 */
#include "core/MainGame.h"

#include "actors/player/Player.h"
#include "core/ObjectPass.h"
#include "engine/net/HttpClient.h"
#include "engine/scene/Stage.h"
#include "foundation/SoundSystem.h"
#include "foundation/events/EventMgr.h"
#include "foundation/ui/UIViewMgr.h"
#include "world/objects/MapObject.h"

namespace kyv {
namespace {

constexpr int kWorkerCount = 3;

}  // namespace

MainGame::MainGame()
    : windowSize(engine::windowSize()),
      objectPass_(std::make_unique<ObjectPass>(kWorkerCount)),
      http_(std::make_unique<net::HttpClient>()) {
    instance = this;
    GameHooks::instance = this;
    createLayers();
    fillMineHooks();
}

MainGame::~MainGame() {
    shutDown();
    // A newer game may have taken over the pointers, which must then stay as they are.
    if (instance == this) {
        instance = nullptr;
        GameHooks::instance = nullptr;
    }
}

Ref<MainGame> MainGame::create() {
    Ref<MainGame> game = make<MainGame>();
    game->scheduleUpdate();
    return game;
}

// Runs a second time from the destructor when the application has already called it.
void MainGame::shutDown() {
    hotUpdater_.reset();
    // The workers stop before the world is released, so none can touch an object that is going
    // away.
    objectPass_->stop();
    releaseWorld();
    leaveForGood();
}

void MainGame::update(float dt) {
    if (SoundSystem::instance) {
        SoundSystem::instance->update();
    }
    if (pathMarker) {
        // Hidden at the start of each frame, so it shows only if something makes it visible again
        // afterwards.
        pathMarker->setVisible(false);
    }
    stepBoot(dt);
    EventMgr::getInstance()->processEvent();
    UIViewMgr::getInstance()->processQueue();
}

void MainGame::addUpdate(MapObject* object) {
    if (!object) {
        return;
    }
    if (ObjectPass::onWorker()) {
        // Whether it is in the scene is known for sure only once the pass has ended.
        return afterPass([this, object] { addUpdate(object); });
    }
    objectPass_->add(*object);
    if (object->restsOutOfScene()) {
        objectPass_->setResting(*object, !object->isInScene());
    }
}

void MainGame::removeUpdate(MapObject* object) {
    if (object) {
        objectPass_->remove(*object);
    }
}

void MainGame::afterPass(std::function<void()> action) { objectPass_->afterPass(std::move(action)); }

}  // namespace kyv
