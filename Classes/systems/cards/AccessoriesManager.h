#pragma once

#include <map>

#include "systems/cards/Accessory.h"

namespace kyv {

/// The accessory templates and the accessories that the player owns. Main thread only.
class AccessoriesManager {
public:
    static inline AccessoriesManager* instance = nullptr;
    static void init();

    /// "/treasures".
    void parseTemplateJson(const Json& table);
    /// Drops the owned accessories; the templates stay.
    void clearData() { owned.clear(); }

    const Accessory* getTemplate(int itemId) const;
    /// The owned accessory, or null.
    Accessory* getById(int accessoryId);
    bool checkData(int accessoryId) const { return owned.contains(accessoryId); }
    /// Makes an owned accessory under the lowest free id and returns that; -1 without a template.
    int createNewData(int itemId);

    /// The experience that feeding one of `itemId` gives.
    int getAccessoryExp(int itemId) const;
    int getExpByAccessoryLevel(int level) const;
    /// The other accessories of that item and class in the backpack, by slot.
    std::map<int, Accessory*> getAccessoryListBySameSkillLevel(int skillLevel, int itemId, int exceptAccessoryId);
    /// How many items of `expPerItem` take an accessory from `level` and `exp` to `targetLevel`.
    int calculateAmount(int expPerItem, int exp, int level, int targetLevel) const;

    /// Raises the class with the stone or accessory in `slot`.
    void upgradeAccessory(int accessoryId, int slot);
    /// Feeds backpack items, given as amounts by slot, for experience.
    void upgradeSkillAccessory(int accessoryId, const std::map<int, int>& amountsBySlot);

    /// By item id.
    std::map<int, Accessory> templates;
    /// By accessory id.
    std::map<int, Accessory> owned;
};

}  // namespace kyv
