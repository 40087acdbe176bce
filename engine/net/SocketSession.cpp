// The engine's only use of Beast, which is slow to compile: keep other engine headers out of this file.
#include "engine/net/SocketSession.h"

#include <sys/socket.h>
#include <unistd.h>

#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/websocket.hpp>
#include <charconv>
#include <deque>
#include <optional>
#include <thread>

#include "engine/net/Tally.h"

namespace engine::net {
namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
using asio::ip::tcp;
using beast::error_code;

constexpr std::chrono::seconds kConnectTime{30};
constexpr std::chrono::seconds kCloseTime{2};
// 64 MiB; a longer message fails the read, which ends the session.
constexpr std::size_t kMaxMessageBytes = std::size_t{64} << 20;

struct Address {
    bool secure = false;
    std::string authority;
    std::string host;
    std::string port;
    std::string path;
};

std::optional<Address> parseUrl(std::string_view url) {
    Address address{.secure = url.starts_with("wss://")};
    if (!address.secure && !url.starts_with("ws://")) {
        return std::nullopt;
    }
    url.remove_prefix(url.find("//") + 2);
    address.authority = url.substr(0, url.find('/'));
    address.path = url.size() > address.authority.size() ? url.substr(address.authority.size()) : "/";
    address.host = address.authority;
    address.port = address.secure ? "443" : "80";
    // The last colon starts a port unless the text ends with ']': "[::1]" has none, "[::1]:90" has
    // port 90.
    if (const std::size_t colon = address.host.rfind(':'); colon != std::string::npos && !address.host.ends_with(']')) {
        address.port = address.host.substr(colon + 1);
        address.host.resize(colon);
    }
    if (address.host.starts_with('[') && address.host.ends_with(']')) {
        address.host = address.host.substr(1, address.host.size() - 2);
    }
    // A port of digits past 65535 names none: the resolver would take what is left of it over 65536, another port.
    unsigned port = 0;
    const char* end = address.port.data() + address.port.size();
    // A port such as 99999 still parses, hence the test against 65535; longer ones overflow the
    // integer. A port that is not a number is left to the resolver.
    if (const auto [stop, failure] = std::from_chars(address.port.data(), end, port);
        stop == end && (failure == std::errc::result_out_of_range || (failure == std::errc() && port > 65535))) {
        return std::nullopt;
    }
    return address.host.empty() ? std::nullopt : std::optional(address);
}

std::optional<tcp::endpoint> numericEndpoint(const Address& address) {
    unsigned port = 0;
    const char* end = address.port.data() + address.port.size();
    if (const auto [stop, failure] = std::from_chars(address.port.data(), end, port);
        failure != std::errc() || stop != end || port > 65535) {
        return std::nullopt;
    }
    error_code notNumeric;
    const asio::ip::address host = asio::ip::make_address(address.host, notNumeric);
    return notNumeric ? std::nullopt : std::optional(tcp::endpoint(host, static_cast<std::uint16_t>(port)));
}

/// A TCP stream with or without TLS, decided at run time so that the WebSocket templates are compiled once.
class Wire {
public:
    using executor_type = tcp::socket::executor_type;

    explicit Wire(asio::io_context& io) : socket_(io) {}

    asio::ssl::stream<tcp::socket&>& addTls(asio::ssl::context& context) { return tls_.emplace(socket_, context); }
    tcp::socket& next_layer() { return socket_; }
    executor_type get_executor() { return socket_.get_executor(); }

    template <class Buffers, class Handler>
    void async_read_some(const Buffers& buffers, Handler&& handler) {
        tls_ ? tls_->async_read_some(buffers, std::forward<Handler>(handler))
             : socket_.async_read_some(buffers, std::forward<Handler>(handler));
    }

    template <class Buffers, class Handler>
    void async_write_some(const Buffers& buffers, Handler&& handler) {
        tls_ ? tls_->async_write_some(buffers, std::forward<Handler>(handler))
             : socket_.async_write_some(buffers, std::forward<Handler>(handler));
    }

