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
constexpr int kMaxCardId = 10000;

/// What the card list and the class-up both say. The abilities come without an accessory's bonuses.
void readValues(CharacterCard& card, const Json& record) {
    card.name = record["name"].asString();
    card.rarity = record["rarity"].asInt();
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
    card.resetEffectiveMaxima();
}

void putOn(CharacterCard& card, int accessoryId) {
    const Accessory* owned = accessoryId >= 1 ? AccessoriesManager::instance->getById(accessoryId) : nullptr;
    card.accessory = owned ? ItemProvider::instance->spawnItem(owned->itemId) : nullptr;
    if (card.accessory) {
        card.accessory->portalId = accessoryId;
        card.accessory->ownerCardId = card.id;
        card.addAccessoryData();
    }
}

std::unique_ptr<CharacterCard> readCard(const Json& record) {
    auto card = std::make_unique<CharacterCard>();
    card->id = record["id"].asInt();
    readValues(*card, record);
    card->skillName = record["skill"]["name"].asString();
    card->skillDescription = record["skill"]["description"].asString();
    card->skillPairs = readReplySkillPairs(record["skill"]);
    card->talkProgress = record["talkProgress"].asInt();
    if (card->talkProgress >= 1) {
        ScriptSystem::instance->talkProgressMap[kCardTalkerBase + card->id] = card->talkProgress;
    }
    for (std::size_t kind = 0; kind < card->workSwitches.size(); ++kind) {
        card->workSwitches[kind] = record["statsSwitchList"][kind].asInt();
    }
    card->taskKind = record["taskType"].asString() == "CardSleep" ? CardTaskKind::Sleeping : CardTaskKind::Idle;
    putOn(*card, record["treasureId"].asInt());
    SkillSystem::instance->checkCharacterUpdate(card.get());
    return card;
}

}  // namespace

void WSManager::processGetCharacterCardList(const std::string& payload) {
    const Json list = Json::parse(payload);
    for (const Json& record : list.items()) {
        const int id = record["id"].asInt();
        if (id < 1 || id > kMaxCardId || CharacterSystem::instance->getById(id)) {
            logRejected(WSCommand::GET_CHARACTER_CARD_LIST, record.dump());
        } else {
            CharacterSystem::instance->addCard(readCard(record));
        }
    }
    getLeaveSquad();
}

void WSManager::processGetCharacterCardQueue(const std::string& payload) {
    for (const std::string& text : Fields(payload, ':')) {
        const Fields ids(text);
        Squad& squad = *CharacterSystem::instance->addSquad();
        for (std::size_t place = 0; place < squad.cards.size(); ++place) {
            squad.cards[place] = CharacterSystem::instance->getById(ids.intAt(place));
        }
    }
}

void WSManager::processCardUpgradeCallback(const std::string& payload) {
    const Json record = Json::parse(payload);
    CharacterCard* card = CharacterSystem::instance->getById(record["id"].asInt());
    if (!card) {
        return logRejected(WSCommand::CARD_UPGRADE_CALLBACK, payload);
    }
    const int oldClass = card->skillLevel;
    card->reduceAccessoryData();
    readValues(*card, record);
    card->addAccessoryData();
    SkillSystem::instance->checkCharacterUpdate(card);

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
    CharacterSystem::instance->setActiveSquad(fields.intAt(1));
    CharacterSystem::instance->setCurrent(fields.intAt(0), false);
}

void WSManager::processGetDisableCardList(const std::string& payload) {
    for (const int id : Json::parse(payload).asInts()) {
        if (CharacterCard* card = CharacterSystem::instance->getById(id)) {
            card->setCardLeaveSquad(true);
        } else {
            logRejected(WSCommand::GET_CARD_DISABLE, std::to_string(id));
        }
    }
}

void WSManager::processGetCardList(const std::string& payload) {
    StageController::getInstance()->setStageCardList(Json::parse(payload).asInts());
}

void WSManager::processGetStageAllData(const std::string& payload) {
    const Json list = Json::parse(payload);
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
