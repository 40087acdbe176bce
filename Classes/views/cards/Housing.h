#pragma once

#include <string>
#include <vector>

#include "foundation/Common.h"

namespace kyv {

class CharacterCard;
class Hotel;
class House;
struct Squad;

/// What the screens that choose a card's home share. Main thread.

/// The squad in play: the guest squad while visiting.
Squad* playingSquad();
bool fillsSlotOf(const Squad* squad, const CharacterCard* card);

/// The houses of every loaded map, in the order of the map table and then of each map.
std::vector<Weak<House>> houseListOfLoadedMaps();
/// Takes the first hotel out of the list, swapping the last house into its place.
Weak<Hotel> takeHotelOut(std::vector<Weak<House>>& houses);

/// A catalogue item's name; empty for an unknown id.
std::string itemNameOf(int itemId);
bool livesInHotel(const CharacterCard& card);

/// Whom a house lets in: "%s（%d/%d）".
std::string occupancyOf(const House& house);

}  // namespace kyv
