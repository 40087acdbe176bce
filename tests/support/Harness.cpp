#include "tests/support/Harness.h"

#include <chrono>
#include <system_error>
#include <thread>

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/host/Host.h"
#include "engine/host/Window.h"
#include "engine/io/Files.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Stage.h"
#include "tests/support/ChildProcess.h"

namespace test {

using namespace engine;

namespace {

constexpr std::uint64_t kSeed = 1;
constexpr Size kDefaultFrameSize{1920, 1080};
constexpr std::size_t kLinesShownOnFailure = 25;
/// How often in real time the window shows a stepped frame: often enough to watch, and never sooner after the last
/// one than twice what drawing it took, as a software driver's time over each frame, the more so on a busy machine,
/// would otherwise hold a journey up many times over. A snapshot shows its own frame.
constexpr std::chrono::milliseconds kWindowFrameTime{33};

Node* findBelow(const Node& node, std::string_view path) {
    const std::size_t slash = path.find('/');
    const std::vector<Ref<Node>>& children = node.children();
    for (auto child = children.rbegin(); child != children.rend(); ++child) {
        if (!(*child)->isVisible()) {
            continue;
        }
        if (Node* found = findBelow(**child, path)) {
            return found;
        }
        if ((*child)->name() == path.substr(0, slash)) {
            if (Node* found = slash == path.npos ? child->get() : findBelow(**child, path.substr(slash + 1))) {
                return found;
            }
        }
    }
    return nullptr;
}

bool holds(std::string_view line, std::string_view fragment) { return line.find(fragment) != line.npos; }

/// KYV_WINDOW=1 shows every frame in a window on the display as well, for a person to watch or to look at afterwards.
bool inWindow() {
    static const bool set = std::getenv("KYV_WINDOW") != nullptr;
    return set;
}

/// The window on the display. One serves every test of the run, since a second one in the same process stays black.
Window* windowOnDisplay() {
    static std::string problem;
    static const std::unique_ptr<Window> window = Window::open(Window::Kind::OnScreen, windowSize(), problem);
    if (!window) {
        throw std::runtime_error(problem);
    }
    return window.get();
}

/// What the display shows of the window, taken from the display itself, so that it is what a player would see. The
/// file keeps the snapshot's name whatever it holds, as no shell reads it.
bool saveFromDisplay(const Window& window, const std::filesystem::path& file) {
    const Rect area = window.area();
    try {
        ChildProcess import({"import", "-window", "root", "-crop",
                             fmt::format("{}x{}+{}+{}", area.width, area.height, area.x, area.y), "+repage",
                             file.string()});
        import.readAll();
        return import.wait() == 0;
    } catch (const std::system_error&) {
        return false;
    }
}

}  // namespace

Harness::Harness() {
    Clock::drive(kStartMillis * 1000);
    // The screen that the engine takes by default, whatever size an earlier test in the process gave it.
    Stage::get().setFrameSize(kDefaultFrameSize);
    Random::seed(kSeed);
    log::setEchoToTerminal(std::getenv("KYV_LOG") != nullptr);
    log::setObserver([this](log::Level level, std::string_view line) {
        const std::scoped_lock lock(logMutex_);
        log_.emplace_back(line);
        if (level == log::Level::Missing || level == log::Level::Error) {
            complaints_.emplace_back(line);
        }
    });
    std::filesystem::create_directories(folder_.path() / "data");
    host::openStorage(bakedFolder() / "package", folder_.path() / "data", false);
}

Harness::~Harness() {
    shutDown();
    window_.reset();
    log::setObserver(nullptr);
    for (const std::string& line : complaints_) {
        if (std::ranges::none_of(expected_, [&](const std::string& fragment) { return holds(line, fragment); })) {
            ADD_FAILURE() << "the log says: " << line;
        }
    }
    if (HasFailure()) {
        for (std::size_t i = log_.size() - std::min(log_.size(), kLinesShownOnFailure); i < log_.size(); ++i) {
            fmt::print("log: {:.200}\n", log_[i]);
        }
    }
}

void Harness::shutDown(Application* application) {
    if (!std::exchange(shutDown_, true)) {
        host::shutDown(application);
    }
}

void Harness::frame(float dt) {
    Clock::advance(std::chrono::microseconds(std::llround(dt * 1e6)));
    using std::chrono::steady_clock;
    static steady_clock::time_point nextShown;
    const steady_clock::time_point start = steady_clock::now();
    if (!inWindow() || start < nextShown) {
        return Stage::get().tick(dt);
    }
    Stage::get().tick(dt, [] { present(); });
    const steady_clock::time_point end = steady_clock::now();
    nextShown = end + std::max<steady_clock::duration>(kWindowFrameTime, 2 * (end - start));
}

void Harness::present() {
    Window& window = *windowOnDisplay();
    // The game may choose its width only once it runs; the window follows, one pixel for each design unit.
    if (window.size() != windowSize()) {
        window.resize(windowSize());
    }
    window.present();
}

void Harness::step(int frames) {
    for (int i = 0; i < frames; ++i) {
        frame(Stage::kFrameTime);
    }
}

void Harness::runFor(float seconds) { step(static_cast<int>(std::ceil(seconds / Stage::kFrameTime - 0.01f))); }

bool Harness::waitUntil(const std::function<bool()>& condition, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        if (condition()) {
            return true;
        }
        step();
    }
    return condition();
}

