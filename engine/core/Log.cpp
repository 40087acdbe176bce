#include "engine/core/Log.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <csignal>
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
    /// Whether lines of the level Info wait for `flush`.
    bool holding = false;
    /// Lines for the terminal that wait for `flush`.
    std::string echoHeld;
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

/// Writes what the file has not taken yet and, once it has taken all, how many lines were lost meanwhile.
void drain(State& log) {
    writeHeldBack(log);
    if (log.heldBack.empty() && log.linesLost > 0) {
        log.heldBack =
            fmt::format("error: {} lines of the log could not be written\n", std::exchange(log.linesLost, 0));
        writeHeldBack(log);
    }
}

// A write that fails, as on a full disk, leaves the file as it was for the next line: the log comes back with what
// happened meanwhile as soon as there is room again. While lines are held, they wait among those held back, which are
// written out first when they would fill it.
void append(State& log, std::string_view line) {
    if (!log.holding || log.heldBack.size() + line.size() > kHeldBackBytes) {
        drain(log);
    }
    if (log.heldBack.size() + line.size() > kHeldBackBytes) {
        ++log.linesLost;
        return;
    }
    log.heldBack += line;
    if (!log.holding) {
        writeHeldBack(log);
    }
}

void flushEcho(State& log) {
    if (!log.echoHeld.empty()) {
        std::fwrite(log.echoHeld.data(), 1, log.echoHeld.size(), stderr);
        log.echoHeld.clear();
    }
}

void flushAll(State& log) {
    flushEcho(log);
    if (log.file >= 0) {
        drain(log);
    }
}

void writeOut(int descriptor, const std::string& text) {
    for (std::size_t done = 0; done < text.size();) {
        const ssize_t wrote = ::write(descriptor, text.data() + done, text.size() - done);
        if (wrote < 0 && errno == EINTR) {
            continue;
        }
        if (wrote <= 0) {
            return;
        }
        done += static_cast<std::size_t>(wrote);
    }
}

/// A crash or a kill writes out the lines that wait, unless it came while they were being changed, and then ends the
/// program as the signal would have.
void writeHeldOnSignal(int signal) {
    State& log = state();
    if (log.mutex.try_lock()) {
        writeOut(STDERR_FILENO, log.echoHeld);
        if (log.file >= 0) {
            writeOut(log.file, log.heldBack);
        }
        log.mutex.unlock();
    }
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

/// Only where nothing else, such as a sanitizer, has taken the signal.
void writeHeldOnFatalSignals() {
    for (const int signal : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGTERM}) {
        struct sigaction before {};
        if (sigaction(signal, nullptr, &before) == 0 && before.sa_handler == SIG_DFL &&
            (before.sa_flags & SA_SIGINFO) == 0) {
            struct sigaction handler {};
            handler.sa_handler = writeHeldOnSignal;
            handler.sa_flags = SA_RESETHAND | SA_NODEFER;
            sigemptyset(&handler.sa_mask);
            sigaction(signal, &handler, nullptr);
        }
    }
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
    flushEcho(log);
    if (log.file >= 0) {
        append(log, kEndOfRun);
        drain(log);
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
    // What is not held, or a warning or worse, is written at once, after the lines held before it.
    const bool now = !log.holding || level != Level::Info;
    if (log.echo) {
        log.echoHeld += line;
        if (now || log.echoHeld.size() > kHeldBackBytes) {
            flushEcho(log);
        }
    }
    if (log.file >= 0) {
        if (log.written + log.heldBack.size() + line.size() > log.maxBytes) {
            // The lines held for the file that ends go to it.
            drain(log);
            startFile(log);
        }
        append(log, line);
        if (now && log.holding) {
            drain(log);
        }
    }
}

void open(const std::filesystem::path& file, std::size_t maxBytes) {
    static const bool closesAtExit = std::atexit([] { close(); }) == 0;
    (void)closesAtExit;
    State& log = state();
    const std::scoped_lock lock(log.mutex);
    if (log.file >= 0) {
        drain(log);
    }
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
    flushEcho(state());
    state().echo = echo;
}

void holdLines(bool hold) {
    static const bool handled = [] {
        writeHeldOnFatalSignals();
        return true;
    }();
    (void)handled;
    State& log = state();
    const std::scoped_lock lock(log.mutex);
    log.holding = hold;
    if (!hold) {
        flushAll(log);
    }
}

void flush() {
    State& log = state();
    const std::scoped_lock lock(log.mutex);
    flushAll(log);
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
