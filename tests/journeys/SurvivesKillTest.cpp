// The local server is killed with SIGKILL in the middle of play and started again on its saves. What it had answered
// is still there, and the game comes back to what it showed. A run repeats its kills from its seed:
//
//     KYV_KILL_SEED=7 KYV_KILLS=40 build/release/bin/game_tests --gtest_filter=Server.SurvivesKill

#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <random>
#include <thread>

#include "actors/player/Player.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/io/Settings.h"
#include "foundation/Utilities.h"
#include "net/Endpoints.h"
#include "net/WSManager.h"
#include "systems/items/Backpack.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/game/Journey.h"
#include "world/GameMap.h"

namespace kyv {
namespace {

using namespace std::chrono_literals;

/// Tells a child process that it is the server, and where its saves and port are.
constexpr const char* kServerVariable = "KYV_KILLED_SERVER";
/// The descriptor under which the server finds its channel to the game's process.
constexpr int kServerChannel = 101;
/// A message goes in packets of this many bytes, each behind a byte that says whether more follow.
constexpr std::size_t kPacketSize = 32 * 1024;

constexpr int kDefaultKills = 4;
constexpr std::uint64_t kDefaultSeed = 20261228;
constexpr const char* kOtherAccount = "13800000002";

constexpr int kHoe = 2001;
constexpr int kCan = 4001;
constexpr int kCarrotSeed = 8006;
constexpr int kShovel = 13001;
constexpr int kChest = 35001;
/// What the bursts grant, one at a time: nothing in play uses it up.
constexpr int kGranted = 12006;
constexpr MapCell kField{57, 17};
constexpr MapCell kAboveField{kField.col, kField.row - 1};
constexpr MapCell kChestCell{55, 17};
constexpr MapCell kHomeDoor{50, 14};
/// In the home, the way back to the farm.
constexpr MapCell kHomeExit{7, 10};

std::uint64_t fromEnvironment(const char* name, std::uint64_t otherwise) {
    const char* value = std::getenv(name);
    return value && *value ? std::strtoull(value, nullptr, 10) : otherwise;
}

bool sendMessage(int channel, std::string_view text) {
    for (std::size_t at = 0;; at += kPacketSize) {
        const std::string_view part = text.substr(std::min(at, text.size()), kPacketSize);
        const char more = part.size() == kPacketSize ? 'm' : 'e';
        std::string packet = more + std::string(part);
        if (send(channel, packet.data(), packet.size(), MSG_NOSIGNAL) < 0) {
            return false;
        }
        if (more == 'e') {
            return true;
        }
    }
}

/// Nothing when the other end has gone.
std::optional<std::string> receiveMessage(int channel) {
    std::string text;
    std::vector<char> packet(kPacketSize + 1);
    for (;;) {
        const ssize_t size = recv(channel, packet.data(), packet.size(), 0);
        if (size <= 0) {
            return std::nullopt;
        }
        text.append(packet.data() + 1, static_cast<std::size_t>(size - 1));
        if (packet[0] == 'e') {
            return text;
        }
    }
}

/// The server's side: a local server on the given port and saves, which answers the game's process until that closes
/// the channel or kills it.
void serveGame(const Json& start) {
    log::setEchoToTerminal(std::getenv("KYV_LOG") != nullptr);
    Random::seed(start["seed"].asInt64());
    server::LocalServer local(server::Options{.dataFolder = start["data"].asString(),
                                              .bakedFolder = test::bakedFolder(),
                                              .port = start["port"].asInt(),
                                              .developerCommands = true});
    std::size_t problemsTold = 0;
    while (const std::optional<std::string> text = receiveMessage(kServerChannel)) {
        const Json question = Json::parse(*text);
        Clock::drive(question["micros"].asInt64());
        const std::string& ask = question["ask"].asString();
        const std::string& account = question["account"].asString();
        Json answer;
        if (ask == "traffic") {
            const server::LocalServer::Traffic traffic = local.traffic();
            const std::vector<std::string> problems = local.problems();
            const std::span<const std::string> news =
                std::span(problems).subspan(std::min(problemsTold, problems.size()));
            problemsTold = problems.size();
            answer = Json::object({{"sockets", traffic.sockets},
                                   {"handled", traffic.handled},
                                   {"sent", traffic.sent},
                                   {"problems", Json::arrayOf(news)}});
        } else if (ask == "settings") {
            answer = local.clientSettings().set("port", local.port());
        } else if (ask == "token") {
            answer = local.tokenFor(account);
        } else if (ask == "login") {
            // As if the account had played once on a device of its own.
            answer = Json::arrayOf(local.ask(account, "1000 " + local.tokenFor(account)));
        } else if (ask == "saves") {
            answer = local.savedState(account);
        }
        if (!sendMessage(kServerChannel, answer.dump())) {
            break;
        }
    }
}

/// In the child process, the server runs before any test and the process ends with it.
class ServerProcess : public testing::Environment {
public:
    void SetUp() override {
        if (const char* start = std::getenv(kServerVariable)) {
            serveGame(Json::parse(start));
            std::_Exit(0);
        }
    }
};

[[maybe_unused]] testing::Environment* const serverProcess = testing::AddGlobalTestEnvironment(new ServerProcess);

/// What the player sees of the saved game.
std::string clientView() {
    const MainGame& game = *MainGame::instance;
    const Backpack& backpack = *Backpack::instance;
    std::string view =
        fmt::format("{} copper, {} jade, town level {} with {}, {} slots, on map {} at {},{}\n", game.money,
                    game.diamond, game.townLevel, game.townExp, backpack.usableSlotCount(),
                    game.currentMap ? game.currentMap->mapId : 0, Journey::playerCell().col, Journey::playerCell().row);
    for (int slot = 0; slot < backpack.usableSlotCount(); ++slot) {
        if (const Item* item = backpack.at(slot)) {
            view += fmt::format("{}: {} x{}\n", slot, item->itemId, item->amount);
        }
    }
    // The yard from the chest's cell to the field's end: . bare, - tilled, c a crop, b a chest. A crop's stage and
    // water move on with the clock, which a reconnection takes some seconds of.
    if (const GameMap* map = game.currentMap.get(); map && map->mapId == kHomeFarmMapId) {
        for (int row = kField.row; row < kField.row + 2; ++row) {
            for (int col = kChestCell.col; col < kField.col + 3; ++col) {
                const TileType tile = map->getMapBlock(col, row)->tileType;
                view += map->getCrop(col, row)       ? 'c'
                        : tile == TileType::Box      ? 'b'
                        : tile == TileType::Farmland ? '-'
                                                     : '.';
            }
            view += '\n';
        }
    }
    return view;
}

class Server : public Journey {
protected:
    Server() : Journey(ServerElsewhere{}), seed_(fromEnvironment("KYV_KILL_SEED", kDefaultSeed)), chance_(seed_) {
        fmt::print("kill seed: {} (KYV_KILL_SEED repeats it)\n", seed_);
        startChild();
    }

