// Random play on whatever is on the screen. A run repeats from its seed:
//
//     KYV_MONKEY_SEED=7 KYV_MONKEY_ACTIONS=100000 build/release/bin/game_tests --gtest_filter=Monkey.Play
//
// KYV_MONKEY_MINUTES plays for that long instead of a number of actions.

#include <random>

#include "engine/scene/Stage.h"
#include "engine/ui/TextField.h"
#include "engine/ui/Widget.h"
#include "net/WSManager.h"
#include "tests/support/game/Journey.h"

namespace kyv {
namespace {

using namespace std::chrono_literals;

/// Enough for the tests: a few hundred actions take some seconds.
constexpr int kDefaultActions = 400;
constexpr std::uint64_t kDefaultSeed = 20261228;
/// How long the game may stay away from the running state, or keep touches locked, before the run fails.
constexpr int kPatienceFrames = 3000;

std::uint64_t fromEnvironment(const char* name, std::uint64_t otherwise) {
    const char* value = std::getenv(name);
    return value && *value ? std::strtoull(value, nullptr, 10) : otherwise;
}

/// What a player could touch now: enabled, touchable widgets that show and whose middle lies in the window.
void collectTouchable(const Node& node, std::vector<Ref<Node>>& found) {
    for (const Ref<Node>& child : node.children()) {
        if (!child->isVisible()) {
            continue;
        }
        if (const auto* widget = dynamic_cast<const ui::Widget*>(child.get());
            widget && widget->isTouchEnabled() && widget->isEnabled() && child->worldBox().width > 0) {
            const Vec2 middle = Journey::screenCenter(*child);
            const Size window = windowSize();
            if (middle.x >= 0 && middle.y >= 0 && middle.x < window.width && middle.y < window.height) {
                found.push_back(child);
            }
        }
        collectTouchable(*child, found);
    }
}

class Monkey : public Journey {
protected:
    Monkey() : seed_(fromEnvironment("KYV_MONKEY_SEED", kDefaultSeed)), chance_(seed_) {
        fmt::print("monkey seed: {} (KYV_MONKEY_SEED repeats it)\n", seed_);
        // What the game asks while it boots are the lists that it may be sent again unasked.
        server().observeRequests([this](std::string_view frame) {
            if (booting_ && frame.size() >= 4 && !frame.starts_with("1000") && !frame.starts_with("0072") &&
                !frame.starts_with("0142")) {
                const std::scoped_lock lock(listsMutex_);
                if (std::ranges::find(lists_, frame) == lists_.end()) {
                    lists_.emplace_back(frame);
                }
            }
            return false;
        });
    }
    ~Monkey() override { fmt::print("monkey played {} frames in {} actions\n", frames_, actions_); }

    void frame(float dt) override {
        Journey::frame(dt);
        ++frames_;
        booting_ = game().bootState != BootState::Running;
    }

    /// A whole number from `low` to `high`.
    int roll(int low, int high) { return std::uniform_int_distribution(low, high)(chance_); }
    float rollFloat(float low, float high) { return std::uniform_real_distribution(low, high)(chance_); }
    Vec2 anywhere() {
        const Size window = windowSize();
        return {rollFloat(0, window.width), rollFloat(0, window.height)};
    }
    Vec2 somethingTouchable() {
        std::vector<Ref<Node>> touchable;
        collectTouchable(scene(), touchable);
        return touchable.empty() ? anywhere()
                                 : screenCenter(*touchable[roll(0, static_cast<int>(touchable.size()) - 1)]);
    }

    void act();
    void tapSomething();
    void dragSomewhere();
    void pressKeys();
    void typeSomething();
    void sendAListUnasked();
    /// Brings the game back to play from wherever the monkey has left it, or fails the run. The game has `patience`
    /// actions to find its own way back first.
    void comeBack(int patience = 30);
    void logInByPhone();

