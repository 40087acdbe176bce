#include "tests/support/game/Journey.h"

#include <sys/wait.h>
#include <unistd.h>
#include <cstring>

#include "actors/player/Player.h"
#include "core/GameApplication.h"
#include "engine/core/Clock.h"
#include "engine/host/Host.h"
#include "engine/io/Settings.h"
#include "engine/net/Network.h"
#include "engine/scene/Scheduler.h"
#include "net/Endpoints.h"
#include "net/WSManager.h"
#include "systems/items/Backpack.h"
#include "tests/support/ChildProcess.h"
#include "world/objects/AutoMover.h"

namespace kyv {
namespace {

using Traffic = server::LocalServer::Traffic;

/// The environment variable that tells a child process where it stands.
constexpr const char* kChildVariable = "KYV_LATER_START";
/// The descriptor under which a child finds its channel.
constexpr int kChildChannel = 100;
/// Enough for a boot that has to wait out a failed connection.
constexpr int kBootFrames = 3000;

/// What a child asks the first process, together with its clock: the server's traffic, or an account's saves.
enum ChildQuestion : std::int32_t { kAskTraffic, kAskSaves };
/// A question carries its clock and its kind, then what it is about; an answer comes as its size, then in pieces
/// that a message of the channel holds.
struct Question {
    std::int64_t micros = 0;
    std::int32_t kind = kAskTraffic;
};
constexpr std::size_t kLongestQuestion = 256;
constexpr std::size_t kAnswerPiece = 16384;

bool searchesHaveEnded() {
    return AutoMover::searchesRunning() == 0 && !(Player::instance && Player::instance->pathJobRunning);
}

}  // namespace

Journey::Journey() {
    const char* inherited = std::getenv(kChildVariable);
    if (!inherited) {
        startServer();
        applySettings(server_->clientSettings());
        return;
    }
    const Json start = Json::parse(inherited);
    startName_ = start["name"].asString();
    parentChannel_ = kChildChannel;
    Clock::drive(start["micros"].asInt64());
    host::openStorage(test::bakedFolder() / "package", start["data"].asString(), false);
    applySettings(start["settings"]);
}

Journey::~Journey() {
    peers_.clear();
    quit();
    stopServer();
    for (const std::string& problem : problems_) {
        if (std::ranges::none_of(expectedProblems_,
                                 [&](const std::string& part) { return problem.find(part) != problem.npos; })) {
            ADD_FAILURE() << "the server says: " << problem;
        }
    }
}

void Journey::applySettings(const Json& values) {
    for (const Json::Member& setting : values.members()) {
        settings::setForThisRun(setting.key, setting.value);
    }
}

void Journey::quit() {
    quit_ = true;
    shutDown(application_);
}

void Journey::frame(float dt) {
    if (quit_) {
        throw std::runtime_error("the game has ended");
    }
    GameTest::frame(dt);
    waitForOtherThreads();
}

void Journey::waitForOtherThreads() {
    await("the path searches", searchesHaveEnded);
    await("the server", [this] {
        const net::Activity client = net::activity();
        const Traffic traffic = serverTraffic();
        return client.inFlight == 0 && client.openSockets == traffic.sockets && client.framesSent == traffic.handled &&
               client.framesReceived == traffic.sent;
    });
}

Traffic Journey::serverTraffic() {
    Traffic traffic;
    if (server_) {
        traffic = server_->traffic();
    } else if (parentChannel_ >= 0) {
        const std::string answer = askParent(kAskTraffic, {});
        if (answer.size() != sizeof traffic) {
            throw std::runtime_error("the first process answers no traffic");
        }
        std::memcpy(&traffic, answer.data(), sizeof traffic);
    }
    return traffic;
}

std::string Journey::askParent(int question, std::string_view about) {
    std::string message(sizeof(Question), '\0');
    const Question asked{.micros = Clock::micros(), .kind = question};
    std::memcpy(message.data(), &asked, sizeof asked);
    message.append(about.substr(0, kLongestQuestion - sizeof asked));
    std::uint64_t size = 0;
    if (write(parentChannel_, message.data(), message.size()) < 0 || read(parentChannel_, &size, sizeof size) <= 0) {
        throw std::runtime_error("the first process has gone");
    }
    std::string answer;
    std::string piece(kAnswerPiece, '\0');
    while (answer.size() < size) {
        const ssize_t got = read(parentChannel_, piece.data(), piece.size());
        if (got <= 0) {
            throw std::runtime_error("the first process has gone");
        }
        answer.append(piece.data(), static_cast<std::size_t>(got));
    }
    return answer;
}

Json Journey::savedState(std::string_view account) {
    if (server_) {
        return server_->savedState(account);
    }
    return Json::parse(askParent(kAskSaves, account))["saved"];
}

Journey::Texts Journey::refusals() {
    if (server_) {
        return server_->refusals();
    }
    Texts refused;
    // Held by name: a temporary in the loop's head would die before the loop reads it.
    const Json saves = Json::parse(askParent(kAskSaves, {}));
    for (const Json& refusal : saves["refusals"].items()) {
        refused.push_back(refusal.asString());
    }
    return refused;
}

void Journey::launch() {
    application_ = kyvEntry();
    if (!application_->launch()) {
        throw std::runtime_error("the game did not launch");
    }
    step();
}

void Journey::enterFarm() {
    if (credentials::load(kTokenKey).value_or("").empty()) {
        credentials::store(kTokenKey, server().tokenFor(kAccount));
    }
    if (!application_) {
        launch();
    }
    waitUntilLoaded();
}

void Journey::logInAgain() {
    settle();
    WSManager::instance->disconnect();
    waitForState(BootState::PrepareConnect);
    waitUntilLoaded();
}

void Journey::waitForState(BootState state) {
    if (!waitUntil([state] { return game().bootState == state; }, kBootFrames)) {
        throw std::runtime_error(fmt::format("the game is in state {} instead of {}",
                                             static_cast<int>(game().bootState), static_cast<int>(state)));
    }
}

void Journey::waitUntilLoaded() {
    waitForState(BootState::Running);
    if (!waitUntil([] { return game().isLoaded(); })) {
        throw std::runtime_error("the loading screen does not go");
    }
    settle();
    waitForTouches();
}

void Journey::settle() {
    step();
    if (!waitUntil([] { return !scheduler::hasPosted(); })) {
        throw std::runtime_error("game and server never fall silent");
    }
}

void Journey::skipTime(std::chrono::milliseconds time) {
    settle();
    Clock::advance(time);
    settle();
}

void Journey::grant(int itemId, int amount) {
    WSManager::instance->request(WSCommand::DEV_ADD_ITEM, game().userId, itemId, amount);
    settle();
}

int Journey::inBackpack(int itemId) { return Backpack::instance->getItemAmountByItemId(itemId); }

server::LocalServer& Journey::server() {
    if (!server_) {
        throw std::runtime_error("no server runs in this process");
    }
    return *server_;
}

void Journey::startServer() {
    server_ = std::make_unique<server::LocalServer>(server::Options{.dataFolder = serverFolder_.path(),
                                                                    .bakedFolder = test::bakedFolder(),
                                                                    .port = port_,
                                                                    .developerCommands = true});
    server_->playNeighbours(neighbours_);
    port_ = server_->port();
}

Peer& Journey::peer(std::string_view account) {
    auto found = peers_.find(account);
    if (found == peers_.end()) {
        found = peers_.emplace(std::string(account), std::make_unique<Peer>(*this, account)).first;
    }
    return *found->second;
}

void Journey::neighboursOff() {
    neighbours_ = false;
    server().playNeighbours(false);
}

void Journey::stopServer() {
    if (server_) {
        std::ranges::copy(server_->problems(), std::back_inserter(problems_));
        server_.reset();
    }
}

bool Journey::startAgain(std::string_view name) {
    quit();
    const Json start = Json::object({{"name", name},
                                     {"micros", Clock::micros()},
                                     {"data", dataFolder().string()},
                                     {"settings", server().clientSettings()}});
    const testing::TestInfo& test = *testing::UnitTest::GetInstance()->current_test_info();
    const std::optional<test::TestChild> child =
        test::startThisTestAgain(fmt::format("{}.{}", test.test_suite_name(), test.name()),
                                 fmt::format("{}={}", kChildVariable, start.dump()), kChildChannel, false);
    if (!child) {
        return false;
    }
    serveChild(child->channel);
    close(child->channel);

    int status = 0;
    return waitpid(child->pid, &status, 0) == child->pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The child sends its clock, which the server's follows, with each question, and gets the traffic back or an
// account's saves with the server's refusals.
void Journey::serveChild(int channel) {
    std::string question(kLongestQuestion, '\0');
    for (ssize_t got = 0;
         (got = read(channel, question.data(), question.size())) >= static_cast<ssize_t>(sizeof(Question));) {
        Question asked;
        std::memcpy(&asked, question.data(), sizeof asked);
        Clock::drive(asked.micros);
        std::string answer;
        if (asked.kind == kAskSaves) {
            const std::string_view account(question.data() + sizeof asked,
                                           static_cast<std::size_t>(got) - sizeof asked);
            Json refused = Json::array();
            for (const std::string& refusal : server_->refusals()) {
                refused.push(refusal);
            }
            answer = Json::object({{"saved", server_->savedState(account)}, {"refusals", refused}}).dump();
        } else {
            const Traffic traffic = server_->traffic();
            answer.resize(sizeof traffic);
            std::memcpy(answer.data(), &traffic, sizeof traffic);
        }
        const std::uint64_t size = answer.size();
        if (write(channel, &size, sizeof size) < 0) {
            return;
        }
        const std::string_view whole = answer;
        for (std::size_t sent = 0; sent < whole.size(); sent += kAnswerPiece) {
            const std::string_view piece = whole.substr(sent, kAnswerPiece);
            if (write(channel, piece.data(), piece.size()) < 0) {
                return;
            }
        }
    }
}

}  // namespace kyv
