/*
 * Tracks the keys: callbacks change the current state at once, and the scheduled `update` copies
 * it, which ends each press or release.
 */
#include "core/InputManager.h"

#include "engine/scene/Scheduler.h"
#include "engine/scene/Stage.h"

namespace kyv {

InputManager::InputManager()
    : listener_(input::watchKeys([this](Key key, bool down) { down ? onKeyPressed(key) : onKeyReleased(key); })) {}

InputManager* InputManager::create() {
    static InputManager manager;
    return instance = &manager;
}

void InputManager::schedule() {
    scheduler::every("key", Stage::kFrameTime, [this](float) { update(); });
}

}  // namespace kyv
