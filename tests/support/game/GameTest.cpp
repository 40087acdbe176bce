#include "tests/support/game/GameTest.h"

#include "engine/core/Clock.h"
#include "engine/ui/Text.h"
#include "foundation/Utilities.h"
#include "foundation/labels/PLabel.h"

namespace kyv {

GameTest::GameTest() {
    // The server's clock correction lives as long as the process and holds until a login's reply: each test starts
    // on the device's clock, as the process's first game does, not on that of an earlier test's server.
    adjustTime(Clock::millis());
}

GameTest::Texts GameTest::takeToasts() {
    Texts toasts = logLinesAfter("toast: ");
    const auto known = static_cast<std::ptrdiff_t>(std::exchange(toastsTaken_, toasts.size()));
    toasts.erase(toasts.begin(), toasts.begin() + known);
    return toasts;
}

std::string GameTest::textOf(std::string_view path) {
    if (const auto* text = dynamic_cast<ui::Text*>(findShowing(path))) {
        return text->string();
    }
    return showing<PLabel>(path).getString();
}

void GameTest::waitForTouches() {
    if (!waitUntil([] { return !views().isLocked(); })) {
        throw std::runtime_error("touches stay locked");
    }
}

void GameTest::tap(Vec2 screen) {
    waitForTouches();
    Harness::tap(screen);
}

void GameTest::tap(const Node& node) {
    const Ref<const Node> kept = &node;
    waitForTouches();
    Harness::tap(node);
}

void GameTest::tap(std::string_view path) {
    waitForTouches();
    Harness::tap(path);
}

Vec2 GameTest::cellOnScreen(int col, int row) { return game().mapToScreen((Vec2{col, row} + kCenter) * kTileSize); }

void GameTest::await(std::string_view what, const std::function<bool()>& condition) {
    using namespace std::chrono;
    const auto deadline = steady_clock::now() + seconds(60);
    while (!condition()) {
        if (steady_clock::now() > deadline) {
            throw std::runtime_error(fmt::format("waited in vain for {}", what));
        }
        std::this_thread::sleep_for(microseconds(100));
    }
}

}  // namespace kyv
