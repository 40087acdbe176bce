#include "engine/core/Log.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <set>
#include <string>
#include <utility>

#include "engine/core/Lasting.h"

namespace engine::log {
namespace {

// What a full or failing disk keeps from the file until it takes writes again.
constexpr std::size_t kHeldBackBytes = 64 * 1024;

struct State {
    std::mutex mutex;
    std::filesystem::path path;
    int file = -1;
    std::size_t written = 0;
    std::size_t maxBytes = 0;
    /// Lines, or the end of one, that the file has not taken yet. Each new line tries them first.
    std::string heldBack;
    /// Lines that found no room among those held back.
    std::size_t linesLost = 0;
    bool echo = false;
    std::function<void(Level, std::string_view)> observer;
    std::set<std::string> reportedMissing;
};

/// The last line of a run that ended cleanly.
constexpr std::string_view kEndOfRun = "the run ended\n";

State& state() { return lasting<State>(); }

void closeDescriptor(State& log) {
    if (log.file >= 0) {
        ::close(std::exchange(log.file, -1));
    }
}

void startFile(State& log) {
    closeDescriptor(log);
    std::error_code ignored;
    std::filesystem::rename(log.path, log.path.string() + ".1", ignored);
    log.file = ::open(log.path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_APPEND | O_CLOEXEC, 0666);
    log.written = 0;
}

void writeHeldBack(State& log) {
    while (!log.heldBack.empty()) {
        const ssize_t done = ::write(log.file, log.heldBack.data(), log.heldBack.size());
        if (done < 0 && errno == EINTR) {
            continue;
        }
        if (done <= 0) {
            return;
        }
        log.heldBack.erase(0, static_cast<std::size_t>(done));
        log.written += static_cast<std::size_t>(done);
    }
}

// A write that fails, as on a full disk, leaves the file as it was for the next line: the log comes back with what
// happened meanwhile as soon as there is room again.
void append(State& log, std::string_view line) {
    writeHeldBack(log);
    if (log.heldBack.empty() && log.linesLost > 0) {
        log.heldBack =
            fmt::format("error: {} lines of the log could not be written\n", std::exchange(log.linesLost, 0));
        writeHeldBack(log);
    }
    if (log.heldBack.size() + line.size() > kHeldBackBytes) {
        ++log.linesLost;
        return;
    }
    log.heldBack += line;
    writeHeldBack(log);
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
    closeDescriptor(log);
    log.file = ::open(log.path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0666);
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(log.path, error);
    log.written = error ? 0 : static_cast<std::size_t>(size);
    if (log.file >= 0) {
        append(log, "the run before this one did not end cleanly; its log is above\n");
    }
}

void closeFile(State& log) {
    if (log.file >= 0) {
        append(log, kEndOfRun);
        closeDescriptor(log);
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
    if (log.file >= 0) {
        if (log.written + log.heldBack.size() + line.size() > log.maxBytes) {
            startFile(log);
        }
        append(log, line);
    }
}

void open(const std::filesystem::path& file, std::size_t maxBytes) {
    static const bool closesAtExit = std::atexit([] { close(); }) == 0;
    (void)closesAtExit;
    State& log = state();
    const std::scoped_lock lock(log.mutex);
    closeDescriptor(log);
    log.heldBack.clear();
    log.linesLost = 0;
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
