/*
 * Drives HTTP requests, downloads, WebSockets and signature checks, with loopback servers as the
 * other side. Network work goes on beside the main thread, and its results are posted as callbacks
 * that run only when the main thread takes a step. A test therefore either waits in real time,
 * which lets callbacks run, or spins on the activity() counters when they must stay pending. The
 * recorder keeps what a socket reports in order, so that whole histories can be compared.
 */
#include <arpa/inet.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include "engine/io/Files.h"
#include "engine/net/Downloader.h"
#include "engine/net/HttpClient.h"
#include "engine/net/Network.h"
#include "engine/net/Signature.h"
#include "engine/net/WebSocket.h"
#include "tests/support/Harness.h"
#include "tests/support/LoopbackServer.h"

namespace engine::net {
namespace {

using Lines = std::vector<std::string>;
using State = WebSocket::State;

/// Writes down what it hears, and then does what the test has asked for.
struct Recorder : WebSocket::Delegate {
    void onOpen(WebSocket&) override { note("open"); }
    void onMessage(WebSocket&, std::string_view message) override { note(std::string(message)); }
    void onClose(WebSocket&) override { note("close"); }
    void onError(WebSocket&, std::string_view) override { note("error"); }

    // The note is written before the reaction runs, so the order stays right even if the reaction
    // causes further notes. Extracting the reaction makes it run once, keeps it alive while it
    // runs and lets it register another under the same key. Events and messages share the keys: a
    // message "stop" is looked up just as the event "close" is.
    void note(const std::string& what) {
        heard.push_back(what);
        if (const auto reaction = reactions.extract(what)) {
            reaction.mapped()();
        }
    }

    Lines heard;
    std::map<std::string, std::function<void()>> reactions;
};

class EngineNet : public test::Harness {
protected:
    // The client must live through the wait, because its callbacks end with it. If no reply comes,
    // the expectation fails and a default response is returned, so callers can go on to read its
    // fields.
    HttpResponse fetch(HttpRequest request) {
        std::optional<HttpResponse> response;
        HttpClient client;
        client.send(std::move(request), [&](const HttpResponse& reply) { response = reply; });
        EXPECT_TRUE(waitInRealTime([&] { return response.has_value(); }));
        return response.value_or(HttpResponse{});
    }

    /// The error, if it ends in one.
    std::optional<DownloadError> download(const std::string& url) {
        bool ended = false;
        std::optional<DownloadError> failure;
        Downloader downloader;
        downloader.download({.url = url, .headers = {"X-Ticket: 7"}, .caFile = authority}, target,
                            {[&](std::int64_t received, std::int64_t expected) {
                                 // Overwritten at each report, so after the download it holds the
                                 // last pair.
                                 progress = {received, expected};
                             },
                             [&] { ended = true; }, [&](const DownloadError& error) { failure = error; }});
        // Either callback ends the wait; a success leaves the failure empty.
        EXPECT_TRUE(waitInRealTime([&] { return ended || failure; }));
        return failure;
    }

    // A fatal assertion leaves only this function, so callers wrap the call in
    // ASSERT_NO_FATAL_FAILURE to stop as well.
    void open() {
        socket->init(recorder, server.url("wss", "/ws"), authority);
        ASSERT_TRUE(waitInRealTime([&] { return socket->state() == State::Open; }));
    }

    // Nothing in flight means that the network side is done, but its last callbacks may still be
    // waiting; the step hands them on.
    void settle() {
        ASSERT_TRUE(waitInRealTime([] { return activity().inFlight == 0; }));
        step();
    }

