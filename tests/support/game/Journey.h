#pragma once

#include "server/LocalServer.h"
#include "tests/support/game/GameTest.h"
#include "tests/support/game/Peer.h"
#include "world/MapBlock.h"

namespace kyv {

/// The whole game against the local server, both in this process and on the driven clock. After each frame the server
/// has handled what was sent, its replies wait for the next frame, and every path search has ended, so a run repeats.
/// Besides what fails any `Harness`, a request that the server does not know or cannot parse fails the test, and so
/// does a consistency report from the client.
class Journey : public GameTest {
public:
    /// The account that `enterFarm` plays.
    static constexpr const char* kAccount = "13800000001";

    Journey();
    ~Journey() override;

    void frame(float dt) override;

    // Getting in

    /// Starts the game, with whatever login is stored: at first none.
    void launch();
    /// Launches, logged in as `kAccount`, and plays until the loading screen has gone.
    void enterFarm();
    /// Cuts the connection and plays until the game has fetched its world again.
    void logInAgain();
    /// Both end the test when it does not come about.
    void waitForState(BootState state);
    void waitUntilLoaded();

    // Playing

    /// Steps until what has been asked is answered and the answers ask nothing further.
    void settle();
    /// Moves the clock of game and server at one stroke, as if the game had been in the background.
    void skipTime(std::chrono::milliseconds time);
    /// Has the server put items into the backpack.
    void grant(int itemId, int amount = 1);
    static int inBackpack(int itemId);

    // What a player does, with touches and keys alone (Playing.cpp). The test ends when it cannot be done.

    static MapCell playerCell();
    /// By the arrow keys, around whatever is in the way. Stepping into a portal ends the walk.
    void walkTo(MapCell cell);
    void face(Direction direction);
    /// Walks to the nearest side of the cell and faces it.
    void approach(MapCell cell);
    /// Takes the item in hand from the quick bag.
    Journey& selectTool(int itemId);
    /// Holds the tool button for that long, and waits for what comes of it.
    void useTool(float seconds = 0);
    Journey& useOn(MapCell cell, float seconds = 0);
    /// The same with the context button.
    void take(MapCell cell);
    /// Opens the HUD's progress list and collects its first job.
    void collectFromProgressList();

    // The server

    server::LocalServer& server();
    void stopServer();
    /// On the same port and saves.
    void startServer();
    /// The server's saves, for a test that damages them while the server is stopped.
    std::filesystem::path serverSaves() const { return serverFolder_.path() / "saves.db"; }
    /// What the server has saved for the account, as `LocalServer::savedState` gives it, and the requests that its
    /// rules refused. A child of `startAgain` asks the first process, whose server keeps the saves locked.
    Json savedState(std::string_view account);
    Texts refusals();
    /// Another player, logged in on a connection of its own on the first call, and the same one after that.
    Peer& peer(std::string_view account);
    /// The server's neighbours hear nothing from now on, so that a peer plays alone with the player.
    void neighboursOff();
    /// The server's complaints that hold `fragment` no longer fail the test.
    void expectProblem(std::string_view fragment) { expectedProblems_.emplace_back(fragment); }

    // A second start. The game's singletons last as long as the process, so this test runs again in a child process:
    //
    //     if (startName() == "warm") { return enterFarm(); }
    //     enterFarm();
    //     EXPECT_TRUE(startAgain("warm"));

    /// Ends this game for good, and runs the child on its data folder, server and clock. True when the child passes.
    [[nodiscard]] bool startAgain(std::string_view name);
    /// Empty in the first process. A child cannot call `server()`, but reads the saves with `savedState`.
    const std::string& startName() const { return startName_; }

protected:
    /// For a fixture whose server runs in a process of its own: none starts here, and the fixture tells this one of
    /// the other's traffic, its problems and its client settings.
    struct ServerElsewhere {};
    explicit Journey(ServerElsewhere) {}

    /// What follows each frame.
    void waitForOtherThreads();
    virtual server::LocalServer::Traffic serverTraffic();
    void noteServerProblems(const Texts& problems) { std::ranges::copy(problems, std::back_inserter(problems_)); }
    void applySettings(const Json& settings);

private:
    void pressActionButton(std::string_view name, float seconds);
    void serveChild(int channel);
    /// In a child: the first process's answer to a question over the channel, sent with the clock.
    std::string askParent(int question, std::string_view about);
    void quit();

    test::TemporaryFolder serverFolder_;
    std::unique_ptr<server::LocalServer> server_;
    int port_ = 0;
    bool neighbours_ = true;
    std::map<std::string, std::unique_ptr<Peer>, std::less<>> peers_;
    Texts problems_;
    Texts expectedProblems_;

    Application* application_ = nullptr;
    bool quit_ = false;
    std::string startName_;
    /// In a child, the socket over which the first process reports its server's traffic.
    int parentChannel_ = -1;
};

}  // namespace kyv
