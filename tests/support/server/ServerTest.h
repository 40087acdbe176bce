#pragma once

#include <optional>
#include <set>

#include "engine/net/HttpClient.h"
#include "engine/net/WebSocket.h"
#include "server/LocalServer.h"
#include "server/core/Request.h"
#include "tests/support/Harness.h"

namespace server {

using Frames = std::vector<std::string>;

/// Leaves only the stacks of the `kept` item ids in the backpack, and fills every other slot with one of the item,
/// which should not stack.
void fillBackpack(Request& request, int itemId, const std::set<int>& kept = {});

/// A local server of its own on the driven clock, and the ways to talk to it without the game.
class ServerTest : public test::Harness {
public:
    static constexpr const char* kAccount = "farmer";

    /// A real connection.
    class Socket : engine::net::WebSocket::Delegate {
    public:
        Socket(test::Harness& harness, const std::string& url);

        void send(std::string frame) { socket_.send(std::move(frame)); }
        /// Waits for that many frames, or until the connection is closed.
        Frames receive(std::size_t count);
        bool isClosed() const { return socket_.state() == engine::net::WebSocket::State::Closed; }
        /// What the connection is sent up to that frame, which is left out, or until it is closed.
        Frames until(std::string_view last);
        /// What the connection has been sent before the answer to an echo that it asks for now.
        Frames heard();
        /// Sends the frame, then returns what the connection has been sent by the time its echo comes back.
        Frames asks(std::string_view frame);
        /// What the connection reported as it ended, if it did not end cleanly.
        const std::vector<std::string>& errors() const { return errors_; }

    private:
        void onOpen(engine::net::WebSocket&) override {}
        void onMessage(engine::net::WebSocket&, std::string_view message) override { frames_.emplace_back(message); }
        void onClose(engine::net::WebSocket&) override {}
        void onError(engine::net::WebSocket&, std::string_view why) override { errors_.emplace_back(why); }

        test::Harness& harness_;
        int echoes_ = 0;
        Frames frames_;
        std::vector<std::string> errors_;
        engine::net::WebSocket socket_;
    };

    ServerTest() { restart(); }

    /// A new server on the same saves.
    void restart(bool developerCommands = true);
    std::filesystem::path savesFolder() const { return dataFolder() / "server"; }
    std::string setting(std::string_view key) const { return local->clientSettings()[key].asString(); }

    Frames ask(std::string_view frame) { return local->ask(kAccount, frame); }
    /// The JSON in the first answer, without the numbers before it.
    Json get(std::string_view frame);
    void act(const std::function<void(Request&)>& rule) { local->act(kAccount, rule); }

    engine::net::HttpResponse fetch(engine::net::HttpRequest request);
    Socket connect() { return {*this, setting("server")}; }
    /// Puts a connection of that account in the slot, logged in, with what its login was sent read and dropped.
    Socket& logIn(std::optional<Socket>& socket, std::string_view account);
    int userIdOf(std::string_view account);

    std::optional<LocalServer> local;
};

}  // namespace server
