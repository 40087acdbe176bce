#pragma once

#include <map>
#include <optional>

#include "net/WSManager.h"
#include "systems/items/Item.h"

namespace kyv {

/// The client's side of the consistency checks that the server has still to answer.
struct WSManager::Checks {
    struct Town {
        int level = 0;
        int experience = 0;  ///< Within the level.
        int beauty = 0;
        int money = 0;

        bool operator==(const Town&) const = default;
    };

    std::map<int, ItemCheck> backpackCheck;  ///< By slot.
    std::optional<Town> townCheck;
};

}  // namespace kyv
