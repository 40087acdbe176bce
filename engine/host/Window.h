#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/core/Geometry.h"

struct SDL_Window;
union SDL_Event;

namespace engine {

class Application;
class Gpu;

/// The desktop window with its GL context. It turns the desktop's events into the engine's input. Main thread.
class Window {
public:
    enum class Kind { OnScreen, Offscreen };

    /// Without a `size`, 1920 × 1080 or as much of that as fits the display. Null, with one sentence in `problem`,
    /// when there is no display or no GL. An offscreen window needs no display.
    static std::unique_ptr<Window> open(Kind kind, std::optional<Size> size, std::string& problem);
    /// The window that is on screen, or null.
    static Window* shown();

    Window(SDL_Window* window, void* context, Kind kind);
    ~Window();

    Size size() const;
    /// Gives the window that size and centres it on the display again.
    void resize(Size size);
    /// Where the window lies on the display, in the display's pixels from its top left corner.
    Rect area() const;
    void setTitle(const std::string& title);
    void showMessage(const std::string& title, const std::string& text);

    /// Handles what has happened. While minimised it waits a moment for more.
    void pollEvents(Application& application);
    bool isMinimized() const { return minimized_; }
    /// Draws the stage, as large as fits without distortion, and shows it.
    void present();
    /// Whether the driver has drawn every frame shown so far, so that the next would not wait for it.
    bool isDrawn() const;

private:
    /// Where the stage lies in a window of that size.
    static Rect viewportIn(Size window);
    Vec2 toDesign(int x, int y) const;
    void handle(const SDL_Event& event, Application& application);
    void setMinimized(bool minimized, Application& application);
    void followTextFocus();

    SDL_Window* window_;
    void* context_;
    std::unique_ptr<Gpu> gpu_;
    bool minimized_ = false;
};

}  // namespace engine
