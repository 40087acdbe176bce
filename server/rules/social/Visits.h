#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "server/core/Request.h"

namespace server {

/// The account's cards on their way to other towns, the towns it has been to, and its dock's boats.
struct Visits {
    static constexpr std::string_view kSection = "visits";

    /// A town that the pier has offered, which the next card sets out for.
    struct Target {
        int uid = 0;
        std::string username;
        int playerLevel = 0;
        /// The travel time, in seconds.
        int distance = 0;

        void fields(auto& field) {
            field("uid", uid)("username", username)("playerLevel", playerLevel)("distance", distance);
        }
    };
    struct Task {
        int id = 0;
        std::int64_t startTime = 0;
        int distance = 0;
        int cardId = 0;
        std::int64_t targetUid = 0;
        std::string username;

        void fields(auto& field) {
            field("id", id)("startTime", startTime)("distance", distance)("cardId", cardId)("targetUid", targetUid);
            field("username", username);
        }
    };
    struct Visit {
        std::int64_t targetUid = 0;
        std::int64_t startTime = 0;
        std::string username;
        int avatar = 0;
        int playerLevel = 0;

        void fields(auto& field) {
            field("targetUid", targetUid)("startTime", startTime)("username", username)("avatar", avatar);
            field("playerLevel", playerLevel);
        }
    };

    std::optional<Target> offered;
    std::vector<Task> tasks;
    int lastTaskId = 0;
    /// The newest first.
    std::vector<Visit> history;
    /// When the dock last counted a boat out; 0 leaves it full.
    std::int64_t lastBoatTime = 0;

    void fields(auto& field) {
        field("offered", offered)("tasks", tasks)("lastTaskId", lastTaskId)("history", history);
        field("lastBoatTime", lastBoatTime);
    }
};

/// What a visitor is told of another account's town.
struct Destination {
    std::string name;
    int avatar = 0;
    int level = 0;
    bool ownsDock = false;
};

/// Null for an account that does not exist.
std::optional<Destination> destinationOf(Request& request, int userId);
/// The accounts that a stranger's visit may go to: everyone but the player.
std::vector<int> strangersOf(Request& request);
bool isFriendOf(Request& request, int userId);

}  // namespace server
