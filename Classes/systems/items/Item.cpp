/*
 * Gives item stacks their copying rules, their price by quality, their tooltip line and the moves
 * that put bait on a tool or take it off. What a type allows comes from `itemTypeRow`, while
 * prices are worked out from the catalogue's template. Attaching moves ownership of a stack from
 * its backpack slot into the target's `attachedItem`, and detaching moves it back; both also tell
 * the server through `RequestHooks`.
 */
#include "systems/items/Item.h"

#include "foundation/ItemTypeTable.h"
#include "foundation/Tables.h"
#include "foundation/events/EventMgr.h"
#include "foundation/ui/MsgMgr.h"
#include "systems/cards/AccessoriesManager.h"
#include "systems/game/RequestHooks.h"
#include "systems/items/Backpack.h"
#include "systems/items/ItemProvider.h"
#include "world/objects/farming/CropDataProvider.h"

namespace kyv {
namespace {

// Goes through the copy constructor, so an attachment's own attachment is copied too. Null stays
// null.
std::unique_ptr<Item> copyOf(const std::unique_ptr<Item>& item) {
    return item ? std::make_unique<Item>(*item) : nullptr;
}

std::string ripeningText(int itemId) {
    const CropData* crop = CropDataProvider::instance->getById(itemId);
    if (!crop) {
        return {};
    }
    // From milliseconds to hours: 1800000 gives 0.5 and prints "0.5小时成熟"; 34200000 gives 9.5 and
    // prints "10小时成熟".
    const double hours = crop->matureTime / 1000.0 / 3600.0;
    // One significant digit would print ten hours and more with an exponent.
    return hours >= 9.5 ? fmt::format("{}小时成熟", std::lround(hours)) : fmt::format("{:.1g}小时成熟", hours);
}

// A lone non-zero value is shown by itself. When both are zero, the last line still prints both.
std::string foodText(int stamina, int health) {
    if (stamina != 0 && health == 0) {
        return fmt::format("+{}体力", stamina);
    }
    if (stamina == 0 && health != 0) {
        return fmt::format("+{}血量", health);
    }
    return fmt::format("+{}体力 +{}血量", stamina, health);
}

std::string bonusText(const Accessory* accessory) {
    std::string text;
    if (accessory) {
        for (const auto& [label, bonus] : {std::pair{"营造", accessory->build},
                                           {" 商业", accessory->trade},
                                           {" 生产", accessory->craft},
                                           {" 气力", accessory->stamina}}) {
            if (bonus != 0) {
                text += fmt::format("{}+{}", label, bonus);
            }
        }
    }
    return text;
}

}  // namespace

// NOLINTNEXTLINE(bugprone-copy-constructor-init): a copy starts its uncopied fields afresh.
Item::Item(const Item& other) : ItemFields(other), ItemUncopiedFields(), attachedItem(copyOf(other.attachedItem)) {}

// The new attachment is built before the old one is released, so assigning an item to itself keeps
// its bait.
Item& Item::operator=(const Item& other) {
    ItemFields::operator=(other);
    ItemUncopiedFields::operator=(other);
    attachedItem = copyOf(other.attachedItem);
    return *this;
}

bool Item::isBuilding() const { return itemTypeRow(type).building; }

int Item::getItemTypeIcon() const { return itemTypeRow(type).icon; }

void Item::setQuality(int newQuality) {
    quality = std::clamp(newQuality, 0, static_cast<int>(qualityRatio.size()) - 1);
    if (const Item* original = ItemProvider::instance->getTemplate(itemId)) {
        // Scales the template's price, not this item's, so repeated calls don't compound: at a
        // ratio of 1.5, 25 becomes 38 however often it is set. Calling this on the template itself
        // would overwrite that base.
        const float scaled = static_cast<float>(original->sellPrice.money) * qualityRatio[quality];
        sellPrice.money = static_cast<int>(std::lround(scaled));
    }
}

std::string Item::getEffectText() const {
    switch (type) {
        using enum ItemType;
        case Seed:
        case Sapling: return ripeningText(itemId);
        case Fruit:
        case Dish:
        case Medicine: return foodText(value(0), value(1));
        case Fish:
        // Only 1 means the sea; any other value, or none, means the river.
        case Shellfish: return fmt::format("在{}里获取", value(0) == 1 ? "海" : "河");
        case Building:
        case Decoration:
        case IndoorBuilding: return value(0) != 0 ? fmt::format("+{}美观度", value(0)) : std::string();
        case Book: return fmt::format("+{}经验", value(0));
        case Treasure: return "百宝阁收集的物品";
        case Clothing: return fmt::format("+{}美观度", value(0));
        case UpgradeStone: return fmt::format("+{}宝具经验", value(0));
        case Accessory: return bonusText(AccessoriesManager::instance->getById(portalId));
        case Bait: return "挂载于各类鱼竿、蟹笼";
        case HuntingBait: return "挂载于各类陷阱";
        default: return {};
    }
}

bool Item::attachable() const { return contains(baitItemList, itemId); }

void Item::attachTo(Item* target) {
    Backpack& backpack = *Backpack::instance;
    // Slot numbers are used in chests as well, so the pointer comparison makes sure that the stack
    // in this backpack slot is this very one.
    if (!target || target == this || backpack.at(uniqueId) != this) {
        return;
    }
    if (target->locked) {
        return showToast("该物品已被锁定！");
    }
    // The bait list is consulted for fishing gear; a trap passes on its type alone.
    const bool fits = target->type == ItemType::HuntingTrap || (itemTypeRow(target->type).fishingBait && attachable());
    // Old bait has to leave first. If the backpack refuses it, nothing has moved yet and both
    // stacks stay where they were.
    if (!fits || (target->attachedItem && !target->detach())) {
        return;
    }
    // Kept because `uniqueId` is overwritten before the request, which counts slots from 1: slot 4
    // is sent as 5.
    const int slot = uniqueId;
    target->attachedItem = backpack.exchange(slot, nullptr);
    uniqueId = Backpack::kNoSlot;
    postEvent(GameCustomEvent::UPDATE_BACK_PACK);
    RequestHooks::instance->assemble(slot + 1, target->uniqueId + 1);
}

bool Item::detach() {
    // Nothing is sent or moved unless the backpack accepts the bait, so a false result leaves it
    // attached.
    if (!attachedItem || !Backpack::instance->tryPut(*attachedItem)) {
        return false;
    }
    RequestHooks::instance->disassemble(uniqueId);
    Backpack::instance->putAndClean(std::move(attachedItem));
    return true;
}

std::vector<Item*> Item::getAttachableItems() const {
    if (!attachable()) {
        return {};
    }
    std::vector<Item*> targets = Backpack::instance->getHasItems();
    // Tools in slots beyond the usable ones are left out. The pointers still belong to the
    // backpack.
    std::erase_if(targets, [this](const Item* item) {
        return item == this || !itemTypeRow(item->type).fishingBait ||
               item->uniqueId >= Backpack::instance->usableSlotCount();
    });
    return targets;
}

}  // namespace kyv
