#include "engine/host/Host.h"

#include <dlfcn.h>
#include <malloc.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <thread>

#include "engine/audio/AudioDevice.h"
#include "engine/core/Log.h"
#include "engine/host/Application.h"
#include "engine/host/InstalledFile.h"
#include "engine/host/Window.h"
#include "engine/io/Files.h"
#include "engine/io/Json.h"
#include "engine/io/Settings.h"
#include "engine/net/Network.h"
#include "engine/render/Font.h"
#include "engine/render/GlyphStore.h"
#include "engine/render/Gpu.h"
#include "engine/render/Material.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/Texture.h"
#include "engine/scene/Scheduler.h"
#include "engine/scene/Stage.h"
#include "engine/script/Script.h"

namespace engine::host {
namespace {

namespace fs = std::filesystem;
using SteadyClock = std::chrono::steady_clock;

/// Blocks from this size on are mapped apart, and given back when they are freed.
constexpr int kOwnMappingFrom = 1 << 20;
/// The main thread's heap and one that every other thread shares.
constexpr int kHeaps = 2;

constexpr const char* kUsage = R"(Options:
  --data-dir DIR    where settings, caches and the log are kept (default: the XDG data folder)
  --package DIR     the baked package (default: the one built with this program)
  --size WxH        the window's size, such as 1280x720
  --overrides FILE  JSON with "settings" and "credentials" that hold for this run only
  --verbose         log to the terminal too, and show frame statistics in the title
  --help            show this text
)";

bool restartRequested = false;
bool quitRequested = false;
bool hurryRequested = false;
bool hurryOnRequested = false;
std::string windowTitle;

int fail(std::string_view sentence) {
    log::error("{}", sentence);
    fmt::print(stderr, "{}\n", sentence);
    return 1;
}

std::optional<Size> parseSize(const std::string& text) {
    int width = 0;
    int height = 0;
    char extra = 0;
    const bool wellFormed = std::sscanf(text.c_str(), "%5dx%5d%c", &width, &height, &extra) == 2;
    const bool sensible = std::min(width, height) >= 120 && std::max(width, height) <= 16384;
    return wellFormed && sensible ? std::optional(Size{width, height}) : std::nullopt;
}

fs::path defaultDataFolder() {
    const char* data = std::getenv("XDG_DATA_HOME");
    const char* home = std::getenv("HOME");
    return (data && *data == '/' ? fs::path(data) : fs::path(home ? home : ".") / ".local/share") / "kyv";
}

bool applyOverrides(const fs::path& file) {
    const Json overrides = Json::parse(files::read(fs::absolute(file).string()).value_or(""));
    for (const auto& [key, value] : overrides["settings"].members()) {
        settings::setForThisRun(key, value);
    }
    for (const auto& [key, value] : overrides["credentials"].members()) {
        credentials::setForThisRun(key, value.asString());
    }
    return overrides.isObject();
}

Application* enter(const fs::path& library) {
    // Said before, so that the log names the library when loading it brings the program down.
    log::info("loading {}", library.string());
    void* handle = dlopen(library.c_str(), RTLD_NOW);
    void* entry = handle ? dlsym(handle, kEntryFunction) : nullptr;
    if (!entry) {
        log::warning("cannot load {}: {}", library.string(), dlerror());
        return nullptr;
    }
    return reinterpret_cast<Application* (*)()>(entry)();
}

void runLoop(Window& window, Application& application, bool verbose) {
    constexpr auto kTick = std::chrono::nanoseconds(std::chrono::seconds(1)) / 60;
    constexpr auto kHurriedLook = std::chrono::milliseconds(1);
    // While the program hurries, what it shows is a screen that waits, as a loading screen: it is drawn at most every
    // other refresh, since drawing a window in software costs as much of the processor as the work it waits for.
    constexpr auto kHurriedFrame = 2 * kTick;
    Stage& stage = Stage::get();
    auto last = SteadyClock::now() - kTick;
    auto due = SteadyClock::now();
    auto lastShown = SteadyClock::now() - kTick;
    // How long the driver took over the last frame that a tick saw it finish, from the tick that drew it.
    auto drawing = SteadyClock::duration::zero();
    bool drawingSeen = true;
    bool hurried = false;
    // A start logs more than a thousand lines: they are written a tick's at a time.
    log::holdLines(true);
    while (!quitRequested && !restartRequested) {
        // What hurries waits for a reply from another thread, which ends the wait as soon as it is posted.
        if (hurried) {
            scheduler::waitForPost(due);
        } else {
            std::this_thread::sleep_until(due);
        }
        const bool wasMinimized = window.isMinimized();
        window.pollEvents(application);
        const auto now = SteadyClock::now();
        // Ticks keep to their grid, but a late one is not made up for.
        due = std::max(due + kTick, now + kTick / 2);
        const float elapsed = std::chrono::duration<float>(now - std::exchange(last, now)).count();
        // A tick that follows a hurried one sooner than two refreshes after the last frame draws nothing: on a
        // display that waits for its refresh the swap would hold up the very work that hurried. Nor does one while
        // the driver still draws the last frame, which a software driver does on threads of its own: the glyphs
        // that the new frame adds to a page that the last one reads would wait for it, and so would the work.
        // Nor does one sooner after the last frame than twice what the driver took over it: when every core is
        // busy, a software driver that drew the next frame at once would take half the processor from the work that
        // hurried, and the frames come slower either way. On a machine with room to spare that is every other refresh.
        const bool drawn = window.isDrawn();
        if (drawn && !std::exchange(drawingSeen, true)) {
            drawing = now - lastShown;
        }
        const auto hurriedFrame = std::max<SteadyClock::duration>(kHurriedFrame, 2 * drawing);
        const bool shows = !hurried || (now - lastShown >= hurriedFrame && drawn);
        stage.tick(wasMinimized ? Stage::kFrameTime : elapsed, [&] {
            if (shows && !window.isMinimized()) {
                lastShown = now;
                drawingSeen = false;
                // What the boot hurries through is covered by its loading screen, which stays a while after the
                // game runs: the world's pictures are handed over then, instead of holding up the work.
                if (Gpu* gpu = Gpu::current()) {
                    gpu->setHandsOverHidden(!hurryRequested);
                }
                window.present();
            }
        });
        // What hurried looks again soon, or at the next frame's time if that comes sooner, but does not spin while it
        // waits for a thread, the server or the driver's last frame.
        if ((hurried = std::exchange(hurryRequested, false))) {
            const auto look = SteadyClock::now() + kHurriedLook;
            const auto nextFrame = lastShown + std::max<SteadyClock::duration>(kHurriedFrame, 2 * drawing);
            due = nextFrame > SteadyClock::now() ? std::min(look, nextFrame) : look;
        }
        // A step that moved on has its next one to take at once.
        if (std::exchange(hurryOnRequested, false)) {
            due = SteadyClock::now();
        }
        if (verbose && stage.showsStatistics() && stage.tickCount() % 60 == 0) {
            const FrameStatistics& figures = stage.statistics();
            window.setTitle(fmt::format("{} ({:.0f} fps, {} draw calls, {} vertices)", windowTitle,
                                        figures.framesPerSecond, figures.drawCalls, figures.vertices));
        }
        // The glyphs that this tick drew for the first time are kept for the next start, before the log says what the
        // tick did.
        GlyphStore::saveChanged();
        log::flush();
    }
    log::holdLines(false);
}

int play(const Options& options, const fs::path& ownFolder) {
    const fs::path package = options.package.value_or(ownFolder / "../baked/package");
    const fs::path dataFolder = options.dataFolder.value_or(defaultDataFolder());
    std::error_code error;
    if (!fs::is_directory(package, error)) {
        return fail(fmt::format("There is no package at {}.", package.string()));
    }
    if (fs::create_directories(dataFolder, error); error) {
        return fail(fmt::format("The data folder {} cannot be made: {}.", dataFolder.string(), error.message()));
    }
    // Nothing could be kept there, not even the log that would say why the game does not start.
    if (files::isReadOnlyFolder(dataFolder)) {
        return fail(fmt::format("The data folder {} is read-only.", dataFolder.string()));
    }
    log::open(dataFolder / "engine.log");
    log::setEchoToTerminal(options.verbose);
    openStorage(package.lexically_normal(), dataFolder, !options.dataFolder);
    if (options.overrides && !applyOverrides(*options.overrides)) {
        return fail(fmt::format("{} holds no JSON object.", options.overrides->string()));
    }

    Application* application = loadApplication(ownFolder / kGameLibrary);
    if (!application) {
        return fail(fmt::format("The game's library cannot be loaded; see {}.", (dataFolder / "engine.log").string()));
    }
    application->prepare();
    std::string problem;
    const std::unique_ptr<Window> window = Window::open(Window::Kind::OnScreen, options.size, problem);
    if (!window) {
        return fail(problem);
    }
    Stage::get().setFrameSize(options.size.value_or(window->size()));
    AudioDevice::setOutputEnabled(true);
    const bool launched = application->launch();
    if (launched) {
        runLoop(*window, *application, options.verbose);
    }
    shutDown(application);
    return launched ? 0 : fail(fmt::format("The game could not start; see {}.", (dataFolder / "engine.log").string()));
}

}  // namespace

