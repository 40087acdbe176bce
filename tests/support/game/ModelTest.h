#pragma once

#include <list>

#include "engine/core/Subscription.h"
#include "foundation/events/EventNames.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/game/GameTest.h"

namespace test {

using Frames = std::vector<std::string>;

/// The game's models without a boot: empty tables, no map and no view, on a socket whose other end only listens.
class ModelTest : public kyv::GameTest {
public:
    ModelTest();
    ~ModelTest() override;

    /// Loads what the boot would: the sample's tables, the preloaded sheets, the labels' font and the sounds.
    void loadSampleData();

    /// The frames sent since the last call.
    Frames sent();
    /// Takes a frame as if the server had sent it, and delivers the events.
    void receive(std::string_view frame);
    void deliverEvents();
    /// The numbers that the events of this name carry from now on; 0 for one without.
    std::vector<int>& listen(kyv::EventName name);

protected:
    LoopbackServer& otherEnd() { return server_; }

private:
    LoopbackServer server_;
    engine::Ref<kyv::MainGame> game_;
    std::list<std::vector<int>> heard_;
    std::vector<engine::Subscription> listeners_;
};

}  // namespace test
