/*
 * Brings up the game's models against a loopback WebSocket server and takes them down in a fixed
 * order. Traffic is tested in two directions: what the game sends is collected from the server's
 * end, while incoming frames are handed straight to the socket manager without crossing the
 * network. Events raised by such a frame are processed at once, and reach the vectors of numbers
 * that a test has asked to listen on.
 */
#include "tests/support/game/ModelTest.h"

#include "core/GameScene.h"
#include "engine/io/Files.h"
#include "engine/io/Json.h"
#include "engine/render/SpriteFrame.h"
#include "foundation/Utilities.h"
#include "foundation/events/EventMgr.h"
#include "net/WSManager.h"
#include "net/storage/ConfigTables.h"
#include "systems/items/Backpack.h"
#include "systems/team/SocializeSystem.h"
#include "systems/visits/VisitSystem.h"

namespace test {

using namespace kyv;

ModelTest::ModelTest() {
    scene();
    game_ = make<MainGame>();
    MainGame::initDataSingletons();
    WSManager::init();
    Backpack::init();
    SocializeSystem::init();
    VisitSystem::init();

    WSManager& link = *WSManager::instance;
    // The endpoint and the login switch are set before connecting. A failed connection is recorded
    // as a test failure, but does not stop the constructor.
    link.endpoint = server_.url("ws", "/", "127.0.0.1");
    link.loginOnOpen = false;
    link.connect();
    EXPECT_TRUE(waitInRealTime([&] { return link.connected; }));
}

ModelTest::~ModelTest() {
    // The callbacks write into the vectors of `heard_`, so they are dropped before the teardown
    // below.
    listeners_.clear();
    WSManager::instance->disconnectQuietly();
    // The views' table lives as long as the process: the views of this test go, with their destructors, while their
    // game still stands, not in a later test.
    views().hideAll();
    Object::freeReleased();
    game_.reset();
    shutDown();
}

void ModelTest::loadSampleData() {
    GameScene::prepareResources();
    for (const std::string& line : splitStringByDelimiter(files::read("plist.txt").value_or(""), "\r\n")) {
        if (line.ends_with(".plist")) {
            frames::loadSheet(line);
        }
    }
    for (const ConfigTable& table : configTables()) {
        // A table without a file is skipped, and nothing is parsed for it.
        if (const auto text = files::read(fmt::format("{}/bucket{}.json", bakedFolder().string(), table.path))) {
            table.parse(*text, Json::parse(*text));
        }
    }
    game_->loadPackageData();
    MainGame::initSessionSingletons();
}

Frames ModelTest::sent() {
    // Whatever went out before the barrier has arrived when it has.
    const std::string barrier = "9999 ";
    WSManager::instance->send(barrier);
    Frames frames;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    // With "0126 1" sent earlier, the frames end as "0126 1", "9999 ", and the caller gets just
    // the first. Messages may come in several batches, hence the loop.
    while (frames.empty() || frames.back() != barrier) {
        if (std::chrono::steady_clock::now() > deadline) {
            throw std::runtime_error("the socket does not deliver");
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        std::ranges::move(server_.takeMessages(), std::back_inserter(frames));
    }
    frames.pop_back();
    return frames;
}

void ModelTest::receive(std::string_view frame) {
    WSManager::instance->receive(frame);
    deliverEvents();
}

void ModelTest::deliverEvents() { EventMgr::getInstance()->processEvent(); }

std::vector<int>& ModelTest::listen(EventName name) {
    // A list never moves its elements, so the reference returned here and the one captured below
    // stay valid when later calls add more vectors.
    std::vector<int>& numbers = heard_.emplace_back();
    listeners_.push_back(EventMgr::getInstance()->bindEvent(
        name, [&numbers](const Event& event) { numbers.push_back(event.valueOr(0)); }));
    return numbers;
}

}  // namespace test
