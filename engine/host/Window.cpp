/*
 * Opens a desktop window or an offscreen one through SDL with an OpenGL ES 3 context, and
 * translates between SDL and the engine. Events run from pollEvents through handle into the input
 * queues, with mouse and finger positions converted from window units to design units on the way.
 * Output goes the other way: present draws the stage into a centred viewport and swaps. viewportIn
 * is shared by both directions, so what is drawn and what is touched agree. SDL's video subsystem
 * must be up before a window is made and is shut down after it is destroyed.
 */
#include "engine/host/Window.h"

#include <SDL.h>
#include <dlfcn.h>
#include <link.h>

#include "engine/core/Log.h"
#include "engine/host/Application.h"
#include "engine/render/Gpu.h"
#include "engine/scene/Input.h"
#include "engine/scene/Stage.h"
#include "engine/ui/TextField.h"

namespace engine {
namespace {

// The left mouse button acts as touch 0; finger ids are shifted to begin at 1, so the two cannot
// collide.
constexpr int kMouseTouchId = 0;
constexpr Size kFullSize{1920, 1080};

// Not owned. The constructor of an OnScreen window sets it, and shown() hands it out.
Window* shownWindow = nullptr;

Key keyOf(SDL_Keycode code) {
    // Letters and digits are mapped by offset, so Key must list A to Z and Digit0 to Digit9
    // without gaps and in this order: SDLK_c is two past SDLK_a and gives Key::A + 2.
    if (code >= SDLK_a && code <= SDLK_z) {
        return static_cast<Key>(static_cast<int>(Key::A) + code - SDLK_a);
    }
    if (code >= SDLK_0 && code <= SDLK_9) {
        return static_cast<Key>(static_cast<int>(Key::Digit0) + code - SDLK_0);
    }
    // Built once, at the first key that is neither letter nor digit. Left and right modifiers
    // share one Key, while the keypad's Enter, plus and minus stay distinct from the main ones.
    static const std::map<SDL_Keycode, Key> kOthers{
        {SDLK_UP, Key::Up},
        {SDLK_DOWN, Key::Down},
        {SDLK_LEFT, Key::Left},
        {SDLK_RIGHT, Key::Right},
        {SDLK_HOME, Key::Home},
        {SDLK_END, Key::End},
        {SDLK_PAGEUP, Key::PageUp},
        {SDLK_PAGEDOWN, Key::PageDown},
        {SDLK_SPACE, Key::Space},
        {SDLK_RETURN, Key::Enter},
        {SDLK_ESCAPE, Key::Escape},
        {SDLK_TAB, Key::Tab},
        {SDLK_BACKSPACE, Key::Backspace},
        {SDLK_DELETE, Key::Delete},
        {SDLK_LSHIFT, Key::Shift},
        {SDLK_RSHIFT, Key::Shift},
        {SDLK_LCTRL, Key::Control},
        {SDLK_RCTRL, Key::Control},
        {SDLK_LALT, Key::Alt},
        {SDLK_RALT, Key::Alt},
        {SDLK_COMMA, Key::Comma},
        {SDLK_PERIOD, Key::Period},
        {SDLK_SLASH, Key::Slash},
        {SDLK_SEMICOLON, Key::Semicolon},
        {SDLK_MINUS, Key::Minus},
        {SDLK_EQUALS, Key::Equal},
        {SDLK_KP_PLUS, Key::KeypadPlus},
        {SDLK_KP_MINUS, Key::KeypadMinus},
        {SDLK_KP_ENTER, Key::KeypadEnter},
    };
    const auto found = kOthers.find(code);
    return found == kOthers.end() ? Key::None : found->second;
}

// Ctrl+V with a text field focused arrives as text instead of a key press. Other presses, SDL's
// auto-repeats among them, and every release go through keyOf, and codes it does not know are
// dropped.
void handleKey(const SDL_KeyboardEvent& event) {
    const bool down = event.state == SDL_PRESSED;
    if (down && ui::TextField::focused() && event.keysym.sym == SDLK_v && (event.keysym.mod & KMOD_CTRL) != 0) {
        char* pasted = SDL_GetClipboardText();
        input::queueText(pasted);
        SDL_free(pasted);
    } else if (const Key key = keyOf(event.keysym.sym); key != Key::None) {
        input::queueKey(key, down);
    }
}

// Picks the largest 16:9 size within nine tenths of the first display's usable area. With 1366 ×
// 728 usable, the width allows 76.8 steps and the height 72.8, so 72 steps give 1152 × 648.
Size sizeForDisplay() {
    constexpr float kMostOfIt = 0.9f;
    SDL_Rect room;
    if (SDL_GetDisplayUsableBounds(0, &room) != 0) {
        return kFullSize;
    }
    // Whole steps of 16 × 9 keep the aspect exact.
    const int steps = static_cast<int>(std::min(kMostOfIt * room.w / 16, kMostOfIt * room.h / 9));
    // The clamp keeps the result between 320 × 180 and 1920 × 1080, even where the display has
    // less room than the minimum.
    return Size{16, 9} * static_cast<float>(std::clamp(steps, 20, 120));
}

/// The GL driver stays in memory to the end, so that a sanitizer's report can name what it leaves behind.
void pinGlDriver() {
    // The names are copied during the walk and the libraries pinned after it, so that the loader
    // is not asked to open anything while it is listing what is loaded.
    std::vector<std::string> drivers;
    dl_iterate_phdr(
        [](dl_phdr_info* library, std::size_t, void* found) {
            const std::string_view name = library->dlpi_name;
            if (name.ends_with("_dri.so") || name.find("libEGL") != name.npos || name.find("libgallium") != name.npos) {
                static_cast<std::vector<std::string>*>(found)->emplace_back(name);
            }
            // Zero lets the walk go on to the next library; any other value would end it.
            return 0;
        },
        &drivers);
    for (const std::string& driver : drivers) {
        // RTLD_NOLOAD touches only what is already in memory, and RTLD_NODELETE keeps it there
        // whatever is closed later. The flag does the work, so the handle is not kept.
        dlopen(driver.c_str(), RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
    }
}

// The hints are set before SDL_InitSubSystem, which reads the driver choice. Success must be
// matched by one SDL_QuitSubSystem, in open when no context can be made or else in the destructor.
bool startVideo(Window::Kind kind) {
    SDL_SetHint(SDL_HINT_IME_SUPPORT_EXTENDED_TEXT, "1");
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    // Without this SDL would also report a finger as a mouse, and one tap would be queued twice,
    // under two touch ids.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    if (kind == Window::Kind::Offscreen) {
        // SDL otherwise turns SIGINT and SIGTERM into SDL_QUIT events; this leaves them to the
        // process.
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
    } else {
        // Left to itself SDL would fall back on a driver that shows nothing, as it would on the offscreen driver that
        // an offscreen window before this one in the process insisted on.
        SDL_ResetHint(SDL_HINT_VIDEODRIVER);
        // At default priority the list gives way to an SDL_VIDEODRIVER set in the environment,
        // whereas the offscreen choice above overrides it.
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "x11,wayland", SDL_HINT_DEFAULT);
    }
    return SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
}

}  // namespace

