#include "engine/core/Log.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <set>

#include "engine/core/Lasting.h"

namespace engine::log {
namespace {

struct State {
    std::mutex mutex;
    std::filesystem::path path;
    std::ofstream file;
    std::size_t written = 0;
    std::size_t maxBytes = 0;
    bool echo = false;
    std::function<void(Level, std::string_view)> observer;
    std::set<std::string> reportedMissing;
};

/// The last line of a run that ended cleanly.
constexpr std::string_view kEndOfRun = "the run ended\n";

State& state() { return lasting<State>(); }

void startFile(State& log) {
    log.file.close();
    std::error_code ignored;
    std::filesystem::rename(log.path, log.path.string() + ".1", ignored);
    log.file.open(log.path, std::ios::trunc);
    log.written = 0;
}

/// A file that does not end as a run ends belongs to one that crashed or was killed, or is still running.
bool endedCleanly(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary | std::ios::ate);
    if (!file) {
        return true;
    }
    const std::streamoff size = file.tellg();
    const auto tail = static_cast<std::streamoff>(kEndOfRun.size());
    std::string end(kEndOfRun.size(), '\0');
    return size >= tail && file.seekg(size - tail) && file.read(end.data(), tail) && end == kEndOfRun;
}

/// Writes on below the log of the run before, which is what tells why it ended.
void continueFile(State& log) {
    log.file.close();
    log.file.open(log.path, std::ios::app);
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(log.path, error);
    log.written = error ? 0 : static_cast<std::size_t>(size);
    const std::string_view note = "the run before this one did not end cleanly; its log is above\n";
    log.file << note << std::flush;
    log.written += note.size();
}

void closeFile(State& log) {
    if (log.file.is_open()) {
        log.file << kEndOfRun << std::flush;
        log.file.close();
    }
}

}  // namespace

void write(Level level, std::string_view text) {
    static constexpr std::array kPrefixes{"", "warning: ", "asset: ", "error: "};
    static constexpr std::size_t kLongestLine = 4096;
    State& log = state();
    const std::scoped_lock lock(log.mutex);
    if (log.observer) {
        log.observer(level, text);
    }
    const std::string line =
        fmt::format("{}{}\n", kPrefixes[static_cast<std::size_t>(level)], text.substr(0, kLongestLine));
    if (log.echo) {
        std::fwrite(line.data(), 1, line.size(), stderr);
    }
    if (log.file.is_open()) {
        if (log.written + line.size() > log.maxBytes) {
            startFile(log);
        }
        log.file << line << std::flush;
        log.written += line.size();
    }
}

void open(const std::filesystem::path& file, std::size_t maxBytes) {
    static const bool closesAtExit = std::atexit([] { close(); }) == 0;
    (void)closesAtExit;
    State& log = state();
    const std::scoped_lock lock(log.mutex);
    log.file.close();
    log.path = file;
    log.maxBytes = maxBytes;
    endedCleanly(file) ? startFile(log) : continueFile(log);
}

void close() {
    State& log = state();
    const std::scoped_lock lock(log.mutex);
    closeFile(log);
}

void setEchoToTerminal(bool echo) {
    const std::scoped_lock lock(state().mutex);
    state().echo = echo;
}

void setObserver(std::function<void(Level, std::string_view)> observer) {
    const std::scoped_lock lock(state().mutex);
    state().observer = std::move(observer);
}

void writeFormatted(Level level, fmt::string_view format, fmt::format_args args) {
    write(level, fmt::vformat(format, args));
}

void missing(std::string_view kind, std::string_view name) {
    const std::string line = fmt::format("missing {}: {}", kind, name);
    {
        const std::scoped_lock lock(state().mutex);
        if (!state().reportedMissing.insert(line).second) {
            return;
        }
    }
    write(Level::Missing, line);
}

void damaged(std::string_view kind, std::string_view name, std::string_view why) {
    write(Level::Missing, fmt::format("damaged {} {}: {}", kind, name, why));
}

}  // namespace engine::log
