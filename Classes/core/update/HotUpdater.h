#pragma once

#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "core/update/UpdateArchive.h"
#include "engine/net/Downloader.h"
#include "foundation/Common.h"

namespace kyv {

/// Fetches one update archive, checks who made it and installs it on a thread of its own. Destroying it ends the
/// work. Main thread.
class HotUpdater : public std::enable_shared_from_this<HotUpdater> {
public:
    struct Listener {
        std::function<void(float)> onDownloadProgress;
        std::function<void()> onDownloaded;
        /// The only one that is called on the worker.
        std::function<void(float)> onUnpackProgress;
        /// The last call.
        std::function<void(bool installed)> onEnd;
    };

    HotUpdater(std::string archiveName, UpdateKind kind, Listener listener);
    void start();

private:
    net::HttpRequest requestFor(const std::string& file) const;
    void downloadArchive();
    void logFailure(const std::string& file, const net::DownloadError& error) const;
    void zipPatch();
    bool zipThreadFunc(const std::string& publicKey, const std::stop_token& stop) const;

    std::string archiveName_;
    std::filesystem::path archive_;
    UpdateKind kind_;
    Listener listener_;
    std::string signature_;
    net::HttpClient http_;
    net::Downloader downloader_;
    std::jthread worker_;
};

}  // namespace kyv
