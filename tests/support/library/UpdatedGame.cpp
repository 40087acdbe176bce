// A game library that is plainly not the game, to be installed as an update.
#include "engine/core/Log.h"
#include "engine/host/Application.h"

namespace {

class UpdatedGame : public engine::Application {
    bool launch() override {
        engine::log::info("the updated library runs");
        engine::host::quit();
        return true;
    }
};

}  // namespace

extern "C" engine::Application* kyvEntry() {
    static UpdatedGame game;
    return &game;
}
