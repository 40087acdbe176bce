#include "server/web/Port.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <deque>
#include <functional>
#include <limits>
#include <map>
#include <optional>
#include <thread>
#include <vector>

#include <sys/resource.h>

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/websocket.hpp>

#include "engine/core/Log.h"

namespace server {
namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using Tcp = asio::ip::tcp;
using Error = beast::error_code;
using std::chrono::milliseconds;

/// Larger ones are answered with 431 and 413. The body's bound also holds for a WebSocket message.
constexpr std::size_t kLargestHeader = 8 * 1024;
constexpr std::size_t kLargestBody = 64 * 1024;
/// After an error has been answered, what the client still sends is read and thrown away for this long: a socket
/// closed with unread bytes resets the connection, which can destroy the answer before the client has read it.
constexpr milliseconds kLingering = std::chrono::seconds(1);
/// Out of descriptors, a connection stays queued and every accept fails at once. Waiting between tries, longer and
/// longer up to the last, lets the open connections end instead of spinning.
constexpr milliseconds kFirstAcceptPause{10};
constexpr milliseconds kLongestAcceptPause{500};
/// Connections wait to be accepted while so few descriptors are left, which the saves, the log and the bucket's files
/// keep for themselves.
constexpr int kSpareDescriptors = 16;
/// How long a stopping server waits for its games to answer that it goes; the rest are cut off.
constexpr milliseconds kGoodbyeTime{500};

int descriptorLimit() {
    rlimit limit{};
    ::getrlimit(RLIMIT_NOFILE, &limit);
    return limit.rlim_cur < static_cast<rlim_t>(std::numeric_limits<int>::max()) ? static_cast<int>(limit.rlim_cur)
                                                                                 : std::numeric_limits<int>::max();
}

class Connection;

struct Hub {
    std::string socketPath;
    milliseconds requestTime;
    Port::Listener& listener;
    std::map<Port::SocketId, std::weak_ptr<Connection>> sockets;
    Port::SocketId lastId = 0;
};

/// Answers HTTP requests until one of them opens the WebSocket. It lives as long as it has a read, a write or a
/// deadline pending. Until the WebSocket has logged in, every wait has a deadline.
class Connection : public std::enable_shared_from_this<Connection> {
public:
    Connection(Tcp::socket socket, Hub& hub)
        : stream_(std::move(socket)), deadline_(stream_.get_executor()), hub_(hub) {}

    void readRequest() {
        parser_.emplace();
        parser_->header_limit(kLargestHeader);
        parser_->body_limit(kLargestBody);
        expireIn(hub_.requestTime, &Connection::interruptRead);
        http::async_read(socket(), buffer_, *parser_,
                         [self = shared_from_this()](Error error, std::size_t) { self->onRead(error); });
    }

    void send(std::string message, bool binary) {
        outbox_.emplace_back(std::move(message), binary);
        if (outbox_.size() == 1) {
            writeMessage();
        }
    }

    /// Its account has logged in: from now on it may idle.
    void admit() { stopDeadline(); }

    void drop() {
        Error ignored;
        socket().close(ignored);
        stopDeadline();
        if (hub_.sockets.erase(id_)) {
            hub_.listener.closed(id_);
        }
    }

    /// Tells the game that the server goes, after what it has been sent already, and runs `done` once it has answered
    /// or failed to.
    void sayGoodbye(std::function<void()> done) {
        stream_.async_close(beast::websocket::close_code::going_away,
                            [self = shared_from_this(), done = std::move(done)](Error) {
                                self->drop();
                                done();
                            });
    }

private:
    /// The next step, which is taken unless the operation failed or the connection was dropped meanwhile.
    struct Step {
        std::shared_ptr<Connection> self;
        void (Connection::*next)();

        void operator()(Error error, std::size_t = 0) const {
            error || !self->stream_.next_layer().is_open() ? self->drop() : ((*self).*next)();
        }
    };

    Step then(void (Connection::*next)()) { return {shared_from_this(), next}; }

    Tcp::socket& socket() { return stream_.next_layer(); }

    /// Runs `onExpiry` after `time`, unless another deadline replaces this one first.
    void expireIn(milliseconds time, void (Connection::*onExpiry)()) {
        deadline_.expires_after(time);
        deadline_.async_wait([self = shared_from_this(), onExpiry, number = ++deadlines_](Error error) {
            // A deadline that had passed before it was replaced still calls, without an error.
            if (!error && number == self->deadlines_) {
                ((*self).*onExpiry)();
            }
        });
    }

