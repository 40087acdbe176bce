#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "server/web/Http.h"

namespace server {

/// A loopback port that speaks HTTP and, at one path, WebSocket. It runs a thread of its own, and every call of the
/// listener comes from that thread. A request that is late, too large or malformed is answered with its status and its
/// connection closed, before the listener sees it. A WebSocket that is not admitted in time is closed too.
class Port {
public:
    using SocketId = std::uint64_t;

    struct Listener {
        virtual ~Listener() = default;
        virtual HttpReply serve(const HttpRequest& request) = 0;
        virtual void opened(SocketId socket) = 0;
        virtual void received(SocketId socket, std::string_view message) = 0;
        virtual void closed(SocketId socket) = 0;
    };

    /// 0 takes a free port. `requestTime` bounds the arrival of each HTTP request. Throws when it cannot listen.
    Port(int number, std::string socketPath, std::chrono::milliseconds requestTime, Listener& listener);
    ~Port();

    int number() const;
    /// Any thread. Messages leave in the order of the calls.
    void send(SocketId socket, std::string message, bool binary);
    /// Any thread. Cuts the connection without a closing handshake.
    void drop(SocketId socket);
    /// Any thread. The socket has logged in, so it may stay open without a word. Until then, it is closed after the
    /// same time that an HTTP request has to arrive.
    void admit(SocketId socket);

private:
    class Loop;
    std::unique_ptr<Loop> loop_;
};

}  // namespace server
