#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine::net {

/// Whole lines, as in "Date: …".
using HttpHeaders = std::vector<std::string>;

struct HttpRequest {
    std::string url;
    std::string method = "GET";
    HttpHeaders headers;
    std::string body;
    /// The authorities that TLS trusts; the system's when empty.
    std::filesystem::path caFile;
};

struct HttpResponse {
    int status = 0;     ///< 0 when no whole answer came.
    std::string body;   ///< As it was sent: a content encoding is not undone.
    std::string error;  ///< Why no answer came.
};

/// Makes HTTP and HTTPS requests on a network thread. Main thread.
///
/// Keep one as a member of whatever its callbacks use: they end with it.
class HttpClient {
public:
    using Callback = std::function<void(const HttpResponse&)>;

    HttpClient();
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    /// `onReply` runs once, in a later tick, also when the request fails. It may destroy the client.
    void send(HttpRequest request, Callback onReply);

private:
    std::unique_ptr<class Transfers> transfers_;
};

}  // namespace engine::net