    void stopDeadline() {
        ++deadlines_;
        deadline_.cancel();
    }

    void interruptRead() {
        late_ = true;
        Error ignored;
        socket().cancel(ignored);
    }

    void onRead(Error error) {
        if (late_) {
            // A connection kept open after an answer ends as quietly as it idled: a client may send its next request
            // at this very moment, and must not take the 408 for its answer.
            return answered_ && !parser_->got_some() ? drop() : answerFailure(http::status::request_timeout);
        }
        if (error == http::error::header_limit) {
            return answerFailure(http::status::request_header_fields_too_large);
        }
        if (error == http::error::body_limit) {
            return answerFailure(http::status::payload_too_large);
        }
        // The parser's errors, but for a connection that closed before it began a request.
        if (error.category() == http::make_error_code(http::error::end_of_stream).category() &&
            error != http::error::end_of_stream) {
            return answerFailure(http::status::bad_request);
        }
        if (error || !socket().is_open()) {
            return drop();
        }
        // The answer, or the WebSocket's handshake, must leave in time too.
        expireIn(hub_.requestTime, &Connection::drop);
        onRequest();
    }

    void answerFailure(http::status status) {
        response_ = {status, 11};
        response_.keep_alive(false);
        response_.prepare_payload();
        expireIn(kLingering, &Connection::drop);
        http::async_write(socket(), response_, then(&Connection::linger));
    }

    void linger() {
        Error ignored;
        socket().shutdown(Tcp::socket::shutdown_send, ignored);
        discard();
    }

    void discard() { socket().async_read_some(asio::buffer(scrap_), then(&Connection::discard)); }

    void onRequest() {
        const http::request<http::string_body>& request = parser_->get();
        const std::string path(request.target().substr(0, request.target().find('?')));
        if (beast::websocket::is_upgrade(request) && path == hub_.socketPath) {
            stream_.read_message_max(kLargestBody);
            stream_.auto_fragment(false);
            return stream_.async_accept(request, then(&Connection::onOpen));
        }
        HttpReply reply = hub_.listener.serve({
            .method = std::string(request.method_string()),
            .path = path,
            .authorization = std::string(request[http::field::authorization]),
            .date = std::string(request[http::field::date]),
            .acceptsGzip = std::string(request[http::field::accept_encoding]).find("gzip") != std::string::npos,
            .body = request.body(),
        });
        response_ = {static_cast<http::status>(reply.status), request.version(), std::move(reply.body)};
        response_.keep_alive(request.keep_alive());
        response_.prepare_payload();
        answered_ = true;
        http::async_write(socket(), response_,
                          then(response_.keep_alive() ? &Connection::readRequest : &Connection::drop));
    }

    // A socket that never logs in would hold its descriptor for good, and enough of them lock every login out.
    void onOpen() {
        expireIn(hub_.requestTime, &Connection::drop);
        id_ = ++hub_.lastId;
        hub_.sockets[id_] = weak_from_this();
        hub_.listener.opened(id_);
        readMessage();
    }

    void readMessage() {
        buffer_.clear();
        stream_.async_read(buffer_, then(&Connection::onMessage));
    }

    void onMessage() {
        hub_.listener.received(id_, beast::buffers_to_string(buffer_.data()));
        readMessage();
    }

    void writeMessage() {
        stream_.binary(outbox_.front().second);
        stream_.async_write(asio::buffer(outbox_.front().first), then(&Connection::onWritten));
    }

    void onWritten() {
        outbox_.pop_front();
        if (!outbox_.empty()) {
            writeMessage();
        }
    }

    beast::websocket::stream<Tcp::socket, false> stream_;
    asio::steady_timer deadline_;
    std::uint64_t deadlines_ = 0;
    bool late_ = false;
    bool answered_ = false;
    std::array<char, 4096> scrap_;
    Hub& hub_;
    Port::SocketId id_ = 0;
    beast::flat_buffer buffer_;
    std::optional<http::request_parser<http::string_body>> parser_;
    http::response<http::string_body> response_;
    std::deque<std::pair<std::string, bool>> outbox_;
};

}  // namespace

class Port::Loop {
public:
    Loop(int wanted, std::string socketPath, milliseconds requestTime, Listener& listener)
        : hub_{std::move(socketPath), requestTime, listener},
          acceptor_(context_, {asio::ip::address_v4::loopback(), static_cast<unsigned short>(wanted)}),
          acceptPause_(context_),
          goodbye_(context_),
          number_(acceptor_.local_endpoint().port()) {
        // A child process must not keep the port or a connection open.
        ::fcntl(acceptor_.native_handle(), F_SETFD, FD_CLOEXEC);
        accept();
    }

