#pragma once

#include <fmt/format.h>
#include <gmock/gmock.h>

#include <chrono>

#include "engine/render/Bitmap.h"
#include "engine/scene/Input.h"
#include "engine/scene/Layers.h"
#include "tests/support/Folders.h"

namespace engine {
class Application;
class Window;
}  // namespace engine

namespace test {

/// The engine without a window, on a driven clock and a fixed seed, with the baked package and a folder of its own.
/// Input goes through the engine's real queue and hit-testing. Nothing is drawn until a picture is asked for.
/// A missing or damaged asset, or an error in the log, fails the test unless `expectLog` has allowed it.
/// With KYV_LOG=1 in the environment the log goes to the terminal; a failed test prints its last lines anyway.
/// With KYV_WINDOW=1 each frame is also drawn in a window on the display, at the screen's size, and each snapshot
/// also saves what the display shows of it, under build/snapshots/window/.
class Harness : public testing::Test {
public:
    /// Where the driven clock starts: 2026-01-05 02:00 UTC.
    static constexpr std::int64_t kStartMillis = 1'767'578'400'000;

    Harness();
    ~Harness() override;

    // Frames

    /// One tick of `dt` seconds, by which the clock moves too.
    virtual void frame(float dt);
    void step(int frames = 1);
    void runFor(float seconds);
    /// Steps until the condition holds, for at most so many frames. Returns whether it came to hold.
    [[nodiscard]] bool waitUntil(const std::function<bool()>& condition, int maxFrames = 600);
    /// The same for what another thread brings about: bounded in real time instead.
    [[nodiscard]] bool waitInRealTime(const std::function<bool()>& condition,
                                      std::chrono::milliseconds limit = std::chrono::seconds(30));

    // Finding

    /// The running scene; an empty one is started if there is none.
    engine::Scene& scene();
    /// The topmost showing node of that name, or null. "a/b" is a "b" somewhere below an "a".
    engine::Node* findShowing(std::string_view path);
    bool isShowing(std::string_view path) { return findShowing(path) != nullptr; }
    /// As `findShowing`, but the test ends with a failure when there is no such node of that type.
    template <class T = engine::Node>
    T& showing(std::string_view path) {
        auto* node = dynamic_cast<T*>(findShowing(path));
        if (!node) {
            throw std::runtime_error("nothing of the wanted type is showing as \"" + std::string(path) + '"');
        }
        return *node;
    }
    /// The middle of the node on the screen.
    static engine::Vec2 screenCenter(const engine::Node& node);

    // Acting. Each steps the frames that it needs.

    void touchDown(engine::Vec2 screen, int finger = 0);
    void touchMove(engine::Vec2 screen, int finger = 0);
    void touchUp(engine::Vec2 screen, int finger = 0);
    void tap(engine::Vec2 screen);
    /// Taps the middle of the node, whatever may cover it.
    void tap(const engine::Node& node) { tap(screenCenter(node)); }
    void tap(std::string_view path) { tap(showing(path)); }
    void hold(engine::Vec2 screen, float seconds);
    void hold(std::string_view path, float seconds) { hold(screenCenter(showing(path)), seconds); }
    /// Moves evenly and rests before it lets go, so that nothing glides on.
    void drag(engine::Vec2 from, engine::Vec2 to, int frames = 10);
    void pressKey(engine::Key key, int frames = 1);
    /// Into the field that has the focus.
    void type(std::string_view text);

    // Looking

    /// Starts GL, which pictures and drawing to a texture need.
    void startDrawing();
    engine::Bitmap render();
    /// Saves build/snapshots/<test>-<name>.png.
    void snapshot(std::string_view name);

    // The log

    /// Lines that hold `fragment` no longer fail the test.
    void expectLog(std::string_view fragment);
    /// How many lines so far hold `fragment`.
    int logCount(std::string_view fragment) const;
    /// The rest of each line so far that starts with `prefix`.
    std::vector<std::string> logLinesAfter(std::string_view prefix) const;

    /// The writable folder.
    std::filesystem::path dataFolder() const;
    /// Writes a file into a folder in front of the search paths.
    void provideFile(const std::string& name, std::string_view bytes);

protected:
    /// Ends the application, if one was given, and the engine. The destructor does it if nobody has.
    void shutDown(engine::Application* application = nullptr);

private:
    /// Draws the stage in the window on the display.
    static void present();

    TemporaryFolder folder_;
    std::unique_ptr<engine::Window> window_;
    bool shutDown_ = false;

    mutable std::mutex logMutex_;
    std::vector<std::string> log_;
    std::vector<std::string> complaints_;
    std::vector<std::string> expected_;
};

}  // namespace test

namespace engine {
inline std::ostream& operator<<(std::ostream& out, Vec2 v) { return out << '(' << v.x << ", " << v.y << ')'; }
inline std::ostream& operator<<(std::ostream& out, Size s) { return out << s.width << " x " << s.height; }
inline std::ostream& operator<<(std::ostream& out, const Rect& r) { return out << r.size() << " at " << r.origin(); }
inline std::ostream& operator<<(std::ostream& out, Color c) {
    return out << "rgba(" << +c.r << ", " << +c.g << ", " << +c.b << ", " << +c.a << ')';
}
}  // namespace engine
