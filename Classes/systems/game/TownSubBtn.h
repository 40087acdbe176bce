#pragma once

namespace kyv {

/// The buttons of the town menu that can carry a red point.
enum class TownSubBtn {
    Squads = 0,
    Achievements = 1,
    Friends = 2,
    Collection = 3,
    Chat = 4,
    FriendCoins = 5,
    Cards = 6,
    Milestones = 7,
};

}  // namespace kyv
