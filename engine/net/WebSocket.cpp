/*
 * Passes a session's events from the socket thread to a delegate on the main thread. Each `init`
 * makes a new connection object that points back to the socket, and giving it up nulls that
 * pointer on the main thread. Events run as scheduler tasks that look at the pointer first, so
 * news from an earlier connection is dropped, even when already queued.
 */
#include "engine/net/WebSocket.h"

#include "engine/net/SocketSession.h"
#include "engine/net/Tally.h"
#include "engine/scene/Scheduler.h"

namespace engine::net {

/// Carries one session's news to the main thread, for as long as the socket still wants them.
class WebSocket::Connection : public SocketSession::Listener, public std::enable_shared_from_this<Connection> {
public:
    explicit Connection(WebSocket& socket) : socket(&socket) {}

    void opened() override {
        post([this] {
            socket->state_ = State::Open;
            socket->delegate_->onOpen(*socket);
        });
        tally.advance(Tally::Phase::Open);
    }

    void received(std::string message) override {
        post([this, message = std::move(message)] { socket->delegate_->onMessage(*socket, message); });
        tally.countReceived();
    }

    void ended(std::string error) override {
        post([this, error = std::move(error)] {
            if (!error.empty()) {
                socket->state_ = State::Closing;
                socket->delegate_->onError(*socket, error);
            }
            // `onError` may close, reuse or destroy the socket. Each of these nulls the pointer,
            // which is why it is checked again here.
            if (socket) {
                socket->close();
            }
        });
        tally.advance(Tally::Phase::Done);
    }

    WebSocket* socket;  ///< Null once the socket has moved on. Main thread.
    std::weak_ptr<SocketSession> session;
    Tally tally;

private:
    void post(std::function<void()> tell) {
        // The shared pointer keeps the connection alive until the task has run, since `tell` holds
        // only a bare `this`.
        scheduler::post([self = shared_from_this(), tell = std::move(tell)] {
            if (self->socket) {
                tell();
            }
        });
    }
};

WebSocket::WebSocket() = default;
WebSocket::~WebSocket() { abandon(); }

void WebSocket::init(Delegate& delegate, const std::string& url, const std::filesystem::path& caFile) {
    abandon();
    scheduler::hasPosted();  // Makes the queue before the thread, so that at exit it outlives it.
    delegate_ = &delegate;
    state_ = State::Connecting;
    connection_ = std::make_shared<Connection>(*this);
    connection_->session = SocketSession::start(url, caFile, connection_);
}

void WebSocket::send(std::string text) {
    // The session may already have ended while that news is still queued; the text is then dropped
    // uncounted.
    if (const auto session = state_ == State::Open ? connection_->session.lock() : nullptr) {
        connection_->tally.countSent();
        session->send(std::move(text));
    }
}

void WebSocket::close() {
    if (connection_) {
        abandon();
        delegate_->onClose(*this);  // Last, since it may destroy the socket.
    }
}

void WebSocket::abandon() {
    state_ = State::Closed;
    // Emptying `connection_` first makes a repeated `close()` do nothing, so `onClose` comes at
    // most once for each `init`.
    if (const std::shared_ptr<Connection> connection = std::move(connection_)) {
        connection->socket = nullptr;
        connection->tally.advance(Tally::Phase::Closing);
        if (const auto session = connection->session.lock()) {
            session->close();
        }
    }
}

}  // namespace engine::net
