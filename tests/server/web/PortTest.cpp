/*
 * Checks over raw TCP connections how the server treats clients that are slow, silent, malformed
 * or too many. Peer speaks just enough HTTP and WebSocket for this, and keeps unread bytes in one
 * buffer that its HTTP and message readers share. The tests run against three set-ups: a bare Port
 * with a listener that counts, the server program in a child process short of descriptors, and a
 * LocalServer within the test. All three get the same short request time, from which the tests
 * derive their waits.
 */
#include <arpa/inet.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <csignal>
#include <fstream>
#include <thread>

#include <fmt/format.h>
#include <gmock/gmock.h>

#include "engine/io/Json.h"
#include "server/LocalServer.h"
#include "server/core/Disk.h"
#include "server/web/Port.h"
#include "tests/support/Folders.h"

namespace server {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr auto kShortRequestTime = 300ms;
/// Far above any bound that the server keeps, so that only a server that never answers runs into it.
constexpr auto kPatience = 15s;
/// The game's socket, as a client asks for it.
constexpr std::string_view kOpenSocket =
    "GET /api/ws HTTP/1.1\r\nHost: here\r\nConnection: Upgrade\r\nUpgrade: websocket\r\n"
    "Sec-WebSocket-Version: 13\r\nSec-WebSocket-Key: c2lsZW50IGFzIGEgbW91c2U=\r\n\r\n";

/// A raw connection, for what no sound client sends.
class Peer {
public:
    // A failed connection is kept in `connected_`, not thrown. The kernel completes a connection
    // while it still queues for the server's accept, so being connected does not mean that the
    // server has taken it.
    explicit Peer(int port) : socket_(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
        sockaddr_in address{.sin_family = AF_INET, .sin_port = htons(static_cast<std::uint16_t>(port)), .sin_addr = {}};
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        connected_ = ::connect(socket_, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    }
    ~Peer() { ::close(socket_); }
    Peer(const Peer&) = delete;
    Peer& operator=(const Peer&) = delete;

    bool isConnected() const { return connected_; }
    // The server may have closed the connection already; without MSG_NOSIGNAL such a write would
    // raise SIGPIPE and end the whole test program. The result is dropped, so a failed write shows
    // only as a missing answer.
    void send(std::string_view bytes) { ::send(socket_, bytes.data(), bytes.size(), MSG_NOSIGNAL); }

    /// The status of the next answer; 0 when the connection ends or `limit` passes without one.
    int status(Clock::duration limit = kPatience) {
        // One deadline covers both head and body, so a slow body cannot stretch the limit.
        const Clock::time_point end = Clock::now() + limit;
        if (!receiveUntil(end, [this] { return received_.find("\r\n\r\n") != std::string::npos; })) {
            return 0;
        }
        const std::string head = received_.substr(0, received_.find("\r\n\r\n") + 4);
        const std::size_t length = head.find("Content-Length: ");
        // "Content-Length: " has 16 characters. Without that header the body counts as empty, so
        // that after a 101 the bytes that follow stay in the buffer for `message`.
        const std::size_t bodySize = length == std::string::npos ? 0 : std::stoul(head.substr(length + 16));
        if (!receiveUntil(end, [&] { return received_.size() >= head.size() + bodySize; })) {
            return 0;
        }
        body_ = received_.substr(head.size(), bodySize);
        // Only this answer is removed; the start of a next one, read in the same block, is kept
        // for the next call.
        received_.erase(0, head.size() + bodySize);
        // The code follows the 9 characters of "HTTP/1.1 ", so "HTTP/1.1 408 ..." gives 408. An
        // answer that starts otherwise gives -1, apart from the 0 for no answer.
        return head.starts_with("HTTP/1.1 ") ? std::stoi(head.substr(9, 3)) : -1;
    }
    /// The body of the answer that `status` read last.
    const std::string& body() const { return body_; }

    /// Asks for the game's socket; true once it is open.
    bool openSocket() {
        send(kOpenSocket);
        return status() == 101;
    }
    /// A text message, masked as a client's must be.
    void sendMessage(std::string_view text) {
        const std::array<char, 4> mask{'\x12', '\x34', '\x56', '\x78'};
        // 0x81 marks a whole text message in one frame. The second byte is the mask bit and the
        // length, so "0072 7" gives 0x86. This form holds up to 125 bytes, since 126 and 127
        // announce a longer length field.
        std::string frame{'\x81', static_cast<char>(0x80 | text.size())};
        frame.append(mask.begin(), mask.end());
        for (std::size_t i = 0; i < text.size(); ++i) {
            // The receiver undoes the mask with the same XOR: '0' is 0x30 and goes out first as
            // 0x30 ^ 0x12 = 0x22.
            frame += static_cast<char>(text[i] ^ mask[i % 4]);
        }
        send(frame);
    }
    /// The next message; empty when the connection ends first.
    std::string message(Clock::duration limit = kPatience) {
        const Clock::time_point end = Clock::now() + limit;
        // The two bytes that open each frame. The first, with the kind of frame, is never looked
        // at, so a control frame would come back as a message too, and one without content looks
        // like the end.
        if (!receiveUntil(end, [this] { return received_.size() >= 2; })) {
            return "";
        }
        const std::size_t shortLength = static_cast<unsigned char>(received_[1]) & 0x7f;
        // Lengths up to 125 stand in the second byte itself; 126 says that 2 bytes of length
        // follow, 127 that 8 do.
        const std::size_t lengthBytes = shortLength == 126 ? 2 : shortLength == 127 ? 8 : 0;
        if (!receiveUntil(end, [&] { return received_.size() >= 2 + lengthBytes; })) {
            return "";
        }
        std::size_t length = lengthBytes == 0 ? shortLength : 0;
        for (std::size_t i = 0; i < lengthBytes; ++i) {
            // The highest byte comes first: 0x01 0x2C gives 1 * 256 + 44 = 300.
            length = length << 8 | static_cast<unsigned char>(received_[2 + i]);
        }
        if (!receiveUntil(end, [&] { return received_.size() >= 2 + lengthBytes + length; })) {
            return "";
        }
        std::string text = received_.substr(2 + lengthBytes, length);
        received_.erase(0, 2 + lengthBytes + length);
        return text;
    }
    /// Whether the other side closes the connection within `limit`, with nothing more to read.
    bool closesWithin(Clock::duration limit) {
        // The wait must fail for another reason than time, which leaves the end of the connection.
        // A byte still unread, or one that arrives instead of the end, makes this false.
        return !receiveUntil(Clock::now() + limit, [this] { return !received_.empty(); }) && !timedOut_;
    }

private:
    // Reads until `enough` holds. It is asked before the socket is touched, so bytes left over
    // from an earlier read can satisfy it at once. On failure `timedOut_` tells a passed deadline
    // from a connection that ended.
    bool receiveUntil(Clock::time_point end, const std::function<bool()>& enough) {
        while (!enough()) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now());
            pollfd readable{.fd = socket_, .events = POLLIN, .revents = 0};
            // Less than a whole millisecond left rounds down to 0 and counts as too late. A failed
            // poll counts as a timeout as well.
            timedOut_ = left <= 0ms || ::poll(&readable, 1, static_cast<int>(left.count())) <= 0;
            if (timedOut_) {
                return false;
            }
            char bytes[4096];
            const ssize_t count = ::recv(socket_, bytes, sizeof bytes, 0);
            // 0 is an orderly end and a negative count an error. Both leave `timedOut_` false,
            // which `closesWithin` relies on.
            if (count <= 0) {
                return false;
            }
            received_.append(bytes, static_cast<std::size_t>(count));
        }
        return true;
    }

