// Replies about accessories, which the protocol calls treasures.

#include "engine/io/Json.h"
#include "foundation/Fields.h"
#include "foundation/events/EventMgr.h"
#include "foundation/ui/MsgMgr.h"
#include "net/WSManager.h"
#include "systems/cards/AccessoriesManager.h"
#include "systems/cards/CharacterSystem.h"
#include "systems/items/Backpack.h"

namespace kyv {
namespace {

/// Takes over an accessory's new values, and its wearer's abilities follow. Null for an unknown accessory.
const Accessory* applyUpgrade(WSCommand command, const std::string& payload) {
    // Every number is read straight from the reply. The reply's id is looked up among the owned
    // accessories and nothing is created for it, so an upgrade can only change one that is already
    // known.
    const Json record = Json::parse(payload);
    Accessory* accessory = AccessoriesManager::instance->getById(record["id"].asInt());
    if (!accessory) {
        logRejected(command, payload);
        return nullptr;
    }
    CharacterCard* wearer = CharacterSystem::instance->getById(accessory->ownerCardId);
    if (wearer) {
        // The wearer's bonuses come off while the accessory still holds its old values, and go
        // back on once the new ones are set. If build went from 5 to 8 before this step, 8 would
        // be taken off and 8 added, and the card would stay at the old bonus.
        wearer->reduceAccessoryData();
    }
    accessory->setTotalExp(record["exp"]["value"].asInt());
    accessory->build = record["build"].asInt();
    accessory->stamina = record["stamina"].asInt();
    accessory->trade = record["trade"].asInt();
    accessory->craft = record["craft"].asInt();
    accessory->skillLevel = record["skill"]["level"].asInt();
    if (wearer) {
        wearer->addAccessoryData();
    }
    return accessory;
}

}  // namespace

void WSManager::processGetTreasureList(const std::string& payload) {
    AccessoriesManager& accessories = *AccessoriesManager::instance;
    const Json list = Json::parse(payload);
    for (const Json& record : list.items()) {
        const int id = record["id"].asInt();
        const Accessory* original = accessories.getTemplate(record["itemId"].asInt());
        // A bad record is dropped alone and the rest of the list still loads. The test comes
        // before the indexing below, which makes an entry for an id that is not there yet.
        if (id < 1 || !original) {
            logRejected(WSCommand::GET_TREASURE_LIST, record.dump());
            continue;
        }
        // An id that is already owned is written over in place.
        Accessory& accessory = accessories.owned[id];
        accessory.id = id;
        accessory.readRecord(record);
        accessory.description = original->description;
        accessory.skillLevel = record["skill"]["level"].asInt();
        accessory.skillDescription = record["skill"]["description"].asString();
        // The pairs are merged: one with the same check id is replaced, and the others in the
        // entry stay.
        for (const auto& [checkId, effectId] : readReplySkillPairs(record["skill"])) {
            accessory.skillPairs[checkId] = effectId;
        }
        accessory.setTotalExp(record["exp"]["value"].asInt());
    }
    // Posted once after the whole list, even when it was empty or every record was rejected.
    postEvent(GameCustomEvent::GETDATE_TREASURE_VIEW);
}

void WSManager::processGetTreasureId(const std::string& payload) {
    const Fields fields(payload);
    const std::optional<int> wireSlot = fields.intInRange(0, 1, Backpack::kMaxSlots);
    const std::optional<int> accessoryId = parseInt(fields[1]);
    // Slots count from 1 in the reply and from 0 in the backpack, so 1 becomes index 0. The range
    // is checked before the subtraction.
    Item* item = wireSlot ? Backpack::instance->at(*wireSlot - 1) : nullptr;
    if (!item || item->type != ItemType::Accessory || !accessoryId) {
        return logRejected(WSCommand::ITEM_ADD_TREASURES_LIST, payload);
    }
    // Ties the backpack item to its entry in AccessoriesManager. processDestroyBoxItem later uses
    // this id to erase that entry.
    item->portalId = *accessoryId;
}

// A refusal, "ERROR" among them, also refreshes the open mode: it shows the backpack as the request left it, and a
// level-up that waits for its reply may feed again.

void WSManager::processTreasureUpgrade(const std::string& payload) {
    // Null needs no branch of its own, as applyUpgrade has already logged it.
    if (const Accessory* accessory = applyUpgrade(WSCommand::TREASURE_UPGRADE, payload)) {
        showToast(fmt::format("升到了{}阶", accessory->skillLevel));
        postEvent(GameCustomEvent::UPDATE_CARD_ACCESSORY_VIEW);
    }
    postEvent(GameCustomEvent::UPDATE_TREASURE_UPCLASS_VIEW);
}

void WSManager::processGetUpgradeAccessoryLevel(const std::string& payload) {
    if (const Accessory* accessory = applyUpgrade(WSCommand::TREASURE_ADD_EXP, payload)) {
        // Shows the level, where the class upgrade above shows skillLevel. applyUpgrade does not
        // read a level from the reply; it only hands the experience total to setTotalExp.
        showToast(fmt::format("升到了{}级", accessory->level));
        postEvent(GameCustomEvent::UPDATE_CARD_ACCESSORY_VIEW);
    }
    postEvent(GameCustomEvent::UPDATE_TREASURE_UPSKILL_VIEW);
}

}  // namespace kyv