void setWindowTitle(std::string_view title) {
    windowTitle = title;
    if (Window* window = Window::shown()) {
        window->setTitle(windowTitle);
    }
}

void restart() { restartRequested = true; }
void quit() { quitRequested = true; }
void hurry() { hurryRequested = true; }
void hurryOn() { hurryRequested = hurryOnRequested = true; }
bool isRestartRequested() { return restartRequested; }

void messageBox(std::string_view title, std::string_view text) {
    log::info("message box: {}: {}", title, text);
    if (Window* window = Window::shown()) {
        window->showMessage(std::string(title), std::string(text));
    }
}

std::optional<Options> parseOptions(std::span<const std::string> arguments, std::string& problem) {
    Options options;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& name = arguments[i];
        std::optional<fs::path>* path = name == "--data-dir"    ? &options.dataFolder
                                        : name == "--package"   ? &options.package
                                        : name == "--overrides" ? &options.overrides
                                                                : nullptr;
        if (name == "--verbose") {
            options.verbose = true;
        } else if (name == "--help") {
            options.help = true;
        } else if (!path && name != "--size") {
            problem = fmt::format("There is no option {}; try --help.", name);
        } else if (++i == arguments.size() || arguments[i].empty()) {
            problem = fmt::format("{} needs a value.", name);
        } else if (path) {
            *path = arguments[i];
        } else if (options.size = parseSize(arguments[i]); !options.size) {
            problem = fmt::format("{} is not a window size such as 1280x720.", arguments[i]);
        }
        if (!problem.empty()) {
            return std::nullopt;
        }
    }
    return options;
}

