/*
 * Loads small JSON tables into the ItemProvider singleton and checks what becomes of their rows.
 * One load spreads a row over several places: plain numbers stay in the template's values, growth
 * data goes to CropDataProvider, house figures to HouseDataProvider, and tags to lists of their
 * own. Spawned items are then scaled by quality or asked for their effect text, which for a jewel
 * comes from AccessoriesManager.
 */
#include "foundation/Tables.h"
#include "systems/cards/AccessoriesManager.h"
#include "systems/items/HouseDataProvider.h"
#include "tests/Classes/systems/Holdings.h"
#include "world/objects/farming/CropDataProvider.h"

namespace kyv {
namespace {

using testing::ElementsAre;
using testing::Pair;

class ItemCatalogue : public test::ModelTest {
protected:
    static ItemProvider& load(std::string_view table) {
        ItemProvider::instance->loadJson(Json::parse(table));
        return *ItemProvider::instance;
    }
};

TEST_F(ItemCatalogue, ACopyOwnsItsBaitAndLeavesTheTemplatesFieldsBehind) {
    Item rod = *load(R"([{"itemId": 5001, "type": 5}])").getTemplate(5001);
    rod.buyLimit = 3;
    rod.sourceDescription = "河边";
    rod.locked = true;
    rod.attachedItem = std::make_unique<Item>();
    rod.attachedItem->amount = 7;

    const Item copy(rod);
    Item assigned;
    assigned = rod;
    rod.attachedItem->amount = 0;

    // Copy construction leaves buyLimit, sourceDescription and locked at their defaults, whereas
    // assignment carries them over. Both clone the bait, so setting the source's amount to 0
    // leaves 7 in each.
    EXPECT_EQ(std::tie(copy.buyLimit, copy.sourceDescription, copy.locked), std::tuple(0, "", false));
    EXPECT_EQ(std::tie(assigned.buyLimit, assigned.sourceDescription, assigned.locked), std::tuple(3, "河边", true));
    EXPECT_EQ(copy.attachedItem->amount, 7);
    EXPECT_EQ(assigned.attachedItem->amount, 7);
}

TEST_F(ItemCatalogue, ValuesAreSplitIntoNumbersAndTextsByTheirLayout) {
    ItemProvider& items = load(R"([
        {"itemId": 18001, "type": 18, "valueId": 39, "values": ["5", "7", "0,1", "900", "0", "4", "0", "3", "10,900"]},
        {"itemId": 9001, "type": 9, "valueId": 7, "values": ["2", "1", "0", "0:11001", "900", "60", "4", "0", "2", "900"]},
        {"itemId": 22001, "type": 22, "valueId": 14, "values": ["1", "2", "3", "4", "1:5-x-2:8", "6"]},
        {"itemId": 3001, "type": 3, "values": ["12ab", "ab"]}])");

    EXPECT_THAT(items.getTemplate(18001)->values, ElementsAre(5, 7));
    const CropData& wild = *CropDataProvider::instance->getById(18001);
    EXPECT_THAT(wild.seasons, ElementsAre(0, 1));
    EXPECT_TRUE(wild.yields.empty());
    EXPECT_THAT(wild.thresholds, ElementsAre(10, 900));
    EXPECT_THAT(CropDataProvider::instance->getById(9001)->yields, ElementsAre(Pair(0, ElementsAre(11001))));
    EXPECT_THAT(items.getTemplate(22001)->values, ElementsAre(1, 2, 3, 4, 6));
    // The text 1:5-x-2:8 is left out of the values above; its keys 1 and 2 are stored here as 0
    // and 1, and the x between them is dropped.
    EXPECT_THAT(HouseDataProvider::instance->houseValues[22001], ElementsAre(Pair(0, 5), Pair(1, 8)));
    EXPECT_THAT(items.getTemplate(3001)->values, ElementsAre(12, 0));
}

TEST_F(ItemCatalogue, BadRowsAreSkippedAndTheRestKept) {
    ItemProvider& items = load(R"([{"name": "无号"}, 7, {"itemId": 8006, "type": 8, "valueId": 6, "values": ["0"]},
                                   {"itemId": 1001, "type": 1}])");
    EXPECT_FALSE(items.getTemplate(0));
    // Row 8006 has a single value, too few for its layout, so it stays an item without crop data,
    // and its effect text is empty instead of failing.
    EXPECT_FALSE(CropDataProvider::instance->getById(8006));
    EXPECT_EQ(items.getTemplate(8006)->getEffectText(), "");
    EXPECT_TRUE(items.getTemplate(1001));
    EXPECT_FALSE(items.spawnItem(1002));
    EXPECT_EQ(logCount("growth values"), 1);
}

