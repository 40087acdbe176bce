#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "server/core/GameBox.h"
#include "server/core/Rules.h"

namespace server {

class Logins;

/// Answers the socket's frames: logs a connection in, then runs each request's rule in a transaction. It knows no
/// sockets, and belongs to one thread at a time.
class Game {
public:
    using Frames = std::vector<std::string>;

    Game(Database& database, Logins& logins, std::filesystem::path bakedFolder, Rules rules, bool developerCommands);

    /// `userId` is the connection's account: empty at first, and set by an accepted login.
    Frames handle(std::optional<int>& userId, std::string_view frame);
    /// Runs a rule that no frame asked for. Its failure is thrown on.
    Frames act(int userId, const Rule& rule) { return transact(userId, Command::Ping, "", rule); }
    /// The account's last connection has gone: the others of the game box are told.
    void leave(int userId);
    /// What the others of the game box are to be sent, since the last call.
    std::vector<GameBox::Told> takeTold() { return std::move(told_); }

    /// Frames that requests addressed to accounts other than their own, once committed.
    struct Addressed {
        int to = 0;
        std::string frame;
    };
    /// What was addressed to other accounts since the last call, in the order sent.
    std::vector<Addressed> takeAddressed() { return std::move(addressed_); }
    /// Whether an account of that user id exists.
    bool hasAccount(int userId);

    const Tables& tables() const { return tables_; }
    const std::vector<std::string>& problems() const { return problems_; }
    const std::vector<std::string>& refusals() const { return refusals_; }

private:
    Frames dispatch(std::optional<int>& userId, Command command, std::string_view text);
    Frames logIn(std::optional<int>& userId, std::string_view token);
    Frames acceptLogin(std::optional<int>& userId, int owner);
    Frames answerCheck(int userId, std::string_view text);
    Frames transact(int userId, Command command, std::string_view text, const Rule& rule);
    /// What a refused request still sends.
    Frames refused(const std::optional<int>& userId, Command command, const Refused& refusal);
    Frames restore(int userId, Command command, const Rule& rule);
    void settleGameBox(int userId, bool loggingIn, Request& request);
    Account& accountOf(int userId);
    Account* findAccount(int userId);

    Database& database_;
    Logins& logins_;
    Tables tables_;
    Rules rules_;
    bool developerCommands_;
    engine::Random random_;
    std::map<int, Account> accounts_;
    GameBox gameBox_;
    std::vector<GameBox::Told> told_;
    std::vector<Addressed> addressed_;
    std::vector<std::string> problems_;
    std::vector<std::string> refusals_;
};

}  // namespace server
