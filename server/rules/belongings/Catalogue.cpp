/*
 * Turns the JSON tables into typed maps and rows that the rules look up by id. The constructor
 * files rows under their integer keys, then reads the items, and after them the recipes and
 * accessories, which stay only if the items they refer to are known; that order must be kept.
 * Later lookups come in two kinds: `item` and `recipe` refuse the request for an unknown id, while
 * `rowOf` answers with a JSON null that callers can index further. The amounts and limits packed
 * into strings are taken apart with `Arguments`.
 */
#include "server/rules/belongings/Catalogue.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <climits>
#include <cmath>
#include <utility>

#include "engine/core/Log.h"
#include "server/core/Arguments.h"

namespace server {
namespace {

// Indexed by quality. `worth` clamps to 0 to 3, so a change in length must be matched there.
constexpr float kQualityFactors[] = {0, 1, 1.4f, 1.96f};
// Bounds the sum for one key in `readAmounts`, not just a single entry.
constexpr int kMaxAmount = 10'000;

// Stops at the first character that is no digit, so "30min" gives 30. Text that starts with no
// number, or with one too large for an int, leaves the 0.
int numberAtStart(std::string_view text) {
    int number = 0;
    std::from_chars(text.data(), text.data() + text.size(), number);
    return number;
}

std::map<int, Json> byKey(const Json& table, std::string_view key) {
    std::map<int, Json> rows;
    for (const Json& row : table.items()) {
        // A row filed under 0 for want of its key would stand for a thing that does not exist.
        if (!row[key].isInteger() || !std::in_range<int>(row[key].asInt64())) {
            engine::log::warning("server: a table row without a whole \"{}\" is skipped", key);
            continue;
        }
        // Assigns, so of two rows with the same key the later one stands.
        rows[row[key].asInt()] = row;
    }
    return rows;
}

// Leaves `sellable` and `presentable` false: they belong to the item's type, and the constructor
// fills them in.
ItemInfo readItem(const Json& row) {
    ItemInfo item;
    item.id = row["itemId"].asInt();
    item.type = row["type"].asInt();
    item.stackable = row["stackable"].asBool();
    item.favour = row["addLike"].asInt();
    item.level = row["level"].asInt();
    item.purchaseLevel = row["purchaseLevel"].asInt();
    item.price = row["price"]["money"].asInt();
    for (const Json& part : row["price"]["items"].items()) {
        // Adds up, so a price that lists the same item twice, with 2 and 3, asks for 5.
        item.priceItems[part["itemId"].asInt()] += part["amount"].asInt();
    }
    item.sellPrice = row["sellPrice"]["money"].asInt();
    item.buyLimit = row["buyLimit"].asInt();
    item.sellLimit = row["sellLimit"].asInt();
    item.values = row["values"].asStrings();
    item.tags = row["allTags"].asInts();
    return item;
}

/// "level:count" pairs; what is not one is logged and left out, as the client does.
std::vector<Recipe::Limit> readLimits(int recipeId, std::string_view text) {
    std::vector<Recipe::Limit> limits;
    for (Arguments entries(text, ','); !entries.atEnd();) {
        const std::string_view field = entries.field();
        // Inside the loop, so a bad entry costs only itself: "1:5,x,3:10" still gives two limits.
        try {
            Arguments entry(field, ':');
            // The braces fix the order of evaluation, so the level is read before the count.
            const Recipe::Limit limit{.townLevel = entry.integer(0, INT_MAX), .count = entry.integer(0, INT_MAX)};
            if (!entry.atEnd()) {
                throw Malformed("more than a level and a count");
            }
            limits.push_back(limit);
        } catch (const Malformed&) {
            engine::log::warning("server: the limit \"{}\" of recipe {} is skipped", field, recipeId);
        }
    }
    return limits;
}

// Bad limits are skipped, but a bad material list is not: the `Malformed` from `readAmounts`
// passes through here and out of the constructor.
Recipe readRecipe(const Json& row) {
    return {.id = row["id"].asInt(),
            .type = row["type"].asInt(),
            .buildings = row["require_id"].asInts(),
            .productId = row["output"]["itemId"].asInt(),
            .productAmount = row["output"]["amount"].asInt(),
            .money = row["money"].asInt(),
            .materials = readAmounts(row["recipe"].asString(), ','),
            .cardExp = row["expchr"].asInt(),
            .townExp = row["exptown"].asInt(),
            .milliseconds = row["time"].asInt64(),
            .blueprintId = row["blueprintItemId"].asInt(),
            .limits = readLimits(row["id"].asInt(), row["amountLimitList"].asString())};
}

}  // namespace

std::map<int, int> readAmounts(std::string_view text, char separator) {
    std::map<int, int> amounts;
    for (Arguments entries(text, separator); !entries.atEnd();) {
        Arguments entry(entries.field(), ':');
        const int key = entry.integer(1, INT_MAX);
        // The room left shrinks with each repeat of a key. "1:5,1:3" gives 8 for key 1, but in
        // "1:6000,1:5000" the second amount may be at most 4000 and is refused.
        amounts[key] += entry.integer(1, kMaxAmount - amounts[key]);
    }
    return amounts;
}

// A type outside the first list has no limit, even if its row names some.
std::optional<int> Recipe::allowedAt(int townLevel) const {
    constexpr std::array kLimitedTypes{1, 2, 3, 10, 16};
    if (limits.empty() || std::ranges::find(kLimitedTypes, type) == kLimitedTypes.end()) {
        return std::nullopt;
    }
    // Below its first level the catalogue locks a recipe of its own; the bench still allows one.
    constexpr std::array kCatalogueTypes{3, 10, 16};
    int allowed = std::ranges::find(kCatalogueTypes, type) == kCatalogueTypes.end() ? 1 : 0;
    // The last match in table order wins, not the highest level, so the limits must be listed by
    // rising level. With "1:5,10:20", level 3 allows 5 and level 12 allows 20.
    for (const Limit& limit : limits) {
        if (limit.townLevel <= townLevel) {
            allowed = limit.count;
        }
    }
    return allowed;
}

bool ItemInfo::hasTag(int tag) const { return std::ranges::find(tags, tag) != tags.end(); }

int ItemInfo::value(std::size_t index) const { return index < values.size() ? numberAtStart(values[index]) : 0; }

// Rounds to the nearest coin: a price of 10 at quality 3 is 19.6 and sells for 20. Quality 0 is
// worth nothing, and qualities above 3 count as 3.
int ItemInfo::worth(int quality) const {
    return static_cast<int>(std::lround(static_cast<float>(sellPrice) * kQualityFactors[std::clamp(quality, 0, 3)]));
}

Catalogue::Catalogue(const Tables& tables)
    : townLevels(tables.table("cityExp")["list"].asInts()),
      cardLevels(tables.table("cardExp")["list"].asInts()),
      speedUpRate(tables.table("dynamicCost").asInt()),
      cards_(byKey(tables.table("cards"), "id")),
      accessories_(byKey(tables.table("treasures"), "itemId")),
      skillChecks_(byKey(tables.table("skillChecks"), "checkid")),
      skillEffects_(byKey(tables.table("skillEffects"), "effectId")),
      rarities_(byKey(tables.table("getCardRarities"), "type")) {
    const Rows types = byKey(tables.table("itemTypeList"), "type");
    for (const auto& [id, row] : byKey(tables.table("items"), "itemId")) {
        if (id < 1) {
            engine::log::warning("server: the row of item {} is skipped", id);
            continue;
        }
        // `info` refers to the entry in the map, so the two flags below are set in place.
        ItemInfo& info = items[id] = readItem(row);
        info.sellable = rowOf(types, info.type)["sellable"].asInt() != 0;
        info.presentable = rowOf(types, info.type)["presentable"].asInt() != 0;
    }
    for (const auto& [id, row] : byKey(tables.table("recipes"), "id")) {
        Recipe recipe = readRecipe(row);
        const auto known = [this](const auto& material) { return items.contains(material.first); };
        // Drops a recipe with an unknown product or material, without a log entry. Whoever holds a
        // recipe can therefore look up its items and not be refused.
        if (items.contains(recipe.productId) && std::ranges::all_of(recipe.materials, known)) {
            recipes[id] = std::move(recipe);
        }
    }
    // The accessories were filed before `items` was filled, so they can be checked only now.
    std::erase_if(accessories_, [this](const auto& accessory) {
        const bool unknown = !items.contains(accessory.first);
        if (unknown) {
            engine::log::warning("server: the accessory of the unknown item {} is skipped", accessory.first);
        }
        return unknown;
    });
}

const ItemInfo& Catalogue::item(int id) const {
    const auto found = items.find(id);
    require(found != items.end(), "no such item");
    return found->second;
}

const Recipe& Catalogue::recipe(int id) const {
    require(recipes.contains(id), "no such recipe");
    return recipes.at(id);
}

const Json& Catalogue::rowOf(const Rows& rows, int id) {
    // Static, so that the reference returned for an unknown id outlives the call.
    static const Json none;
    const auto found = rows.find(id);
    return found == rows.end() ? none : found->second;
}

}  // namespace server
