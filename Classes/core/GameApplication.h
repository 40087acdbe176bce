#pragma once

#include "engine/host/Application.h"
#include "foundation/Common.h"

namespace kyv {

/// The game as its host sees it: it starts the scene and the scripts, and pauses with the window. Main thread.
class GameApplication : public Application {
public:
    static Size getDesignResolutionSize();

    void prepare() override;
    bool launch() override;
    void enterBackground() override;
    void enterForeground() override;
    void shutDown() override;
};

}  // namespace kyv

/// Makes the process's application, in place of any earlier one.
extern "C" engine::Application* kyvEntry();
