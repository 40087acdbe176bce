#pragma once

#include <filesystem>
#include <functional>
#include <string_view>

#include <fmt/format.h>

/// The engine's log. Any thread.
namespace engine::log {

enum class Level {
    Info,
    Warning,  ///< Input was refused, or an operation failed, and play goes on.
    Missing,  ///< A widget, frame, skeleton or other asset is absent or damaged. Tests fail on it.
    Error,
};

void write(Level level, std::string_view text);

/// Starts the log file. The file of the run before becomes "<file>.1", unless that run did not end cleanly: then the
/// new lines follow its lines, so that a crash's log outlives the starts after it. When the file has grown to
/// `maxBytes` it becomes "<file>.1" and a new one begins.
void open(const std::filesystem::path& file, std::size_t maxBytes = std::size_t{2} << 20);
/// Ends the file with the line that marks a clean end. Done at exit; a program that replaces itself calls it first.
void close();
void setEchoToTerminal(bool echo);
/// While held, lines of the level Info wait in memory, in their order, until `flush`: a warning or worse writes them
/// at once, after those before it, and so do `close`, the end of holding, and a crash's or a kill's signal. The
/// observer still sees each line as it is written. The host holds them for a tick of its loop, since each line would
/// otherwise cost a write to the file and another to the terminal.
void holdLines(bool hold);
/// Writes the lines that are held to the file and the terminal.
void flush();
/// `observer` sees every line, on the thread that wrote it, one line at a time. It must not log.
void setObserver(std::function<void(Level, std::string_view)> observer);

void writeFormatted(Level level, fmt::string_view format, fmt::format_args args);

template <class... Args>
void info(fmt::format_string<Args...> format, Args&&... args) {
    writeFormatted(Level::Info, format, fmt::make_format_args(args...));
}
template <class... Args>
void warning(fmt::format_string<Args...> format, Args&&... args) {
    writeFormatted(Level::Warning, format, fmt::make_format_args(args...));
}
template <class... Args>
void error(fmt::format_string<Args...> format, Args&&... args) {
    writeFormatted(Level::Error, format, fmt::make_format_args(args...));
}

/// "missing <kind>: <name>", once for each pair.
void missing(std::string_view kind, std::string_view name);
/// "damaged <kind> <name>: <why>".
void damaged(std::string_view kind, std::string_view name, std::string_view why);

}  // namespace engine::log
