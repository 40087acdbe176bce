#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/net/WebSocket.h"

namespace kyv {

class Journey;

/// A second player in a journey: a real connection, logged in to the journey's server, that sends frames and keeps
/// those that arrive after its login. The journey settles its traffic after each frame, as it does the game's.
class Peer : engine::net::WebSocket::Delegate {
public:
    Peer(Journey& journey, std::string_view account);
    ~Peer() override;
    Peer(const Peer&) = delete;
    Peer& operator=(const Peer&) = delete;

    /// Sends a frame such as "0126 10001", and settles the journey.
    void send(std::string_view frame);
    /// The frames that arrived since the last call, in order.
    std::vector<std::string> take();
    /// The frames of one command among those, which are taken too.
    std::vector<std::string> take(int command);

    int userId() const { return userId_; }
    const std::string& account() const { return account_; }
    void quit();

private:
    void onOpen(engine::net::WebSocket&) override {}
    void onMessage(engine::net::WebSocket&, std::string_view message) override { frames_.emplace_back(message); }
    void onClose(engine::net::WebSocket&) override {}
    void onError(engine::net::WebSocket&, std::string_view) override {}

    Journey& journey_;
    std::string account_;
    int userId_ = 0;
    std::vector<std::string> frames_;
    engine::net::WebSocket socket_;
};

}  // namespace kyv
