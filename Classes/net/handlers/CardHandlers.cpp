// Replies about character cards, their squads and the singing stages.

#include "actors/npc/ScriptSystem.h"
#include "engine/io/Json.h"
#include "foundation/Fields.h"
#include "foundation/events/EventMgr.h"
#include "net/WSManager.h"
#include "systems/cards/AccessoriesManager.h"
#include "systems/cards/CharacterSystem.h"
#include "systems/cards/SkillSystem.h"
#include "systems/cards/StageController.h"
#include "systems/items/ItemProvider.h"
#include "systems/missions/MissionSystem.h"

namespace kyv {
namespace {

/// As talkers, cards are numbered after the townsfolk.
constexpr int kCardTalkerBase = 10000;

/// What the card list and the class-up both say. The abilities come without an accessory's bonuses.
void readValues(CharacterCard& card, const Json& record) {
    card.name = record["name"].asString();
    card.rarity = record["rarity"].asInt();
    // addExp adds to what the card has, so it must start from level 1 with nothing. On a class-up,
    // a card with 300 that is sent a total of 350 would otherwise be credited with both.
    card.level = 1;
    card.exp = 0;
    card.addExp(record["exp"]["value"].asInt());
    card.favour = record["approve"].asInt();
    card.sp = record["sp"].asInt();
    card.spMax = record["spMax"].asInt();
    card.hp = record["hp"].asInt();
    card.hpMax = record["hpMax"].asInt();
    card.readAbilities(record);
    card.fragments = record["fragmentCount"].asInt();
    card.skillLevel = record["skill"]["level"].asInt();
    card.taskId = record["taskId"].asInt();
    // Comes last, after the maxima and the abilities have been read.
    card.resetEffectiveMaxima();
}

/// Null, with a log line, for a card that the player does not own.
CharacterCard* ownedCard(WSCommand command, int id) {
    CharacterCard* card = CharacterSystem::instance->getById(id);
    if (!card) {
        logRejected(command, fmt::format("card {}", id));
    }
    return card;
}

void putOn(CharacterCard& card, int accessoryId) {
    // An id below 1 means that nothing is worn. An id that is not among the owned accessories also
    // leaves the card bare, so the accessory list has to be loaded before the cards.
    const Accessory* owned = accessoryId >= 1 ? AccessoriesManager::instance->getById(accessoryId) : nullptr;
    // The card wears an item of its own made from the accessory's itemId; the accessory itself
    // stays with the manager.
    card.accessory = owned ? ItemProvider::instance->spawnItem(owned->itemId) : nullptr;
    if (card.accessory) {
        // The item is tied to the owned accessory and to its wearer before the bonuses are added.
        card.accessory->portalId = accessoryId;
        card.accessory->ownerCardId = card.id;
        card.addAccessoryData();
    }
}

std::unique_ptr<CharacterCard> readCard(const Json& record) {
    auto card = std::make_unique<CharacterCard>();
    card->id = record["id"].asInt();
    // Has to come before putOn below: it writes the bare abilities, and would wipe out bonuses
    // that were already added.
    readValues(*card, record);
    card->skillName = record["skill"]["name"].asString();
    card->skillDescription = record["skill"]["description"].asString();
    card->skillPairs = readReplySkillPairs(record["skill"]);
    card->talkProgress = record["talkProgress"].asInt();
    if (card->talkProgress >= 1) {
        // Card 12 is stored under 10012, clear of the townsfolk's numbers. A card without progress
        // makes no entry.
        ScriptSystem::instance->talkProgressMap[kCardTalkerBase + card->id] = card->talkProgress;
    }
    // The card's own number of switches sets the count, not the length of the list in the reply.
    for (std::size_t kind = 0; kind < card->workSwitches.size(); ++kind) {
        card->workSwitches[kind] = record["statsSwitchList"][kind].asInt();
    }
    // Any text other than this one counts as idle.
    card->taskKind = record["taskType"].asString() == "CardSleep" ? CardTaskKind::Sleeping : CardTaskKind::Idle;
    putOn(*card, record["treasureId"].asInt());
    // Sees the finished card, with its accessory on, before ownership passes to the caller.
    SkillSystem::instance->checkCharacterUpdate(card.get());
    return card;
}

}  // namespace

void WSManager::processGetCharacterCardList(const std::string& payload) {
    const Json list = Json::parse(payload);
    for (const Json& record : list.items()) {
        const int id = record["id"].asInt();
        // A card without a template is refused, and so is one already owned: a repeated id, in
        // this list or a later one, never replaces the existing card, to which squads may point.
        if (!CharacterSystem::instance->getTemplate(id) || CharacterSystem::instance->getById(id)) {
            logRejected(WSCommand::GET_CHARACTER_CARD_LIST, record.dump());
        } else {
            CharacterSystem::instance->addCard(readCard(record));
        }
    }
    // Follows the loop, so that the cards exist before more is asked about them.
    getLeaveSquad();
}

void WSManager::processGetCharacterCardQueue(const std::string& payload) {
    // Each part between colons is one squad, and every part adds a new squad, even one without
    // cards.
    for (const std::string& text : Fields(payload, ':')) {
        const Fields ids(text);
        Squad& squad = *CharacterSystem::instance->addSquad();
        for (std::size_t place = 0; place < squad.cards.size(); ++place) {
            // The position in the text is the place in the squad, and an id below 1 leaves it as
            // it is. Ids 5, 0 and 7 fill places 0 and 2. A card that is not owned is logged and
            // its place set to null.
            if (const int id = ids.intAt(place); id >= 1) {
                // The squad only points to the card, which CharacterSystem keeps, so the card list
                // has to be loaded first.
                squad.cards[place] = ownedCard(WSCommand::GET_CHARACTER_CARD_QUEUE, id);
            }
        }
    }
}

void WSManager::processCardUpgradeCallback(const std::string& payload) {
    const Json record = Json::parse(payload);
    CharacterCard* card = CharacterSystem::instance->getById(record["id"].asInt());
    // The card screens index the four classes' names, pictures and fragments by it.
    constexpr int kTopClass = 4;
    const int newClass = record["skill"]["level"].asInt();
    // Checked before the card is touched, so a class outside 1 to 4 leaves all its values alone.
    if (!card || newClass < 1 || newClass > kTopClass) {
        return logRejected(WSCommand::CARD_UPGRADE_CALLBACK, payload);
    }
    // Saved now because readValues overwrites skillLevel.
    const int oldClass = card->skillLevel;
    // The bonuses come off before the bare values are read and go on again afterwards. Without the
    // second step the card would keep its accessory but lose what it gives.
    card->reduceAccessoryData();
    readValues(*card, record);
    card->addAccessoryData();
    SkillSystem::instance->checkCharacterUpdate(card);

    // The level is reported after every accepted reply, as the experience may have changed with
    // it, while upgradeCard below is called only when the class differs.
    MissionSystem::instance->cardLevelReached(card->id, card->level);
    MissionSystem::instance->cardAttainLevelCount(card->level);
    postEvent(GameCustomEvent::UPDATE_CARD_UPCLASS_VIEW);
    if (card->skillLevel != oldClass) {
        MissionSystem::instance->upgradeCard(card->id);
    }
}

void WSManager::processGetCurrentCard(const std::string& payload) {
    const Fields fields(payload);
    if (fields.size() < 2) {
        return logRejected(WSCommand::GET_CURRENT_CARD, payload);
    }
    // The squad is set before the card, and stays set even if the card turns out not to be owned.
    CharacterSystem::instance->setActiveSquad(fields.intAt(1));
    if (const CharacterCard* card = ownedCard(WSCommand::GET_CURRENT_CARD, fields.intAt(0))) {
        CharacterSystem::instance->setCurrent(card->id, false);
    }
}

void WSManager::processGetDisableCardList(const std::string& payload) {
    for (const int id : Json::parse(payload).asInts()) {
        // An unknown card is logged and the others are still marked. Cards that are not in the
        // list keep their mark, as nothing is cleared here.
        if (CharacterCard* card = ownedCard(WSCommand::GET_CARD_DISABLE, id)) {
            card->setCardLeaveSquad(true);
        }
    }
}

void WSManager::processGetCardList(const std::string& payload) {
    std::vector<int> ids = Json::parse(payload).asInts();
    // Cards that are not owned are dropped, each with a log line from ownedCard; the rest keep
    // their order.
    std::erase_if(ids, [](int id) { return !ownedCard(WSCommand::GET_SING_CARD_LIST, id); });
    StageController::getInstance()->setStageCardList(std::move(ids));
}

void WSManager::processGetStageAllData(const std::string& payload) {
    const Json list = Json::parse(payload);
    // Collected in full and then handed over in one step. Unlike in processGetCardList, the card
    // ids are passed on without a look at which cards are owned.
    std::vector<StageController::Stage> stages;
    for (const Json& record : list.items()) {
        stages.push_back({.trackList = record["trackList"].asInts(),
                          .cardList = record["cardList"].asInts(),
                          .cardId = record["cardId"].asInt(),
                          .trackId = record["trackId"].asInt(),
                          .lastSingTime = record["lastSingTime"].asInt64(),
                          .id = record["id"].asInt(),
                          .mapId = record["mapIndex"].asInt()});
    }
    StageController::getInstance()->setStageData(std::move(stages));
}

}  // namespace kyv
