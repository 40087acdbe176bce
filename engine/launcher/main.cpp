// The launcher loads the engine beside it and runs the whole program through it. It links nothing of the engine
// itself, so that it can start itself again, as below, before any of the engine's libraries has been loaded.
#include <dlfcn.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/host/Host.h"

namespace {

constexpr const char* kTunables = "GLIBC_TUNABLES";
constexpr std::string_view kLargePages = engine::host::kLargePagesTunable;

/// The pictures, and the driver's textures and frames, are blocks of megabytes, each faulted in page by page as it is
/// first written, most of them by the driver's threads at once. Where the kernel gives pages of 2 MiB to the blocks
/// that ask for them, the allocator asks only when told so before the program starts: so the launcher starts itself
/// again, once, with that said, unless its caller has said how it wants them. When it cannot, it goes on as it is.
void startWithLargePages(char** arguments) {
    const char* const said = std::getenv(kTunables);
    const std::string tunables = said ? said : "";
    if (tunables.find(kLargePages) != std::string::npos) {
        return;
    }
    const std::string asked = (tunables.empty() ? "" : tunables + ":") + std::string(kLargePages) + "=1";
    if (setenv(kTunables, asked.c_str(), 1) != 0) {
        return;
    }
    execv("/proc/self/exe", arguments);
    if (said) {
        setenv(kTunables, said, 1);
    } else {
        unsetenv(kTunables);
    }
}

}  // namespace

int main(int count, char** arguments) {
    startWithLargePages(arguments);
    std::vector<char> self(4096);
    const ssize_t length = readlink("/proc/self/exe", self.data(), self.size() - 1);
    std::string folder = length > 0 ? std::string(self.data(), static_cast<std::size_t>(length)) : std::string();
    folder.resize(folder.find_last_of('/') == std::string::npos ? 0 : folder.find_last_of('/') + 1);
    // Bound as it was when the launcher was linked with it: each call at its first use.
    void* const engine = dlopen((folder + engine::host::kEngineLibrary).c_str(), RTLD_LAZY | RTLD_GLOBAL);
    void* const entry = engine ? dlsym(engine, engine::host::kEntry) : nullptr;
    if (!entry) {
        std::fprintf(stderr, "The engine cannot be loaded: %s.\n", dlerror());
        return 1;
    }
    return reinterpret_cast<int (*)(int, char**)>(entry)(count, arguments);
}