    int socket_;
    bool connected_ = false;
    bool timedOut_ = false;
    std::string received_;
    std::string body_;
};

struct CountingListener : Port::Listener {
    HttpReply serve(const HttpRequest&) override {
        ++served;
        return {Status::Ok, "OK"};
    }
    void opened(Port::SocketId) override {}
    void received(Port::SocketId, std::string_view) override {}
    void closed(Port::SocketId) override {}

    // Atomic, so that the test may read it while the port serves on another thread.
    std::atomic<int> served = 0;
};

class PortTest : public testing::Test {
protected:
    // Declared before the port that is given it, so that it is built first and outlives the port.
    CountingListener listener;
    Port port{0, "/ws", kShortRequestTime, listener};
};

TEST_F(PortTest, AnswersARequestThatIsLateTooLargeOrMalformedWithItsStatusAndNeverServesIt) {
    const std::string start = "POST /a HTTP/1.1\r\nHost: here\r\n";
    const std::string upgrade = "GET /ws HTTP/1.1\r\nHost: here\r\nConnection: Upgrade\r\nUpgrade: websocket\r\n";
    // The sizes are refused as announced, since only 1000 bytes of each large body are ever sent.
    // The chunk's length is hexadecimal: 11170 is 65536 + 4096 + 256 + 112 = 70000, the same as
    // the plain body's.
    const struct {
        const char* what;
        std::string request;
        int status;
    } cases[] = {
        {"in order", start + "Content-Length: 2\r\n\r\nhi", 200},
        {"silent", "", 408},
        {"half a header", start, 408},
        {"half a body", start + "Content-Length: 10\r\n\r\nhalf", 408},
        {"half an upgrade", upgrade, 408},
        {"a header too large", start + "Cookie: " + std::string(9000, 'c') + "\r\n\r\n", 431},
        {"a body too large", start + "Content-Length: 70000\r\n\r\n" + std::string(1000, 'b'), 413},
        {"a chunk too large", start + "Transfer-Encoding: chunked\r\n\r\n11170\r\n" + std::string(1000, 'b'), 413},
        {"no HTTP", "HELLO\r\n\r\n", 400},
        {"a length that is no number", start + "Content-Length: ten\r\n\r\n", 400},
        {"an upgrade without its key", upgrade + "\r\n", 400},
    };
    // All at once, so that the late ones wait together.
    std::vector<std::unique_ptr<Peer>> peers;
    for (const auto& one : cases) {
        peers.push_back(std::make_unique<Peer>(port.number()));
        peers.back()->send(one.request);
    }
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(peers[i]->status(), cases[i].status) << cases[i].what;
    }
    // Only the first case may reach the listener; the port answers the ten others by itself.
    EXPECT_EQ(listener.served, 1);
}

