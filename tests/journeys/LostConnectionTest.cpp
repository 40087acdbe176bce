#include "actors/player/Player.h"
#include "core/ObjectPass.h"
#include "engine/core/Clock.h"
#include "engine/io/Settings.h"
#include "engine/net/Network.h"
#include "net/Endpoints.h"
#include "net/WSManager.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/game/Journey.h"

namespace kyv {
namespace {

/// Has the server cut the connection when it next gets a frame that starts so.
void dropAt(server::LocalServer& server, std::string start) {
    server.observeRequests([start = std::move(start), dropped = false](std::string_view frame) mutable {
        return frame.starts_with(start) && !std::exchange(dropped, true);
    });
}

TEST_F(Journey, LostConnection) {
    enterFarm();
    grant(12006, 7);
    const std::size_t maps = game().mapTable.size();
    const std::size_t objects = game().objectPass().size();
    const Vec2 position = Player::instance->pos;

    int logins = 1;
    const auto expectBackInGameAfter = [&](int moreLogins) {
        waitUntilLoaded();
        // Long enough for a second reset to show itself.
        runFor(3);
        EXPECT_TRUE(game().isLoaded());
        EXPECT_EQ(logCount("SEND AUTH"), logins += moreLogins);
        EXPECT_EQ(views().getUiCounts(), 0);
        EXPECT_FALSE(isShowing("reset"));
        EXPECT_EQ(game().mapTable.size(), maps);
        EXPECT_NEAR(game().objectPass().size(), objects, objects / 4 + 10);
        EXPECT_EQ(Player::instance->pos, position);
        EXPECT_EQ(inBackpack(12006), 7);
    };

    {
        SCOPED_TRACE("in play");
        server().dropConnections();
        runFor(1);
        EXPECT_EQ(textOf("reset/text"), "正在重新连接...");
        snapshot("reconnecting");
        waitForState(BootState::PrepareConnect);
        expectBackInGameAfter(1);
    }
    // In the first batch, among the maps, in the last batch, and behind the loading screen of the running game.
    for (const char* request : {"0024", "0026", "0025", "0097"}) {
        SCOPED_TRACE(request);
        server().dropConnections();
        waitForState(BootState::PrepareConnect);
        dropAt(server(), request);
        step();
        waitForState(BootState::PrepareConnect);
        expectBackInGameAfter(2);
    }
    {
        SCOPED_TRACE("at the login");
        dropAt(server(), "1000");
        server().dropConnections();
        waitForState(BootState::WaitForAuth);
        waitForState(BootState::Connect);
        expectBackInGameAfter(2);
    }
    {
        SCOPED_TRACE("at the real-name form");
        server().dropConnections();
        waitForState(BootState::WaitForAuth);
        // As if the server had asked for the form and then gone, with its real answers unread.
        WSManager::instance->receive("0142 ERROR");
        game().update(0);
        ASSERT_TRUE(isOpen(UINAME::Authentication));
        WSManager::instance->disconnect();
        EXPECT_EQ(game().bootState, BootState::Connect);
        EXPECT_FALSE(isOpen(UINAME::Authentication));
        expectBackInGameAfter(2);
    }
    {
        SCOPED_TRACE("a reload of the maps, which keeps the connection unless that goes too");
        game().bootState = BootState::ReloadMap;
        expectBackInGameAfter(0);
        game().bootState = BootState::ReloadMap;
        dropAt(server(), "0068");
        expectBackInGameAfter(1);
    }
    {
        SCOPED_TRACE("the server is down");
        stopServer();
        waitForState(BootState::WaitForConnection);
        // The prompt keeps its time, ten seconds after the try, on a display that refreshes at half the rate.
        const std::int64_t tried = Clock::millis();
        for (int frames = 0; frames < 295; ++frames) {
            frame(1.f / 30);
        }
        EXPECT_FALSE(isOpen(UINAME::CommomPop));
        waitForState(BootState::WaitForRetry);
        EXPECT_NEAR(Clock::millis() - tried, 10'000, 50);
        snapshot("retry");
        tap(Vec2{20, 20});
        ASSERT_TRUE(isOpen(UINAME::CommomPop)) << "only its buttons close the prompt";

        tap("btn_yes");
        waitForState(BootState::WaitForRetry);
        startServer();
        tap("btn_yes");
        expectBackInGameAfter(1);
    }
    {
        SCOPED_TRACE("a refused token");
        server().revokeTokens(kAccount);
        server().dropConnections();
        waitForState(BootState::WaitForLogin);
        runFor(3);
        EXPECT_TRUE(isOpen(UINAME::LoginPhone));
        EXPECT_EQ(views().getUiCounts(), 1);
        EXPECT_EQ(credentials::load(kTokenKey), std::nullopt);

        // As the login view leaves things.
        game().loginToken = server().tokenFor(kAccount);
        game().bootState = BootState::LoginDone;
        expectBackInGameAfter(2);
    }
    {
        SCOPED_TRACE("giving up");
        stopServer();
        waitForState(BootState::WaitForRetry);
        tap("btn_no");
        waitForState(BootState::WaitForLogin);
        EXPECT_TRUE(isOpen(UINAME::LoginPhone));
        EXPECT_EQ(views().getUiCounts(), 1);
    }
}

// A server that takes each connection and ends it, at the login or in the first batch of requests. The game tries
// again less and less often, and after a few tries waits for the player.
TEST_F(Journey, TriesSpreadOutAndEndAtThePrompt) {
    constexpr int kPatience = 60 * 60;
    enterFarm();
    for (const char* cutAt : {"1000", "0024"}) {
        SCOPED_TRACE(cutAt);
        server().observeRequests([cutAt](std::string_view frame) { return frame.starts_with(cutAt); });
        server().dropConnections();
        const int logins = logCount("SEND AUTH");
        std::vector<std::int64_t> tries;
        for (int frame = 0; frame < kPatience && game().bootState != BootState::WaitForRetry; ++frame) {
            step();
            if (logCount("SEND AUTH") > logins + static_cast<int>(tries.size())) {
                tries.push_back(Clock::millis());
            }
        }
        ASSERT_EQ(game().bootState, BootState::WaitForRetry) << tries.size() << " tries";
        EXPECT_TRUE(isShowing("btn_yes"));
        ASSERT_EQ(tries.size(), 3u);
        EXPECT_GE(tries[1] - tries[0], 2000);
        EXPECT_GE(tries[2] - tries[1], 4000);

        runFor(30);
        EXPECT_EQ(logCount("SEND AUTH"), logins + 3);
        EXPECT_EQ(game().bootState, BootState::WaitForRetry);

        server().observeRequests({});
        tap("btn_yes");
        waitUntilLoaded();
        EXPECT_EQ(logCount("SEND AUTH"), logins + 4);
    }
}

/// The game's socket goes to a server that takes it and never says a word; the rest stays with the local server.
class SilentLogin : public Journey {
protected:
    server::LocalServer::Traffic serverTraffic() override {
        if (!silent_) {
            return Journey::serverTraffic();
        }
        // The silent server holds nothing back, so all that the game has sent counts as heard.
        const net::Activity client = net::activity();
        return {.sockets = client.openSockets, .handled = client.framesSent, .sent = client.framesReceived};
    }

    void goSilent(bool silent) {
        silent_ = silent;
        WSManager::instance->endpoint =
            silent ? silentServer_.url("ws", "/api/ws") : server().clientSettings()["server"].asString();
    }

    test::LoopbackServer silentServer_;
    bool silent_ = false;
};

TEST_F(SilentLogin, EndsAtThePrompt) {
    enterFarm();
    goSilent(true);
    server().dropConnections();
    waitForState(BootState::WaitForAuth);
    const std::int64_t asked = Clock::millis();
    waitForState(BootState::WaitForRetry);
    EXPECT_NEAR(Clock::millis() - asked, 15'000, 50);
    EXPECT_TRUE(isShowing("btn_yes"));
    EXPECT_TRUE(WSManager::instance->isClosed());
    const std::vector<std::string> heard = silentServer_.takeMessages();
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_TRUE(heard[0].starts_with("1000 "));

    goSilent(false);
    tap("btn_yes");
    waitUntilLoaded();
}

TEST_F(Journey, LeavingForTheLoginResetsOnce) {
    enterFarm();
    game().resetGametoLogin();
    waitForState(BootState::WaitForLogin);
    EXPECT_TRUE(game().mapTable.empty());
    EXPECT_EQ(game().objectPass().size(), 0u);

    game().bootState = BootState::LoginDone;
    waitUntilLoaded();
    runFor(3);
    EXPECT_EQ(logCount("SEND AUTH"), 2);

    game().loginOut();
    waitForState(BootState::WaitForLogin);
    EXPECT_EQ(credentials::load(kTokenKey).value_or(""), "");
    EXPECT_EQ(logCount("SEND AUTH"), 2);
}

}  // namespace
}  // namespace kyv
