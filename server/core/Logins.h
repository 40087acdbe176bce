#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace server {

class Database;

/// Who may play: accounts, their tokens and the codes that earn one. Of tokens and codes only digests are kept, and of
/// an identity only the birthday.
class Logins {
public:
    explicit Logins(Database& database);

    /// Replaces the phone's last code.
    std::string issueCode(std::string_view phone);
    /// A code works once, for a few minutes, and not after several wrong guesses.
    bool redeemCode(std::string_view phone, std::string_view code);

    /// The user id of the account, which is made when missing. Players' ids start at 10001.
    int open(std::string_view login);
    /// Makes an account that the server plays itself, under a fixed user id below the players', with its identity done.
    void openPlayed(std::string_view login, int userId);
    std::string issueToken(int userId);
    void revokeTokens(int userId);
    std::optional<int> userOf(std::string_view token);

    /// Nothing until the identity has been given.
    std::optional<int> birthday(int userId);
    /// Only the first one counts, so that a minor cannot come of age by asking again.
    void setBirthday(int userId, int birthday);

private:
    struct Challenge {
        std::string digest;
        std::int64_t expiry = 0;
        int guessesLeft = 0;
    };

    Database& database_;
    std::string salt_;
    std::map<std::string, Challenge, std::less<>> challenges_;
};

}  // namespace server
