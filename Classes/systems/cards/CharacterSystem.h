#pragma once

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "systems/cards/CharacterCard.h"

namespace kyv {

/// Three places for cards. Squads are dropped together with the cards they point at.
struct Squad {
    static constexpr int kSize = 3;

    std::array<CharacterCard*, kSize> cards{};
    bool active = false;
};

/// The card templates, the player's cards and squads, and the card that the avatar is. Main thread only.
class CharacterSystem {
public:
    using Cards = std::vector<CharacterCard*>;

    static inline CharacterSystem* instance = nullptr;
    static void init();

    /// "/getCardRarities"; must come before "/cards".
    void parseGradeUpShardJson(const Json& table);
    /// "/cards".
    void parseCardTemplatesJson(const Json& table);
    /// "/cardExp".
    void parseCardUpgradeListJson(const Json& table);
    /// Drops the cards and squads; the tables stay.
    void clear();

    // Cards. Lists are in the order the cards arrived.

    const CharacterTemplate* getTemplate(int cardId) const;
    const std::map<int, CharacterTemplate>& templates() const { return templates_; }
    CharacterCard* addCard(std::unique_ptr<CharacterCard> card);
    /// Adds a new level-1 card made from its template. Null without one.
    CharacterCard* addCardFromTemplate(int cardId);
    CharacterCard* getById(int cardId) const;
    Cards getCards() const;
    Cards getCardsWithHouse() const;
    Cards getIdleCardsWithHouse() const;
    Cards getCardsAvailableForWork(WorkKind kind) const;
    /// The cards that a bed may take.
    Cards getWakeCardsWithHouse() const;
    /// The housed cards that are in no squad.
    Cards getCardsUnWidthSquad() const;
    std::vector<const CharacterTemplate*> getUnownedCardList() const;
    std::vector<Item*> getAccessoryListWithCards() const;
    /// The story's gift of the second main character.
    void unLockJiangYueYa();

    // The avatar's card.

    /// The current card, or its stand-in during a visit. Null until the server has named one.
    CharacterCard* getCurrentCard() const { return isVisiting() ? guestCard_.get() : current_; }
    /// The current card, whether visiting or not.
    CharacterCard* getHomeCard() const { return current_; }
    /// Makes a card of the active squad the current one. `notify` tells the server and plays the sound.
    void setCurrent(int cardId, bool notify);

    // Squads.

    Squad* addSquad();
    void setActiveSquad(int index);
    Squad* getActiveSquad() const { return activeSquad_; }
    int getActiveSquadIndex() const { return activeSquadIndex_; }
    /// Deleting the active squad leaves none active.
    void deleteSquad(int index);
    void deleteSquad(const Squad* squad);
    /// During a visit, only the guest squad.
    std::vector<Squad*> getAllSquads() const;
    /// 0 for a squad that is not in the list.
    int getSquadIndex(const Squad* squad) const;
    /// -1 for a card that is not in the squad.
    int getCardIndex(const CharacterCard* card, const Squad* squad) const;
    /// Whether the squad has a card that is free.
    bool checkSquadHaveCardsWithBusy(const Squad* squad) const;
    void removeCardFromAllSquads(const CharacterCard* card);
    void saveSquadList();

    // Being a guest in another town.

    bool isVisiting() const { return guestCard_ != nullptr; }
    void startVisit(int cardId);
    void stopVisit();

private:
    Cards housedCards(const std::function<bool(const CharacterCard&)>& wanted) const;

    std::map<int, std::vector<int>> fragmentsByRarity_;
    std::map<int, CharacterTemplate> templates_;
    std::vector<std::unique_ptr<CharacterCard>> cards_;
    std::vector<std::unique_ptr<Squad>> squads_;
    CharacterCard* current_ = nullptr;
    Squad* activeSquad_ = nullptr;
    int activeSquadIndex_ = -1;
    std::unique_ptr<CharacterCard> guestCard_;
    std::unique_ptr<Squad> guestSquad_;
};

}  // namespace kyv
