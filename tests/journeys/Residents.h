#pragma once

#include "server/rules/world/Buildings.h"
#include "systems/cards/CharacterSystem.h"
#include "tests/support/game/Journey.h"

namespace kyv {

/// The server gives the player these cards, each in a room of its own in the sample's cottages, and the game logs in
/// again to see them.
inline void houseNewCards(Journey& journey, const std::vector<int>& ids) {
    constexpr int kCottageTag = 60;
    constexpr int kCottage = 22001;
    constexpr int kCottageRooms = 3;
    journey.server().act(Journey::kAccount, [&](server::Request& request) {
        std::vector<server::Card::Place> rooms;
        for (const server::Site& site : server::buildingsTagged(request, kCottageTag)) {
            if (server::findBuilding(request, site).itemId == kCottage) {
                for (int room = 0; room < kCottageRooms; ++room) {
                    rooms.push_back({site, room});
                }
            }
        }
        for (std::size_t i = 0; i < ids.size(); ++i) {
            server::gainCard(request, ids[i]);
            request.edit<server::Roster>().card(ids[i]).room = rooms.at(i);
        }
    });
    journey.logInAgain();
}

/// Every card of the tables that the player does not own yet.
inline std::vector<int> unownedCards() {
    std::vector<int> ids;
    for (const CharacterTemplate* card : CharacterSystem::instance->getUnownedCardList()) {
        ids.push_back(card->id);
    }
    return ids;
}

}  // namespace kyv
