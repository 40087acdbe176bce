#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>

#include "engine/net/HttpClient.h"

namespace engine::net {

/// The running transfers of one client or downloader. Their callbacks stay on the main thread and end with it.
class Transfers {
public:
    struct Outcome {
        HttpResponse response;
        int transportCode = 0;
    };
    struct Callbacks {
        std::function<void(std::int64_t received, std::int64_t expected)> onProgress;
        std::function<void(const Outcome&)> onEnd;
    };
    using Waiting = std::map<std::uint64_t, Callbacks>;

    /// The body goes to `destination`, or into the response when that is empty.
    void start(HttpRequest request, std::filesystem::path destination, Callbacks callbacks);

    Transfers();
    ~Transfers();

private:
    std::shared_ptr<Waiting> waiting_;
    std::uint64_t nextId_ = 0;
};

}  // namespace engine::net
