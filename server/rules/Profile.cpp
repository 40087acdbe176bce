/*
 * Holds the session's small rules: the player's name, portrait and reset, and the answers to ping
 * and echo. The name and portrait are edited in the Profile section, whose start fills in a first
 * name and the world's beginning.
 */
#include "server/rules/Profile.h"

#include <fmt/format.h>

#include "engine/core/Utf8.h"
#include "server/core/Rules.h"
#include "server/rules/belongings/Belongings.h"
#include "server/rules/belongings/Roster.h"

namespace server {
namespace {

constexpr std::size_t kLongestName = 4;

void rename(Request& request) {
    const std::string_view name = request.arguments.text();
    const bool printable = std::ranges::none_of(name, [](char c) { return c < ' '; });
    const bool blank = name.find_first_not_of(' ') == std::string_view::npos;
    // The limit counts by utf8::length, not by bytes, so that a name in Chinese script is not cut
    // short by its encoding.
    require(printable && !blank && engine::utf8::length(name) <= kLongestName, "no fit name");
    request.edit<Profile>().name = name;
    request.reply("OK");
}

void getUserInfo(Request& request) {
    const PublicRecord record = request.publicRecordOf(request.userId());
    request.reply(Json::object({{"uid", record.uid},
                                {"username", record.name},
                                {"avatar", record.avatar},
                                {"playerLevel", record.townLevel},
                                {"haveDock", record.ownsDock},
                                {"alreadySendFriendCoin", false},
                                {"haveTeamBuilding", record.ownsGatheringPlace}}));
}

void changeAvatar(Request& request) {
    const int cardId = request.arguments.integer();
    // The Roster is only read; just the Profile section is marked as changed.
    require(request.read<Roster>().cards.contains(cardId), "no such card");
    request.edit<Profile>().avatar = cardId;
}

void resetAccount(Request& request) {
    request.eraseAccount();
    // The frame is kept in the request, not in the account, so it outlives the erasure.
    request.push(Command::ClientRestart, "");
}

}  // namespace

void Profile::start(Request& request) {
    // User 10007 starts as 镇长07, which just fits the four characters that rename allows.
    name = fmt::format("镇长{:02}", request.userId() % 100);
    worldStart = request.now;
}

void addSessionRules(Rules& rules) {
    rules.on(Command::Ping, [](Request&) {});
    rules.on(Command::Echo, [](Request& request) { request.reply(request.arguments.integer()); });
    rules.answered(Command::ChangeUsername, rename);
    rules.on(Command::GetUserInfo, getUserInfo);
    rules.on(Command::ChangeAvatar, changeAvatar);
    // Refuses whatever the server's setting for developer commands, unlike DevReset below.
    rules.on(Command::DevConsole, [](Request&) { refuse("this server has no console"); });
    rules.developer(Command::DevReset, resetAccount);
}

}  // namespace server