    /// The close frames have been exchanged by now, so the session just closes the socket; over TLS it first says
    /// that it closes, so that the peer can tell a clean end from a cut connection. Whatever the peer answers, or
    /// if it does not in time, the close has been agreed.
    template <class Handler>
    friend void async_teardown(beast::role_type, Wire& wire, Handler&& handler) {
        if (!wire.tls_) {
            // Posted, since a completion handler must not run inside the call that starts the
            // operation.
            return asio::post(wire.get_executor(),
                              beast::bind_front_handler(std::forward<Handler>(handler), error_code{}));
        }
        const auto patience = std::make_shared<asio::steady_timer>(wire.get_executor(), kCloseTime);
        patience->async_wait([&socket = wire.socket_](error_code cancelled) {
            if (!cancelled) {
                // Aborts the shutdown's pending reads and writes, so that its handler runs after
                // all.
                socket.cancel();
            }
        });
        wire.tls_->async_shutdown([patience, handler = std::forward<Handler>(handler)](error_code) mutable {
            patience->cancel();
            std::move(handler)(error_code{});
        });
    }

private:
    tcp::socket socket_;
    std::optional<asio::ssl::stream<tcp::socket&>> tls_;
};

// One WebSocket connection, run on the io thread and so without locks: send() and close() only
// post there. connect() leads through connectTo(), onConnected() and upgrade() to the readNext()
// loop, while writeNext() works off outbox_. Pending handlers hold shared pointers to the session,
// so it lives as long as one of them is outstanding. A null listener_ marks it as ended, and late
// handlers then do nothing.
class Session final : public SocketSession, public std::enable_shared_from_this<Session> {
public:
    Session(asio::io_context& io, std::shared_ptr<Listener> listener)
        : io_(io), listener_(std::move(listener)), resolver_(io), deadline_(io), stream_(io) {}

    void send(std::string text) override {
        asio::post(io_, [self = shared_from_this(), text = std::move(text)]() mutable {
            self->outbox_.push_back(std::move(text));
            self->writeNext();
        });
    }

    void close() override {
        asio::post(io_, [self = shared_from_this()] { self->beginClose(); });
    }

    void connect(const std::string& url, const std::filesystem::path& caFile) {
        const std::optional<Address> address = parseUrl(url);
        if (!address) {
            return end("not a WebSocket address: " + url);
        }
        address_ = *address;
        caFile_ = caFile;
        endIn(kConnectTime);
        // An address and port written as numbers need no look-up, which would wait for a thread of the resolver's.
        if (const std::optional<tcp::endpoint> endpoint = numericEndpoint(address_)) {
            found_ = tcp::resolver::results_type::create(*endpoint, address_.host, address_.port);
            return connectTo(found_.begin(), asio::error::host_not_found);
        }
        resolver_.async_resolve(address_.host, address_.port, then([this](const tcp::resolver::results_type& found) {
                                    // connectTo() compares with the end of found_, so the results
                                    // are stored first.
                                    found_ = found;
                                    connectTo(found_.begin(), asio::error::host_not_found);
                                }));
    }

private:
    /// A completion handler that keeps the session alive, ends it on an error and otherwise goes on with `next`.
    template <class Next>
    struct Step {
        std::shared_ptr<Session> self;
        Next next;

        template <class... Results>
        void operator()(error_code error, const Results&... results) {
            // A closed stream is a clean end and gives no error text. Success after end() is
            // ignored. `next` may hold a bare `this`, since `self` keeps the session alive through
            // the call.
            if (error) {
                self->end(error == beast::websocket::error::closed ? "" : error.message());
            } else if (self->listener_) {
                next(results...);
            }
        }
    };

    template <class Next>
    Step<Next> then(Next next) {
        return {shared_from_this(), std::move(next)};
    }

    tcp::socket& socket() { return stream_.next_layer().next_layer(); }

