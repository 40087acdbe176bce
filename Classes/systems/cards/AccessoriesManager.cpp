/*
 * Keeps accessories in two maps: templates read from the table, by item id, and the player's own
 * copies, by accessory id, which createNewData makes from a template. A backpack item leads to its
 * owned copy through portalId, while its uniqueId serves as the slot. The two upgrade methods take
 * the items out of the backpack and send a request; they do not touch the accessory's level or
 * class themselves.
 */
#include "systems/cards/AccessoriesManager.h"

#include <fmt/ranges.h>
#include <array>
#include <optional>

#include "engine/io/Json.h"
#include "foundation/Tables.h"
#include "systems/game/RequestHooks.h"
#include "systems/items/Backpack.h"
#include "systems/items/ItemProvider.h"

namespace kyv {
namespace {

// Indexed by rarity, so a rarity of 1 gives 500; getAccessoryExp answers 0 for one outside 0 to 2.
constexpr std::array kFeedExpByRarity = {100, 500, 1000};

}  // namespace

// Each game's start makes it afresh: a game started after another in the same process finds nothing of the last.
void AccessoriesManager::init() {
    static std::optional<AccessoriesManager> manager;
    instance = &manager.emplace();
}

void AccessoriesManager::parseTemplateJson(const Json& table) {
    for (const Json& row : table.items()) {
        const std::optional<int> key = rowKey(row, "treasures", "itemId");
        if (!key || !ItemProvider::instance->knowsItems(std::array{*key}, "treasures", *key)) {
            continue;
        }
        Accessory accessory;
        accessory.readRecord(row);
        accessory.skillDescription = row["skillDescription"].asString();
        accessory.description = row["description"].asString();
        accessory.skillPairs = readTableSkillPairs(row["skill"]);
        templates[accessory.itemId] = accessory;
    }
}

const Accessory* AccessoriesManager::getTemplate(int itemId) const { return findValue(templates, itemId); }

Accessory* AccessoriesManager::getById(int accessoryId) { return findValue(owned, accessoryId); }

int AccessoriesManager::createNewData(int itemId) {
    const Accessory* original = getTemplate(itemId);
    if (!original) {
        log::warning("item {} has no accessory template", itemId);
        return -1;
    }
    // Ids start at 1, since equipAccessory takes a portalId of 0 or less for an item that has no
    // accessory yet. With 1, 2 and 4 taken, the new one gets 3.
    int id = 1;
    while (checkData(id)) {
        ++id;
    }
    Accessory& accessory = owned[id] = *original;
    accessory.id = id;
    accessory.calculateLevel();
    return id;
}

int AccessoriesManager::getAccessoryExp(int itemId) const {
    const Accessory* original = getTemplate(itemId);
    const bool known = original && original->rarity >= 0 && original->rarity < std::ssize(kFeedExpByRarity);
    return known ? kFeedExpByRarity[original->rarity] : 0;
}

int AccessoriesManager::getExpByAccessoryLevel(int level) const {
    return level >= 0 && level < std::ssize(accessoryLevelSplit) ? accessoryLevelSplit[level] : 0;
}

std::map<int, Accessory*> AccessoriesManager::getAccessoryListBySameSkillLevel(int skillLevel, int itemId,
                                                                               int exceptAccessoryId) {
    std::map<int, Accessory*> bySlot;
    for (const Item* item : Backpack::instance->getItemListByTypeId(ItemType::Accessory)) {
        Accessory* accessory = getById(item->portalId);
        if (accessory && accessory->itemId == itemId && accessory->skillLevel == skillLevel &&
            accessory->id != exceptAccessoryId) {
            bySlot[item->uniqueId] = accessory;
        }
    }
    return bySlot;
}

int AccessoriesManager::calculateAmount(int expPerItem, int exp, int level, int targetLevel) const {
    if (expPerItem == 0 || targetLevel < level) {
        return 0;
    }
    // Adds up the bars from the present one through the target's own, less what is already filled.
    // From level 3 with 10 experience to level 5, with items of 50, that is 30 + 43 + 59 - 10 =
    // 122, and 122 / 50 + 1 = 3 items.
    int needed = -exp;
    for (int bar = level - 1; bar < std::min<int>(targetLevel, accessoryLevelSplit.size()); ++bar) {
        needed += getExpByAccessoryLevel(bar);
    }
    // Within the present level the count is rounded down, but not below one: at level 3 with 10 of
    // 30 filled, items of 8 give 20 / 8 = 2.
    if (targetLevel == level) {
        return needed < expPerItem ? 1 : needed / expPerItem;
    }
    return needed / expPerItem + 1;
}

void AccessoriesManager::upgradeAccessory(int accessoryId, int slot) {
    const Item* item = Backpack::instance->at(slot);
    if (item && (item->type == ItemType::UpgradeStone || item->type == ItemType::Accessory)) {
        // The request's slot numbers are one above the backpack's.
        RequestHooks::instance->upgradeAccessory(accessoryId, slot + 1);
        Backpack::instance->consumeItemByUniqueId(slot, 1, true);
    }
}

void AccessoriesManager::upgradeSkillAccessory(int accessoryId, const std::map<int, int>& amountsBySlot) {
    std::vector<std::string> fed;
    for (const auto& [slot, amount] : amountsBySlot) {
        Backpack::instance->consumeItemByUniqueId(slot, amount, false);
        // Slots 2 and 5 with amounts 1 and 3 are sent as "3:1-6:3".
        fed.push_back(fmt::format("{}:{}", slot + 1, amount));
    }
    RequestHooks::instance->upgradeAcdessoryLevel(accessoryId, fmt::to_string(fmt::join(fed, "-")));
}

}  // namespace kyv
