#pragma once

#include <cstdint>
#include <map>
#include <string_view>
#include <vector>

#include "server/core/Request.h"

/// The townsfolk's state for each account, which their talk, gift and reward rules share.
namespace server {

inline constexpr std::int64_t kDayMillis = 24 * 60 * 60 * 1000;
inline constexpr int kLastTownsfolkId = 9999;
inline constexpr int kMaxFavour = 1000;
/// Talk and rewards raise favour no further than this; only gifts pass it.
inline constexpr int kFavourStop = 800;

struct Resident {
    int favour = 0;
    /// 0 until a script moves it on: the client then keeps the table's.
    int talkProgress = 0;
    int giftCount = 0;
    std::int64_t giftDay = 0;  ///< The start of the day that `giftCount` counts.
    std::int64_t chatDay = 0;  ///< The start of the day of the last chat that raised the favour.
    int mapId = 0;
    int col = 0;
    int row = 0;
    /// The thresholds of the favour rewards not yet handed out, in the order they are earned.
    std::vector<int> rewardsLeft;

    void fields(auto& field) {
        field("favour", favour)("talkProgress", talkProgress)("giftCount", giftCount)("giftDay", giftDay);
        field("chatDay", chatDay)("map", mapId)("col", col)("row", row)("rewardsLeft", rewardsLeft);
    }
};

struct Townsfolk {
    static constexpr std::string_view kSection = "townsfolk";

    std::map<int, Resident> residents;

    void fields(auto& field) { field("residents", residents); }

    /// Everyone of the table stands at home, and has all its rewards to give.
    void start(Request& request) {
        for (const Json& row : request.tables.table("npcList").items()) {
            const int id = row["npcId"].asInt();
            if (id < 1 || id > kLastTownsfolkId) {
                continue;
            }
            Resident& resident = residents[id];
            resident = {.mapId = row["mapId"].asInt(), .col = row["x"].asInt(), .row = row["y"].asInt()};
            for (const Json& reward : row["approveGiftMap"].items()) {
                resident.rewardsLeft.push_back(reward["approve"].asInt());
            }
        }
    }

    Resident& resident(int id) {
        require(residents.contains(id), "no such resident");
        return residents.at(id);
    }
};

}  // namespace server