    /// Each address in turn until one answers. The socket is opened here, close-on-exec from the start, so that a
    /// process that the game starts, or the game restarted in place, does not keep the server's side open.
    void connectTo(const tcp::resolver::results_type::const_iterator& at, error_code last) {
        // With no address left, the failure of the last one tried is the one reported.
        if (at == found_.end()) {
            return end(last.message());
        }
        error_code error;
        // The failed attempt's socket must be closed first, or assign() would refuse a new
        // descriptor.
        socket().close(error);
        const tcp::endpoint endpoint = at->endpoint();
        const int descriptor = ::socket(endpoint.protocol().family(), SOCK_STREAM | SOCK_CLOEXEC, IPPROTO_TCP);
        if (descriptor < 0) {
            return end(error_code(errno, boost::system::system_category()).message());
        }
        // The socket owns the descriptor only when assign() succeeds; otherwise it is closed by
        // hand.
        if (socket().assign(endpoint.protocol(), descriptor, error); error) {
            ::close(descriptor);
            return end(error.message());
        }
        // Not through then(): a failure here leads to the next address instead of ending the
        // session.
        socket().async_connect(endpoint, [self = shared_from_this(), at](error_code failure) {
            // end() closes the socket, which also completes this with an error; without the test,
            // a session that has ended would go on to the next address.
            if (!self->listener_) {
                return;
            }
            failure ? self->connectTo(std::next(at), failure) : self->onConnected();
        });
    }

    void onConnected() {
        error_code error;
        socket().set_option(tcp::no_delay(true), error);
        if (!address_.secure) {
            return upgrade();
        }
        asio::ssl::context& context = tlsContext_.emplace(asio::ssl::context::tls_client);
        SSL_CTX_set_min_proto_version(context.native_handle(), TLS1_2_VERSION);
        // A caFile replaces the system's authorities; it does not add to them.
        caFile_.empty() ? context.set_default_verify_paths(error) : context.load_verify_file(caFile_, error);
        if (error) {
            return end("no certificate authorities: " + error.message());
        }
        auto& tls = stream_.next_layer().addTls(context);
        tls.set_verify_mode(asio::ssl::verify_peer);
        // A trusted chain alone would accept another host's certificate, so the name must match
        // too.
        tls.set_verify_callback(asio::ssl::host_name_verification(address_.host));
        if (asio::ip::make_address(address_.host, error); error) {
            SSL_set_tlsext_host_name(tls.native_handle(), address_.host.c_str());
        }
        tls.async_handshake(asio::ssl::stream_base::client, then([this] { upgrade(); }));
    }

    void upgrade() {
        stream_.read_message_max(kMaxMessageBytes);
        stream_.auto_fragment(false);
        stream_.async_handshake(address_.authority, address_.path, then([this] {
                                    deadline_.cancel();
                                    open_ = true;
                                    listener_->opened();
                                    readNext();
                                }));
    }

    void readNext() {
        stream_.async_read(inbox_, then([this](std::size_t size) {
                               // The view points into inbox_ and holds only during this call. The
                               // buffer is emptied before the next read, which appends to it, so
                               // it holds one message at a time.
                               listener_->received({static_cast<const char*>(inbox_.data().data()), size});
                               inbox_.clear();
                               readNext();
                           }));
    }

    // Beast allows one write at a time, so writing_ stays set until the write has completed, and
    // each completion starts the next. With two texts queued and closing_ set, it writes the
    // first, the second, then the close frame.
    void writeNext() {
        if (writing_ || !listener_ || (outbox_.empty() && !closing_)) {
            return;
        }
        writing_ = true;
        if (outbox_.empty()) {
            // writing_ is left set, so no text follows the close frame.
            return stream_.async_close(beast::websocket::close_code::normal, then([this] { end(""); }));
        }
        // The buffer only points at the front text, which therefore stays queued until it is
        // written; push_back() on a deque does not move it.
        stream_.async_write(asio::buffer(outbox_.front()), then([this](std::size_t) {
                                outbox_.pop_front();
                                writing_ = false;
                                writeNext();
                            }));
    }

