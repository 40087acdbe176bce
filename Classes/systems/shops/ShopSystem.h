#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "systems/items/Item.h"

namespace engine {
class Json;
}

namespace kyv {

class CharacterCard;

enum class PurchaseResult {
    Ok = 0,
    BackpackFull = 1,
    MoneyShort = 2,
    LimitReached = 3,
    NoSuchGoods = 4,
    LevelTooLow = 5,
    PriceItemsShort = 6,
};

/// One offer of an NPC's shop.
struct ShopEntry {
    int npcId = 0;
    ItemType type = ItemType::None;
    std::string typeName;
    int itemId = 0;
    ItemPrice price;
    std::string frameName;
    std::string name;
    std::string description;
};

struct NightMarketGoods {
    int id = 0;
    int itemId = 0;
    int amount = 0;
    int originalPrice = 0;
    double discount = 0;
    int total = 0;
    std::string name;
    std::string frameName;
};

struct MutualMarketGoods {
    /// The place on the stall.
    int id = 0;
    int itemId = 0;
    int itemAmount = 0;
    /// For `itemAmount` units.
    int totalPrice = 0;
    int remainingItemAmount = 0;
    std::string name;
    std::string frameName;
};

struct MutualMarketPriceSplit {
    int amount = 0;
    double modifier = 0;
};

/// The rules of the player market at one level.
struct MutualMarketPriceEntry {
    int level = 0;
    /// The largest amount of one listing.
    int max = 0;
    int goodsAmountMax = 0;
    /// The lowest allowed share of the middle price.
    double base = 0;
    /// Ascending by amount.
    std::vector<MutualMarketPriceSplit> entries;
};

struct PriceBand {
    int middle = 0;
    int minimum = 0;
    int maximum = 0;

    bool operator==(const PriceBand&) const = default;
};

struct MarketStall {
    int mapId = 0;
    int buildingId = 0;
    int level = 0;
};

/// Trade with NPC shops, which is applied at once, and with the night market and the player market, which the server
/// confirms. Main thread.
class ShopSystem {
public:
    static inline ShopSystem* instance = nullptr;
    static void init();

    /// "/mutualMarketLimits".
    void loadMutualMarketSplitJson(const engine::Json& table);

    // NPC shops.

    PurchaseResult checkBuy(int itemId, int count) const;
    PurchaseResult buyItem(int itemId, int count);
    void sellItem(Item* item, int count);
    void sellItem(int uniqueId, int count);
    /// How many of the NPC's offers the town level allows.
    int getEntryPurchaseAmountByNpcId(int npcId) const;

    // The night market.

    void addNightMarketEntry(NightMarketGoods goods);
    NightMarketGoods* getNightMarketEntryById(int goodsId);
    std::vector<NightMarketGoods> getNightMarketEntries() const;
    PurchaseResult buyNightMarketGoods(int goodsId, int count);
    void resetNightMarket();

    // The player market.

    void setMutualMarketBuildingId(int buildingId, int mapId, int level);
    void addMutualMarketEntry(MutualMarketGoods goods);
    MutualMarketGoods* getMutualMarketEntryById(int goodsId);
    /// The listings with something left.
    std::vector<MutualMarketGoods> getMutualMarketEntries() const;
    PurchaseResult buyMutualMarketGoods(int goodsId, int count, CharacterCard* card = nullptr);
    PriceBand getUploadItemPrice(int itemId, int count) const;
    int getMaxUploadableItemCount(int itemId) const;
    PurchaseResult uploadMutualMarketGoods(int itemId, int amount, int totalPrice, int goodsId);
    PurchaseResult delistMutualMarketGoods(int goodsId);
    void mutualUploadCallback();
    void mutualDelistCallback(MutualMarketGoods goods);
    void resetMutualMarket();
    /// Of the recorded stall's level: its places, and what its money box holds at most. An unknown level has none.
    int stallSlotCount() const;
    int moneyBoxCap() const;

    /// By NPC id.
    std::map<int, std::vector<ShopEntry>> npcShopEntries;
    std::map<int, NightMarketGoods> nightMarketGoods;
    MarketStall nightMarketStall;
    std::map<int, MutualMarketGoods> mutualMarketGoods;
    MarketStall mutualMarketStall;
    /// The listing that was sent and is not confirmed yet.
    std::optional<MutualMarketGoods> pendingUpload;
    /// The copper waiting in the player's own stall.
    int moneyBox = 0;
    /// By market level, as is the capacity.
    std::map<int, MutualMarketPriceEntry> marketLimits;
    const std::map<int, int> moneyBoxCapacity = {{1, 10000}, {2, 30000}, {3, 50000}};

private:
    const MutualMarketPriceEntry* stallLimits() const;
};

}  // namespace kyv