void openStorage(const fs::path& package, const fs::path& dataFolder, bool useKeyring) {
    files::setFolders(package, dataFolder);
    settings::open(dataFolder / "settings.json");
    credentials::open(dataFolder / "credentials.json", useKeyring);
}

Application* loadApplication(const fs::path& bundled) {
    const fs::path updated = files::writableFolder() / "so" / kGameLibrary;
    if (!files::exists(updated.string())) {
        return enter(bundled);
    }
    // Mapping a library that was cut short ends the process with a bus error, so it is checked first.
    if (!isInstalledFileWhole(updated)) {
        log::warning("the updated library {} is not as it was installed; the packaged one starts", updated.string());
        return enter(bundled);
    }
    Application* application = enter(updated);
    return application ? application : enter(bundled);
}

namespace {
std::atomic<std::uint64_t> endingsSoFar{0};
}  // namespace

void shutDown(Application* application) {
    if (application) {
        application->shutDown();
    }
    script::shutDown();
    net::shutdown();
    Stage::get().shutDown();
    // The pictures, programs and glyph pages were handed to this run's GL context, which goes with the window: an
    // engine started again in the same process, in another context and perhaps over other files of the same names,
    // reads and draws them afresh.
    frames::dropAll();
    textures::dropAll();
    programs::dropAll();
    Font::dropPlaces();
    Object::freeReleased();
    ++endingsSoFar;
}

std::uint64_t endings() { return endingsSoFar; }

int run(std::span<const std::string> commandLine) {
    std::string problem;
    const std::optional<Options> options = parseOptions(commandLine.subspan(1), problem);
    if (!options) {
        return fail(problem);
    }
    if (options->help) {
        fmt::print("{}", kUsage);
        return 0;
    }
    std::signal(SIGPIPE, SIG_IGN);
    // A picture is decoded in full before it is uploaded and freed after. Left to itself, the allocator raises the
    // size from which it maps blocks of their own to the largest block freed so far, so the later pictures and files
    // are decoded inside the heap, whose holes stay resident for good: some 30 MiB on the farm.
    mallopt(M_MMAP_THRESHOLD, kOwnMappingFrom);
    // Left to itself, it also gives a thread a heap of its own whenever the others' are busy, up to eight for each
    // core, and keeps each one's holes resident: which of the decoders', the socket's, the object workers' and the
    // driver's threads got one depended on the moment, and moved the farm's peak by 6 MiB from one start to the next.
    mallopt(M_ARENA_MAX, kHeaps);
    const fs::path self = fs::read_symlink("/proc/self/exe");
    const int result = play(*options, self.parent_path());
    if (result != 0 || !restartRequested) {
        return result;
    }
    std::vector<char*> arguments;
    for (const std::string& argument : commandLine) {
        arguments.push_back(const_cast<char*>(argument.c_str()));
    }
    arguments.push_back(nullptr);
    log::info("restarting");
    log::close();
    closefrom(STDERR_FILENO + 1);
    execv(self.c_str(), arguments.data());
    return fail("The game could not be started again.");
}

}  // namespace engine::host

extern "C" int kyvRun(int count, char** arguments) {
    return engine::host::run(std::vector<std::string>(arguments, arguments + count));
}
