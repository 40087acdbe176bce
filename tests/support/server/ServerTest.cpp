/*
 * Runs a local server and talks to it over real sockets, over HTTP or by direct calls. Socket
 * reads wait until frames arrive or the connection closes, and an echo request marks the point up
 * to which answers are collected.
 */
#include "tests/support/server/ServerTest.h"

#include <fmt/format.h>

#include <algorithm>
#include <iterator>

#include "server/rules/belongings/Belongings.h"

namespace server {

using engine::net::WebSocket;

void fillBackpack(Request& request, int itemId, const std::set<int>& kept) {
    Backpack& backpack = request.edit<Backpack>();
    for (int slot = 0; slot < backpack.size(); ++slot) {
        if (const Stack* held = backpack.at(slot); held && !kept.contains(held->itemId)) {
            backpack.takeFrom(slot, held->amount);
        }
    }
    const Stack stack = Stack::of(catalogueOf(request).item(itemId));
    // Each put adds one stack, and the loop ends when the backpack accepts no more.
    while (backpack.put(stack)) {
    }
}

ServerTest::Socket::Socket(test::Harness& harness, const std::string& url) : harness_(harness) {
    socket_.init(*this, url);
    EXPECT_TRUE(harness_.waitInRealTime([this] { return socket_.state() == WebSocket::State::Open; }));
}

// Returns everything that has arrived, which may be more than `count`, or less if the connection
// closes or the wait runs out.
Frames ServerTest::Socket::receive(std::size_t count) {
    EXPECT_TRUE(harness_.waitInRealTime([&] { return frames_.size() >= count || isClosed(); }));
    return std::exchange(frames_, {});
}

Frames ServerTest::Socket::until(std::string_view last) {
    Frames frames;
    // One read may bring several frames, so the marker is looked for among all of them.
    while (std::ranges::find(frames, last) == frames.end() && !isClosed()) {
        std::ranges::move(receive(1), std::back_inserter(frames));
    }
    std::erase(frames, last);
    return frames;
}

Frames ServerTest::Socket::heard() {
    // The counter makes each echo different, "0072 1" and then "0072 2", so an earlier answer
    // cannot end a later wait.
    std::string echo = fmt::format("0072 {}", ++echoes_);
    send(echo);
    return until(echo);
}

Frames ServerTest::Socket::asks(std::string_view frame) {
    send(std::string(frame));
    return heard();
}

ServerTest::Socket& ServerTest::logIn(std::optional<Socket>& socket, std::string_view account) {
    // Built in place, since the socket keeps a pointer to its owner as delegate; a connection
    // already in the slot is destroyed first.
    socket.emplace(*this, setting("server"));
    socket->send("1000 " + local->tokenFor(account));
    socket->heard();
    return *socket;
}

int ServerTest::userIdOf(std::string_view account) {
    int userId = 0;
    local->act(account, [&](Request& request) { userId = request.userId(); });
    return userId;
}

void ServerTest::restart(bool developerCommands) {
    // The old server is gone before the new one starts on the same folder.
    local.reset();
    local.emplace(Options{.dataFolder = savesFolder(), .developerCommands = developerCommands});
}

Json ServerTest::get(std::string_view frame) {
    const std::string answer = ask(frame).at(0);
    // An answer such as 0126 7 {"a":1} is cut to {"a":1}. One without a bracket makes substr
    // throw.
    return Json::tryParse(answer.substr(answer.find_first_of("[{"))).value();
}

engine::net::HttpResponse ServerTest::fetch(engine::net::HttpRequest request) {
    engine::net::HttpClient client;
    std::optional<engine::net::HttpResponse> response;
    client.send(std::move(request), [&](const engine::net::HttpResponse& given) { response = given; });
    EXPECT_TRUE(waitInRealTime([&] { return response.has_value(); }));
    // Without a response in time, this throws after the failed expectation above.
    return response.value();
}

}  // namespace server
