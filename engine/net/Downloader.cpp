/*
 * Turns the callbacks of a download into the two that Transfers takes, and sorts its outcome into
 * success or error.
 */
#include "engine/net/Downloader.h"

#include <fmt/format.h>

#include "engine/net/Transfers.h"

namespace engine::net {

Downloader::Downloader() : transfers_(std::make_unique<Transfers>()) {}
Downloader::~Downloader() = default;

void Downloader::download(HttpRequest request, std::filesystem::path destination, Callbacks callbacks) {
    // Copied, since `callbacks` itself moves into onEnd below.
    auto onProgress = [tell = callbacks.onProgress](std::int64_t received, std::int64_t expected) {
        if (tell) {
            tell(received, expected);
        }
    };
    auto onEnd = [callbacks = std::move(callbacks)](const Transfers::Outcome& outcome) {
        const HttpResponse& response = outcome.response;
        // Only 200 is a success: a 204 or a 404 goes to onError.
        if (response.status == 200) {
            if (callbacks.onFinished) {
                callbacks.onFinished();
            }
        } else if (callbacks.onError) {
            // Status 404 is described as "HTTP status 404"; with status 0 the response's own error
            // text is passed on.
            callbacks.onError({response.status, outcome.transportCode,
                               response.status ? fmt::format("HTTP status {}", response.status) : response.error});
        }
    };
    transfers_->start(std::move(request), std::move(destination), {std::move(onProgress), std::move(onEnd)});
}

}  // namespace engine::net
