#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "foundation/ItemType.h"

// Everything that the game decides by an item's type, one row per type: the lists by type (Tables.h), the type icon,
// the quick bag's tab and what using it from the backpack does are all read from here. Constant; any thread.
namespace kyv {

/// The tabs of the quick bag, in their order on screen.
enum class BagTab : std::int8_t { None = -1, Tools, Products, Buildings, Rest };

/// What using an item of the type from the backpack does.
enum class ItemUse : std::uint8_t {
    None,
    Eat,
    Read,
    Learn,
    Water,
    // Actions of the avatar
    Place,
    Sow,
    HangOnWall,
    Replant,
    Mine,
    Chop,
    Reap,
    Fish,
    SetCage,
    SetTrap,
    Hoe,
    Dig,
    LayRoad,
    LayCarpet,
    HangClothes,
    Display,
    PutOnTable,
    Fertilise,
    Light,
};

/// The number of "bag/ItemTypeIcon%d.png" for the types that have no icon of their own.
inline constexpr int kPlainTypeIcon = 11;

struct ItemTypeRow {
    ItemType type = ItemType::None;
    std::string_view name;
    int icon = kPlainTypeIcon;
    BagTab tab = BagTab::None;
    ItemUse use = ItemUse::None;
    /// What one use of a tool of the type costs; 0 for none.
    int stamina = 0;
    /// What the avatar plays when the server confirms a use.
    std::optional<ActionAnimation> animation;
    /// Can be used in another player's town.
    bool guestUse = false;
    /// The home permission level (2 to 4) that a team's guest needs for it; 0 for none.
    std::uint8_t guestLevel = 0;

    bool repeatUse = false;         ///< Kept being used while the use button is held.
    bool outdoor = false;           ///< A building that stands outdoors.
    bool indoor = false;            ///< A building that stands indoors.
    bool liftShow = false;          ///< Held over the avatar's head when selected.
    bool liftUnshow = false;        ///< Never held up.
    bool outdoorIndicator = false;  ///< Shows the placement indicator outdoors.
    bool indoorIndicator = false;   ///< Shows the placement indicator in the player's home.
    bool construction = false;      ///< A product that counts as construction, not crafting, for a card's skills.
    bool directUse = false;         ///< The backpack offers the use button.
    bool building = false;          ///< Placed as a building.
    bool fishingBait = false;       ///< Takes the bait of rods and cages.
};

/// Indexed by the type number; row 0 is no type.
extern const std::array<ItemTypeRow, 69> itemTypeRows;

/// The row of `type`; row 0 for a number that is no type.
const ItemTypeRow& itemTypeRow(ItemType type);

}  // namespace kyv
