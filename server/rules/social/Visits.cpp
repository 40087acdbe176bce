/*
 * Answers what the pier needs to know of other accounts: what a visitor sees of a town, who counts
 * as a stranger and who is a friend. Nothing is stored here; each call reads the public records,
 * the neighbours, the connected players and the friendships anew.
 */
#include "server/rules/social/Visits.h"

#include "server/rules/social/Friends.h"
#include "server/rules/social/Neighbours.h"

namespace server {

std::optional<Destination> destinationOf(Request& request, int userId) {
    if (userId == request.userId() || !request.hasAccount(userId)) {
        return std::nullopt;
    }
    const PublicRecord record = request.publicRecordOf(userId);
    return Destination{
        .name = record.name, .avatar = record.avatar, .level = record.townLevel, .ownsDock = record.ownsDock};
}

// The neighbours, and whoever else is connected, but for the player's friends.
std::vector<int> strangersOf(Request& request) {
    std::vector<int> strangers;
    const auto add = [&](int userId) {
        // Both sources may name the same account, so one already in the list is skipped: a
        // neighbour who is also connected gets one chance in the draw, not two.
        if (userId != request.userId() && !isFriendOf(request, userId) &&
            std::ranges::find(strangers, userId) == strangers.end() && request.hasAccount(userId)) {
            strangers.push_back(userId);
        }
    };
    for (const Neighbours::Neighbour& neighbour : Neighbours::all()) {
        add(neighbour.userId);
    }
    for (const Json& record : request.gameBox().othersThan(request.userId())) {
        add(record["uid"].asInt());
    }
    return strangers;
}

bool isFriendOf(Request& request, int userId) { return request.read<Friendships>().isFriend(userId); }

}  // namespace server
