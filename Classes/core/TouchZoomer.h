#pragma once

#include <map>

#include "engine/scene/Input.h"
#include "engine/scene/Layers.h"
#include "foundation/Common.h"

namespace kyv {

/// The invisible layer over the map: one finger sends the avatar somewhere, two zoom. Main thread.
class TouchZoomer : public Layer {
public:
    /// The layer that exists, or a new one.
    static Ref<TouchZoomer> create();
    /// Null while the game does not run.
    static TouchZoomer* getInstance() { return instance_; }
    static void eradicate();

    /// Starts to listen.
    void initialize();
    void update(float dt) override;

    void onTouchBegan(const Touch& touch);
    void onTouchMoved(const Touch& touch);
    void onTouchEnded(const Touch& touch);
    void onTouchCancelled(const Touch& touch);
    void clickMoveHandle(const Touch& touch);

private:
    void showMarker(Vec2 mapPosition, bool reachable);
    void removeMarker();

    static inline Weak<TouchZoomer> instance_;

    std::map<int, Vec2> touches_;
    float startDistance_ = 0;
    float startScale_ = 1;
    Weak<Node> marker_;
};

}  // namespace kyv
