#pragma once

#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "systems/items/Item.h"
#include "systems/items/ItemTag.h"

namespace engine {
class Json;
}

namespace kyv {

struct ItemTypeData {
    ItemType type = ItemType::None;
    std::string description;
    bool buyable = false;
    bool sellable = false;
    bool playermerchant = false;
    bool presentable = false;
};

/// The item catalogue: a template for each item id, the item types and the tags. Filled on the main thread during
/// the boot; any thread may read it afterwards. A template stays at its address until the next game starts.
class ItemProvider {
public:
    static inline ItemProvider* instance = nullptr;
    static void init();

    /// "/items". Also fills the shared item lists and the crop, house and stunned-animal tables.
    void loadJson(const engine::Json& table);
    /// "/itemTypeList".
    void loadItemTypeJson(const engine::Json& table);

    /// The template of `itemId`, or null.
    Item* getTemplate(int itemId);
    /// Whether each of `itemIds` is an item. Where one is not, the log says that the row `key` of `table` is skipped.
    bool knowsItems(std::span<const int> itemIds, std::string_view table, int key) const;
    /// The row of `type`, or null.
    const ItemTypeData* getItemType(ItemType type) const;
    bool isSellable(ItemType type) const;
    bool isPresentable(ItemType type) const;
    /// The templates of `type` that are not deprecated, by id.
    std::vector<Item*> getItemListByType(ItemType type);
    bool checkItemInTag(ItemTag tag, int itemId) const;

    /// A new stack of one, or null for an unknown id.
    std::unique_ptr<Item> spawnItem(int itemId) const;
    std::unique_ptr<Item> spawnItemWithAmount(int itemId, int amount) const;
    /// A stack of the record's "itemId" and "amount". Null, with a log line, for an unknown item or an amount below 1.
    std::unique_ptr<Item> spawnStack(const engine::Json& record) const;
    /// A stack as the server describes it in full: with its slot, quality, server ids, water and bait, but not its
    /// lock.
    std::unique_ptr<Item> spawnFromRecord(const engine::Json& record) const;

    /// Gives every template its full daily quotas.
    void clearCount();

private:
    void loadItem(const engine::Json& row);

    std::unordered_map<int, Item> templates_;
    std::map<ItemType, int> counts_;
    std::map<ItemType, ItemTypeData> itemTypes_;
    std::unordered_map<ItemTag, std::unordered_set<int>> tags_;
};

}  // namespace kyv
