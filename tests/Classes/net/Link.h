#pragma once

#include "net/WSManager.h"
#include "tests/support/game/ModelTest.h"

namespace kyv {

using test::Frames;

/// The open link of user 12345. The controller exists but takes no steps.
class Link : public test::ModelTest {
protected:
    Link() {
        loadSampleData();
        game().userId = 12345;
    }

    static WSManager& link() { return *WSManager::instance; }
    void waitUntilOpen() {
        ASSERT_TRUE(waitInRealTime([] { return link().connected; }));
    }
};

}  // namespace kyv
