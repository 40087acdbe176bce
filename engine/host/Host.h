#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>

#include "engine/core/Geometry.h"

namespace engine {

class Application;

/// The desktop in place of a phone: what the launcher is made of.
namespace host {

struct Options {
    std::optional<std::filesystem::path> dataFolder;
    std::optional<std::filesystem::path> package;
    std::optional<std::filesystem::path> overrides;
    std::optional<Size> size;
    bool verbose = false;
    bool help = false;
};

/// Nothing, with one sentence in `problem`, when the arguments make no sense.
std::optional<Options> parseOptions(std::span<const std::string> arguments, std::string& problem);

/// Points the files, settings and credentials at the two folders.
void openStorage(const std::filesystem::path& package, const std::filesystem::path& dataFolder, bool useKeyring);

/// Loads the updated library in the writable folder or, when there is none that is whole and loads, `bundled`, and
/// calls its entry.
Application* loadApplication(const std::filesystem::path& bundled);

/// Ends the application, if there is one, then scripts, network and scene.
void shutDown(Application* application);
/// How many times the engine has ended in this process. What was handed to the GL context of an earlier run went with
/// it, so whoever keeps such things from one run to the next knows by this that they must be made again.
std::uint64_t endings();

/// The whole program. Returns its exit code, unless it restarts.
int run(std::span<const std::string> commandLine);

/// The launcher loads this library from its own folder and calls its `extern "C" int kyvRun(int, char**)`, which is
/// `run` over the command line.
inline constexpr const char* kEngineLibrary = "libkyv_engine.so";
inline constexpr const char* kEntry = "kyvRun";
/// The allocator's tunable that the launcher sets to 1 before it starts itself again: its large blocks on pages of
/// 2 MiB where the kernel gives them.
inline constexpr const char* kLargePagesTunable = "glibc.malloc.hugetlb";

}  // namespace host
}  // namespace engine
