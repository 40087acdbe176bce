// The floor under `boot`: what any start of the game must do before the running state, and nothing of the game's own.
// It loads the same libraries as the launcher, opens the window and with it the GL driver, reads the cached tables and
// draws one frame, then says so and ends.
#include <dlfcn.h>

#include <filesystem>

#include <fmt/format.h>

#include "engine/core/Ref.h"
#include "engine/host/Application.h"
#include "engine/host/Window.h"
#include "engine/io/Files.h"
#include "engine/io/Json.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Stage.h"

namespace {

namespace fs = std::filesystem;
using namespace engine;

constexpr Size kFrame{1920, 1080};

int fail(std::string_view sentence) {
    fmt::print(stderr, "kyv-bare-start: {}\n", sentence);
    return 1;
}

}  // namespace

int main(int count, char** words) {
    if (count != 2) {
        return fail("give the game's data folder, whose data/ holds the cached tables");
    }
    const fs::path self = fs::read_symlink("/proc/self/exe");
    // Every call bound at once, as the launcher loads the game; its entry is not called.
    if (!dlopen((self.parent_path() / kGameLibrary).c_str(), RTLD_NOW)) {
        return fail(dlerror());
    }
    std::string problem;
    const std::unique_ptr<Window> window = Window::open(Window::Kind::OnScreen, kFrame, problem);
    if (!window) {
        return fail(problem);
    }

    int tables = 0;
    std::error_code missing;
    for (const fs::directory_entry& entry : fs::directory_iterator(fs::path(words[1]) / "data", missing)) {
        std::string text = files::read(entry.path().string()).value_or("");
        text.resize(std::min(text.find('\0'), text.size()));
        tables += Json::tryParse(text) ? 1 : 0;
    }
    if (tables == 0) {
        return fail("there are no cached tables");
    }

    Stage& stage = Stage::get();
    stage.setFrameSize(kFrame);
    const Ref<Scene> scene = make<Scene>();
    scene->add<ColorLayer>(Color::hex(0x93c464));
    stage.runScene(scene.get());
    stage.tick(Stage::kFrameTime, [&] { window->present(); });
    fmt::print("drawn, with {} tables\n", tables);
    std::fflush(stdout);
    stage.shutDown();
    return 0;
}
