#pragma once

#include <functional>
#include <map>
#include <vector>

#include "server/core/Request.h"

namespace server {

using Rule = std::function<void(Request&)>;

/// The rule of each command. A rule reads all of its request's arguments: what is left over makes it malformed.
class Rules {
public:
    struct Entry {
        Rule rule;
        bool answersFailure = false;
        bool forDevelopers = false;
        /// Runs, in a transaction of its own, after the rule has been refused.
        Rule afterRefusal{};
    };

    /// A failure sends nothing.
    void on(Command command, Rule rule) { add(command, {std::move(rule)}); }
    /// A failure is answered with "ERROR": for requests whose sender waits for exactly one reply.
    void answered(Command command, Rule rule) { add(command, {.rule = std::move(rule), .answersFailure = true}); }
    /// For requests that the client sends once it has changed its own copy: a refusal runs `restore`, which sends the
    /// client what the server holds, so that the two agree again.
    void ahead(Command command, Rule rule, Rule restore) {
        add(command, {.rule = std::move(rule), .afterRefusal = std::move(restore)});
    }
    /// Refused by a server that was started without developer commands. The user id that such a request starts with
    /// has been read, and is not heeded.
    void developer(Command command, Rule rule) { add(command, {.rule = std::move(rule), .forDevelopers = true}); }
    /// Runs within every accepted login, in the order of these calls.
    void onLogin(Rule rule) { loginRules_.push_back(std::move(rule)); }

    const Entry* find(Command command) const;
    const std::vector<Rule>& loginRules() const { return loginRules_; }

private:
    void add(Command command, Entry entry);

    std::map<Command, Entry> entries_;
    std::vector<Rule> loginRules_;
};

/// Refuses a developer command unless the server takes them. The refusal names the command and the account of the
/// connection, not the user id in the frame.
void admit(const Rules::Entry& entry, Command command, int userId, bool developerCommands);

/// Every feature's rules (rules/RuleTable.cpp).
Rules allRules();

}  // namespace server
