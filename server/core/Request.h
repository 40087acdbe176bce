#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Random.h"
#include "server/core/Account.h"
#include "server/core/Arguments.h"
#include "server/core/Command.h"
#include "server/core/GameBox.h"
#include "server/core/Tables.h"

namespace server {

/// Finds the account of a user id for a request that reaches it: nothing when no such account exists.
using AccountFinder = std::function<Account*(int userId)>;

/// What other players see of an account, worked out from its saves.
struct PublicRecord {
    int uid = 0;
    std::string name;
    /// The card whose portrait stands for the player.
    int avatar = 0;
    int townLevel = 0;
    bool ownsDock = false;
    bool ownsGatheringPlace = false;
};

/// What a rule works with: one request of a logged-in account. It is one transaction. When the rule throws
/// (`require`, `refuse`, or a failed read of an argument), all that it changed and all that it sent is dropped.
///
/// Each feature keeps its state in sections of its own:
///
///     struct Purse {
///         static constexpr std::string_view kSection = "purse";
///         int copper = 0;
///
///         void fields(auto& field) { field("copper", copper); }  // see Codec.h
///         void start(Request&) { copper = 500; }                 // optional: runs once for each account
///     };
///
///     void buy(Request& request) {
///         const int amount = request.arguments.integer(1, 99);
///         Purse& purse = request.edit<Purse>();
///         require(purse.copper >= amount, "too little copper");
///         purse.copper -= amount;
///         request.reply(purse.copper);
///     }
///
/// A feature with many sections of one type, such as one for each map, gives each a key: `edit<MapState>(mapId)`,
/// with `start(Request&, int key)`. References to sections hold until the request ends.
///
/// A rule may reach another account through `onAccount`: that account's sections change, and roll back, with the
/// request's, and what it pushes there goes to that account's connections once the request has been committed.
class Request {
public:
    Request(Command command, std::string_view argumentText, Account& account, const Tables& tables,
            engine::Random& random, const GameBox& gameBox, AccountFinder findAccount = {});
    Request(const Request&) = delete;
    Request& operator=(const Request&) = delete;
    ~Request();

    const Command command;
    Arguments arguments;
    const Tables& tables;
    engine::Random& random;
    /// Milliseconds since 1970, the same throughout the request.
    const std::int64_t now;
    /// Whether the server takes developer commands, which also let money purchases count as paid.
    bool developerCommands = false;

    int userId() const { return account_.userId(); }
    Account& account() { return account_; }

    template <class State>
    const State& read(std::same_as<int> auto... key) {
        return section<State>(key...).state;
    }
    template <class State>
    State& edit(std::same_as<int> auto... key) {
        Account::SectionOf<State>& found = section<State>(key...);
        Account::touch(found);
        return found.state;
    }
    /// The stamp of the section's state (Account.h), which changes whenever the state may have: nothing while this
    /// request may still change it.
    template <class State>
    std::optional<std::uint64_t> stamp(std::same_as<int> auto... key) {
        const Account::SectionOf<State>& found = section<State>(key...);
        return found.touched ? std::nullopt : std::optional(found.stamp);
    }

    /// Sends a frame of the request's own command. A text goes as it stands, anything else as JSON.
    void reply(const Json& payload) { push(command, payload); }
    /// Sends a frame of another command. Frames leave in the order of these calls.
    void push(Command pushed, const Json& payload);

    /// Who is connected, as it stood before the request.
    const GameBox& gameBox() const { return gameBox_; }
    /// From now on the others of the game box are shown the account by this record. Only a login enters the box.
    void showInGameBox(Json record) { shown_ = std::move(record); }
    /// Sends a frame to every other account of the game box.
    void tellGameBox(Command told, const Json& payload);

    /// Whether an account of that user id exists.
    bool hasAccount(int userId);
    /// The account within this request's transaction, as a request of its own: what it reads and edits are that
    /// account's sections, and what it pushes is sent to that account. The request's own user id gives the request
    /// itself. An unknown user id refuses the request.
    Request& onAccount(int userId);
    /// The other accounts that the request has reached, by user id.
    const std::map<int, std::unique_ptr<Request>>& others() const { return others_; }
    /// The record that others are shown of the account (rules/social/PublicRecord.cpp).
    PublicRecord publicRecordOf(int userId);

    /// Deletes all of the account's progress. References to sections end here.
    void eraseAccount() { account_.erase(); }
    std::vector<std::string> takeFrames() { return std::move(frames_); }
    std::optional<Json> takeShown() { return std::exchange(shown_, std::nullopt); }
    std::vector<std::string> takeTold() { return std::move(told_); }

private:
    template <class State>
    Account::SectionOf<State>& section(auto... key) {
        using Typed = Account::SectionOf<State>;
        const std::string name = (std::string(State::kSection) + ... + ("/" + std::to_string(key)));
        if (Account::Section* known = account_.find(name)) {
            return dynamic_cast<Typed&>(*known);
        }
        auto blank = std::make_unique<Typed>();
        Typed& result = *blank;
        if (!account_.open(name, std::move(blank))) {
            if constexpr (requires { &State::start; }) {
                result.state.start(*this, key...);
            }
        }
        return result;
    }

    Account& account_;
    const GameBox& gameBox_;
    AccountFinder findAccount_;
    /// The request whose transaction this one is part of; itself for the request of the connection.
    Request* root_ = this;
    std::map<int, std::unique_ptr<Request>> others_;
    std::vector<std::string> frames_;
    std::optional<Json> shown_;
    std::vector<std::string> told_;
};

/// Four digits, a blank and the payload.
std::string makeFrame(Command command, std::string_view payload);

}  // namespace server
