#pragma once

#include <chrono>
#include <string>

namespace server {

/// How long a request may take to arrive whole, from the moment the connection waits for it. A connection that stays
/// silent that long, or that sends too slowly, is answered with 408 and closed.
inline constexpr std::chrono::milliseconds kRequestTime = std::chrono::seconds(10);

struct HttpRequest {
    std::string method;
    std::string path;
    std::string authorization;
    std::string date;
    bool acceptsGzip = false;
    std::string body;
};

enum class Status { Ok = 200, NoContent = 204, BadRequest = 400, Unauthorized = 401, NotFound = 404, Fault = 500 };

struct HttpReply {
    Status status = Status::Ok;
    std::string body;
};

}  // namespace server