    ~Server() override {
        // Its last problems, then a clean end.
        serverTraffic();
        if (child_ > 0) {
            close(std::exchange(channel_, -1));
            waitpid(std::exchange(child_, 0), nullptr, 0);
        }
        fmt::print("the server was killed {} times\n", kills_);
    }

    void frame(float dt) override {
        // The server's clock is where the game's will be, before the frame sends anything.
        askChild("clock", {}, Clock::micros() + std::llround(dt * 1e6));
        Journey::frame(dt);
    }

    server::LocalServer::Traffic serverTraffic() override {
        const Json answer = askChild("traffic");
        if (answer.isNull()) {
            return {};
        }
        if (collectingProblems_) {
            const std::vector<std::string> problems = answer["problems"].asStrings();
            collected_.insert(collected_.end(), problems.begin(), problems.end());
        } else {
            noteServerProblems(answer["problems"].asStrings());
        }
        return {.sockets = answer["sockets"].asInt(),
                .handled = static_cast<std::uint64_t>(answer["handled"].asInt64()),
                .sent = static_cast<std::uint64_t>(answer["sent"].asInt64())};
    }

    /// Null when no server answers.
    Json askChild(std::string_view ask, std::string_view account = {}, std::int64_t micros = Clock::micros()) {
        if (child_ <= 0) {
            return nullptr;
        }
        const Json question = Json::object({{"ask", ask}, {"account", account}, {"micros", micros}});
        if (!sendMessage(channel_, question.dump())) {
            return nullptr;
        }
        const std::optional<std::string> answer = receiveMessage(channel_);
        return answer ? Json::parse(*answer) : nullptr;
    }

    Json saves(std::string_view account = kAccount) { return askChild("saves", account); }

