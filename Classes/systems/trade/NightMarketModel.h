#pragma once

#include <string>
#include <vector>

#include "foundation/ui/BaseModel.h"
#include "systems/shops/ShopSystem.h"

namespace kyv {

/// Lists of night-market lots and player-market listings of its own, with requests and reply readers that post its
/// own events. The market screens work on `ShopSystem`; only the market list view uses this, and whoever sends one of
/// these requests hands the answer to the matching `processed…`. Main thread.
class NightMarketModel : public BaseModel {
public:
    static NightMarketModel* getInstance();

    void clearData();
    std::vector<NightMarketGoods> getGoodsListData() const { return nightGoods_; }
    std::vector<MutualMarketGoods> getHushiMarketGoodsListData() const { return stallGoods_; }

    /// Replaces the lots. A reader keeps only what the reply says: no price, name or picture.
    void processedGetNightMarketGoodsList(const std::string& text);
    /// Every lot of the reply's item takes its amount and prices; "buyer," before the JSON is passed over.
    void processedBuyNightMarketGoodsCallBack(const std::string& text);
    /// Adds listings to those there are.
    void processedGetMutualMarketGoodsList(const std::string& text);

    void reqYeshiGetGoods(int buildingId, int mapId);
    void reqYeshiBuyGoods(int buildingId, int mapId, int goodsId);
    void reqHushiMarketData(int buildingId, int mapId);
    void reqHushiBuyGoods(int buildingId, int mapId, int goodsId);
    void reqHushiShangjiaGoods(int buildingId, int mapId, int itemId, int amount);

private:
    std::vector<NightMarketGoods> nightGoods_;
    std::vector<MutualMarketGoods> stallGoods_;
};

}  // namespace kyv