bool Harness::waitInRealTime(const std::function<bool()>& condition, std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        step();
    }
    return true;
}

Scene& Harness::scene() {
    if (!Stage::get().scene()) {
        Stage::get().runScene(make<Scene>());
        step();
    }
    return *Stage::get().scene();
}

Node* Harness::findShowing(std::string_view path) { return findBelow(scene(), path); }

Vec2 Harness::screenCenter(const Node& node) {
    const Camera* camera = Stage::get().cameraOf(node);
    return camera ? camera->worldToScreen(node.worldBox().center()) : node.worldBox().center();
}

void Harness::touchDown(Vec2 screen, int finger) {
    input::queueTouch(finger, TouchPhase::Began, screen);
    step();
}

void Harness::touchMove(Vec2 screen, int finger) {
    input::queueTouch(finger, TouchPhase::Moved, screen);
    step();
}

void Harness::touchUp(Vec2 screen, int finger) {
    input::queueTouch(finger, TouchPhase::Ended, screen);
    step();
}

void Harness::tap(Vec2 screen) { hold(screen, 0); }

void Harness::hold(Vec2 screen, float seconds) {
    touchDown(screen);
    runFor(seconds);
    touchUp(screen);
}

void Harness::drag(Vec2 from, Vec2 to, int frames) {
    constexpr int kRestFrames = 5;
    touchDown(from);
    for (int i = 1; i <= frames; ++i) {
        touchMove(i == frames ? to : from + (to - from) * (static_cast<float>(i) / static_cast<float>(frames)));
    }
    step(kRestFrames);
    touchUp(to);
}

void Harness::pressKey(Key key, int frames) {
    input::queueKey(key, true);
    step(frames);
    input::queueKey(key, false);
    step();
}

void Harness::type(std::string_view text) {
    input::queueText(text);
    step();
}

void Harness::startDrawing() {
    std::string problem;
    if (inWindow()) {
        windowOnDisplay();
    } else if (!window_ && !(window_ = Window::open(Window::Kind::Offscreen, Size{16, 16}, problem))) {
        throw std::runtime_error(problem);
    }
}

Bitmap Harness::render() {
    startDrawing();
    return Stage::get().capture();
}

void Harness::snapshot(std::string_view name) {
    // KYV_SNAPSHOTS=off: the arm64 tests run under an emulator, where nobody looks at the pictures and the
    // rasteriser's emulated floating point makes each one cost seconds. The tests that read what was drawn still draw.
    static const bool off = [] {
        const char* value = std::getenv("KYV_SNAPSHOTS");
        return value && std::string_view(value) == "off";
    }();
    if (off && !inWindow()) {
        return;
    }
    const testing::TestInfo& test = *testing::UnitTest::GetInstance()->current_test_info();
    std::string file = fmt::format("{}.{}-{}.png", test.test_suite_name(), test.name(), name);
    std::ranges::replace(file, '/', '_');
    EXPECT_TRUE(render().savePng(sourceFolder() / "build/snapshots" / file));
    if (inWindow()) {
        present();
        const std::filesystem::path shown = sourceFolder() / "build/snapshots/window" / file;
        std::filesystem::create_directories(shown.parent_path());
        EXPECT_TRUE(saveFromDisplay(*windowOnDisplay(), shown)) << "the display's picture of the window was not saved";
    }
}

void Harness::expectLog(std::string_view fragment) { expected_.emplace_back(fragment); }

int Harness::logCount(std::string_view fragment) const {
    const std::scoped_lock lock(logMutex_);
    return static_cast<int>(
        std::ranges::count_if(log_, [&](const std::string& line) { return holds(line, fragment); }));
}

std::vector<std::string> Harness::logLinesAfter(std::string_view prefix) const {
    const std::scoped_lock lock(logMutex_);
    std::vector<std::string> lines;
    for (const std::string& line : log_) {
        if (line.starts_with(prefix)) {
            lines.push_back(line.substr(prefix.size()));
        }
    }
    return lines;
}

std::filesystem::path Harness::dataFolder() const { return files::writableFolder(); }

void Harness::provideFile(const std::string& name, std::string_view bytes) {
    const std::filesystem::path front = folder_.path() / "provided";
    ASSERT_TRUE(files::writeAtomically(front / name, bytes));
    files::addSearchPath(front, true);
}

}  // namespace test
