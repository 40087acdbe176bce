#pragma once

#include <string>

namespace server {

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
