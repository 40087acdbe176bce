#include "server/core/Request.h"

#include <fmt/format.h>

#include "engine/core/Clock.h"

namespace server {

Request::Request(Command command, std::string_view argumentText, Account& account, const Tables& tables,
                 engine::Random& random, const GameBox& gameBox)
    : command(command),
      arguments(argumentText),
      tables(tables),
      random(random),
      now(engine::Clock::millis()),
      account_(account),
      gameBox_(gameBox) {}

void Request::push(Command pushed, const Json& payload) {
    frames_.push_back(makeFrame(pushed, payload.isString() ? payload.asString() : payload.dump()));
}

void Request::tellGameBox(Command told, const Json& payload) {
    told_.push_back(makeFrame(told, payload.isString() ? payload.asString() : payload.dump()));
}

std::string makeFrame(Command command, std::string_view payload) {
    return fmt::format("{:04} {}", static_cast<int>(command), payload);
}

}  // namespace server
