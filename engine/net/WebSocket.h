#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace engine::net {

/// A client for ws:// and wss:// addresses. Main thread; the work is done on a network thread.
///
/// The delegate may close, initialise again or destroy the socket inside any of its callbacks.
class WebSocket {
public:
    enum class State { Connecting = 0, Open = 1, Closing = 2, Closed = 3 };

    class Delegate {
    public:
        virtual ~Delegate() = default;
        virtual void onOpen(WebSocket& socket) = 0;
        virtual void onMessage(WebSocket& socket, std::string_view message) = 0;
        /// The end of a connection, or of the attempt at one.
        virtual void onClose(WebSocket& socket) = 0;
        /// `onClose` follows.
        virtual void onError(WebSocket& socket, std::string_view why) = 0;
    };

    WebSocket();
    /// Ends the connection without telling the delegate.
    ~WebSocket();
    WebSocket(const WebSocket&) = delete;
    WebSocket& operator=(const WebSocket&) = delete;

    /// Starts to connect, silently giving up an earlier connection. TLS trusts the authorities in `caFile`, or the
    /// system's when it is empty.
    void init(Delegate& delegate, const std::string& url, const std::filesystem::path& caFile = {});
    State state() const { return state_; }
    /// One text message. Dropped unless the socket is open.
    void send(std::string text);
    /// What was sent still goes out. Tells the delegate before it returns, unless the socket was closed already.
    void close();

private:
    class Connection;
    void abandon();

    Delegate* delegate_ = nullptr;
    State state_ = State::Closed;
    std::shared_ptr<Connection> connection_;
};

}  // namespace engine::net
