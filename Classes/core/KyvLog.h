#pragma once

#include <filesystem>
#include <fstream>

#include "foundation/Common.h"

namespace kyv {

/// A file of diagnostics, "kyvlog.txt" in the writable folder, emptied at its first use in a run. Main thread.
class KyvLog {
public:
    static KyvLog* getInstance();
    static void destroyInstance();

    static std::filesystem::path getLogFilePath();
    static bool isLogFileExist();
    /// Creates the file, or empties it.
    static void createLogFile();

    KyvLog();

    /// Writes a line feed and the text to the file, and the text to the engine's log.
    template <class... Args>
    void print(fmt::format_string<Args...> format, Args&&... args) {
        write(fmt::format(format, std::forward<Args>(args)...));
    }
    /// Every record is flushed as it is written.
    void flush() {}

private:
    void write(const std::string& text);

    std::ofstream file_;
};

}  // namespace kyv
