#pragma once

#include <gtest/gtest.h>

#include "core/MainGame.h"
#include "engine/net/Network.h"
#include "net/WSManager.h"
#include "systems/items/Backpack.h"
#include "systems/visits/VisitSystem.h"
#include "tests/support/Harness.h"
#include "tests/support/LoopbackServer.h"

namespace kyv {

/// An open link to a server that only records and does as it is told. The controller exists but takes no steps.
class Link : public test::Harness {
protected:
    using Frames = std::vector<std::string>;

    void SetUp() override {
        scene();
        MainGame::initDataSingletons();
        Backpack::init();
        VisitSystem::init();
        WSManager::init();
        game->userId = 12345;
        link().endpoint = server.url("ws");
        reconnect();
    }

    static WSManager& link() { return *WSManager::instance; }

    void reconnect() {
        link().connect();
        ASSERT_TRUE(waitInRealTime([] { return link().connected; }));
    }

    /// What has reached the server since the last call.
    Frames sent() {
        const std::string mark = "9999 ";
        link().send(mark);
        Frames frames;
        EXPECT_TRUE(waitInRealTime([&] {
            std::ranges::move(server.takeMessages(), std::back_inserter(frames));
            return std::erase(frames, mark) > 0;
        }));
        return frames;
    }

    test::LoopbackServer server;
    Ref<MainGame> game = make<MainGame>();
};

}  // namespace kyv
