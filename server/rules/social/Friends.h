#pragma once

#include <map>
#include <vector>

#include "server/core/Request.h"

namespace server {

/// Whom the player is friends with, who asks to be, and the friend coins that friends have sent.
struct Friendships {
    static constexpr std::string_view kSection = "friends";

    /// In the order in which they became friends.
    std::vector<int> friends;
    /// Those who asked and wait for an answer, in the order in which they asked.
    std::vector<int> asking;
    /// By friend: the start of the day on which the player last sent them a coin.
    std::map<int, std::int64_t> coinSent;
    /// Who sent each coin that waits to be collected, in the order sent.
    std::vector<int> coinsWaiting;

    void fields(auto& field) {
        field("friends", friends)("asking", asking)("coinSent", coinSent)("coinsWaiting", coinsWaiting);
    }
    bool isFriend(int userId) const { return std::ranges::find(friends, userId) != friends.end(); }
};

/// Whether the player has sent that friend a coin today.
bool sentCoinToday(Request& request, int friendId);

/// What others are shown of the account, as the friend commands send it.
Json describeUser(Request& request, int userId);

}  // namespace server