TEST_F(PortTest, ClosesAConnectionThatSendsTooSlowlyOrIdlesAfterAnAnswer) {
    Peer dripping(port.number());
    const std::string request = "GET /a HTTP/1.1\r\nHost: here\r\nX-Slow: " + std::string(200, 's') + "\r\n\r\n";
    const Clock::time_point start = Clock::now();
    int status = 0;
    // Waiting for a status doubles as the pause between bytes. The 241 bytes would need about 12
    // seconds at 50 ms each, while the request time of 300 ms is over after some six of them.
    for (std::size_t sent = 0; status == 0 && sent < request.size(); ++sent) {
        dripping.send(request.substr(sent, 1));
        status = dripping.status(50ms);
    }
    EXPECT_EQ(status, 408) << "each byte came in time, but not the whole request";
    EXPECT_LT(Clock::now() - start, kPatience);

    Peer idle(port.number());
    idle.send("GET /a HTTP/1.1\r\nHost: here\r\n\r\n");
    EXPECT_EQ(idle.status(), 200);
    EXPECT_EQ(idle.status(), 0) << "closed without a word, since no request had begun";
    Peer slowAgain(port.number());
    // The second request begins in the same write and never ends. As it has begun, its lateness is
    // answered with 408, unlike the idle connection above.
    slowAgain.send("GET /a HTTP/1.1\r\nHost: here\r\n\r\nGET /a HTTP/1.1\r\n");
    EXPECT_EQ(slowAgain.status(), 200);
    EXPECT_EQ(slowAgain.status(), 408);
}

