/*
 * Reads the card tables into templates, keeps the player's cards and squads, and decides which
 * card the avatar shows. Cards and squads are owned through unique pointers, while the places in a
 * squad, the active squad and the current card are plain pointers to them, which must be let go
 * when their target is deleted. A new card takes its numbers from a template, then passes through
 * SkillSystem and addCard. The list getters filter the owned cards by house, work and squad. A
 * visit sets a copy of a card beside the owned ones, and isVisiting switches getCurrentCard and
 * getAllSquads over to the guest's.
 */
#include "systems/cards/CharacterSystem.h"

#include <fmt/ranges.h>

#include "actors/player/Player.h"
#include "engine/io/Json.h"
#include "foundation/SoundSystem.h"
#include "foundation/Tables.h"
#include "foundation/Tiles.h"
#include "foundation/events/EventMgr.h"
#include "systems/cards/SkillSystem.h"
#include "systems/game/GameHooks.h"
#include "systems/game/RequestHooks.h"
#include "systems/items/ItemProvider.h"
#include "systems/missions/MissionSystem.h"
#include "world/GameMap.h"
#include "world/objects/buildings/Building.h"

namespace kyv {
namespace {

constexpr int kStoryCardId = 2;
constexpr int kStoryCardRoom = 1;
constexpr int kFragmentsForDuplicate = 10;
constexpr int kNewCardStamina = 150;

// The two lists run side by side: entry i of amounts belongs to entry i of itemIds, so both grow
// by one for each item.
NpcGift readGift(const Json& step) {
    NpcGift gift;
    gift.approve = step["approve"].asInt();
    for (const Json& item : step["itemList"].items()) {
        gift.itemIds.push_back(item["itemId"].asInt());
        gift.amounts.push_back(item["amount"].asInt());
    }
    return gift;
}

// Card 2 gives the sprite set "chr2". Without a card or a player the sprites stay as they are, so
// stopVisit may pass a null current card.
void dressAvatarAs(const CharacterCard* card) {
    if (card && Player::instance) {
        Player::instance->setSpriteSet(fmt::format("chr{}", card->id));
    }
}

// The first building on the home farm that carries the HomeBuilding tag. Null when the map is not
// there or has no such building, so callers must test the result.
Building* findHome() {
    if (const GameMap* farm = GameHooks::instance->getMapById(kHomeFarmMapId)) {
        for (Building* building : farm->getBuildingList()) {
            if (ItemProvider::instance->checkItemInTag(ItemTag::HomeBuilding, building->buildingId)) {
                return building;
            }
        }
    }
    return nullptr;
}

// Compares ids rather than addresses and steps over empty places, which are null.
bool holdsCard(const Squad& squad, int cardId) {
    return std::ranges::any_of(squad.cards, [cardId](const CharacterCard* card) { return card && card->id == cardId; });
}

}  // namespace

// Each game's start begins with no cards, as does each test of a process that runs many.
void CharacterSystem::init() {
    // emplace destroys the previous system before it makes the new one in the same storage.
    // Pointers to cards, squads and templates from before this call are dead, although instance
    // keeps its address.
    static std::optional<CharacterSystem> system;
    instance = &system.emplace();
}

void CharacterSystem::parseGradeUpShardJson(const Json& table) {
    for (const Json& row : table.items()) {
        const std::optional<int> key = rowKey(row, "getCardRarities", "type");
        if (!key) {
            continue;
        }
        // Rows that share a type are joined in table order: 10, 20 followed by 30 reads as 10, 20,
        // 30.
        std::ranges::copy(row["values"].asInts(), std::back_inserter(fragmentsByRarity_[*key]));
    }
}

void CharacterSystem::parseCardTemplatesJson(const Json& table) {
    for (const Json& row : table.items()) {
        const std::optional<int> key = rowKey(row, "cards", "id");
        if (!key) {
            continue;
        }
        if (!row["name"].isString() || !row["rarity"].isInteger()) {
            log::warning("cards: card {} has no name or rarity of its kind; they read as empty and 0", *key);
        }
        CharacterTemplate card;
        card.id = *key;
        card.name = row["name"].asString();
        card.rarity = row["rarity"].asInt();
        card.readAbilities(row);
        card.description = row["description"].asString();
        card.skillName = row["skill"]["name"].asString();
        card.skillDescription = row["skillDescription"].asString();
        card.skillLevelCount = row["skill"]["levelLength"].asInt();
        // Copied now, so a rarity whose row came later would leave this list empty. The lookup
        // adds an empty entry for a rarity it does not know.
        card.classUpFragments = fragmentsByRarity_[card.rarity];
        card.skillPairs = readTableSkillPairs(row["skill"]);
        card.likedItems = row["favoriteList"].asInts();
        card.dislikedItems = row["disgustingList"].asInts();
        std::ranges::transform(row["approveGiftMap"].items(), std::back_inserter(card.favourGifts), readGift);
        templates_[card.id] = card;
    }
}

// A table read again, as by a game started after another in the same process, replaces what the last reading gave.
void CharacterSystem::parseCardUpgradeListJson(const Json& table) { characterlevelSplit = table["list"].asInts(); }

void CharacterSystem::clear() {
    // These two point at objects that are deleted below, so they are nulled first. Squads then go
    // before the cards they point at.
    current_ = nullptr;
    activeSquad_ = nullptr;
    guestCard_.reset();
    guestSquad_.reset();
    squads_.clear();
    cards_.clear();
}

const CharacterTemplate* CharacterSystem::getTemplate(int cardId) const { return findValue(templates_, cardId); }

// Takes ownership. The returned pointer survives growth of the list, since the vector moves the
// unique pointers and not the cards. The template's likes and dislikes overwrite those the caller
// set; without a template the caller's stay.
CharacterCard* CharacterSystem::addCard(std::unique_ptr<CharacterCard> card) {
    card->avatarFrame = fmt::format("card_avatar_{}", card->id);
    if (const CharacterTemplate* original = getTemplate(card->id)) {
        card->likedItems = original->likedItems;
        card->dislikedItems = original->dislikedItems;
    }
    return cards_.emplace_back(std::move(card)).get();
}

CharacterCard* CharacterSystem::addCardFromTemplate(int cardId) {
    const CharacterTemplate* original = getTemplate(cardId);
    if (!original) {
        return nullptr;
    }
    auto card = std::make_unique<CharacterCard>();
    // Copies just the eight ability numbers, the part that template and card have in common.
    static_cast<Abilities&>(*card) = *original;
    card->id = cardId;
    card->name = original->name;
    card->rarity = original->rarity;
    card->skillName = original->skillName;
    card->skillDescription = original->skillDescription;
    card->skillPairs = original->skillPairs;
    card->spMax = kNewCardStamina;
    // Needs spMax and the stamina ability, so both are filled in before this call.
    card->resetEffectiveMaxima();
    card->effectiveHpMax = 0;  // Its health is the server's to give, at the next login.
    card->sp = card->effectiveSpMax;
    // The skills multiply the effective maxima in place, so they run once, after the reset. A
    // health maximum of 0 stays 0.
    SkillSystem::instance->checkCharacterUpdate(card.get());
    return addCard(std::move(card));
}

CharacterCard* CharacterSystem::getById(int cardId) const {
    const auto card = std::ranges::find(cards_, cardId, &CharacterCard::id);
    return card == cards_.end() ? nullptr : card->get();
}

CharacterSystem::Cards CharacterSystem::getCards() const {
    Cards cards;
    std::ranges::transform(cards_, std::back_inserter(cards), [](const auto& card) { return card.get(); });
    return cards;
}

// The common filter of the getters below. Homeless cards drop out first, so the condition is asked
// only about cards with a house. The guest's copy is not in cards_ and so never appears.
CharacterSystem::Cards CharacterSystem::housedCards(const std::function<bool(const CharacterCard&)>& wanted) const {
    Cards cards = getCards();
    std::erase_if(cards, [&](const CharacterCard* card) { return !card->hasHouse() || !wanted(*card); });
    return cards;
}

CharacterSystem::Cards CharacterSystem::getCardsWithHouse() const {
    return housedCards([](const CharacterCard&) { return true; });
}

CharacterSystem::Cards CharacterSystem::getIdleCardsWithHouse() const {
    return housedCards([](const CharacterCard& card) { return !card.isBusy(); });
}

// The avatar is matched by id because during a visit getCurrentCard returns the copy, whose
// address matches no owned card.
CharacterSystem::Cards CharacterSystem::getCardsAvailableForWork(WorkKind kind) const {
    const CharacterCard* avatar = getCurrentCard();
    return housedCards([&](const CharacterCard& card) {
        return !card.isBusy() && !(avatar && avatar->id == card.id) && !card.leavesSquad &&
               card.workSwitches[static_cast<std::size_t>(kind)] != 1;
    });
}

// A sleeping card counts as busy but stays in the list, unlike cards at other tasks. The test uses
// current_ rather than getCurrentCard, so the avatar's owned card is left out during a visit too.
CharacterSystem::Cards CharacterSystem::getWakeCardsWithHouse() const {
    return housedCards([this](const CharacterCard& card) {
        return card.sp < card.effectiveSpMax && &card != current_ &&
               (!card.isBusy() || card.taskKind == CardTaskKind::Sleeping);
    });
}

CharacterSystem::Cards CharacterSystem::getCardsUnWidthSquad() const {
    const std::vector<Squad*> squads = getAllSquads();
    return housedCards([&](const CharacterCard& card) {
        return std::ranges::none_of(squads, [&](const Squad* squad) { return holdsCard(*squad, card.id); });
    });
}

// Sorted by id, as the map is. The pointers lead into templates_, whose entries keep their place
// when others are added.
std::vector<const CharacterTemplate*> CharacterSystem::getUnownedCardList() const {
    std::vector<const CharacterTemplate*> unowned;
    for (const auto& [id, original] : templates_) {
        if (!getById(id)) {
            unowned.push_back(&original);
        }
    }
    return unowned;
}

// Walks cards_ alone, so an accessory that the guest's copy shares with its card is listed once.
std::vector<Item*> CharacterSystem::getAccessoryListWithCards() const {
    std::vector<Item*> worn;
    for (const auto& card : cards_) {
        if (card->accessory) {
            worn.push_back(card->accessory.get());
        }
    }
    return worn;
}

// An owned card gains 10 fragments in place of a second copy; otherwise the card is made from its
// template. It then moves into the home, unless it already has a house, its template is missing or
// no home is found.
void CharacterSystem::unLockJiangYueYa() {
    CharacterCard* card = getById(kStoryCardId);
    if (card) {
        card->fragments += kFragmentsForDuplicate;
    } else {
        card = addCardFromTemplate(kStoryCardId);
    }
    if (!card || card->hasHouse()) {
        return;
    }
    if (Building* home = findHome()) {
        card->setHouse(home, kStoryCardRoom);
        RequestHooks::instance->checkIn(card->id, home->getId(), kHomeFarmMapId, kStoryCardRoom);
        MissionSystem::instance->cardsettle(card->id);
    }
}

void CharacterSystem::setCurrent(int cardId, bool notify) {
    CharacterCard* card = getById(cardId);
    // Refused without a message: during a visit, for a card that is not owned or not in the active
    // squad, and for one that leaves the squad.
    if (isVisiting() || !card || !activeSquad_ || !holdsCard(*activeSquad_, cardId) || card->leavesSquad) {
        return;
    }
    // Looked up afresh because deleting an earlier squad shifts the rest: an active squad at 2
    // moves to 1 when squad 0 goes. The request below sends this number.
    activeSquadIndex_ = getSquadIndex(activeSquad_);
    current_ = card;
    if (notify) {
        RequestHooks::instance->setCurrentCard(cardId, activeSquadIndex_);
        SoundSystem::instance->characterSelect();
        RequestHooks::instance->setPlayerAvatar(cardId);
    }
    dressAvatarAs(card);
    postEvent(GameCustomEvent::UPDATE_DUIWU_LIST_VIEW);
}

Squad* CharacterSystem::addSquad() { return squads_.emplace_back(std::make_unique<Squad>()).get(); }

void CharacterSystem::setActiveSquad(int index) {
    if (index < 0 || index >= std::ssize(squads_)) {
        return log::warning("there is no squad {}", index);
    }
    // The old flag goes off before the new one comes on, so choosing the squad that is already
    // active leaves it active.
    if (activeSquad_) {
        activeSquad_->active = false;
    }
    activeSquad_ = squads_[index].get();
    activeSquad_->active = true;
    activeSquadIndex_ = index;
}

void CharacterSystem::deleteSquad(int index) {
    if (index >= 0 && index < std::ssize(squads_)) {
        deleteSquad(squads_[index].get());
    }
}

// The active pointer is let go before the squad is deleted. The cards live on, as squads do not
// own them, and later squads move down by one index.
void CharacterSystem::deleteSquad(const Squad* squad) {
    if (squad == activeSquad_) {
        activeSquad_ = nullptr;
    }
    std::erase_if(squads_, [squad](const auto& owned) { return owned.get() == squad; });
}

std::vector<Squad*> CharacterSystem::getAllSquads() const {
    if (isVisiting()) {
        return {guestSquad_.get()};
    }
    std::vector<Squad*> squads;
    std::ranges::transform(squads_, std::back_inserter(squads), [](const auto& squad) { return squad.get(); });
    return squads;
}

int CharacterSystem::getSquadIndex(const Squad* squad) const {
    const auto found = std::ranges::find_if(squads_, [squad](const auto& owned) { return owned.get() == squad; });
    return found == squads_.end() ? 0 : static_cast<int>(found - squads_.begin());
}

// Compares addresses, so the guest's copy is not found in a squad that holds the owned card,
// though holdsCard would match it by id.
int CharacterSystem::getCardIndex(const CharacterCard* card, const Squad* squad) const {
    if (!card || !squad) {
        return -1;
    }
    const auto place = std::ranges::find(squad->cards, card);
    return place == squad->cards.end() ? -1 : static_cast<int>(place - squad->cards.begin());
}

// Empty places are passed over, so a null squad or one with three empty places gives false.
bool CharacterSystem::checkSquadHaveCardsWithBusy(const Squad* squad) const {
    return squad &&
           std::ranges::any_of(squad->cards, [](const CharacterCard* card) { return card && !card->isBusy(); });
}

// Empties the place without closing the gap: 7, 2, 5 without card 2 becomes 7, empty, 5. The other
// cards keep their index.
void CharacterSystem::removeCardFromAllSquads(const CharacterCard* card) {
    for (const auto& squad : squads_) {
        std::ranges::replace(squad->cards, card, nullptr);
    }
}

// Places are joined by "," and squads by ":", with -1 for an empty place: cards 2, none, 5 and
// then an empty squad give "2,-1,5:-1,-1,-1". It reads squads_ and not getAllSquads, so the
// player's own squads are written even during a visit.
void CharacterSystem::saveSquadList() {
    std::vector<std::string> texts;
    for (const auto& squad : squads_) {
        std::array<int, Squad::kSize> ids{};
        std::ranges::transform(squad->cards, ids.begin(),
                               [](const CharacterCard* card) { return card ? card->id : -1; });
        texts.push_back(fmt::to_string(fmt::join(ids, ",")));
    }
    RequestHooks::instance->setCharacterCardQueue(fmt::to_string(fmt::join(texts, ":")), activeSquadIndex_);
    MissionSystem::instance->makeSquad();
    postEvent(GameCustomEvent::UPDATE_DUIWU_LIST_VIEW);
}

void CharacterSystem::startVisit(int cardId) {
    const CharacterCard* traveller = getById(cardId);
    if (!traveller) {
        return log::warning("card {} cannot go visiting: it is not owned", cardId);
    }
    // Squad and copy are made together and dropped together, since isVisiting looks at the copy
    // alone and getAllSquads then hands out the squad without a null test.
    guestSquad_ = std::make_unique<Squad>();
    guestCard_ = std::make_unique<CharacterCard>(*traveller);
    // The job and task id came along with the copy but belong to the owned card, which keeps them.
    // Clearing them here makes isBusy false for the guest alone.
    guestCard_->job.reset();
    guestCard_->taskId = 0;
    guestCard_->workSwitches = {};
    guestCard_->leavesSquad = false;
    dressAvatarAs(traveller);
}

// Pointers that getCurrentCard or getAllSquads gave out during the visit are dead after this.
void CharacterSystem::stopVisit() {
    guestSquad_.reset();
    guestCard_.reset();
    dressAvatarAs(current_);
}

}  // namespace kyv
