#pragma once

#include <memory>
#include <string>
#include <vector>

#include "foundation/ui/BaseModel.h"

namespace kyv {

/// One draw pool as the server lists it. The client reads its id, daily limit and ticket item only.
struct CharacterCardPool {
    int id = 0;
    int todayLotteryAmountMax = 0;
    int ssrLotteryAmountMax = 0;
    int srLotteryAmountMax = 0;
    int costItemId = 0;
    std::vector<int> srCharacterCardList;
    std::vector<int> ssrCharacterCardList;
    std::vector<int> ruleIdList;
};

/// One line of what a draw brought.
struct cardAward {
    enum Kind { NewCard = 1, Fragments = 2, Item = 3 };

    int kind = 0;
    /// A card id up to 1000, an item id above.
    int id = 0;
    /// Fragments gained; 0 for a new card or an item.
    int count = 0;

    bool operator==(const cardAward&) const = default;
};

/// The card draw: the server's pools, today's count and the last draw's awards, which it applies to the cards, the
/// backpack and the missions as the replies come. The server alone picks what a draw yields. Main thread.
class ExtractCardModel : public BaseModel {
public:
    /// Up to here an id is a card's; above it, an item's.
    static constexpr int kLastCardId = 1000;
    static constexpr int kFragmentsForCopy = 10;

    static ExtractCardModel* getInstance();

    ExtractCardModel();

    void reqGetAllCharacterCardPool();
    void reqGetLotteryContext(int poolId);
    void reqCharacterCardPoolLottery(int poolId, int draws);

    /// Null when the server listed no such pool.
    const CharacterCardPool* getGoodsListData(int poolId) const;
    std::vector<cardAward> getAwardCardList() const { return awards_; }
    int getTodayLotteryCount() const { return todayLotteryCount_; }
    void clearData() { pools_.clear(); }

    void processedGetAllCharacterCardPool(const std::string& body);
    void processedGetLotteryContext(const std::string& body);
    /// The older draw, which nothing sends: the awards stay as they are.
    void processedCharacterCardPoolLottery(const std::string& body);
    void processedNewCharacterCardPoolLottery(const std::string& body);

private:
    void listAwards(const std::vector<int>& ids);

    std::vector<std::unique_ptr<CharacterCardPool>> pools_;
    int todayLotteryCount_ = 0;
    std::vector<cardAward> awards_;
};

}  // namespace kyv