std::unique_ptr<Window> Window::open(Kind kind, std::optional<Size> size, std::string& problem) {
    if (!startVideo(kind)) {
        problem = fmt::format("There is no display to open a window on ({}).", SDL_GetError());
        return nullptr;
    }
    // These must be set before the window is created, since on some platforms its pixel format is
    // fixed at that moment.
    for (const auto& [attribute, value] :
         {std::pair<SDL_GLattr, int>{SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES},
          {SDL_GL_CONTEXT_MAJOR_VERSION, 3},
          {SDL_GL_CONTEXT_MINOR_VERSION, 0},
          {SDL_GL_RED_SIZE, 8},
          {SDL_GL_GREEN_SIZE, 8},
          {SDL_GL_BLUE_SIZE, 8},
          {SDL_GL_DEPTH_SIZE, 24},
          {SDL_GL_STENCIL_SIZE, 8},
          {SDL_GL_MULTISAMPLEBUFFERS, 0}}) {
        SDL_GL_SetAttribute(attribute, value);
    }
    const Size wanted = size.value_or(sizeForDisplay());
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    // An alpha channel first; a display without a visual that has one (a plain X server of depth 24) still draws.
    for (const int alphaBits : {8, 0}) {
        SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, alphaBits);
        window = SDL_CreateWindow("", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, static_cast<int>(wanted.width),
                                  static_cast<int>(wanted.height),
                                  SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
        context = window ? SDL_GL_CreateContext(window) : nullptr;
        if (context) {
            break;
        }
        // The pixel format belongs to the window, so a failed context costs the window too and the
        // next round makes a new one. The exchange leaves null behind, so nothing remains to
        // destroy when both rounds fail.
        if (window) {
            SDL_DestroyWindow(std::exchange(window, nullptr));
        }
    }
    if (!context) {
        problem = fmt::format("This machine offers no OpenGL ES 3 to draw with ({}).", SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    pinGlDriver();
    // This applies to the current context, which SDL_GL_CreateContext has just made current. On
    // screen a swap waits for the display's refresh; offscreen it does not wait.
    SDL_GL_SetSwapInterval(kind == Kind::OnScreen ? 1 : 0);
    // SDL starts text input by itself on a desktop when video comes up; followTextFocus turns it
    // on again once a field has the focus.
    SDL_StopTextInput();
    return std::make_unique<Window>(window, context, kind);
}

Window* Window::shown() { return shownWindow; }

// Takes over the window and the context. The context must be current by now, as open leaves it,
// because the Gpu is created here.
Window::Window(SDL_Window* window, void* context, Kind kind)
    : window_(window), context_(context), gpu_(std::make_unique<Gpu>()) {
    if (kind == Kind::OnScreen) {
        shownWindow = this;
    }
}

Window::~Window() {
    shownWindow = nullptr;
    // Left to the member's own destructor, the Gpu would go only after this body, when its context
    // no longer exists. The context, the window and the subsystem then follow in the reverse order
    // of their making.
    gpu_.reset();
    SDL_GL_DeleteContext(context_);
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// In window units, the same that mouse events use. On a high-density display they are coarser than
// the pixels present draws to.
Size Window::size() const {
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(window_, &width, &height);
    return {width, height};
}

void Window::resize(Size size) {
    SDL_SetWindowSize(window_, static_cast<int>(size.width), static_cast<int>(size.height));
    SDL_SetWindowPosition(window_, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
}

Rect Window::area() const {
    int x = 0;
    int y = 0;
    SDL_GetWindowPosition(window_, &x, &y);
    const Size extent = size();
    return {x, y, extent.width, extent.height};
}

void Window::setTitle(const std::string& title) { SDL_SetWindowTitle(window_, title.c_str()); }

void Window::showMessage(const std::string& title, const std::string& text) {
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, title.c_str(), text.c_str(), window_);
}

// Fits the design size into the window and centres it, leaving bars on two sides. A 1920 × 1080
// design in a 1280 × 800 window gets the scale 2/3, a size of 1280 × 720 and 40 units free above
// and below.
Rect Window::viewportIn(Size window) {
    const Size design = windowSize();
    const float scale = std::min(window.width / design.width, window.height / design.height);
    // At least one unit each way, so that toDesign never divides by a zero height in a tiny
    // window.
    const Size fitted{std::max(std::round(design.width * scale), 1.f),
                      std::max(std::round(design.height * scale), 1.f)};
    return {std::floor((window.width - fitted.width) / 2), std::floor((window.height - fitted.height) / 2),
            fitted.width, fitted.height};
}

// SDL counts y down from the top and the design counts it up from the bottom. In the example of
// viewportIn, (640, 200) flips to y 600, loses the bar's 40 and is multiplied by 1.5, giving (960,
// 840). A point in a bar lands outside the design area.
Vec2 Window::toDesign(int x, int y) const {
    const Rect viewport = viewportIn(size());
    return (Vec2{x, size().height - static_cast<float>(y)} - viewport.origin()) *
           (windowSize().height / viewport.height);
}

void Window::setMinimized(bool minimized, Application& application) {
    // Only a change reaches the application: SDL also reports a restore or a maximise for a window
    // that was never minimised.
    if (std::exchange(minimized_, minimized) != minimized) {
        minimized ? application.enterBackground() : application.enterForeground();
    }
}

void Window::handle(const SDL_Event& event, Application& application) {
    switch (event.type) {
        case SDL_QUIT: return host::quit();
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_MINIMIZED) {
                setMinimized(true, application);
            } else if (event.window.event == SDL_WINDOWEVENT_RESTORED ||
                       event.window.event == SDL_WINDOWEVENT_MAXIMIZED) {
                setMinimized(false, application);
            }
            return;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (event.button.button == SDL_BUTTON_LEFT) {
                input::queueTouch(kMouseTouchId,
                                  event.button.state == SDL_PRESSED ? TouchPhase::Began : TouchPhase::Ended,
                                  toDesign(event.button.x, event.button.y));
            }
            return;
        case SDL_MOUSEMOTION:
            // Motion without the left button held is hovering, which has no counterpart among
            // touches.
            if ((event.motion.state & SDL_BUTTON_LMASK) != 0) {
                input::queueTouch(kMouseTouchId, TouchPhase::Moved, toDesign(event.motion.x, event.motion.y));
            }
            return;
        case SDL_MOUSEWHEEL:
            return input::queueWheel(toDesign(event.wheel.mouseX, event.wheel.mouseY), event.wheel.preciseY);
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // SDL gives finger positions as fractions of the window, so they are scaled to window
            // units before toDesign.
            const Vec2 pixel = size().at({event.tfinger.x, event.tfinger.y});
            const TouchPhase phase = event.type == SDL_FINGERDOWN ? TouchPhase::Began
                                     : event.type == SDL_FINGERUP ? TouchPhase::Ended
                                                                  : TouchPhase::Moved;
            // The mask cuts SDL's 64-bit id down to what fits an int, and the added one keeps it
            // off the mouse's: finger 0 becomes touch 1.
            return input::queueTouch(kMouseTouchId + 1 + static_cast<int>(event.tfinger.fingerId & 0xffffff), phase,
                                     toDesign(static_cast<int>(pixel.x), static_cast<int>(pixel.y)));
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: return handleKey(event.key);
        case SDL_TEXTINPUT: return input::queueText(event.text.text);
        case SDL_TEXTEDITING: return input::queueComposition(event.edit.text);
        // The text of the extended event is allocated by SDL and belongs to the receiver, so it is
        // freed once it has been queued.
        case SDL_TEXTEDITING_EXT: input::queueComposition(event.editExt.text); return SDL_free(event.editExt.text);
        default: return;
    }
}

// The input method is on only while a field has the focus, or it would eat the game's keys.
void Window::followTextFocus() {
    const ui::TextField* field = ui::TextField::focused();
    // Nothing to do while the input method's state already matches the focus.
    if ((field != nullptr) == (SDL_IsTextInputActive() == SDL_TRUE)) {
        return;
    }
    if (!field) {
        return SDL_StopTextInput();
    }
    const Rect viewport = viewportIn(size());
    const float scale = viewport.height / windowSize().height;
    // The reverse of toDesign, for the box where the input method places its candidates: scaled,
    // flipped and shifted by the bars. Design y 840 in the earlier example comes back as -560 +
    // 760 = 200.
    const Rect box = Affine{scale, 0, 0, -scale, viewport.x, size().height - viewport.y}.apply(field->worldBox());
    const SDL_Rect place{static_cast<int>(box.x), static_cast<int>(box.y), static_cast<int>(box.width),
                         static_cast<int>(box.height)};
    SDL_StartTextInput();
    SDL_SetTextInputRect(&place);
}

void Window::pollEvents(Application& application) {
    constexpr int kMinimizedWaitMs = 100;
    followTextFocus();
    if (minimized_) {
        // Keeps a minimised window from spinning. Given null, SDL leaves the event that ends the
        // wait in the queue, so the loop below still handles it.
        SDL_WaitEventTimeout(nullptr, kMinimizedWaitMs);
    }
    for (SDL_Event event; SDL_PollEvent(&event) != 0;) {
        handle(event, application);
    }
}

bool Window::isDrawn() const { return gpu_->isIdle(); }

void Window::present() {
    int width = 0;
    int height = 0;
    // The drawable's real pixels rather than size(): at double density a 1280 × 720 window is
    // drawn at 2560 × 1440.
    SDL_GL_GetDrawableSize(window_, &width, &height);
    Stage::get().draw(viewportIn({width, height}));
    SDL_GL_SwapWindow(window_);
    gpu_->endFrame();
}

}  // namespace engine
