#pragma once

#include <map>
#include <optional>

#include "net/WSManager.h"
#include "systems/items/Item.h"

namespace kyv {

/// What the town check compares.
struct TownCheck {
    int level = 0;
    int experience = 0;  ///< Within the level.
    int beauty = 0;
    int money = 0;

    bool operator==(const TownCheck&) const = default;
};

/// The client's side of the consistency checks that the server has still to answer.
struct WSManager::Checks {
    using Town = TownCheck;

    std::map<int, ItemCheck> backpackCheck;  ///< By slot.
    std::optional<Town> townCheck;
    /// The server did what a frame that came meanwhile tells before it answered, so the answer is not compared with
    /// the snapshot, and the check is asked again.
    bool backpackOvertaken = false;
    bool townOvertaken = false;
};

/// What the checks compare, as the game has it now.
TownCheck currentTown();
std::map<int, ItemCheck> currentBackpack();

}  // namespace kyv