/// The program itself, in a child process that may open no more than a few descriptors.
class Starved : public testing::Test {
protected:
    // Fewer than the `kSilent` connections, so that the server cannot hold all of them at once.
    static constexpr rlim_t kDescriptors = 64;
    static constexpr int kSilent = 100;

    ~Starved() override {
        // Before `start` the id is 0 and after a failed fork -1. To kill, these mean the test's
        // own process group and every process it may signal, so neither must get there.
        if (child_ > 0) {
            ::kill(child_, SIGKILL);
            ::waitpid(child_, nullptr, 0);
        }
    }

    /// Returns the port.
    int start() {
        const fs::path program = fs::read_symlink("/proc/self/exe").replace_filename("kyv-server");
        const fs::path saves = folder_.path() / "server";
        const fs::path overrides = folder_.path() / "overrides.json";
        const std::string requestTime = std::to_string(kShortRequestTime.count());
        // Put together before the fork, so that the child has nothing to allocate between fork and
        // exec. The descriptor limit is set in the child alone, as the test itself opens more
        // sockets than that.
        const char* words[] = {program.c_str(),   "--data-dir",     saves.c_str(),       "--overrides",
                               overrides.c_str(), "--request-time", requestTime.c_str(), nullptr};
        child_ = ::fork();
        if (child_ == 0) {
            const rlimit limit{kDescriptors, kDescriptors};
            ::setrlimit(RLIMIT_NOFILE, &limit);
            ::execv(words[0], const_cast<char**>(words));
            ::_exit(127);
        }
        const Clock::time_point end = Clock::now() + kPatience;
        // The server writes this file with its address and token, so its appearance is the sign
        // that it has started.
        while (!fs::exists(overrides) && Clock::now() < end) {
            std::this_thread::sleep_for(10ms);
        }
        const engine::Json written = engine::Json::parse(readFile(overrides).value_or("{}"));
        token_ = written["credentials"]["token"].asString();
        const std::string& storage = written["settings"]["storage"].asString();
        // The port follows the last colon, and stoi stops at the first character that is no digit:
        // "host:8080/x" gives 8080. Without a file the setting is empty and the port is 0, which
        // the tests assert against.
        return storage.empty() ? 0 : std::stoi(storage.substr(storage.rfind(':') + 1));
    }

    /// The processor time that the child has used so far.
    Clock::duration processorTime() const {
        std::ifstream stat(fmt::format("/proc/{}/stat", child_));
        std::string field;
        // Skips 13 fields of the stat line; the next two are the user and system time in clock
        // ticks. At 100 ticks a second, 25 ticks make 250,000 microseconds. Splitting at blanks
        // works as long as the program's name has none.
        for (int i = 0; i < 13 && stat >> field; ++i) {
        }
        long user = 0;
        long system = 0;
        stat >> user >> system;
        return std::chrono::microseconds((user + system) * 1'000'000 / ::sysconf(_SC_CLK_TCK));
    }

    /// Logs in the account that the server made for its own game.
    const std::string& token() const { return token_; }

private:
    std::string token_;
    // Destroyed after the destructor's body has run, so the child is dead before its saves are
    // removed.
    test::TemporaryFolder folder_;
    pid_t child_ = 0;
};

TEST_F(Starved, WaitsForDescriptorsWithoutSpinningAndAnswersOnceTheSilentAreClosed) {
    const int port = start();
    ASSERT_NE(port, 0);
    const Clock::time_point begin = Clock::now();
    const Clock::duration used = processorTime();
    std::vector<std::unique_ptr<Peer>> silent;
    for (int i = 0; i < kSilent; ++i) {
        silent.push_back(std::make_unique<Peer>(port));
        ASSERT_TRUE(silent.back()->isConnected());
    }

    // Queues behind the silent ones, so its answer depends on their being timed out and their
    // descriptors freed.
    Peer asking(port);
    asking.send("GET /nothing HTTP/1.1\r\nHost: here\r\nConnection: close\r\n\r\n");
    EXPECT_EQ(asking.status(), 404);
    const Clock::duration waited = Clock::now() - begin;
    // A server that tried to accept over and over would use up nearly all of the elapsed time on
    // one processor.
    EXPECT_LT(processorTime() - used, waited / 2) << "out of descriptors, the server waits instead of spinning";
}