    void beginClose() {
        // Before the upgrade there is no close handshake to make, so the connection is just
        // dropped.
        if (!open_ || !listener_) {
            return end("");
        }
        closing_ = true;
        // Covers the texts still queued as well as the close handshake; a peer that does not
        // answer in time ends it as "timed out".
        endIn(kCloseTime);
        writeNext();
    }

    void endIn(std::chrono::seconds time) {
        // Setting a new time cancels an earlier wait, so one deadline holds at a time.
        deadline_.expires_after(time);
        deadline_.async_wait([self = shared_from_this()](error_code cancelled) {
            if (!cancelled) {
                self->end("timed out");
            }
        });
    }

    void end(std::string error) {
        // Emptying listener_ first makes ended() run only once, and stops the handlers that the
        // calls below abort. The local pointer keeps the listener alive through its last call. An
        // empty error means a clean end.
        if (const std::shared_ptr<Listener> listener = std::move(listener_)) {
            error_code ignored;
            socket().close(ignored);
            resolver_.cancel();
            deadline_.cancel();
            listener->ended(std::move(error));
        }
    }

    asio::io_context& io_;
    std::shared_ptr<Listener> listener_;  ///< Null once the session has ended.
    Address address_;
    std::string caFile_;
    tcp::resolver resolver_;
    tcp::resolver::results_type found_;
    asio::steady_timer deadline_;
    std::optional<asio::ssl::context> tlsContext_;
    beast::websocket::stream<Wire, false> stream_;
    beast::flat_buffer inbox_;
    std::deque<std::string> outbox_;
    bool open_ = false;
    bool writing_ = false;
    bool closing_ = false;
};

// The thread is the last member, so it starts when io and the guard exist. Sessions are held
// weakly, so the list does not prolong their lives.
struct SocketThread {
    asio::io_context io{1};
    // Without it run() would return as soon as no session has work pending.
    asio::executor_work_guard<asio::io_context::executor_type> keepRunning{io.get_executor()};
    std::vector<std::weak_ptr<Session>> sessions;
    std::thread thread{[this] { io.run(); }};

    // What may throw here, an allocation to post a close or the join, leaves nothing to go on with at exit.
    ~SocketThread() {  // NOLINT(bugprone-exception-escape)
        for (const std::weak_ptr<Session>& session : sessions) {
            if (const auto alive = session.lock()) {
                alive->close();
            }
        }
        // Must come before the join: run() returns only once the guard is gone and the sessions'
        // handlers are done.
        keepRunning.reset();
        thread.join();
    }
};

SocketThread* socketThread = nullptr;

}  // namespace

std::weak_ptr<SocketSession> SocketSession::start(std::string url, std::filesystem::path caFile,
                                                  std::shared_ptr<Listener> listener) {
    // The TLS library cleans up at exit too, and must have signed up first in order to go last.
    [[maybe_unused]] static const int stopsAtExit = (OPENSSL_init_ssl(0, nullptr), std::atexit(stopSocketThread));
    if (!socketThread) {
        socketThread = new SocketThread;
    }
    const auto session = std::make_shared<Session>(socketThread->io, std::move(listener));
    std::erase_if(socketThread->sessions, [](const auto& earlier) { return earlier.expired(); });
    socketThread->sessions.push_back(session);
    // The posted handler owns the session until connect() has begun; the caller gets only a weak
    // pointer.
    asio::post(socketThread->io,
               [session, url = std::move(url), caFile = std::move(caFile)] { session->connect(url, caFile); });
    return session;
}

// Sets the pointer to null before deleting, so a second call, as at exit after shutdown(), deletes
// nothing and a later start() makes a new thread.
void stopSocketThread() { delete std::exchange(socketThread, nullptr); }

}  // namespace engine::net
