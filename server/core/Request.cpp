/*
 * Carries one request through its rule: it gathers the frames to send and hands out requests on
 * other accounts. Those others are owned by the first request, their root, and hold no finder of
 * their own, so each lookup of a further account goes back to it.
 */
#include "server/core/Request.h"

#include <fmt/format.h>

#include "engine/core/Clock.h"

namespace server {

Request::Request(Command command, std::string_view argumentText, Account& account, const Tables& tables,
                 engine::Random& random, const GameBox& gameBox, AccountFinder findAccount)
    : command(command),
      arguments(argumentText),
      tables(tables),
      random(random),
      now(engine::Clock::millis()),
      account_(account),
      gameBox_(gameBox),
      findAccount_(std::move(findAccount)) {}

Request::~Request() = default;

bool Request::hasAccount(int userId) {
    return userId == this->userId() || root_->others_.contains(userId) ||
           (root_->findAccount_ && root_->findAccount_(userId) != nullptr);
}

// Every account reached is reached once, from the first request, so that two ways to the same account share its
// sections.
Request& Request::onAccount(int userId) {
    if (userId == this->userId()) {
        return *this;
    }
    // A nested request passes the search on, so asking it for the first account's id gives back
    // the first request itself.
    if (root_ != this) {
        return root_->onAccount(userId);
    }
    if (const auto known = others_.find(userId); known != others_.end()) {
        return *known->second;
    }
    Account* account = findAccount_ ? findAccount_(userId) : nullptr;
    if (!account) {
        refuse(fmt::format("there is no account {}", userId));
    }
    // The nested request has no arguments to read, but keeps the command, so that its reply goes
    // out under the same number.
    auto other = std::make_unique<Request>(command, "", *account, tables, random, gameBox_);
    other->developerCommands = developerCommands;
    other->root_ = this;
    return *others_.emplace(userId, std::move(other)).first->second;
}

void Request::push(Command pushed, const Json& payload) {
    frames_.push_back(makeFrame(pushed, payload.isString() ? payload.asString() : payload.dump()));
}

void Request::tellGameBox(Command told, const Json& payload) {
    told_.push_back(makeFrame(told, payload.isString() ? payload.asString() : payload.dump()));
}

std::string makeFrame(Command command, std::string_view payload) {
    // Command 7 with the payload OK becomes "0007 OK".
    return fmt::format("{:04} {}", static_cast<int>(command), payload);
}

}  // namespace server