    void startChild() {
        const Json start = Json::object(
            {{"port", port_}, {"data", folder_.path().string()}, {"seed", static_cast<std::int64_t>(seed_)}});
        // Quiet drops the server's own test banner; its warnings and faults go to the error output.
        const std::optional<test::TestChild> child =
            test::startThisTestAgain("Server.SurvivesKill", fmt::format("{}={}", kServerVariable, start.dump()),
                                     kServerChannel, !std::getenv("KYV_LOG"));
        if (!child) {
            throw std::runtime_error("the server's process does not start");
        }
        child_ = child->pid;
        channel_ = child->channel;
        // The storage key is the process's own, so the settings change with each start. The port stays.
        const Json settings = askChild("settings");
        if (!settings.isObject()) {
            throw std::runtime_error("the server does not start");
        }
        port_ = settings["port"].asInt();
        applySettings(settings);
    }

    void killChild() {
        kill(child_, SIGKILL);
        waitpid(std::exchange(child_, 0), nullptr, 0);
        close(std::exchange(channel_, -1));
        ++kills_;
    }

    void logIn() {
        credentials::store(kTokenKey, askChild("token", kAccount).asString());
        enterFarm();
    }

    /// After the server has gone: through the reconnecting message or the retry prompt, back into play.
    void comeBack() {
        // The game plays on for a moment before it hears of the loss, and then for the reconnecting message's while.
        if (!waitUntil([] { return game().bootState != BootState::Running; })) {
            throw std::runtime_error("the game does not notice that the server has gone");
        }
        for (int tries = 0; !(game().bootState == BootState::Running && game().isLoaded()); ++tries) {
            if (tries == 10) {
                throw std::runtime_error(fmt::format("the game stays in state {}", static_cast<int>(game().bootState)));
            }
            if (game().bootState == BootState::WaitForRetry && isShowing("btn_yes")) {
                tap("btn_yes");
            }
            std::ignore = waitUntil(
                [] {
                    return (game().bootState == BootState::Running && game().isLoaded()) ||
                           game().bootState == BootState::WaitForRetry;
                },
                3000);
        }
        waitUntilLoaded();
    }

    int roll(int low, int high) { return std::uniform_int_distribution(low, high)(chance_); }

    void play();
    void leaveHome() {
        if (game().getCurrentMapId() != kHomeFarmMapId) {
            walkTo(kHomeExit);
        }
    }
    void moveSomething();
    void killBetweenFrames();
    void killAmidTraffic();
    void sendMalformedAndForeignRequests();

