/*
 * Builds the item catalogue from JSON rows and makes stacks out of it. Loading a row fills a
 * template, splits its values between the item and the crop, house and stunned-animal tables, and
 * files the id by type and tag. Those tables must have their `instance` set before loading starts,
 * as rows are written straight into them. Spawning copies a template and then sets what belongs to
 * the single stack, such as amount, slot and quality.
 */
#include "systems/items/ItemProvider.h"

#include <optional>

#include "actors/animals/UnconsciousAnimalDataProvider.h"
#include "engine/io/Json.h"
#include "foundation/Fields.h"
#include "foundation/Tables.h"
#include "systems/items/HouseDataProvider.h"
#include "world/objects/farming/CropDataProvider.h"

namespace kyv {
namespace {

/// A row's "valueId", where it says that some of its values are texts.
enum class ValueLayout { Seed = 6, FruitTree = 7, House = 14, WildTree = 39, Flower = 46 };

// A tree's values at indexes 0 and 1 are numbers; from index 2 on they are texts.
constexpr std::size_t kTreeNumbers = 2;
// Where a house row holds its "1:5-2:8" pairs.
constexpr std::size_t kHouseTextIndex = 4;
// The count that an unlimited item is given, since -1 would not work as a number of units left.
constexpr int kUnlimitedQuota = 99;

ItemPrice readPrice(const Json& price) {
    ItemPrice result{.money = price["money"].asInt(), .items = {}};
    for (const Json& item : price["items"].items()) {
        result.items.push_back({item["itemId"].asInt(), item["amount"].asInt()});
    }
    return result;
}

// The layout is cast from whatever number the row holds, so values outside the enum do arrive
// here; they reach the last line and count as plain numbers.
bool isText(ValueLayout layout, std::size_t index) {
    switch (layout) {
        case ValueLayout::Seed:
        case ValueLayout::House:
        case ValueLayout::Flower: return true;
        case ValueLayout::FruitTree:
        case ValueLayout::WildTree: return index >= kTreeNumbers;
    }
    return false;
}

void addPlant(const Item& item, const std::vector<std::string>& texts) {
    // The crop table is handed complete lists only. A row that falls short is logged and gets no
    // growth data from here, but the item itself still joins the catalogue.
    const std::size_t needed = item.type == ItemType::FlowerSeed ? 10 : 8;
    if (texts.size() < needed) {
        return log::warning("item {}: {} growth values where {} are needed", item.itemId, texts.size(), needed);
    }
    CropDataProvider::instance->addValuesData(item.itemId, item.type, texts);
}

/// Keeps the numbers in the item and hands the texts to whichever table reads them.
void readValues(Item& item, const Json& row) {
    const auto layout = static_cast<ValueLayout>(row["valueId"].asInt());
    const std::vector<std::string> all = row["values"].asStrings();
    std::vector<std::string> texts;
    // `isText` is asked with the index in the whole row, not in either of the split lists. A wild
    // tree with 9 values gives 2 numbers and 7 texts; the blank put in after the first text makes
    // 8, which is what `addPlant` needs for a sapling.
    for (std::size_t i = 0; i < all.size(); ++i) {
        if (!isText(layout, i)) {
            item.values.push_back(leadingInt(all[i]));
            continue;
        }
        texts.push_back(all[i]);
        if (layout == ValueLayout::WildTree && texts.size() == 1) {
            texts.emplace_back();  // It bears nothing, so its row leaves the yields out.
        }
    }

    using enum ItemType;
    if (contains(std::array{Seed, Sapling, WildSapling, FlowerSeed}, item.type)) {
        addPlant(item, texts);
    } else if (item.type == UnconsciousAnimal) {
        // The animal table takes the whole row as text, including values that the loop has already
        // turned into numbers for the item.
        texts.insert(texts.end(), all.begin(), all.end());
        UnconsciousAnimalDataProvider::instance->addValuesData(item.itemId, texts);
    }

    // The loop above treated all of a house's values as texts, so the numbers are recovered here.
    // Taking out index 4 moves later ones down: 1, 2, 3, 4, "1:5-2:8", 6 leaves `values` as 1, 2,
    // 3, 4, 6.
    if (layout == ValueLayout::House) {
        for (std::size_t i = 0; i < texts.size(); ++i) {
            if (i == kHouseTextIndex) {
                HouseDataProvider::instance->addValuesData(item.itemId, texts[i]);
            } else {
                item.values.push_back(leadingInt(texts[i]));
            }
        }
    }
}

// -1 becomes 99; other limits pass unchanged, so 20 stays 20 and 0 stays 0.
int fullQuota(int limit) { return limit == Item::kUnlimited ? kUnlimitedQuota : limit; }

}  // namespace

// Each game's start makes it afresh: a game started after another in the same process finds nothing of the last.
void ItemProvider::init() {
    // `emplace` destroys the previous catalogue, so template pointers from an earlier game must
    // not be kept past this call.
    static std::optional<ItemProvider> provider;
    instance = &provider.emplace();
    // The lists that the catalogue fills start with it.
    clearTaggedItems();
}

void ItemProvider::loadJson(const Json& table) {
    for (const Json& row : table.items()) {
        loadItem(row);
    }
}

void ItemProvider::loadItem(const Json& row) {
    const std::optional<int> key = rowKey(row, "items", "itemId");
    if (!key) {
        return;
    }
    if (*key < 1) {
        return log::warning("items: the row of item {} is skipped", *key);
    }
    Item item;
    item.itemId = *key;
    item.type = static_cast<ItemType>(row["type"].asInt());
    item.name = row["name"].asString();
    item.level = row["level"].asInt();
    item.purchaseLevel = row["purchaseLevel"].asInt();
    item.buyLimit = row["buyLimit"].asInt();
    item.sellLimit = row["sellLimit"].asInt();
    item.addLike = row["addLike"].asInt();
    item.stackable = row["stackable"].asBool();
    item.deprecated = row["deprecated"].asBool();
    item.description = row["description"].asString();
    item.sourceDescription = row["sourceDescription"].asString();
    item.effect = row["effect"].asString();
    item.price = readPrice(row["price"]);
    item.sellPrice = readPrice(row["sellPrice"]);
    item.frameName = fmt::format("item_{}", item.itemId);
    // Needs the id and type set above: they decide which table gets the texts and under which key.
    readValues(item, row);

    // This has to be an assignment. Inserting by copy construction would drop `buyLimit`,
    // `sellLimit` and `sourceDescription`, which are among the uncopied fields.
    templates_[item.itemId] = item;
    // Deprecated items are counted as well, because `getItemListByType` uses the count as the last
    // serial to try.
    ++counts_[item.type];
    for (const int tag : row["allTags"].asInts()) {
        // Recorded twice: here for `checkItemInTag`, and in the shared lists that `init` cleared.
        tags_[static_cast<ItemTag>(tag)].insert(item.itemId);
        addTaggedItem(tag, item.itemId);
    }
}

void ItemProvider::loadItemTypeJson(const Json& table) {
    for (const Json& row : table.items()) {
        const std::optional<int> key = rowKey(row, "itemTypeList", "type");
        if (!key) {
            continue;
        }
        const auto type = static_cast<ItemType>(*key);
        itemTypes_[type] = {.type = type,
                            .description = row["description"].asString(),
                            .buyable = row["buyable"].asInt() != 0,
                            .sellable = row["sellable"].asInt() != 0,
                            .playermerchant = row["playermerchant"].asInt() != 0,
                            .presentable = row["presentable"].asInt() != 0};
    }
}

Item* ItemProvider::getTemplate(int itemId) { return findValue(templates_, itemId); }

bool ItemProvider::knowsItems(std::span<const int> itemIds, std::string_view table, int key) const {
    // Stops at the first unknown id, so the log names just that one. An empty list passes.
    const auto unknown = std::ranges::find_if(itemIds, [this](int id) { return !templates_.contains(id); });
    if (unknown == itemIds.end()) {
        return true;
    }
    log::warning("{}: row {} names the unknown item {} and is skipped", table, key, *unknown);
    return false;
}

const ItemTypeData* ItemProvider::getItemType(ItemType type) const { return findValue(itemTypes_, type); }

// A type without a row counts as not sellable.
bool ItemProvider::isSellable(ItemType type) const {
    const ItemTypeData* row = getItemType(type);
    return row && row->sellable;
}

bool ItemProvider::isPresentable(ItemType type) const {
    const ItemTypeData* row = getItemType(type);
    return row && row->presentable;
}

std::vector<Item*> ItemProvider::getItemListByType(ItemType type) {
    std::vector<Item*> items;
    const int count = valueOr(counts_, type);
    for (int serial = 1; serial <= count; ++serial) {
        // An id is the type times 1000 plus a serial from 1: type 12, serial 3 is 12003. The
        // serials of a type must run without gaps, since with three rows only 1 to 3 are tried.
        Item* item = getTemplate(static_cast<int>(type) * 1000 + serial);
        if (item && !item->deprecated) {
            items.push_back(item);
        }
    }
    return items;
}

bool ItemProvider::checkItemInTag(ItemTag tag, int itemId) const {
    const auto* tagged = findValue(tags_, tag);
    return tagged && tagged->contains(itemId);
}

std::unique_ptr<Item> ItemProvider::spawnItem(int itemId) const { return spawnItemWithAmount(itemId, 1); }

// The amount is taken as given; `spawnStack` is the one that turns away amounts below 1.
std::unique_ptr<Item> ItemProvider::spawnItemWithAmount(int itemId, int amount) const {
    const Item* original = findValue(templates_, itemId);
    if (!original) {
        return nullptr;
    }
    auto item = std::make_unique<Item>(*original);
    item->amount = amount;
    return item;
}

std::unique_ptr<Item> ItemProvider::spawnStack(const Json& record) const {
    const int itemId = record["itemId"].asInt();
    const int amount = record["amount"].asInt();
    std::unique_ptr<Item> item = amount > 0 ? spawnItemWithAmount(itemId, amount) : nullptr;
    if (!item) {
        log::warning("a stack of {} of item {} is skipped", amount, itemId);
    }
    return item;
}

std::unique_ptr<Item> ItemProvider::spawnFromRecord(const Json& record) const {
    std::unique_ptr<Item> item = spawnStack(record);
    if (!item) {
        return nullptr;
    }
    // The record counts slots from 1, so 5 becomes 4. Zero, a negative number or a missing id
    // becomes -1, no slot.
    item->uniqueId = std::max(record["id"].asInt(), 0) - 1;
    // Also recalculates the selling price, which until now is the template's.
    item->setQuality(record["quality"].asInt());
    item->portalId = record["portalId"].asInt(-1);
    item->objectId = record["objectId"].asInt(-1);
    if (record["type"].asInt() == static_cast<int>(ItemType::WateringCan)) {
        item->useLeft = record["hp"].asInt();
    }
    // Bait that can't be made leaves the tool without any, but the tool is still returned. A
    // filler inside the filler is not read.
    if (const Json& filler = record["filler"]; filler.isObject()) {
        item->attachedItem = spawnStack(filler);
        if (item->attachedItem) {
            // A fresh copy has slot 0, which would pass for the first slot of the backpack.
            item->attachedItem->uniqueId = -1;
            item->attachedItem->setQuality(filler["quality"].asInt());
        }
    }
    return item;
}

// Loading sets the limits only, so the counts stay at 0 until this has run.
void ItemProvider::clearCount() {
    for (auto& [id, item] : templates_) {
        item.buyCount = fullQuota(item.buyLimit);
        item.sellCount = fullQuota(item.sellLimit);
    }
}

}  // namespace kyv
