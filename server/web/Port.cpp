#include "server/web/Port.h"

#include <deque>
#include <map>
#include <optional>
#include <thread>

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/websocket.hpp>

namespace server {
namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using Tcp = asio::ip::tcp;
using Error = beast::error_code;

constexpr std::size_t kLargestRequest = 64 * 1024;

class Connection;

struct Hub {
    std::string socketPath;
    Port::Listener& listener;
    std::map<Port::SocketId, std::weak_ptr<Connection>> sockets;
    Port::SocketId lastId = 0;
};

/// Answers HTTP requests until one of them opens the WebSocket. It lives as long as it has a read or write pending.
class Connection : public std::enable_shared_from_this<Connection> {
public:
    Connection(Tcp::socket socket, Hub& hub) : stream_(std::move(socket)), hub_(hub) {}

    void readRequest() {
        parser_.emplace().body_limit(kLargestRequest);
        http::async_read(stream_.next_layer(), buffer_, *parser_, then(&Connection::onRequest));
    }

    void send(std::string message, bool binary) {
        outbox_.emplace_back(std::move(message), binary);
        if (outbox_.size() == 1) {
            writeMessage();
        }
    }

    void drop() {
        Error ignored;
        stream_.next_layer().close(ignored);
        if (hub_.sockets.erase(id_)) {
            hub_.listener.closed(id_);
        }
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

    void onRequest() {
        const http::request<http::string_body>& request = parser_->get();
        const std::string path(request.target().substr(0, request.target().find('?')));
        if (beast::websocket::is_upgrade(request) && path == hub_.socketPath) {
            stream_.read_message_max(kLargestRequest);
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
        http::async_write(stream_.next_layer(), response_,
                          then(response_.keep_alive() ? &Connection::readRequest : &Connection::drop));
    }

    void onOpen() {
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
    Loop(int wanted, std::string socketPath, Listener& listener)
        : hub_{std::move(socketPath), listener},
          acceptor_(context_, {asio::ip::address_v4::loopback(), static_cast<unsigned short>(wanted)}),
          number_(acceptor_.local_endpoint().port()) {
        accept();
    }

    void start() {
        thread_ = std::thread([this] { context_.run(); });
    }

    void stop() {
        context_.stop();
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
    void accept() {
        // A child process must not keep the port or a connection open.
        ::fcntl(acceptor_.native_handle(), F_SETFD, FD_CLOEXEC);
        acceptor_.async_accept([this](Error error, Tcp::socket socket) {
            if (!error) {
                ::fcntl(socket.native_handle(), F_SETFD, FD_CLOEXEC);
                socket.set_option(Tcp::no_delay(true), error);
                std::make_shared<Connection>(std::move(socket), hub_)->readRequest();
            }
            accept();
        });
    }

    Hub hub_;
    asio::io_context context_;
    Tcp::acceptor acceptor_;
    int number_;
    std::thread thread_;
};

Port::Port(int number, std::string socketPath, Listener& listener)
    : loop_(std::make_unique<Loop>(number, std::move(socketPath), listener)) {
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

}  // namespace server
