/*
 * Keeps each friendship as two mirrored entries, one in either player's Friendships, and carries
 * friend coins between the accounts. A request is written only to the account of the player asked;
 * accepting it there removes it and enters the friendship on both sides, and unfriending clears
 * both sides again. A coin leaves its day in the sender's record and the sender's id in the
 * receiver's queue, which collecting turns into copper. Handlers reach the other account through
 * onAccount, both to change its record and to push news to it. A neighbour's reaction to a friend
 * request is produced here too, as a command line that accepts it.
 */
#include <fmt/format.h>

#include "server/core/Rules.h"
#include "server/rules/belongings/Belongings.h"
#include "server/rules/social/Friends.h"
#include "server/rules/social/Neighbours.h"

// Friendships, the requests that wait for an answer, and the friend coins that friends send each other once a day.
namespace server {
namespace {

constexpr std::int64_t kDayMillis = 24 * 60 * 60 * 1000;
/// What a collected friend coin pays.
constexpr int kCopperForACoin = 200;
/// The kind of the unread mark that lights the friend-coin point; the client never stores it.
constexpr int kFriendMark = 7;

// Integer division drops the time of day: 200000000 becomes 172800000, the start of the third day.
// Days therefore change at fixed multiples of 24 hours, not 24 hours after a coin.
std::int64_t today(const Request& request) { return request.now / kDayMillis * kDayMillis; }

/// Reads the user id of another player, who must exist.
int readOther(Request& request) {
    const int userId = request.arguments.integer();
    // Without this, players could befriend themselves and send themselves coins.
    require(userId != request.userId(), "the player names themselves");
    require(request.hasAccount(userId), fmt::format("there is no player {}", userId));
    return userId;
}

void erase(std::vector<int>& ids, int userId) { std::erase(ids, userId); }

// Keeps the id's first place if it is there already, so the lists stay in order and free of
// duplicates.
void addOnce(std::vector<int>& ids, int userId) {
    if (std::ranges::find(ids, userId) == ids.end()) {
        ids.push_back(userId);
    }
}

Json describeAll(Request& request, const std::vector<int>& ids) {
    Json users = Json::array();
    for (const int userId : ids) {
        users.push(describeUser(request, userId));
    }
    return users;
}

void listFriends(Request& request) {
    // A copy, so the loop does not depend on the stored list while the calls inside go back to the
    // same request.
    const std::vector<int> friends = request.read<Friendships>().friends;
    Json users = Json::array();
    for (const int friendId : friends) {
        Json user = describeUser(request, friendId);
        user.set("alreadySendFriendCoin", sentCoinToday(request, friendId));
        users.push(std::move(user));
    }
    request.reply(users);
}

void ask(Request& request) {
    const int other = readOther(request);
    require(!request.read<Friendships>().isFriend(other), "they are friends already");
    Request& asked = request.onAccount(other);
    const std::vector<int>& waiting = asked.read<Friendships>().asking;
    // Only the other player's list is searched, so two players may have asked each other at the
    // same time; accept clears both requests.
    require(std::ranges::find(waiting, request.userId()) == waiting.end(), "the request waits already");
    asked.edit<Friendships>().asking.push_back(request.userId());
    asked.push(Command::RequestFriendCallback, describeUser(request, request.userId()));
    request.reply("OK");
}

void accept(Request& request) {
    const int other = readOther(request);
    Friendships& own = request.edit<Friendships>();
    // A friendship needs this waiting request, so nobody becomes a friend without having asked.
    require(std::ranges::find(own.asking, other) != own.asking.end(), "nobody asks");
    erase(own.asking, other);
    addOnce(own.friends, other);
    Request& asker = request.onAccount(other);
    Friendships& theirs = asker.edit<Friendships>();
    // Removes the request in the opposite direction, if there is one; otherwise this does nothing.
    erase(theirs.asking, request.userId());
    addOnce(theirs.friends, request.userId());
    asker.push(Command::AddFriendCallback, describeUser(request, request.userId()));
    request.reply("OK");
}

// The asker's account is neither changed nor told, and they may ask again.
void reject(Request& request) {
    const int other = readOther(request);
    Friendships& own = request.edit<Friendships>();
    require(std::ranges::find(own.asking, other) != own.asking.end(), "nobody asks");
    erase(own.asking, other);
    request.reply("OK");
}

void unfriend(Request& request) {
    const int other = readOther(request);
    Friendships& own = request.edit<Friendships>();
    require(own.isFriend(other), "they are no friends");
    erase(own.friends, other);
    // Drops the day on both sides, so coinSent holds current friends only. Coins already waiting
    // stay and can still be collected.
    own.coinSent.erase(other);
    Friendships& theirs = request.onAccount(other).edit<Friendships>();
    erase(theirs.friends, request.userId());
    theirs.coinSent.erase(request.userId());
    request.reply("OK");
}

// The client reads no answer: a refusal sends nothing.
void sendCoin(Request& request) {
    const int other = readOther(request);
    require(request.read<Friendships>().isFriend(other), "they are no friends");
    require(!sentCoinToday(request, other), "a coin has gone to them today");
    // One entry for each friend, overwritten by the next coin. The other direction has its own
    // entry in the friend's record, so both may send on the same day.
    request.edit<Friendships>().coinSent[other] = today(request);
    Request& receiver = request.onAccount(other);
    receiver.edit<Friendships>().coinsWaiting.push_back(request.userId());
    // The key joins the kind and the sender: a coin from player 42 gives "7:42".
    receiver.push(Command::UnreadCallBack, Json::object({{fmt::format("{}:{}", kFriendMark, request.userId()), 0}}));
}

// A full purse would drop the copper, so the coins wait until there is room for it.
void collectAll(Request& request) {
    require(request.read<Town>().copper < copperCap(townLevel(request)), "the purse is full");
    Friendships& own = request.edit<Friendships>();
    require(!own.coinsWaiting.empty(), "no coin waits");
    // Counted before the queue is cleared; 3 coins pay 600 copper.
    const int coins = static_cast<int>(own.coinsWaiting.size());
    own.coinsWaiting.clear();
    grant(request, Reward{.copper = coins * kCopperForACoin});
    request.reply("OK");
}

void search(Request& request) {
    const int userId = request.arguments.integer();
    // Searching for oneself gets the same answer as searching for an unknown id, and neither is a
    // refusal.
    if (userId == request.userId() || !request.hasAccount(userId)) {
        return request.reply("ERROR");
    }
    request.reply(Json::array({describeUser(request, userId)}));
}

}  // namespace

// Compares day starts, so an older entry simply stops matching when the day changes and needs no
// clearing.
bool sentCoinToday(Request& request, int friendId) {
    const std::map<int, std::int64_t>& sent = request.read<Friendships>().coinSent;
    const auto found = sent.find(friendId);
    return found != sent.end() && found->second == today(request);
}

Json describeUser(Request& request, int userId) {
    const PublicRecord record = request.publicRecordOf(userId);
    return Json::object({{"uid", record.uid},
                         {"username", record.name},
                         {"avatar", record.avatar},
                         {"playerLevel", record.townLevel},
                         {"haveDock", record.ownsDock},
                         {"haveTeamBuilding", record.ownsGatheringPlace}});
}

/// A neighbour befriends whoever asks.
void befriendTheAsker(Request&, const Neighbours::Heard& heard, std::vector<std::string>& sends) {
    // A payload that is no JSON object with a uid, the field describeUser writes, is passed over
    // in silence.
    const std::optional<Json> asker = Json::tryParse(heard.payload);
    if (asker && asker->isObject() && asker->has("uid")) {
        // The command number is padded to four digits: number 57 and uid 42 would give "0057 42".
        sends.push_back(
            fmt::format("{:04} {}", static_cast<int>(Command::AcceptFriendRequest), (*asker)["uid"].asInt()));
    }
}

void addFriendRules(Rules& rules) {
    rules.on(Command::GetFriendList, listFriends);
    rules.answered(Command::RequestFriend, ask);
    rules.answered(Command::AcceptFriendRequest, accept);
    rules.on(Command::GetPendingFriendList, [](Request& request) {
        const std::vector<int> asking = request.read<Friendships>().asking;
        request.reply(describeAll(request, asking));
    });
    rules.answered(Command::RemoveFriend, unfriend);
    rules.on(Command::SendFriendCoin, sendCoin);
    rules.answered(Command::CollectAllFriendCoin, collectAll);
    rules.on(Command::SearchUser, search);
    rules.answered(Command::RejectFriendApplication, reject);
    rules.on(Command::GetPendingFriendCoin, [](Request& request) {
        // Tells only how many coins wait, not who sent them.
        request.reply(static_cast<int>(request.read<Friendships>().coinsWaiting.size()));
    });
}

}  // namespace server
