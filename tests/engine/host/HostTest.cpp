/*
 * Runs the host against real surroundings: an X server with synthetic mouse and keyboard input, an
 * offscreen window whose frames are followed to their end, and the launcher as a child process.
 * Window tests open the window first, then fill the scene, and wait in real time, because input
 * and the graphics driver answer in their own time. The launcher is judged from outside, by its
 * output and exit status.
 */
#include <unistd.h>

#include "engine/host/Application.h"
#include "engine/host/Window.h"
#include "engine/io/Files.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Stage.h"
#include "engine/ui/Controls.h"
#include "engine/ui/SceneFile.h"
#include "engine/ui/TextField.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/Harness.h"

namespace {

using namespace engine;
using test::ChildProcess;
using testing::HasSubstr;
using EngineHost = test::Harness;

// Does nothing at launch, since the test builds the scene itself; it is there because polling
// events takes an application.
struct Idle : Application {
    bool launch() override { return true; }
};

// Also after an offscreen window in the same process.
TEST_F(EngineHost, ARealWindowTakesAClickAndChineseText) {
    std::string problem;
    ASSERT_TRUE(Window::open(Window::Kind::Offscreen, Size{16, 16}, problem)) << problem;
    // Everything but the display's number goes unread, so that the pipe carries nothing else.
    ChildProcess display({"sh", "-c", "exec Xvfb -displayfd 1 -screen 0 1000x800x24 -nolisten tcp 2>/dev/null"});
    // Reading the line waits until the server has chosen its display, so a 5 becomes ":5". The
    // environment must be set before the window opens, which is when it is looked at.
    setenv("DISPLAY", (":" + display.readLine().value()).c_str(), 1);
    setenv("LC_ALL", "C.UTF-8", 1);
    // An input method named by the surroundings could take the typed keys before the window sees
    // them.
    unsetenv("XMODIFIERS");
    const std::unique_ptr<Window> window = Window::open(Window::Kind::OnScreen, Size{1000, 800}, problem);
    ASSERT_TRUE(window) << problem;

    files::addSearchPath("res");
    scene().addChild(scenes::load("game/authentication/AuthenticationView.csb"));
    const ui::TextField& field = showing<ui::TextField>("TextField_name");
    Idle application;
    // Events are polled before each look at the condition; without that neither focus nor text
    // would ever change.
    const auto runUntil = [&](const std::function<bool()>& condition) {
        return waitInRealTime([&] {
            window->pollEvents(application);
            return condition();
        });
    };
    window->present();

    // The window is too tall for the stage, which therefore lies in its middle, 563 pixels high.
    const Vec2 point = screenCenter(field) * (1000.f / 1920);
    // The stage's 1920 units span the window's 1000 pixels, hence the scale. Stage heights count
    // up from the bottom and xdotool's count down from the top: the stage's lower edge lies at
    // about (800 + 563) / 2 = 682, so a point 100 pixels above it is clicked at 582.
    ChildProcess click(
        {"xdotool", "mousemove", fmt::format("{:.0f}", point.x), fmt::format("{:.0f}", 682 - point.y), "click", "1"});
    // Typing may start only once the field has the focus, or the first keys would go nowhere.
    ASSERT_TRUE(runUntil([&] { return field.hasFocus(); }));
    // xdotool remaps a key for a character that the keyboard lacks, and the delay leaves time for
    // one mapping to be used before the next replaces it.
    ChildProcess typing({"xdotool", "type", "--delay", "400", "田园a"});
    EXPECT_TRUE(runUntil([&] { return field.string() == "田园a"; })) << field.string();
    EXPECT_TRUE(Stage::get().capture().savePng(test::sourceFolder() / "build/snapshots/EngineHost-typed.png"));
}

// A hurried tick draws only once the driver has finished the frame before, so each frame must be seen to end.
TEST_F(EngineHost, AWindowSeesTheDriverFinishEachFrame) {
    std::string problem;
    const std::unique_ptr<Window> window = Window::open(Window::Kind::Offscreen, Size{640, 360}, problem);
    ASSERT_TRUE(window) << problem;
    scene().add<ColorLayer>(Color::hex(0x93c464));
    // With no frame presented yet there is none to wait for, so the answer is already yes.
    EXPECT_TRUE(window->isDrawn());
    for (int frame = 0; frame < 3; ++frame) {
        window->present();
        EXPECT_TRUE(waitInRealTime([&] { return window->isDrawn(); })) << "frame " << frame;
    }
}

TEST_F(EngineHost, TheLauncherSaysWhatIsWrongInOneSentence) {
    namespace fs = std::filesystem;
    const fs::path readOnly = dataFolder() / "read-only";
    fs::create_directory(readOnly);
    fs::permissions(readOnly, fs::perms::owner_read | fs::perms::owner_exec);
    struct Case {
        std::vector<std::string> options;
        std::string says;
    };
    for (const Case& each : {Case{{}, "no display"},
                             {{"--size", "wide"}, "not a window size"},
                             {{"--package"}, "needs a value"},
                             {{"--package", "/nowhere"}, "no package"},
                             {{"--fast"}, "no option --fast"},
                             {{"--data-dir", readOnly}, "The data folder " + readOnly.string() + " is read-only."}}) {
        // With DISPLAY unset and a Wayland socket name that does not exist in the runtime folder,
        // no display can be found, whatever the machine running the test offers.
        std::vector<std::string> line{"env",
                                      "-u",
                                      "DISPLAY",
                                      "-u",
                                      "SDL_VIDEODRIVER",
                                      "WAYLAND_DISPLAY=none",
                                      "XDG_RUNTIME_DIR=" + dataFolder().string(),
                                      test::programFolder() / "kyv",
                                      "--data-dir",
                                      dataFolder()};
        if (geteuid() == 0) {
            // Root may write anywhere: the launcher gives that up, so that the folder's permissions bind it.
            line.insert(line.begin(), {"setpriv", "--inh-caps=-all", "--bounding-set=-dac_override,-dac_read_search"});
        }
        // The case's options come last, so the read-only folder takes the place of the data folder
        // given above.
        line.insert(line.end(), each.options.begin(), each.options.end());
        ChildProcess launcher(line);
        // The output is read to its end before the exit status is asked for, so a full pipe cannot
        // hold the launcher up.
        const std::string output = launcher.readAll();
        EXPECT_THAT(output, HasSubstr(each.says));
        EXPECT_EQ(std::ranges::count(output, '\n'), 1) << output;
        EXPECT_EQ(launcher.wait(), 1) << each.says;
    }
}

}  // namespace