TEST_F(ItemCatalogue, ListsFollowSerialNumbersAndTags) {
    ItemProvider& items = load(R"([
        {"itemId": 5001, "type": 5, "allTags": [13, 14, 130, 999]}, {"itemId": 5002, "type": 5, "deprecated": true},
        {"itemId": 5003, "type": 5, "buyLimit": -1, "sellLimit": 4}, {"itemId": 5005, "type": 5}])");
    // The list walks the serial numbers until one has no row: the deprecated 5002 is stepped over,
    // but the gap at 5004 ends the walk before 5005.
    EXPECT_THAT(items.getItemListByType(ItemType::FishingRod),
                ElementsAre(items.getTemplate(5001), items.getTemplate(5003)));
    EXPECT_THAT(pethouseList, ElementsAre(5001, 5001));
    EXPECT_EQ(buildingLvMap[5001], 3);
    EXPECT_TRUE(items.checkItemInTag(ItemTag{999}, 5001));
    EXPECT_FALSE(items.checkItemInTag(ItemTag{999}, 5003));

    items.clearCount();
    // The counts are refilled from the limits, and a buyLimit of -1 becomes 99.
    EXPECT_EQ(items.getTemplate(5003)->buyCount, 99);
    EXPECT_EQ(items.getTemplate(5003)->sellCount, 4);
}

TEST_F(ItemCatalogue, QualityScalesTheTemplatesSellingPrice) {
    ItemProvider& items =
        load(R"([{"itemId": 10005, "sellPrice": {"money": 25}}, {"itemId": 10002, "sellPrice": {"money": 7}}])");
    struct Case {
        int itemId, quality, price;
    };
    for (const Case c :
         {Case{10005, 0, 0}, {10005, 2, 35}, {10005, 3, 49}, {10002, 1, 7}, {10002, 2, 10}, {10005, 9, 49}}) {
        const auto item = items.spawnItem(c.itemId);
        // Going through quality 3 first shows that the price is worked out anew from the template:
        // 25 × 1.4 = 35 at quality 2, not a scaled 49. For the other item 7 × 1.4 = 9.8 is rounded
        // to 10, and quality 9 gives the same 49 as quality 3.
        item->setQuality(3);
        item->setQuality(c.quality);
        EXPECT_EQ(item->sellPrice.money, c.price) << c.itemId << " at quality " << c.quality;
    }
}

TEST_F(ItemCatalogue, EffectTexts) {
    const auto ripening = [](int ms) { return fmt::format(R"("0", "", "{}", "0", "0", "0", "2", "1")", ms); };
    struct Case {
        int type;
        std::string values;
        std::string text;
    };
    // Longer times are rounded to whole hours, 9.4 down to 9 and 9.5 up to 10, while half an hour
    // is shown as 0.5. A zero beside another gain is left out, but type 14 with no values shows
    // both zeros.
    const Case cases[] = {
        {8, ripening(1'800'000), "0.5小时成熟"},
        {8, ripening(33'840'000), "9小时成熟"},
        {8, ripening(34'200'000), "10小时成熟"},
        {8, ripening(43'200'000), "12小时成熟"},
        {11, R"("5", "0")", "+5体力"},
        {31, R"("0", "8")", "+8血量"},
        {14, "", "+0体力 +0血量"},
        {16, R"("1")", "在海里获取"},
        {17, R"("0")", "在河里获取"},
        {22, R"("0")", ""},
        {41, R"("0")", "+0美观度"},
        {45, "", "营造+4 生产+6"},
    };
    Accessory& jewel = AccessoriesManager::instance->owned[3];
    jewel.build = 4;
    jewel.craft = 6;
    for (const Case& c : cases) {
        const auto item = load(fmt::format(R"([{{"itemId": 1, "type": {}, "valueId": {}, "values": [{}]}}])", c.type,
                                           c.type == 8 ? 6 : 0, c.values))
                              .spawnItem(1);
        // Links the item to the jewel stored under 3, whose build and craft give type 45 its text
        // although the row has no values.
        item->portalId = 3;
        EXPECT_EQ(item->getEffectText(), c.text);
    }
}

}  // namespace
}  // namespace kyv
