#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "engine/net/HttpClient.h"

namespace engine::net {

struct DownloadError {
    int status = 0;         ///< The HTTP status; 0 when none came.
    int transportCode = 0;  ///< The transport's own code; 0 when the transfer itself went well.
    std::string description;
};

/// Fetches files on a network thread. Its downloads and callbacks end with it. Main thread.
class Downloader {
public:
    struct Callbacks {
        /// `expected` is 0 while the size is not known.
        std::function<void(std::int64_t received, std::int64_t expected)> onProgress;
        std::function<void()> onFinished;
        std::function<void(const DownloadError&)> onError;
    };

    Downloader();
    ~Downloader();
    Downloader(const Downloader&) = delete;
    Downloader& operator=(const Downloader&) = delete;

    /// `destination` and its folder are made; the file appears, or is replaced, only when all of it has come.
    void download(HttpRequest request, std::filesystem::path destination, Callbacks callbacks);

private:
    std::unique_ptr<class Transfers> transfers_;
};

}  // namespace engine::net
