#pragma once

#include <bitset>

#include "engine/scene/Input.h"
#include "foundation/Common.h"

namespace kyv {

/// The state of the keyboard, to be asked at any point of a frame. Main thread.
class InputManager {
public:
    static inline InputManager* instance = nullptr;

    /// The one manager; the first call makes it listen.
    static InputManager* create();
    /// Has `update` run at the end of every frame.
    void schedule();
    void update() { previous_ = current_; }

    bool getKeyDown(Key key) const { return current_[indexOf(key)]; }
    /// Went down since the last update.
    bool getKeyPress(Key key) const { return getKeyDown(key) && !previous_[indexOf(key)]; }
    bool getKeyHold(Key key) const { return getKeyDown(key) && previous_[indexOf(key)]; }
    /// Went up since the last update.
    bool getKeyRelease(Key key) const { return !getKeyDown(key) && previous_[indexOf(key)]; }

    void onKeyPressed(Key key) { current_.set(indexOf(key)); }
    void onKeyReleased(Key key) { current_.reset(indexOf(key)); }

private:
    InputManager();
    static std::size_t indexOf(Key key) { return static_cast<std::size_t>(key); }

    Subscription listener_;
    std::bitset<256> current_;
    std::bitset<256> previous_;
};

}  // namespace kyv
