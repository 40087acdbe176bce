/*
 * Checks who may log in: one-time phone codes live in memory, while accounts, tokens and birthdays
 * live in the database. The two halves do not call each other, as redeemCode only says whether a
 * code was right and leaves opening an account and issuing a token to its caller. Pending codes
 * end with this object; tokens last as long as their rows.
 */
#include "server/core/Logins.h"

#include <fmt/format.h>

#include "engine/core/Clock.h"
#include "server/core/Crypto.h"
#include "server/core/Database.h"

namespace server {
namespace {

constexpr std::int64_t kCodeLifeMillis = 10 * 60 * 1000;
constexpr int kGuesses = 5;
constexpr int kFirstUserId = 10001;
constexpr int kTokensKept = 8;

}  // namespace

Logins::Logins(Database& database) : database_(database), salt_(crypto::randomHex(32)) {}

std::string Logins::issueCode(std::string_view phone) {
    const std::int64_t now = engine::Clock::millis();
    // Expired codes of every phone are swept here, so the map holds no more than the phones of the
    // last ten minutes.
    std::erase_if(challenges_, [now](const auto& entry) { return entry.second.expiry <= now; });
    // Padded to six digits: 42 becomes "000042".
    std::string code = fmt::format("{:06}", crypto::randomNumber() % 1'000'000);
    challenges_[std::string(phone)] = {crypto::digest(salt_ + code), now + kCodeLifeMillis, kGuesses};
    return code;
}

bool Logins::redeemCode(std::string_view phone, std::string_view code) {
    const auto found = challenges_.find(phone);
    if (found == challenges_.end()) {
        return false;
    }
    Challenge& challenge = found->second;
    const bool right = engine::Clock::millis() < challenge.expiry &&
                       crypto::equal(challenge.digest, crypto::digest(salt_ + std::string(code)));
    // A right code skips the countdown. The fifth wrong guess brings 5 down to 0 and removes the
    // code, so even the right one fails afterwards.
    if (right || --challenge.guessesLeft == 0) {
        challenges_.erase(found);
    }
    return right;
}

int Logins::open(std::string_view login) {
    // Only ids from 10001 are counted, so played accounts never shift the numbering: no such row
    // gives 10001, a highest of 10007 gives 10008.
    database_.run(
        "INSERT OR IGNORE INTO accounts (id, login) SELECT COALESCE(MAX(id) + 1, ?), ? FROM accounts WHERE id >= ?",
        {kFirstUserId, login, kFirstUserId});
    return database_.number("SELECT id FROM accounts WHERE login = ?", {login}).value();
}

// The identity is the made-up one of the server's own, so that the rules take the account as a grown-up's.
void Logins::openPlayed(std::string_view login, int userId) {
    constexpr int kPlayedBirthday = 19900101;
    database_.run("INSERT OR IGNORE INTO accounts (id, login, birthday) VALUES (?, ?, ?)",
                  {userId, login, kPlayedBirthday});
}

std::string Logins::issueToken(int userId) {
    std::string token = crypto::randomHex(64);
    database_.run("INSERT INTO tokens (digest, account) VALUES (?, ?)", {crypto::digest(token), userId});
    // With LIMIT -1 SQLite sets no limit, so everything after the newest eight goes: a ninth token
    // drops the oldest.
    database_.run(
        "DELETE FROM tokens WHERE id IN (SELECT id FROM tokens WHERE account = ? ORDER BY id DESC "
        "LIMIT -1 OFFSET ?)",
        {userId, kTokensKept});
    return token;
}

void Logins::revokeTokens(int userId) { database_.run("DELETE FROM tokens WHERE account = ?", {userId}); }

std::optional<int> Logins::userOf(std::string_view token) {
    return database_.number("SELECT account FROM tokens WHERE digest = ?", {crypto::digest(token)});
}

std::optional<int> Logins::birthday(int userId) {
    return database_.number("SELECT birthday FROM accounts WHERE id = ?", {userId});
}

void Logins::setBirthday(int userId, int birthday) {
    database_.run("UPDATE accounts SET birthday = ? WHERE id = ? AND birthday IS NULL", {birthday, userId});
}

}  // namespace server