    void start() {
        thread_ = std::thread([this] { context_.run(); });
    }

    /// A game whose connection is cut would take it for a fault, so each is told first.
    void stop() {
        try {
            asio::post(context_, [this] { sayGoodbye(); });
        } catch (const std::exception&) {
            // With no room to queue the goodbye, the games are cut off instead: the port must still stop.
            context_.stop();
        }
        thread_.join();
    }

    int number() const { return number_; }

    void withSocket(SocketId id, std::function<void(Connection&)> action) {
        asio::post(context_, [this, id, action = std::move(action)] {
            const auto found = hub_.sockets.find(id);
            if (const auto connection = found != hub_.sockets.end() ? found->second.lock() : nullptr) {
                action(*connection);
            }
        });
    }

private:
    /// The lowest free descriptor tells, since each new one is the lowest.
    bool isShortOfDescriptors() {
        const int lowestFree = ::fcntl(acceptor_.native_handle(), F_DUPFD_CLOEXEC, 0);
        if (lowestFree < 0) {
            return true;
        }
        ::close(lowestFree);
        return lowestFree >= descriptorLimit() - kSpareDescriptors;
    }

    void accept() {
        if (isShortOfDescriptors()) {
            return pauseAccepting(EMFILE);
        }
        acceptor_.async_accept([this](Error error, Tcp::socket socket) {
            if (error == asio::error::operation_aborted) {
                return;
            }
            if (error) {
                return pauseAccepting(error.value());
            }
            pause_ = {};
            ::fcntl(socket.native_handle(), F_SETFD, FD_CLOEXEC);
            socket.set_option(Tcp::no_delay(true), error);
            std::make_shared<Connection>(std::move(socket), hub_)->readRequest();
            accept();
        });
    }

    void sayGoodbye() {
        Error ignored;
        acceptor_.close(ignored);
        acceptPause_.cancel();
        std::vector<std::shared_ptr<Connection>> open;
        for (const auto& [id, connection] : hub_.sockets) {
            if (auto alive = connection.lock()) {
                open.push_back(std::move(alive));
            }
        }
        if (open.empty()) {
            return context_.stop();
        }
        auto left = std::make_shared<std::size_t>(open.size());
        for (const std::shared_ptr<Connection>& connection : open) {
            connection->sayGoodbye([this, left] {
                if (--*left == 0) {
                    context_.stop();
                }
            });
        }
        goodbye_.expires_after(kGoodbyeTime);
        goodbye_.async_wait([this](Error cancelled) {
            if (!cancelled) {
                context_.stop();
            }
        });
    }

    void pauseAccepting(int errorNumber) {
        if (pause_ == milliseconds()) {
            // Not the error's own message: its category is called through a pointer, and the sanitizers' check of
            // such a call opens a pipe, which fails when no descriptor is free.
            engine::log::warning("server: cannot accept a connection ({}); trying again in a while",
                                 std::strerror(errorNumber));
        }
        pause_ = std::clamp(pause_ * 2, kFirstAcceptPause, kLongestAcceptPause);
        acceptPause_.expires_after(pause_);
        acceptPause_.async_wait([this](Error waited) {
            if (!waited) {
                accept();
            }
        });
    }

    Hub hub_;
    asio::io_context context_;
    Tcp::acceptor acceptor_;
    asio::steady_timer acceptPause_;
    asio::steady_timer goodbye_;
    milliseconds pause_{};
    int number_;
    std::thread thread_;
};

Port::Port(int number, std::string socketPath, milliseconds requestTime, Listener& listener)
    : loop_(std::make_unique<Loop>(number, std::move(socketPath), requestTime, listener)) {
    loop_->start();
}

Port::~Port() { loop_->stop(); }

int Port::number() const { return loop_->number(); }

void Port::send(SocketId socket, std::string message, bool binary) {
    loop_->withSocket(socket, [message = std::move(message), binary](Connection& connection) mutable {
        connection.send(std::move(message), binary);
    });
}

void Port::drop(SocketId socket) { loop_->withSocket(socket, &Connection::drop); }

void Port::admit(SocketId socket) { loop_->withSocket(socket, &Connection::admit); }

}  // namespace server
