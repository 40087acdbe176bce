#pragma once

#include <cstdint>
#include <memory>

#include "foundation/Common.h"
#include "systems/items/Item.h"

namespace kyv {

class Building;
class CharacterCard;

/// One craft or upgrade job. `CraftManager` owns it; everyone else keeps a `std::weak_ptr` or the task id.
struct CraftQueue : std::enable_shared_from_this<CraftQueue> {
    /// The working card, or null.
    CharacterCard* card() const;

    int recipeId = 0;
    /// 0 until the server has answered.
    int taskId = 0;
    int type = 0;
    int subtype = 0;
    /// The whole yield.
    Item product;
    std::int64_t startTime = 0;
    std::int64_t endTime = 0;
    int minutesLeft = 0;
    int secondsLeft = 0;
    int cardExp = 0;
    int townExp = 0;
    int cost = 0;
    int count = 0;
    /// What the crafting screens added for it to its recipe's made count, which a refusal takes back.
    int madeCounted = 0;
    /// Set whenever the time left changes; a view may clear it.
    bool changed = true;
    bool done = false;
    /// 0 without a card.
    int cardId = 0;
    Weak<Building> building;
};

}  // namespace kyv
