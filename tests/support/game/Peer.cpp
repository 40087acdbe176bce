/*
 * Connects a second account to a journey's server and keeps the frames it is sent. Construction
 * finishes only once the login has been answered, and throws otherwise. Taking frames empties the
 * store, so each frame is returned once.
 */
#include "tests/support/game/Peer.h"

#include <fmt/format.h>

#include "server/core/Request.h"
#include "tests/support/game/Journey.h"

namespace kyv {

using engine::net::WebSocket;

Peer::Peer(Journey& journey, std::string_view account) : journey_(journey), account_(account) {
    socket_.init(*this, journey.server().clientSettings()["server"].asString());
    if (!journey.waitInRealTime([this] { return socket_.state() == WebSocket::State::Open; })) {
        throw std::runtime_error(fmt::format("the peer {} does not connect", account_));
    }
    socket_.send("1000 " + journey.server().tokenFor(account_));
    journey.server().act(account_, [this](server::Request& request) { userId_ = request.userId(); });
    journey.settle();
    // The login answer carries the same command number as the request, so having none means that
    // the login failed.
    if (take(1000).empty()) {
        throw std::runtime_error(fmt::format("the peer {} is not logged in", account_));
    }
    // What the login brings is the server's business; the journey hears what comes after it.
    take();
}

Peer::~Peer() { quit(); }

// May be called early: the destructor calls it again, and a socket that is no longer open is left
// alone.
void Peer::quit() {
    if (socket_.state() == WebSocket::State::Open) {
        socket_.close();
    }
}

void Peer::send(std::string_view frame) {
    socket_.send(std::string(frame));
    journey_.settle();
}

std::vector<std::string> Peer::take() { return std::exchange(frames_, {}); }

std::vector<std::string> Peer::take(int command) {
    // Padded to four digits and closed by a space: 126 becomes "0126 ".
    const std::string head = fmt::format("{:04} ", command);
    std::vector<std::string> taken;
    std::erase_if(frames_, [&](std::string& frame) {
        if (!frame.starts_with(head)) {
            return false;
        }
        taken.push_back(std::move(frame));
        return true;
    });
    return taken;
}

}  // namespace kyv
