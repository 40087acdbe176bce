#pragma once

#include "engine/ui/ScrollView.h"
#include "server/rules/world/Buildings.h"
#include "systems/cards/CharacterSystem.h"
#include "tests/support/game/Journey.h"
#include "views/cards/CardAvatarNode.h"
#include "views/cards/NewCardView.h"
#include "views/cards/NewHouseView.h"
#include "views/cards/SelectSquadView.h"

namespace kyv {

/// Beside every window of the cards, on the dimmed ground that closes it.
inline constexpr Vec2 kBesideTheWindow{40, 40};

/// The player's cards that live in no house.
inline std::vector<int> homelessCards() {
    std::vector<int> homeless;
    for (const CharacterCard* card : CharacterSystem::instance->getCards()) {
        if (!card->hasHouse()) {
            homeless.push_back(card->id);
        }
    }
    return homeless;
}

/// Draws ten with silver papers from the HUD, so that some cards come that have no home yet; gives those cards.
inline std::vector<int> drawHomelessCards(Journey& journey) {
    journey.tap("btn_kachi");
    EXPECT_TRUE(journey.waitUntil([] { return Journey::isOpen(UINAME::ExtractCard); }));
    journey.waitForTouches();
    journey.tap("txt_tab1");
    journey.tap("Image_get10");
    EXPECT_TRUE(journey.waitUntil([] { return Journey::isOpen(UINAME::CommomPop); }));
    journey.tap(Vec2{40, 40});
    journey.tap(Vec2{40, 40});
    return homelessCards();
}

inline CharacterCard& cardOf(int id) { return *CharacterSystem::instance->getById(id); }

/// The house choice for one card, from the card hub's house button.
inline NewHouseView& openHouses(Journey& journey, int cardId) {
    if (!Journey::isOpen(UINAME::NewCard)) {
        journey.tap("btn_vudize");
        if (!journey.waitUntil([] { return Journey::isOpen(UINAME::NewCard); })) {
            throw std::runtime_error("the card hub does not open");
        }
    }
    journey.waitForTouches();
    const auto& hub = Journey::view<NewCardView>(UINAME::NewCard);
    const auto index = std::ranges::find(hub.cardIds(), cardId) - hub.cardIds().begin();
    CardAvatarNode* cell = hub.avatarNode(static_cast<int>(index));
    if (!cell) {
        throw std::runtime_error("the hub does not list the card");
    }
    journey.tap(*cell);
    journey.tap("houseTouch");
    if (!Journey::isOpen(UINAME::NewHouse)) {
        throw std::runtime_error("the house choice does not open");
    }
    journey.waitForTouches();
    return Journey::view<NewHouseView>(UINAME::NewHouse);
}

/// Closes the card hub, which a closed house choice or hotel shows again.
inline void closeHub(Journey& journey) {
    EXPECT_TRUE(Journey::isOpen(UINAME::NewCard));
    journey.waitForTouches();
    journey.tap(kBesideTheWindow);
    EXPECT_FALSE(Journey::isOpen(UINAME::NewCard));
}

/// Answers yes to the question of the open check-in dialog.
inline void confirmCheckIn(Journey& journey, std::string_view question) {
    EXPECT_TRUE(Journey::isOpen(UINAME::CheckInHouse));
    journey.waitForTouches();
    EXPECT_EQ(journey.textOf("title"), question);
    journey.tap("noBtn");
    journey.settle();
    EXPECT_FALSE(Journey::isOpen(UINAME::CheckInHouse));
}

/// Adds a squad on the squad screen, from the player-information view, with the card alone in it; gives its index.
inline std::size_t formSquadOf(Journey& journey, int cardId) {
    journey.tap("townBtn");
    journey.tap("Image_duiwu");
    if (!Journey::isOpen(UINAME::NewSquad)) {
        throw std::runtime_error("the squads do not open");
    }
    journey.waitForTouches();
    journey.tap("addSquad");
    journey.tap("fastBtn");
    journey.waitForTouches();
    auto& picker = Journey::view<SelectSquadView>(UINAME::SelectSquad);
    const auto listed = std::ranges::find(picker.shownCards(), cardId);
    std::vector<const ui::Layout*> cells;
    for (const Ref<Node>& child : picker.widget<ui::ScrollView>("scroll").inner().children()) {
        if (const auto* cell = dynamic_cast<const ui::Layout*>(child.get())) {
            cells.push_back(cell);
        }
    }
    journey.tap(*cells.at(static_cast<std::size_t>(listed - picker.shownCards().begin())));
    journey.tap("sure");
    journey.tap(kBesideTheWindow);
    journey.settle();
    EXPECT_FALSE(Journey::isOpen(UINAME::NewSquad));
    return CharacterSystem::instance->getAllSquads().size() - 1;
}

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
