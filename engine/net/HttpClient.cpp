/*
 * Passes each request to the client's own Transfers, with no destination file and no progress
 * callback, and hands the outcome's response, good or failed, to onReply.
 */
#include "engine/net/HttpClient.h"

#include "engine/net/Transfers.h"

namespace engine::net {

HttpClient::HttpClient() : transfers_(std::make_unique<Transfers>()) {}
HttpClient::~HttpClient() = default;

void HttpClient::send(HttpRequest request, Callback onReply) {
    transfers_->start(std::move(request), {}, {.onEnd = [onReply = std::move(onReply)](const auto& outcome) {
                          if (onReply) {
                              onReply(outcome.response);
                          }
                      }});
}

}  // namespace engine::net
