#pragma once

#include "engine/scene/Layers.h"
#include "foundation/Common.h"

namespace kyv {

/// The one scene. It prepares what all drawing needs and, once it runs, creates `MainGame`. Main thread.
class GameScene : public Scene {
public:
    static Ref<GameScene> createScene();
    /// The search paths of the pictures, and the labels' font.
    static void prepareResources();

protected:
    void onEnter() override;
};

}  // namespace kyv
