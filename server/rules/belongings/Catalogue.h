#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "server/core/Tables.h"

namespace server {

/// The item types that the player's holdings and tools treat specially. An item's type is its id divided by 1000; the
/// types of things that stand on a map are `Placed` (World.h).
enum class Goods {
    Pickaxe = 1,
    Hoe = 2,
    Axe = 3,
    WateringCan = 4,
    FishingRod = 5,
    CrabCage = 6,
    Sickle = 7,
    Fruit = 11,
    Shovel = 13,
    Dish = 14,
    Medicine = 31,
    Book = 32,
    Chest = 35,
    UpgradeStone = 44,
    Accessory = 45,
    Fertiliser = 47,
    Blueprint = 48,
    /// Named a wallpaper in the catalogue, but it is a flower that was dug up whole.
    DugFlower = 58,
    DugFruitTree = 60,
    DugTree = 61,
    HuntingTrap = 65,
};

/// A row of the item table.
struct ItemInfo {
    bool is(Goods goods) const { return type == static_cast<int>(goods); }
    bool hasTag(int tag) const;
    /// The number that value `index` starts with; 0 when there is none.
    int value(std::size_t index) const;
    /// What one unit of that quality sells for.
    int worth(int quality) const;

    int id = 0;
    int type = 0;
    bool stackable = false;
    bool sellable = false;
    /// Whether an NPC may take it as a gift.
    bool presentable = false;
    /// What a gift of it raises an NPC's favour by.
    int favour = 0;
    int level = 0;
    int purchaseLevel = 0;
    int price = 0;
    /// Paid on top of the copper: amounts by item id.
    std::map<int, int> priceItems;
    int sellPrice = 0;
    /// For each day; -1 is no limit.
    int buyLimit = 0;
    int sellLimit = 0;
    std::vector<std::string> values;
    std::vector<int> tags;
};

/// A row of the recipe table. Amounts are for one unit.
struct Recipe {
    /// From this town level on, so many may be made in all.
    struct Limit {
        int townLevel = 0;
        int count = 0;
    };

    bool isUpgrade() const { return type == 9; }
    bool isConstruction() const { return type == 3 || type == 9 || type == 10; }
    /// How many may be made in all at the town level: the count of the last limit reached (when none is, 1 for the
    /// bench's recipes and 0 for the catalogue's, which it shows locked), and
    /// nothing for a recipe without limits. The catalogue's and the bench's crafts count against it; the workshops'
    /// only show their limits.
    std::optional<int> allowedAt(int townLevel) const;

    int id = 0;
    int type = 0;
    /// The item ids of the buildings where it is made; empty when it needs none.
    std::vector<int> buildings;
    int productId = 0;
    int productAmount = 0;
    int money = 0;
    std::map<int, int> materials;
    int cardExp = 0;
    int townExp = 0;
    std::int64_t milliseconds = 0;
    /// 0 for a recipe that everyone knows.
    int blueprintId = 0;
    std::vector<Limit> limits;
};

/// The tables that the rules about items, crafting and cards read. Get it with `tables.get<Catalogue>()`.
class Catalogue {
public:
    explicit Catalogue(const Tables& tables);

    // An unknown id refuses the request.
    const ItemInfo& item(int id) const;
    const Recipe& recipe(int id) const;

    // Rows as the tables have them; a JSON null for an unknown id.
    const Json& card(int id) const { return rowOf(cards_, id); }
    const Json& accessory(int itemId) const { return rowOf(accessories_, itemId); }
    const Json& skillCheck(int id) const { return rowOf(skillChecks_, id)["tree"]; }
    const Json& skillEffect(int id) const { return rowOf(skillEffects_, id); }
    /// The fragments that lead out of each class.
    const Json& classUpFragments(int rarity) const { return rowOf(rarities_, rarity)["values"]; }

    std::map<int, ItemInfo> items;
    std::map<int, Recipe> recipes;
    /// The experience that leads out of each level.
    std::vector<int> townLevels;
    std::vector<int> cardLevels;
    /// The least that speeding a job up costs, in jade.
    int speedUpRate = 0;

private:
    using Rows = std::map<int, Json>;

    static const Json& rowOf(const Rows& rows, int id);

    Rows cards_;
    Rows accessories_;
    Rows skillChecks_;
    Rows skillEffects_;
    Rows rarities_;
};

/// Reads "1:5,2:8", or the same with another `separator`, adding up repeated keys. Throws `Malformed`.
std::map<int, int> readAmounts(std::string_view text, char separator);

}  // namespace server
