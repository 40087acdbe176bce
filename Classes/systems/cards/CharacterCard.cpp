/*
 * Keeps a card's abilities, experience, stamina, work switches and house in step with the
 * accessory it wears. The worn item is the card's own copy, and its portalId leads to the
 * Accessory that AccessoriesManager owns. Equipping adds that accessory's four abilities to the
 * card's fields and unequipping takes them off again, so the fields hold the sum while it is worn,
 * and the coefficients read them that way.
 */
#include "systems/cards/CharacterCard.h"

#include <climits>

#include "engine/io/Json.h"
#include "foundation/events/EventMgr.h"
#include "systems/cards/AccessoriesManager.h"
#include "systems/game/RequestHooks.h"
#include "systems/items/Backpack.h"
#include "systems/missions/MissionSystem.h"
#include "world/objects/buildings/House.h"

namespace kyv {

void Abilities::readAbilities(const Json& record) {
    build = record["build"].asInt();
    buildMax = record["buildMax"].asInt();
    stamina = record["stamina"].asInt();
    staminaMax = record["staminaMax"].asInt();
    trade = record["trade"].asInt();
    tradeMax = record["tradeMax"].asInt();
    craft = record["craft"].asInt();
    craftMax = record["craftMax"].asInt();
}

bool CharacterCard::addExp(int value) {
    // The sum is made in 64 bits and then clamped, as it could overflow an int.
    exp = static_cast<int>(std::clamp<std::int64_t>(std::int64_t{exp} + value, INT_MIN, INT_MAX));
    const int topLevel = static_cast<int>(characterlevelSplit.size());
    // A full bar is not yet a new level.
    while (level < topLevel && exp > characterlevelSplit[level - 1]) {
        exp -= characterlevelSplit[level - 1];
        ++level;
    }
    // No level follows the top one, so what exceeds its bar is dropped.
    if (isMaxExp()) {
        exp = std::min(exp, characterlevelSplit.back());
    }
    return true;
}

bool CharacterCard::isMaxExp() const { return std::cmp_equal(level, characterlevelSplit.size()); }

bool CharacterCard::useStamina(int points) {
    if (sp < points) {
        return false;
    }
    sp -= points;
    return true;
}

void CharacterCard::clearTask() {
    taskKind = CardTaskKind::Idle;
    job.reset();
    taskId = 0;
}

void CharacterCard::resetEffectiveMaxima() {
    // Whole-number division: a stamina of 59 adds 5 here and 2 below.
    effectiveSpMax = spMax + stamina / 10;
    effectiveHpMax = hpMax + stamina / 20;
}

double CharacterCard::coefficient(int Abilities::*ability) const {
    // The ability holds the accessory's bonus already. It counts twice, on the server too.
    const Accessory* worn = wornAccessory();
    // With build at 200, 50 of it from the accessory, this gives 250 / 50 / 100 = 0.05; the cast
    // keeps the division from cutting that to 0.
    return (static_cast<double>(this->*ability) + (worn ? worn->*ability : 0)) / 50 / 100;
}

double CharacterCard::getBuildCoefficient() const { return coefficient(&Abilities::build); }

double CharacterCard::getStaminaCoefficient() const { return coefficient(&Abilities::stamina); }

double CharacterCard::getTradeCoefficient() const { return coefficient(&Abilities::trade); }

double CharacterCard::getCraftCoefficient() const { return coefficient(&Abilities::craft); }

Accessory* CharacterCard::wornAccessory() const {
    return accessory ? AccessoriesManager::instance->getById(accessory->portalId) : nullptr;
}

bool CharacterCard::equipAccessory(Item* item) {
    if (accessory || !item || item->type != ItemType::Accessory) {
        return false;
    }
    accessory = std::make_shared<Item>(*item);
    accessory->amount = 1;
    accessory->ownerCardId = id;
    if (accessory->portalId <= 0) {
        // addAccessoryData below finds the accessory by this id, so it has to be made before then.
        accessory->portalId = AccessoriesManager::instance->createNewData(accessory->itemId);
    }
    RequestHooks::instance->equitAccessory(id, item->uniqueId);
    --item->amount;
    Backpack::instance->callbackUpdate(item, true);
    MissionSystem::instance->baoJunEquipCard(accessory->itemId, id, 1);
    addAccessoryData();
    return true;
}

bool CharacterCard::unequipAccessory() {
    if (!accessory || !Backpack::instance->tryPut(*accessory)) {
        return false;
    }
    accessory->ownerCardId = -1;
    // Has to come before the reset, since wornAccessory reaches the bonuses through the item.
    reduceAccessoryData();
    Backpack::instance->put(*accessory);
    RequestHooks::instance->unequipAccessory(id);
    accessory.reset();
    return true;
}

void CharacterCard::addAccessoryData() { shiftByAccessory(1, id); }

void CharacterCard::reduceAccessoryData() { shiftByAccessory(-1, -1); }

// Both directions use the accessory's abilities as they stand at the time of the call. Whatever
// changes those of a worn accessory must therefore call reduceAccessoryData before and
// addAccessoryData after, or the card keeps the difference.
void CharacterCard::shiftByAccessory(int sign, int newOwnerId) {
    if (Accessory* worn = wornAccessory()) {
        worn->ownerCardId = newOwnerId;
        for (const auto ability : {&Abilities::build, &Abilities::stamina, &Abilities::trade, &Abilities::craft}) {
            this->*ability += sign * worn->*ability;
        }
    }
}

void CharacterCard::setWorkSwitch(WorkKind kind, bool on) {
    workSwitches[static_cast<std::size_t>(kind)] = on ? 1 : 0;
    // The request carries all four switches, so the new value has to be stored first.
    RequestHooks::instance->saveCardProperty(workSwitches[0], workSwitches[1], workSwitches[2], workSwitches[3], id);
}

void CharacterCard::setCardLeaveSquad(bool on) {
    leavesSquad = on;
    postEvent(GameCustomEvent::UPDATE_DUIWU_LIST_VIEW);
}

Building* CharacterCard::getHouseBuilding() const { return house_.get(); }

// Null without a building, and also for a building that is not a House.
House* CharacterCard::getHouse() const { return dynamic_cast<House*>(getHouseBuilding()); }

void CharacterCard::setHouse(Building* house) { house_ = house; }

void CharacterCard::setHouse(Building* house, int roomIndex) {
    house_ = house;
    room = roomIndex;
}

}  // namespace kyv
