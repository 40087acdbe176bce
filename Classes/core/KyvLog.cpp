/*
 * Writes diagnostics both to a file and to the engine's log, through one object made on demand.
 */
#include "core/KyvLog.h"

#include "engine/io/Files.h"

namespace kyv {
namespace {

std::unique_ptr<KyvLog> theLog;

}  // namespace

KyvLog* KyvLog::getInstance() {
    if (!theLog) {
        // The constructor opens the file for appending, so old records must go first. After
        // `destroyInstance` the next call empties the file again.
        createLogFile();
        theLog = std::make_unique<KyvLog>();
    }
    return theLog.get();
}

void KyvLog::destroyInstance() { theLog.reset(); }

std::filesystem::path KyvLog::getLogFilePath() { return files::writableFolder() / "kyvlog.txt"; }

bool KyvLog::isLogFileExist() { return files::exists(getLogFilePath().string()); }

void KyvLog::createLogFile() { const std::ofstream emptied(getLogFilePath(), std::ios::trunc); }

KyvLog::KyvLog() : file_(getLogFilePath(), std::ios::app) {
    log::info("{} {}", file_ ? "opened" : "cannot open", getLogFilePath().string());
}

void KyvLog::write(const std::string& text) {
    file_ << '\n' << text << std::flush;
    log::info("{}", text);
}

}  // namespace kyv