    std::uint64_t seed_;
    std::mt19937_64 chance_;
    std::int64_t frames_ = 0;
    std::int64_t actions_ = 0;
    int actionsAway_ = 0;
    /// Read by the server's thread.
    std::atomic<bool> booting_ = true;
    std::mutex listsMutex_;
    std::vector<std::string> lists_;
};

void Monkey::act() {
    ++actions_;
    const int pick = roll(0, 99);
    if (pick < 40) {
        tapSomething();
    } else if (pick < 50) {
        tap(anywhere());
    } else if (pick < 60) {
        dragSomewhere();
    } else if (pick < 64) {
        hold(somethingTouchable(), rollFloat(0.1f, 2));
    } else if (pick < 80) {
        pressKeys();
    } else if (pick < 84) {
        typeSomething();
    } else if (pick < 88) {
        // A frame that took long: the machine was busy, or the window was dragged.
        frame(rollFloat(0.2f, 5));
    } else if (pick < 91) {
        skipTime(std::chrono::minutes(roll(1, 30 * 60)));
    } else if (pick < 93) {
        server().dropConnections();
        step();
    } else if (pick < 98) {
        sendAListUnasked();
    } else {
        runFor(rollFloat(0.5f, 3));
    }
}

void Monkey::tapSomething() {
    const Vec2 where = somethingTouchable();
    if (roll(0, 4) == 0) {
        // Twice in a row, as an impatient player does.
        Harness::tap(where);
    }
    tap(where);
}

void Monkey::dragSomewhere() {
    const Vec2 from = roll(0, 1) ? somethingTouchable() : anywhere();
    const Vec2 to = roll(0, 1) ? from + Vec2{rollFloat(-400, 400), rollFloat(-400, 400)} : anywhere();
    waitForTouches();
    drag(from, to, roll(2, 30));
}

void Monkey::pressKeys() {
    static constexpr std::array kArrows{Key::Up, Key::Down, Key::Left, Key::Right};
    if (roll(0, 3) > 0) {
        pressKey(kArrows[roll(0, 3)], roll(1, 90));
        return;
    }
    // Any key at all, also those that nothing listens to.
    pressKey(static_cast<Key>(roll(1, static_cast<int>(Key::KeypadEnter))), roll(1, 5));
}

void Monkey::typeSomething() {
    static constexpr std::array kTexts{"13800000001", "123456", "小溪镇长", "💐🌾",
                                       "a,b,c",       "",       "\xff\xfe", "0000000000"};
    std::vector<Ref<Node>> touchable;
    collectTouchable(scene(), touchable);
    std::erase_if(touchable, [](const Ref<Node>& node) { return !dynamic_cast<ui::TextField*>(node.get()); });
    if (touchable.empty()) {
        return tapSomething();
    }
    tap(*touchable[roll(0, static_cast<int>(touchable.size()) - 1)]);
    type(kTexts[roll(0, kTexts.size() - 1)]);
    pressKey(roll(0, 1) ? Key::Enter : Key::Escape);
}

void Monkey::sendAListUnasked() {
    std::string request;
    {
        const std::scoped_lock lock(listsMutex_);
        if (lists_.empty()) {
            return;
        }
        request = lists_[roll(0, static_cast<int>(lists_.size()) - 1)];
    }
    for (const std::string& answer : server().ask(kAccount, request)) {
        WSManager::instance->receive(answer);
    }
    step();
}

void Monkey::comeBack(int patience) {
    if (game().isLoaded() && !views().isLocked()) {
        actionsAway_ = 0;
        return;
    }
    if (++actionsAway_ < patience) {
        return;
    }
    // Away from play for a while: at the login, at a prompt, or in a boot. Help it along as a player would.
    SCOPED_TRACE(fmt::format("coming back from state {}", static_cast<int>(game().bootState)));
    if (game().bootState == BootState::WaitForRetry && isShowing("btn_yes")) {
        tap("btn_yes");
    }
    const auto atTheLogin = [] { return game().bootState == BootState::WaitForLogin; };
    if (!waitUntil([&] { return game().isLoaded() || atTheLogin(); }, kPatienceFrames)) {
        throw std::runtime_error(fmt::format("the boot never ends: state {}", static_cast<int>(game().bootState)));
    }
    if (atTheLogin()) {
        logInByPhone();
    }
    try {
        waitUntilLoaded();
    } catch (...) {
        snapshot("stuck");
        throw;
    }
    actionsAway_ = 0;
}

void Monkey::logInByPhone() {
    // First what the monkey opened over the login: the agreement's text, the rules of play.
    for (int round = 0; round < 2; ++round) {
        for (const char* close : {"agree", "Image_ok", "Image_oktips4", "Image_oktips5", "Image_oktips11"}) {
            if (isShowing(close)) {
                tap(close);
            }
        }
    }
    showing<ui::TextField>("TextField_phone").setString(kAccount);
    // The monkey may have asked for a code just now, and the button waits a minute before it asks again.
    if (!waitUntil([this] { return showing<ui::Widget>("Image_getAuthoCode").isTouchEnabled(); },
                   2 * kPatienceFrames)) {
        throw std::runtime_error("no new login code can be asked for");
    }
    takeToasts();
    tap("Image_getAuthoCode");
    if (std::ranges::count(takeToasts(), "请勾选协议！") > 0) {
        // The monkey left the agreement unticked.
        tap("Image_select");
        tap("Image_getAuthoCode");
    }
    settle();
    showing<ui::TextField>("TextField_yanzhengma").setString(server().lastLoginCode(kAccount));
    tap("Image_goto");
}

TEST_F(Monkey, Play) {
    enterFarm();
    const int actions = static_cast<int>(fromEnvironment("KYV_MONKEY_ACTIONS", kDefaultActions));
    const std::uint64_t minutes = fromEnvironment("KYV_MONKEY_MINUTES", 0);
    const auto end = std::chrono::steady_clock::now() + std::chrono::minutes(minutes);
    const auto goOn = [&] { return minutes ? std::chrono::steady_clock::now() < end : actions_ < actions; };
    while (goOn()) {
        act();
        comeBack();
    }
    // Whatever the monkey did, the game still plays and the server still agrees with it. Its last taps may have logged
    // out or dropped the connection, which the game takes in only after its two seconds of "正在重新连接...": wait
    // that out, and log in as a player would if it ends at the login.
    runFor(3);
    comeBack(0);
    logInAgain();
    EXPECT_TRUE(game().isLoaded());
}

}  // namespace
}  // namespace kyv
