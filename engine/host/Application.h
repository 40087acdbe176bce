#pragma once

#include <string_view>

namespace engine {

/// The hooks through which the host drives a game. Main thread.
class Application {
public:
    virtual ~Application() = default;

    /// Called once, when files and settings are ready and before the window opens, which takes a while: start here what
    /// needs no window, such as decoding the first frame's pictures.
    virtual void prepare() {}
    /// Called once, when files, settings and the window are ready. False ends the program.
    virtual bool launch() = 0;
    /// The window was minimised, or restored.
    virtual void enterBackground() {}
    virtual void enterForeground() {}
    /// Called once after the last tick, while the scene still stands: join threads here.
    virtual void shutDown() {}
};

/// A game's library exports `extern "C" engine::Application* kyvEntry()`; it keeps the application itself.
inline constexpr const char* kEntryFunction = "kyvEntry";
/// The library's file name: beside the launcher, or, after an update, in "so/" of the writable folder.
inline constexpr const char* kGameLibrary = "libkyv_game.so";

/// What a game may ask of its host. Main thread.
namespace host {

void setWindowTitle(std::string_view title);
/// Ends the program after this tick and starts it again with the same options.
void restart();
/// Ends the program after this tick.
void quit();
bool isRestartRequested();
/// The next tick follows this one as soon as the window has shown it, without waiting for its time: for a program
/// that waits for something other than the clock and counts no frames meanwhile.
void hurry();
/// As `hurry`, but the next tick does not wait even for a call posted from another thread: for a step that has moved
/// on and has work for the next tick at once.
void hurryOn();
/// Shows a box and waits for its button; without a window it only logs.
void messageBox(std::string_view title, std::string_view text);

}  // namespace host
}  // namespace engine
