#pragma once

#include <map>
#include <vector>

#include "server/core/Tables.h"
#include "server/rules/progress/Progress.h"

namespace server {

/// Whether a report of this deed gives a total, which replaces the one before, or an amount to add.
bool isTotal(Deed deed);

struct Objective {
    Deed deed{};
    /// The id that counts; 0 for any.
    int id = 0;
    /// As the table gives it. A gift's names the item that must be given in its upper 32 bits, 0 for any, and the
    /// count in its lower 32.
    std::int64_t amount = 0;

    /// Whether the deed is a gift to a resident or a card, or an accessory put on one.
    bool isGift() const { return deed == Deed::Present || deed == Deed::PresentCard || deed == Deed::WearAccessory; }
    /// The item that a gift must be, or 0 for any.
    int giftItem() const { return isGift() ? static_cast<int>(amount >> 32) : 0; }
    /// What the progress must reach.
    std::int64_t target() const { return isGift() ? static_cast<std::int32_t>(amount & 0xffffffff) : amount; }
    /// A gift that is reported without its item counts only where any item does.
    bool accepts(Deed reported, int reportedId, int itemId = 0) const {
        return reported == deed && (id == 0 || id == reportedId) && (giftItem() == 0 || giftItem() == itemId);
    }
};

/// A row of the mission table or of the achievement table.
struct Goal {
    int level = 0;
    bool daily = false;
    bool autoStart = false;
    std::vector<int> prerequisites;
    std::vector<Objective> objectives;
    Json reward;
};

struct Goals {
    explicit Goals(const Tables& tables);

    std::map<int, Goal> missions;
    std::map<int, Goal> achievements;
};

}  // namespace server
