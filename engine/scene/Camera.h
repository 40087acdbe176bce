#pragma once

#include "engine/scene/Node.h"

namespace engine {

/// An orthographic view of the nodes whose camera mask has its flag; it works while it is visible in the running scene.
/// Its position is the lower-left corner of the view and its scale zooms about that point. Cameras with higher flags
/// draw first, so the default flag is on top. A scene without any camera is seen through a default one.
class Camera : public Node {
public:
    explicit Camera(unsigned flag = kDefaultCameraMask) : flag_(flag) {}

    unsigned flag() const { return flag_; }
    /// The part of the world that fills the window.
    Rect view() const;
    Vec2 screenToWorld(Vec2 screen) const;
    Vec2 worldToScreen(Vec2 world) const;

protected:
    void onEnter() override;
    void onExit() override;

private:
    unsigned flag_;
};

}  // namespace engine
