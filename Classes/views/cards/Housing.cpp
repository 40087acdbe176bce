/*
 * Answers where a card lives, which squad is in play and which houses exist, for the screens that
 * choose a home. The functions hold no state and read the singletons or their arguments afresh. A
 * caller can gather the houses of the loaded maps and then pull one hotel out of that same list.
 */
#include "views/cards/Housing.h"

#include "core/MainGame.h"
#include "foundation/Tables.h"
#include "systems/cards/CharacterSystem.h"
#include "systems/items/ItemProvider.h"
#include "world/GameMap.h"
#include "world/objects/buildings/Hotel.h"

namespace kyv {

Squad* playingSquad() {
    const CharacterSystem& cards = *CharacterSystem::instance;
    if (cards.isVisiting()) {
        const std::vector<Squad*> guest = cards.getAllSquads();
        return guest.empty() ? nullptr : guest.front();
    }
    return cards.getActiveSquad();
}

// Matches by pointer, so a second object for the same card does not count; either null gives
// false.
bool fillsSlotOf(const Squad* squad, const CharacterCard* card) {
    return squad && card && std::ranges::find(squad->cards, card) != squad->cards.end();
}

std::vector<Weak<House>> houseListOfLoadedMaps() {
    std::vector<Weak<House>> houses;
    for (const auto& [id, map] : MainGame::instance->mapTable) {
        for (House* house : map->getHouseList()) {
            houses.emplace_back(house);
        }
    }
    return houses;
}

Weak<Hotel> takeHotelOut(std::vector<Weak<House>>& houses) {
    const auto hotel = std::ranges::find_if(houses, [](const Weak<House>& house) {
        return house && contains(hotelList, house->buildingId) && dynamic_cast<Hotel*>(house.get());
    });
    if (hotel == houses.end()) {
        return {};
    }
    // The pointer is taken before the swap, since the iterator then refers to another house: [A,
    // H, B, C] becomes [A, C, B].
    Weak<Hotel> found(dynamic_cast<Hotel*>(hotel->get()));
    std::iter_swap(hotel, houses.end() - 1);
    houses.pop_back();
    return found;
}

std::string itemNameOf(int itemId) {
    const Item* item = ItemProvider::instance->getTemplate(itemId);
    return item ? item->name : std::string();
}

bool livesInHotel(const CharacterCard& card) {
    const House* house = card.getHouse();
    return house && contains(hotelList, house->buildingId);
}

std::string occupancyOf(const House& house) {
    return fmt::format("{}（{}/{}）", itemNameOf(house.buildingId), house.residentCount, house.roomCount);
}

}  // namespace kyv
