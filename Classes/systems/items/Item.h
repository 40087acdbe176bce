#pragma once

#include <memory>
#include <string>
#include <vector>

#include "foundation/ItemType.h"

namespace kyv {

struct ItemAmount {
    int itemId = 0;
    int amount = 0;

    bool operator==(const ItemAmount&) const = default;
};

/// The price of one unit: copper, and items on top.
struct ItemPrice {
    int money = 0;
    std::vector<ItemAmount> items;
};

/// The fields of an `Item` that every copy takes over.
struct ItemFields {
    /// The 0-based slot in the backpack or chest; -1 once attached to another item.
    int uniqueId = 0;
    int itemId = 0;
    ItemType type = ItemType::Axe;
    std::string name;
    /// The town level needed to use it.
    int level = 0;
    /// The town level needed to buy it.
    int purchaseLevel = 0;
    ItemPrice price;
    ItemPrice sellPrice;
    int addLike = 0;
    std::vector<int> values;
    std::string description;
    std::string frameName;
    std::string effect;
    bool stackable = false;
    bool deprecated = false;
    int amount = 0;
    /// The water in a watering can.
    int useLeft = 0;
    int quality = 1;
    /// What the item stands for on the server: a portal, a chest or an owned accessory; -1 for nothing.
    int portalId = -1;
    int objectId = -1;
};

/// The fields of an `Item` that a copy-constructed item starts afresh. Only assignment carries them over.
struct ItemUncopiedFields {
    // These six mean something on the catalogue's template only.
    int buyCount = 0;
    int buyLimit = 0;
    int sellCount = 0;
    int sellLimit = 0;
    int craftedTotal = 0;
    std::string sourceDescription;

    /// The card that wears this accessory; below 1 for none.
    int ownerCardId = -1;
    /// The server has flagged the stack as unusable.
    bool locked = false;
};

/// Anything the player can own, carry, buy, sell, plant, place or eat: the catalogue's template, or a stack made
/// from it.
class Item : public ItemFields, public ItemUncopiedFields {
public:
    static constexpr int kMaxStack = 99;
    /// A `buyLimit` or `sellLimit` that limits nothing.
    static constexpr int kUnlimited = -1;

    Item() = default;
    Item(const Item& other);
    Item& operator=(const Item& other);
    ~Item() = default;

    /// `values[index]`, or 0 when the table gives fewer.
    int value(std::size_t index) const { return index < values.size() ? values[index] : 0; }

    bool isBuilding() const;
    /// The number in "bag/ItemTypeIcon%d.png".
    int getItemTypeIcon() const;
    /// Sets the quality (clamped to 0..3) and with it the selling price.
    void setQuality(int newQuality);
    /// The tooltip's line on what the item does.
    std::string getEffectText() const;

    /// Whether this is bait for rods and cages.
    bool attachable() const;
    /// Moves this stack of the backpack onto `target`, whose old bait goes back into the backpack.
    void attachTo(Item* target);
    /// Puts this item's bait back into the backpack.
    bool detach();
    /// The rods and cages of the backpack that this bait can go on.
    std::vector<Item*> getAttachableItems() const;

    /// The bait on a rod, cage or trap.
    std::unique_ptr<Item> attachedItem;
};

/// One stack as the client saw it when it asked the server to compare backpacks.
struct ItemCheck {
    ItemCheck() = default;
    explicit ItemCheck(const Item& item)
        : uniqueId(item.uniqueId),
          itemId(item.itemId),
          amount(item.amount),
          quality(item.quality),
          portalId(item.portalId),
          objectId(item.objectId),
          useLeft(item.useLeft) {}

    bool operator==(const ItemCheck&) const = default;

    int uniqueId = 0;
    int itemId = 0;
    int amount = 0;
    int quality = 0;
    int portalId = -1;
    int objectId = -1;
    int useLeft = 0;
};

}  // namespace kyv