    test::TemporaryFolder folder_;
    int port_ = 0;
    pid_t child_ = 0;
    int channel_ = -1;
    std::uint64_t seed_;
    std::mt19937_64 chance_;
    int kills_ = 0;
    int playStep_ = 0;
    bool collectingProblems_ = false;
    Texts collected_;
};

void Server::moveSomething() {
    const Backpack& backpack = *Backpack::instance;
    std::vector<int> filled;
    for (int slot = 0; slot < backpack.usableSlotCount(); ++slot) {
        if (backpack.at(slot)) {
            filled.push_back(slot);
        }
    }
    if (!filled.empty()) {
        Backpack::instance->moveItem(filled[roll(0, static_cast<int>(filled.size()) - 1)],
                                     roll(0, backpack.usableSlotCount() - 1));
    }
}

// The farm's round, a step or two between kills.
void Server::play() {
    const auto useDownwards = [&](int itemId, float seconds) {
        walkTo(kAboveField);
        face(Direction::Down);
        selectTool(itemId).useTool(seconds);
    };
    const auto useFromBelow = [&](int itemId, MapCell cell) {
        walkTo({cell.col, cell.row + 1});
        face(Direction::Up);
        selectTool(itemId).useTool();
    };
    for (int steps = roll(1, 2); steps > 0; --steps) {
        leaveHome();
        switch (playStep_++ % 8) {
            case 0: useDownwards(kHoe, 1.2f); break;
            case 1:
                if (inBackpack(kCarrotSeed) < 3) {
                    grant(kCarrotSeed, 3);
                }
                walkTo(kAboveField);
                face(Direction::Down);
                selectTool(kCarrotSeed).tap("seed_2");
                useTool();
                break;
            case 2: useDownwards(kCan, 0.7f); break;
            case 3: skipTime(30s); break;
            case 4: take(kField); break;
            case 5:
                if (inBackpack(kChest) == 0) {
                    grant(kChest);
                }
                useFromBelow(kChest, kChestCell);
                break;
            case 6:
                useFromBelow(kShovel, kChestCell);
                runFor(2);
                break;
            default: walkTo(kHomeDoor); break;
        }
        grant(kGranted, roll(1, 3));
        moveSomething();
        settle();
    }
}

// Here everything that was sent has been handled and answered.
void Server::killBetweenFrames() {
    SCOPED_TRACE("between frames");
    // The avatar's place goes out every two seconds: where a player has stopped is saved.
    runFor(2.5f);
    settle();
    const Json saved = saves();
    const std::string shown = clientView();
    killChild();
    startChild();
    EXPECT_EQ(saves().dump(), saved.dump());
    if (roll(0, 2) == 0) {
        // Once more while the game logs in again and fetches its world.
        const auto bootsAgain = [] {
            return game().bootState >= BootState::WaitForConnection && game().bootState < BootState::Running;
        };
        if (!waitUntil(bootsAgain, 600)) {
            throw std::runtime_error("the game does not connect again");
        }
        const int frames = roll(0, 12);
        step(frames);
        fmt::print("killed again {} frames into a login, in state {}\n", frames, static_cast<int>(game().bootState));
        killChild();
        startChild();
    }
    comeBack();
    EXPECT_EQ(clientView(), shown);
    fmt::print("killed between frames on map {}: {} sections kept\n", game().getCurrentMapId(), saved.size());
}

// A burst of grants and moves, with the watering can in use on the field, and no waiting for the server.
void Server::killAmidTraffic() {
    SCOPED_TRACE("amid traffic");
    leaveHome();
    walkTo(kAboveField);
    face(Direction::Down);
    selectTool(kCan);
    settle();
    const int before = inBackpack(kGranted);
    const Vec2 button = screenCenter(showing("Image_gongjubg"));
    touchDown(button);
    step(roll(1, 30));
    int granted = 0;
    for (int requests = roll(5, 60); requests > 0; --requests) {
        if (roll(0, 3) == 0) {
            moveSomething();
        } else {
            WSManager::instance->request(WSCommand::DEV_ADD_ITEM, game().userId, kGranted, 1);
            ++granted;
        }
    }
    const auto delay = std::chrono::microseconds(roll(0, 8000));
    std::this_thread::sleep_for(delay);
    killChild();
    touchUp(button);
    // What reached the game before the connection ended is taken in before the game notices the end.
    if (!waitUntil([] { return game().bootState != BootState::Running; })) {
        throw std::runtime_error("the game does not notice that the server has gone");
    }
    const int received = inBackpack(kGranted) - before;
    startChild();
    comeBack();
    const int kept = inBackpack(kGranted) - before;
    fmt::print("killed {} µs after a burst: {} of {} grants answered, {} kept\n", delay.count(), received, granted,
               kept);
    EXPECT_LE(received, kept);
    EXPECT_LE(kept, granted);
}

void Server::sendMalformedAndForeignRequests() {
    settle();
    const Json login = askChild("login", kOtherAccount);
    ASSERT_FALSE(login[0].asString().empty());
    // "1000 time,user id,...": the login's answer comes first.
    const std::vector<std::string> fields = splitStringByDelimiter(login[0].asString(), ",");
    ASSERT_GE(fields.size(), 2u);
    const int otherId = std::stoi(fields[1]);
    const Json others = saves(kOtherAccount);
    ASSERT_GT(others.size(), 0u);

    const auto frame = [](WSCommand command, std::string_view arguments) {
        return fmt::format("{:04d} {}", static_cast<int>(command), arguments);
    };
    {
        SCOPED_TRACE("malformed");
        const Json mine = saves();
        const std::string shown = clientView();
        const std::vector<std::string> malformed = {
            "",
            "1",
            "100 ",
            "10021",
            "abcd efg",
            "9999 1,2,3",
            frame(WSCommand::DEV_ADD_ITEM, ""),
            frame(WSCommand::DEV_ADD_ITEM, "x"),
            frame(WSCommand::DEV_ADD_ITEM, fmt::format("{},{}", game().userId, kGranted)),
            frame(WSCommand::DEV_ADD_ITEM, fmt::format("{},{},x", game().userId, kGranted)),
            frame(WSCommand::DEV_ADD_ITEM, fmt::format("{},{},-1", game().userId, kGranted)),
            frame(WSCommand::DEV_ADD_ITEM, fmt::format("{},{},0", game().userId, kGranted)),
            frame(WSCommand::DEV_ADD_ITEM, fmt::format("{},{},99999999999999999999", game().userId, kGranted)),
            frame(WSCommand::DEV_ADD_ITEM, fmt::format("{},{},1,1", game().userId, kGranted)),
            frame(WSCommand::DEV_ADD_ITEM, fmt::format("{},{},1.5", game().userId, kGranted)),
            frame(WSCommand::DEV_REWARD, fmt::format("{},{{\"items\":", game().userId)),
            frame(WSCommand::MOVE_ITEM, ""),
            frame(WSCommand::MOVE_ITEM, "1"),
            frame(WSCommand::MOVE_ITEM, "0,1"),
            frame(WSCommand::MOVE_ITEM, "-1,2"),
            frame(WSCommand::MOVE_ITEM, "1,2147483648"),
            frame(WSCommand::MOVE_ITEM, "1,99999"),
            frame(WSCommand::USE_TOOL, "1,,,"),
            frame(WSCommand::USE_TOOL, "-9999999999,57,17,1"),
            frame(WSCommand::GET_ITEM_INBOX, "-1"),
            frame(WSCommand::GET_ITEM_INBOX, "[]"),
        };
        collectingProblems_ = true;
        for (const std::string& text : malformed) {
            WSManager::instance->send(text);
            step();
        }
        settle();
        collectingProblems_ = false;
        // Each is logged as it stands, or as far as it can be quoted.
        EXPECT_EQ(collected_.size(), malformed.size()) << fmt::format("{}", fmt::join(collected_, "\n"));
        EXPECT_EQ(saves().dump(), mine.dump());
        EXPECT_EQ(saves(kOtherAccount).dump(), others.dump());
        EXPECT_EQ(clientView(), shown);
    }
    {
        SCOPED_TRACE("another account's id");
        const int before = inBackpack(kGranted);
        const int copper = game().money;
        const int jade = game().diamond;
        collected_.clear();
        collectingProblems_ = true;
        WSManager::instance->request(WSCommand::DEV_ADD_ITEM, otherId, kGranted, 2);
        WSManager::instance->request(
            WSCommand::DEV_REWARD, otherId,
            Json::object({{"money", 7}, {"rechargeableCoin", 1}, {"itemList", Json::array()}}).dump());
        // Refused, as an unknown item.
        WSManager::instance->request(WSCommand::DEV_ADD_ITEM, otherId, -kGranted, 2);
        WSManager& socket = *WSManager::instance;
        // An invitation is the other's to answer, and waits in its saves: it is left out here.
        socket.removeTeamMember(otherId);
        socket.teamTransfer(otherId);
        socket.getMemberPermission(otherId);
        socket.setMemberPermission(otherId, "build", 1);
        socket.visitZoviruveMember(otherId);
        socket.partyInvitation(1, 60, {otherId});
        socket.getVisitingFriendInformation(game().currentMap->mapId, 1, static_cast<std::uint64_t>(otherId));
        settle();
        collectingProblems_ = false;
        // The grants are the player's own, whoever they name; the rest this server does not know.
        EXPECT_EQ(inBackpack(kGranted), before + 2);
        EXPECT_EQ(game().money, copper + 7);
        EXPECT_EQ(game().diamond, jade + 1);
        EXPECT_EQ(saves(kOtherAccount).dump(), others.dump());
        for (const std::string& problem : collected_) {
            EXPECT_THAT(problem, testing::HasSubstr("unknown command"));
        }
    }
    {
        SCOPED_TRACE("broken UTF-8");
        // A text message that is no UTF-8 breaks the socket's protocol, so the connection ends there, and the game
        // comes back as after any loss.
        const std::string shown = clientView();
        WSManager::instance->send(frame(WSCommand::MOVE_ITEM, "\xc3\x28,\xe2\x82"));
        comeBack();
        EXPECT_EQ(saves(kOtherAccount).dump(), others.dump());
        EXPECT_EQ(clientView(), shown);
    }
}

TEST_F(Server, SurvivesKill) {
    logIn();
    const int kills = static_cast<int>(fromEnvironment("KYV_KILLS", kDefaultKills));
    for (int kill = 0; kill < kills; ++kill) {
        SCOPED_TRACE(fmt::format("kill {}", kill + 1));
        play();
        if (kill % 2 == 0) {
            killBetweenFrames();
        } else {
            killAmidTraffic();
        }
    }
    sendMalformedAndForeignRequests();
    logInAgain();
    EXPECT_TRUE(game().isLoaded());
}

}  // namespace
}  // namespace kyv
