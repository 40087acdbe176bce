#include "server/core/Request.h"

#include <fmt/format.h>

#include "engine/core/Clock.h"

namespace server {

Request::Request(Command command, std::string_view argumentText, Account& account, const Tables& tables,
                 engine::Random& random)
    : command(command),
      arguments(argumentText),
      tables(tables),
      random(random),
      now(engine::Clock::millis()),
      account_(account) {}

void Request::push(Command pushed, const Json& payload) {
    frames_.push_back(makeFrame(pushed, payload.isString() ? payload.asString() : payload.dump()));
}

std::string makeFrame(Command command, std::string_view payload) {
    return fmt::format("{:04} {}", static_cast<int>(command), payload);
}

}  // namespace server
