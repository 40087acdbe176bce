#include "engine/core/Log.h"

#include <array>
#include <cstdio>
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

State& state() { return lasting<State>(); }

void startFile(State& log) {
    log.file.close();
    std::error_code ignored;
    std::filesystem::rename(log.path, log.path.string() + ".1", ignored);
    log.file.open(log.path, std::ios::trunc);
    log.written = 0;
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
    State& log = state();
    const std::scoped_lock lock(log.mutex);
    log.path = file;
    log.maxBytes = maxBytes;
    startFile(log);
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