TEST_F(Starved, ClosesGameSocketsThatNeverLogInSoThatALoginGetsIn) {
    const int port = start();
    ASSERT_NE(port, 0);
    // More than the descriptors left, so that those accepted first would keep the rest, and the login, waiting.
    std::vector<std::unique_ptr<Peer>> silent;
    for (int i = 0; i < kSilent / 2; ++i) {
        silent.push_back(std::make_unique<Peer>(port));
        // The answer is not awaited here, as a connection still in the queue cannot give one yet;
        // the 101 is read further down.
        silent.back()->send(kOpenSocket);
    }

    Peer player(port);
    ASSERT_TRUE(player.openSocket());
    player.sendMessage("1000 " + token());
    EXPECT_THAT(player.message(), testing::MatchesRegex("1000 [0-9]+,[0-9]+,[0-9]+(,[0-9]+)?"));
    for (const auto& peer : silent) {
        EXPECT_EQ(peer->status(), 101);
        EXPECT_TRUE(peer->closesWithin(kPatience)) << "open but silent";
    }

    // Three times the limit that closed the silent sockets, so it would have struck here too if it
    // still applied.
    std::this_thread::sleep_for(kShortRequestTime * 3);
    player.sendMessage("0072 7");
    std::string echo;
    // Passes over whatever else the server sends after the login, and stops on an empty message
    // when the connection ends.
    while (!echo.starts_with("0072") && !(echo = player.message()).empty()) {
    }
    EXPECT_EQ(echo, "0072 7") << "a socket that has logged in may idle";
}

// A new account owes its identity: the login is answered, and the real-name form opens over the socket, which must
// wait for however long the player takes to fill it in.
TEST(LoginTime, ASocketWaitsWhileItsAccountFillsInTheRealNameForm) {
    const test::TemporaryFolder folder;
    LocalServer local({.dataFolder = folder.path(), .requestTime = kShortRequestTime});
    const auto post = [&local](std::string_view operation, const engine::Json& body) {
        Peer peer(local.port());
        const std::string text = body.dump();
        peer.send(fmt::format("POST /api/{} HTTP/1.1\r\nHost: here\r\nContent-Length: {}\r\n\r\n{}", operation,
                              text.size(), text));
        // `status` fills the body, so it gets a statement of its own: the order in which the
        // pair's arguments are evaluated is not fixed.
        const int status = peer.status();
        return std::pair(status, peer.body());
    };
    const std::string phone = "13800000001";
    ASSERT_EQ(post("challengeCode", engine::Json::object({{"phoneNumber", phone}})).first, 204);
    const auto [status, body] =
        post("login", engine::Json::object({{"phoneNumber", phone}, {"challengeCode", local.lastLoginCode(phone)}}));
    ASSERT_EQ(status, 200);
    const std::string token = engine::Json::parse(body)["token"].asString();

    Peer player(local.port());
    ASSERT_TRUE(player.openSocket());
    player.sendMessage("1000 " + token);
    EXPECT_THAT(player.message(), testing::StartsWith("1000 "));
    EXPECT_EQ(player.message(), "0142 ERROR") << "the identity is owed";
    std::this_thread::sleep_for(kShortRequestTime * 3);
    // With the sleep above, the socket has now waited 900 + 300 ms, four times the request time.
    EXPECT_FALSE(player.closesWithin(kShortRequestTime)) << "closed while the form was filled in";

    const Identity someone = local.madeUpIdentity();
    ASSERT_EQ(post("uploadIdInfo",
                   engine::Json::object({{"token", token}, {"name", someone.name}, {"idNumber", someone.number}}))
                  .first,
              204);
    player.sendMessage("1000 " + token);
    EXPECT_THAT(player.message(), testing::StartsWith("1000 "));
    EXPECT_EQ(player.message(), "0142 OK");
}

}  // namespace
}  // namespace server
