#pragma once

#include <functional>
#include <string_view>

#include "server/web/Http.h"

namespace server {

class Logins;

inline constexpr std::string_view kApiPath = "/api/";

using CodeSender = std::function<void(std::string_view phone, std::string_view code)>;

/// Answers the three POSTs below `kApiPath`: challengeCode, login and uploadIdInfo.
HttpReply serveLoginApi(const HttpRequest& request, Logins& logins, const CodeSender& sendCode);

}  // namespace server