    // The order of these members matters. The server is built with the authority's path, so the
    // path comes first; the socket comes last, so it is destroyed before the recorder it reports
    // to and the server it talks to.
    const std::filesystem::path authority = dataFolder() / "authority.pem";
    const std::filesystem::path target = dataFolder() / "downloads" / "file.bin";
    test::LoopbackServer server{authority};
    std::pair<std::int64_t, std::int64_t> progress;
    Recorder recorder;
    std::unique_ptr<WebSocket> socket = std::make_unique<WebSocket>();
};

TEST_F(EngineNet, HttpCarriesMethodHeadersAndBodyOverTls) {
    // The length is given because the body holds a zero byte, at which a plain literal would end.
    server.serve("/form", {std::string("a\0b", 3), 201});
    const HttpResponse response = fetch({server.url("https", "/form"), "PATCH", {"X-Ticket: 7"}, "名字", authority});
    EXPECT_EQ(response.status, 201);
    EXPECT_EQ(response.body, std::string("a\0b", 3));

    const auto request = server.takeRequests().at(0);
    EXPECT_EQ(request.method, "PATCH");
    EXPECT_EQ(request.body, "名字");
    EXPECT_NE(request.head.find("X-Ticket: 7"), std::string::npos);

    // A reply that is cut short counts as none: the status is 0, although the server had announced
    // 200.
    server.serve("/short", {"half", 200, 4});
    EXPECT_EQ(fetch({.url = server.url("https", "/short"), .caFile = authority}).status, 0);
    // Only network addresses are fetched: a file address yields nothing, even for the authority
    // file that the requests above have used.
    EXPECT_EQ(fetch({"file://" + authority.string()}).body, "");
}

TEST_F(EngineNet, TlsRefusesAWrongHostAndAnUnknownAuthority) {
    const std::filesystem::path stranger = dataFolder() / "stranger.pem";
    // Nothing connects to this server; it supplies an authority that is real but does not stand
    // behind the other server's certificate.
    const test::LoopbackServer other(stranger);
    server.serve("/", {"secret"});

    // Each case has one thing wrong: the host's name, the authority, or no authority named at all.
    const std::pair<const char*, std::filesystem::path> cases[] = {
        {"127.0.0.1", authority}, {"localhost", stranger}, {"localhost", ""}};
    for (const auto& [host, trusted] : cases) {
        const HttpResponse response = fetch({.url = server.url("https", "/", host), .caFile = trusted});
        EXPECT_EQ(response.status, 0) << host << ' ' << trusted;
        EXPECT_NE(response.error.find("certificate"), std::string::npos) << response.error;

        socket->init(recorder, server.url("wss", "/", host), trusted);
        settle();
        // The exchange empties the record for the next case. No "open" may come before the error.
        EXPECT_EQ(std::exchange(recorder.heard, {}), (Lines{"error", "close"})) << host << ' ' << trusted;
    }
    // The handshake fails before a request is sent, so not even its headers reach the server.
    EXPECT_TRUE(server.takeRequests().empty());
}

TEST_F(EngineNet, ADownloadReplacesItsFileOnlyWhenWhole) {
    const std::string content(300'000, 'x');
    server.serve("/whole", {content});
    server.serve("/cut", {"half", 200, 1000});

    EXPECT_FALSE(download(server.url("https", "/whole")));
    EXPECT_EQ(progress, (std::pair<std::int64_t, std::int64_t>(300'000, 300'000)));
    EXPECT_NE(server.takeRequests().at(0).head.find("X-Ticket: 7"), std::string::npos);

    // A broken transfer is told by its transport code, whereas the absent file below is a complete
    // reply told by its HTTP status.
    EXPECT_NE(download(server.url("https", "/cut")).value().transportCode, 0);
    EXPECT_EQ(download(server.url("https", "/absent")).value().status, 404);
    // All three downloads share one target. After the two failures it must still hold the first
    // content, and the folder must hold that one file, with no partial one beside it.
    settle();
    EXPECT_EQ(files::read(target.string()), content);
    EXPECT_EQ(std::ranges::distance(std::filesystem::directory_iterator(target.parent_path())), 1);
}

TEST_F(EngineNet, CallbacksEndWithTheirOwnerEvenWhenAlreadyPosted) {
    int calls = 0;
    auto client = std::make_unique<HttpClient>();
    for (int i = 0; i < 2; ++i) {
        client->send({.url = server.url("https"), .caFile = authority}, [&](const HttpResponse&) {
            ++calls;
            // The first callback destroys the client from within. The second reply is already
            // posted by then and must be dropped, so the count stays at 1.
            client.reset();
        });
    }
    // Yielding instead of stepping keeps both replies posted and undelivered until the single step
    // below.
    while (activity().inFlight > 0) {
        std::this_thread::yield();
    }
    step();
    EXPECT_EQ(calls, 1);
}

TEST_F(EngineNet, MessagesKeepTheirOrderAndWhatWasSentSurvivesTheClose) {
    socket->init(recorder, server.url("wss", "/ws"), authority);
    // Sent before the socket is open, this is dropped: it is missing from the frames counted and
    // from the messages the server takes below.
    socket->send("too early");
    ASSERT_TRUE(waitInRealTime([&] { return socket->state() == State::Open; }));

    const std::string large(200'000, 'y');
    // Four bytes with a zero among them that are not valid UTF-8, so they arrive intact only if
    // the length is carried along and nothing is converted.
    const std::string binary("\x1f\x8b\0\xff", 4);
    for (const std::string& message : {std::string("one"), large, binary}) {
        server.push(message);
    }
    // The opening and three messages make four.
    ASSERT_TRUE(waitInRealTime([&] { return recorder.heard.size() == 4; }));

    socket->send(large);
    socket->send("最后");
    EXPECT_EQ(activity().framesSent, 2u);
    // A message is posted before it is counted, so that whoever sees the count finds the message waiting.
    EXPECT_TRUE(waitInRealTime([] { return activity().framesReceived == 3u; }));
    // The "close" is heard inside this call, as no step lies between it and the comparison. The
    // two messages sent just before must still go out.
    socket->close();
    EXPECT_EQ(recorder.heard, (Lines{"open", "one", large, binary, "close"}));
    EXPECT_EQ(socket->state(), State::Closed);

    // Closing again is harmless and is not heard a second time, so the record stays at five.
    socket->close();
    settle();
    EXPECT_EQ(recorder.heard.size(), 5u);
    EXPECT_EQ(server.takeMessages(), (Lines{large, "最后"}));
    EXPECT_EQ(activity().openSockets, 0);
}

// Over TLS a socket says that it closes before it lets the connection go, so that the server can tell a close from a
// connection cut short.
TEST_F(EngineNet, AClosedSocketTellsTheServerBeforeItLetsGo) {
    ASSERT_NO_FATAL_FAILURE(open());
    socket->close();
    Lines endings;
    EXPECT_TRUE(waitInRealTime([&] {
        std::ranges::move(server.takeEndings(), std::back_inserter(endings));
        return !endings.empty();
    }));
    EXPECT_EQ(endings, Lines{"told"});
    settle();
    EXPECT_EQ(activity().openSockets, 0);
}

TEST_F(EngineNet, ASocketMayBeClosedAndDeletedInsideItsCallback) {
    ASSERT_NO_FATAL_FAILURE(open());
    // The reactions nest: the message closes the socket, and the close it causes deletes the
    // socket. When the message's callback returns, the socket that called it is gone, and the
    // second message must go unheard.
    recorder.reactions["stop"] = [&] { socket->close(); };
    recorder.reactions["close"] = [&] { socket.reset(); };
    server.push("stop");
    server.push("never heard");
    // Both arrive before the first is handed on, so the main thread must not run meanwhile.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    // waitInRealTime would hand the first message on while waiting, so the loop yields and keeps
    // its own deadline.
    while (activity().framesReceived < 2) {
        ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "the frames never arrive";
        std::this_thread::yield();
    }
    settle();
    EXPECT_EQ(recorder.heard, (Lines{"open", "stop", "close"}));
}

// A message is handed on whole or not at all, however its frames arrive, and one too large to hold ends the socket.
TEST_F(EngineNet, AMessageArrivesWholeOrNotAtAll) {
    // Three frames of one text message. 0x01 opens it without ending it, 0x00 continues it and
    // 0x80 ends it; the byte after each is the length, so 2 + 2 + 5 bytes of text make "one
    // piece". The literal is split because the 'e' would be read as part of the hex escape.
    const std::string pieces(
        "\x01\x02on\x00\x02"
        "e \x80\x05piece",
        15);
    // A length of 127 means that the real one follows in eight bytes, here 0x10000000.
    const std::string tooLarge("\x82\x7f\0\0\0\0\x10\0\0\0", 10);  // 256 MiB promised, and nothing sent.
    // An empty message is still a message. The first 10 bytes of the pieces end after the last
    // frame's header, which promises 5 bytes, and "half" brings 4 of its 10: dropping the
    // connection there must give an error and no partial text. The oversized frame needs no drop,
    // since the socket gives up on the header alone.
    const struct {
        std::string bytes;
        bool dropped;
        Lines heard;
    } cases[] = {
        {std::string("\x82\0", 2), false, {"open", "", "close"}},
        {pieces, false, {"open", "one piece", "close"}},
        {pieces.substr(0, 10), true, {"open", "error", "close"}},
        {std::string("\x82\x0ahalf", 6), true, {"open", "error", "close"}},
        {tooLarge, false, {"open", "error", "close"}},
    };
    for (const auto& [bytes, dropped, heard] : cases) {
        recorder.heard.clear();
        ASSERT_NO_FATAL_FAILURE(open());
        server.pushBytes(bytes);
        if (dropped) {
            server.drop();
        }
        // An error brings its own close, so three notes are awaited. Otherwise the close comes
        // from the call below, and waiting for a third note here would run out of time.
        const std::size_t untilClosed = heard[1] == "error" ? 3 : 2;
        EXPECT_TRUE(waitInRealTime([&] { return recorder.heard.size() >= untilClosed; }));
        socket->close();
        settle();
        EXPECT_EQ(recorder.heard, heard) << testing::PrintToString(bytes);
    }
}

TEST_F(EngineNet, ALostSocketCanStartAgainInPlace) {
    socket->init(recorder, "not an address");  // Given up unheard.
    ASSERT_NO_FATAL_FAILURE(open());
    // Starts the same socket again from inside its own close callback. As a reaction runs once,
    // later closes do not start it again.
    recorder.reactions["close"] = [&] { socket->init(recorder, server.url("wss", "/ws"), authority); };
    server.drop();
    ASSERT_TRUE(waitInRealTime([&] { return recorder.heard.size() == 4; }));
    EXPECT_EQ(recorder.heard, (Lines{"open", "error", "close", "open"}));

    // What the old connection had handed on, but the main thread not yet taken, is not the new one's.
    server.push("old");
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (activity().framesReceived < 1) {
        ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "the frame never arrives";
        std::this_thread::yield();
    }
    // Starting an open socket anew ends the old connection without a "close" being heard, and the
    // posted "old" goes with it: the record grows by a single "open".
    socket->init(recorder, server.url("wss", "/ws"), authority);
    ASSERT_TRUE(waitInRealTime([&] { return socket->state() == State::Open; }));
    EXPECT_EQ(recorder.heard, (Lines{"open", "error", "close", "open", "open"}));
}

/// Takes connections on loopback, IPv4's or IPv6's, and never says a word.
class SilentListener {
public:
    // Port 0 lets the system pick a free one. getsockname then writes the choice into the same
    // structure that was bound, from which the port is read.
    explicit SilentListener(bool v6 = false) {
        sockaddr_in address{.sin_family = AF_INET, .sin_port = 0, .sin_addr = {htonl(INADDR_LOOPBACK)}, .sin_zero = {}};
        sockaddr_in6 address6{};
        address6.sin6_family = AF_INET6;
        address6.sin6_addr = in6addr_loopback;
        auto* bound = v6 ? reinterpret_cast<sockaddr*>(&address6) : reinterpret_cast<sockaddr*>(&address);
        socklen_t size = v6 ? sizeof address6 : sizeof address;
        listener_ = socket(v6 ? AF_INET6 : AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (bind(listener_, bound, size) != 0 || listen(listener_, 4) != 0 ||
            getsockname(listener_, bound, &size) != 0) {
            throw std::runtime_error("the silent listener cannot listen");
        }
        port = ntohs(v6 ? address6.sin6_port : address.sin_port);
    }
    // Closing the accepted connections is what the clients see as the end of a server that never
    // answered.
    ~SilentListener() {
        for (const int descriptor : accepted_) {
            close(descriptor);
        }
        close(listener_);
    }

    // Waits for one connection and keeps it open until the listener is destroyed. False means that
    // none came in time; a wait of 0 only asks whether one is already queued.
    bool accept(int waitMs = 30'000) {
        pollfd waiting{.fd = listener_, .events = POLLIN, .revents = 0};
        if (poll(&waiting, 1, waitMs) != 1) {
            return false;
        }
        accepted_.push_back(::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC));
        return accepted_.back() >= 0;
    }

    /// The descriptors of this process that are connected to the listener, and whether each is closed on exec.
    static std::vector<bool> clientsClosedOnExec(int port) {
        std::vector<bool> found;
        for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
            const int descriptor = std::stoi(entry.path().filename().string());
            sockaddr_in peer{};
            socklen_t size = sizeof peer;
            // Descriptors that are no connected sockets fail here and are passed over. The
            // listener's own accepted ends are in this process too, but their peer has the
            // client's port, so they are not counted.
            if (getpeername(descriptor, reinterpret_cast<sockaddr*>(&peer), &size) == 0 && peer.sin_family == AF_INET &&
                ntohs(peer.sin_port) == port) {
                found.push_back((fcntl(descriptor, F_GETFD) & FD_CLOEXEC) != 0);
            }
        }
        return found;
    }

    // In host byte order, ready to be written into an address.
    int port = 0;

private:
    int listener_ = -1;
    std::vector<int> accepted_;
};

// A child process that the game starts, or the game restarted in place, must not keep the server's side open.
TEST_F(EngineNet, ClientSocketsAreClosedOnExec) {
    auto listener = std::make_unique<SilentListener>();
    const int port = listener->port;
    HttpClient client;
    client.send({.url = fmt::format("http://127.0.0.1:{}/", port)}, [](const HttpResponse&) {});
    socket->init(recorder, fmt::format("ws://127.0.0.1:{}/ws", port));
    // One connection is the HTTP client's and the other the socket's. Both must be up before the
    // descriptors are looked through.
    ASSERT_TRUE(listener->accept());
    ASSERT_TRUE(listener->accept());
    EXPECT_EQ(SilentListener::clientsClosedOnExec(port), (std::vector<bool>{true, true}));

    // Both clients still wait for an answer, and only the end of their connections lets settle()
    // see nothing in flight.
    listener.reset();
    settle();
    socket->close();
}

// An address written as numbers is connected to without a look-up, an IPv6 one in brackets too, and a name that only
// looks like one is still looked up. A port that is no port, or one where nothing listens, is heard as an error.
TEST_F(EngineNet, NumericAddressesConnectAndWhatCannotIsHeardAsAnError) {
    for (const char* form : {"ws://127.0.0.1:{}/ws", "ws://[::1]:{}/ws", "ws://127.1:{}/ws"}) {
        const bool v6 = std::string_view{form}.starts_with("ws://[");
        std::optional<SilentListener> listener;
        try {
            listener.emplace(v6);
        } catch (const std::runtime_error&) {
            ASSERT_TRUE(v6);  // A machine may have no IPv6 loopback.
            continue;
        }
        // The pattern is chosen while running, so fmt must be told not to check it at compile
        // time.
        socket->init(recorder, fmt::format(fmt::runtime(form), listener->port));
        EXPECT_TRUE(listener->accept()) << form;
        socket->close();
        settle();
    }

    auto listener = std::make_unique<SilentListener>();
    // The new listener is made while the old one still holds its port, so the two ports differ.
    // The old one is destroyed at the end of this statement, which leaves a port where nothing
    // listens.
    const int unused = std::exchange(listener, std::make_unique<SilentListener>())->port;
    recorder.heard.clear();
    // The resolver would take a port past 65535 modulo 65536, to the listener.
    for (const std::string& url : {fmt::format("ws://127.0.0.1:{}/", unused), fmt::format("ws://[::1]:{}/", unused),
                                   fmt::format("ws://127.0.0.1:{}/", listener->port + 65536),
                                   std::string("ws://127.0.0.1:99999999999999999999/")}) {
        // With the listener on 40000, for example, the third address names port 105536, which is
        // 40000 again modulo 65536. The fourth port has 20 digits, too many for 64 bits, so it
        // must be refused and not wrapped.
        socket->init(recorder, url);
        settle();
        EXPECT_EQ(std::exchange(recorder.heard, {}), (Lines{"error", "close"})) << url;
    }
    // No wait is needed: every attempt has settled, so a connection that got through would already
    // be queued.
    EXPECT_FALSE(listener->accept(0)) << "the port past 65535 reached the listener";
}

// One good signature is tried against a changed letter, another key, an empty signature and an
// empty key. The malformed inputs too must give a plain false and not an exception.
TEST(EngineSignature, HoldsForOneKeyAndOneMessage) {
    const test::SigningKey key;
    const std::string signature = key.sign("patch");
    EXPECT_TRUE(verifyEd25519(key.publicPem(), "patch", signature));
    EXPECT_FALSE(verifyEd25519(key.publicPem(), "patcH", signature));
    EXPECT_FALSE(verifyEd25519(test::SigningKey().publicPem(), "patch", signature));
    EXPECT_FALSE(verifyEd25519(key.publicPem(), "patch", ""));
    EXPECT_FALSE(verifyEd25519("", "patch", signature));
}

}  // namespace
}  // namespace engine::net
