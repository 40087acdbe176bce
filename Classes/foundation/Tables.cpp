/*
 * Defines the lookup tables that the whole game shares. Some are written out here, some are
 * gathered at start-up from the rows of the item type table, and the rest start empty and are
 * filled while the configuration loads. For the lists of item ids, one map leads from a tag to the
 * list it fills, and both filling and clearing go through that map. A level tag is the exception,
 * as it sets a number in buildingLvMap instead.
 */
#include "foundation/Tables.h"

#include <algorithm>
#include <utility>

#include "engine/io/Json.h"
#include "foundation/ItemTypeTable.h"
#include "foundation/Tiles.h"

namespace kyv {

std::optional<int> rowKey(const Json& row, std::string_view table, std::string_view member) {
    const Json& key = row[member];
    // An integer that does not fit an int, such as 2147483648, counts as a missing key; a plain
    // cast would turn it into some other row's number.
    if (key.isInteger() && std::in_range<int>(key.asInt64())) {
        return static_cast<int>(key.asInt64());
    }
    // The row itself, cut short, so that it can be found in the table.
    constexpr std::size_t kShown = 80;
    const std::string text = row.dump();
    std::size_t shown = std::min(text.size(), kShown);
    // In UTF-8, a byte of the form 10xxxxxx continues a character. If a three-byte character fills
    // bytes 78 to 80, the cut moves back from 80 to 78 and drops it whole. Text that fits in full
    // skips the loop and gets no ellipsis.
    while (shown < text.size() && shown > 0 && (static_cast<unsigned char>(text[shown]) & 0xc0) == 0x80) {
        --shown;  // not inside a character
    }
    log::warning("{}: a row without a whole \"{}\" is skipped: {}{}", table, member, text.substr(0, shown),
                 shown < text.size() ? "…" : "");
    return std::nullopt;
}

namespace {

// Takes a pointer to one of the row's flags, so one loop serves all the lists. The types come out
// in row order.
std::vector<ItemType> typesWhere(bool ItemTypeRow::*trait) {
    std::vector<ItemType> types;
    for (const ItemTypeRow& row : itemTypeRows) {
        if (row.*trait) {
            types.push_back(row.type);
        }
    }
    return types;
}

constexpr std::array<std::string_view, 69> namesOfTypes() {
    std::array<std::string_view, 69> names;
    for (std::size_t index = 0; index < names.size(); ++index) {
        names[index] = itemTypeRows[index].name;
    }
    return names;
}

}  // namespace

const std::array<std::string_view, 69> itemTypeNames = namesOfTypes();

std::string_view itemTypeName(ItemType type) {
    // A number past the last row gives an empty name instead of a read beyond the array.
    const auto index = static_cast<std::size_t>(type);
    return index < itemTypeNames.size() ? itemTypeNames[index] : std::string_view{};
}

// The order has to follow ActionAnimation, since the value is the index. Entries 6 and 12 share
// the frames of "harvest".
const std::array<std::string_view, 15> animationName = {
    "axe",      "sickle",  "pickaxe",   "shovel", "hoe",        "seed",    "harvest",         "watercan",
    "fishcast", "fishing", "cagethrow", "refill", "finishfish", "harvest", "placehuntingtrap"};

const std::map<int, std::string> commonSourceDes = {
    {kMoneyItemId, "生活日常的必备货币。"},
    {kJadeItemId, "一种神奇的宝玉，兑换一些物品或金银宣纸。"},
    {kExperienceItemId, "提升等级所需的经验。"},
    {kIntimacyItemId, "亲密度，更多代表你们关系越好。"},
};

// The kinds are not in index order: kind 5 stands at index 2. Search by the kind field instead of
// indexing with it. Kinds 3 and 4 share a layer and differ only in their label.
const std::array<TerrainModifier, 5> terrainModifierList = {{
    {1, "land_0", "草地"},
    {2, "terrain_2_0", "泥地"},
    {5, "terrain_1_0", "沙地"},
    {3, "water_0", "河水"},
    {4, "water_0", "海水"},
}};

std::string currentPostServer;
std::string userAgreement;

// Types that cost nothing are left out, and valueOr gives 0 for them, which means the same.
const std::map<ItemType, int> itemTypeStaminaMap = [] {
    std::map<ItemType, int> costs;
    for (const ItemTypeRow& row : itemTypeRows) {
        if (row.stamina != 0) {
            costs.emplace(row.type, row.stamina);
        }
    }
    return costs;
}();

// Types without an animation have no entry. The default that valueOr returns for them looks like a
// real animation, so use findValue where the difference matters.
const std::map<ItemType, ActionAnimation> itemTypeActionMap = [] {
    std::map<ItemType, ActionAnimation> animations;
    for (const ItemTypeRow& row : itemTypeRows) {
        if (row.animation) {
            animations.emplace(row.type, *row.animation);
        }
    }
    return animations;
}();

// Each list follows one flag of the rows, so a type may stand in several lists or in none. To
// change a list, change the flag in the item type table.
const std::vector<ItemType> repeatUseType = typesWhere(&ItemTypeRow::repeatUse);
const std::vector<ItemType> outdoorTypeList = typesWhere(&ItemTypeRow::outdoor);
const std::vector<ItemType> indoorTypeList = typesWhere(&ItemTypeRow::indoor);
const std::vector<ItemType> liftShowList = typesWhere(&ItemTypeRow::liftShow);
const std::vector<ItemType> liftUnshowList = typesWhere(&ItemTypeRow::liftUnshow);
const std::vector<ItemType> outDoorIndicatorShowList = typesWhere(&ItemTypeRow::outdoorIndicator);
const std::vector<ItemType> inDoorIndicatorShowList = typesWhere(&ItemTypeRow::indoorIndicator);
const std::vector<ItemType> craftTypeBuildingList = typesWhere(&ItemTypeRow::construction);
const std::vector<ItemType> directUseItems = typesWhere(&ItemTypeRow::directUse);

// The lists from here to middleQualityList, and buildingLvMap, are filled by addTaggedItem. A new
// list also needs its line in taggedLists(), or it is neither filled nor cleared.
std::vector<int> outDoorBuildingList;
std::vector<int> homeBuildingList;
std::vector<int> privateHouseList;
std::vector<int> poultryHouseList;
std::vector<int> granaryBuildingList;
std::vector<int> signList;
std::vector<int> pethouseList;
std::vector<int> mansionList;
std::vector<int> livestockHouseList;
std::vector<int> hotelList;
std::vector<int> billboardList;
std::vector<int> dockList;
std::vector<int> mutualMarketList;
std::vector<int> waterWheelList;
std::vector<int> scarecrowList;
std::vector<int> wellList;
std::vector<int> bedList;
std::vector<int> clothesStandList;
std::vector<int> museumList;
std::vector<int> nightMarketList;
std::vector<int> workbenchList;
std::vector<int> houseBuildingList;
std::vector<int> artifactDisplayList;
std::vector<int> craftInteractList;
std::vector<int> eggList;
std::vector<int> fodderItemIdList;
std::vector<int> animalHouseTypes;
std::vector<int> baitItemList;
std::vector<int> feedtroughBuildingList;
std::vector<int> fodderPutBuildingList;
std::vector<int> incubatorBuildingList;
std::vector<int> etcLiftShowList;
std::vector<int> henhouseList;
std::vector<int> dispatchitemCenterList;
std::vector<int> pathfindBuildingList;
std::vector<int> destroyList;
std::vector<int> jewelryBoxList;
std::vector<int> tableList;
std::vector<int> gatheringPlaceList;
std::vector<int> teleportationList;
std::vector<int> mineChestList;
std::vector<int> pushableMineList;
std::vector<int> taskTreeList;
std::vector<int> baoXiangList;
std::vector<int> itemNavigateWoodList;
std::vector<int> itemNavigateGrassList;
std::vector<int> itemNavigateMineList;
std::vector<int> pushRepeatedlyMineList;
std::vector<int> collectionTagItemList;
std::vector<int> minimapBanClickList;
std::vector<int> highQualityList;
std::vector<int> middleQualityList;
std::map<int, int> buildingLvMap;

namespace {

/// The lists of item ids that the tags fill, by tag.
const std::map<int, std::vector<int>*>& taggedLists() {
    // Built on the first call and kept from then on. Tags 13 and 14 fill the same list, so an item
    // that carries both is entered twice.
    static const std::map<int, std::vector<int>*> lists = {
        {1, &outDoorBuildingList},
        {4, &homeBuildingList},
        {5, &privateHouseList},
        {8, &poultryHouseList},
        {9, &granaryBuildingList},
        {12, &signList},
        {13, &pethouseList},
        {14, &pethouseList},
        {15, &mansionList},
        {16, &livestockHouseList},
        {17, &hotelList},
        {18, &billboardList},
        {22, &dockList},
        {23, &mutualMarketList},
        {29, &waterWheelList},
        {30, &scarecrowList},
        {31, &wellList},
        {34, &bedList},
        {41, &clothesStandList},
        {52, &museumList},
        {55, &nightMarketList},
        {59, &workbenchList},
        {60, &houseBuildingList},
        {61, &artifactDisplayList},
        {62, &craftInteractList},
        {63, &eggList},
        {64, &fodderItemIdList},
        {65, &animalHouseTypes},
        {66, &baitItemList},
        {67, &feedtroughBuildingList},
        {68, &fodderPutBuildingList},
        {69, &incubatorBuildingList},
        {70, &etcLiftShowList},
        {74, &henhouseList},
        {82, &dispatchitemCenterList},
        {83, &pathfindBuildingList},
        {88, &destroyList},
        {90, &jewelryBoxList},
        {91, &tableList},
        {93, &gatheringPlaceList},
        {96, &teleportationList},
        {102, &mineChestList},
        {110, &pushableMineList},
        {112, &taskTreeList},
        {114, &baoXiangList},
        {116, &itemNavigateWoodList},
        {117, &itemNavigateGrassList},
        {118, &itemNavigateMineList},
        {122, &pushRepeatedlyMineList},
        {123, &collectionTagItemList},
        {124, &minimapBanClickList},
        {134, &highQualityList},
        {135, &middleQualityList},
    };
    return lists;
}

}  // namespace

void addTaggedItem(int tag, int itemId) {
    constexpr int kLevelOneTag = 128;
    constexpr int kLevelFiveTag = 132;
    const std::map<int, std::vector<int>*>& lists = taggedLists();
    if (tag >= kLevelOneTag && tag <= kLevelFiveTag) {
        // Tag 130 gives level 3. If an item has several level tags, the last one entered wins.
        buildingLvMap[itemId] = tag - kLevelOneTag + 1;
    } else if (std::vector<int>* list = valueOr(lists, tag)) {
        // Nothing checks for duplicates, so entering the catalogue again without
        // clearTaggedItems() first would double every list.
        list->push_back(itemId);
    }
}

void clearTaggedItems() {
    for (const auto& [tag, list] : taggedLists()) {
        list->clear();
    }
    // The levels are not among the tagged lists and need clearing by themselves. The tables
    // defined below are not touched here.
    buildingLvMap.clear();
}

std::vector<int> townLevelSplit;
// The day sits in the highest bits, so these numbers do not sort by date: within a year, 2 January
// is greater than 1 December. Compare them for equality only.
std::vector<std::uint32_t> holidayList;
std::vector<CounterNpcInfo> externCounterNpcInfoList;
std::map<int, std::vector<int>> treeHpPool;
std::map<int, std::vector<int>> stumpHpPool;
std::map<int, int> sizeDef;
std::map<std::string, Size> animalBoxMap;
std::map<int, int> decorationBuildingMap;
std::map<int, int> fixedBuildingMapMap;
std::vector<int> flexibleBuildingList;
std::map<int, Vec2> fixedBuildingPortalExitList;
std::map<int, Vec2> flexibleBuildingPortalExitList;
std::map<int, std::vector<BuildingNpcInfo>> flexibleBuildingNPCList;
std::map<int, std::map<int, Vec2>> portalMap;

const std::vector<int> mainChrList = {1, 2};
const std::vector<int> dummyBuildingIdList = {26413, 26020};
const std::vector<int> selfHouseMapIdList = {101, 102, 103, 104, 105};
// Holds the entrance from the start, so a lookup recognises it before any layer has been added.
std::vector<int> minemapIdList = {kMineEntranceMapId};

// One divided by the square root of 2. It gives the diagonals length 1 like the straight
// directions; with plain ones they would be about 1.41 long.
constexpr float kDiagonal = 0.7071068f;
// Code 0 is no movement. Codes 1 to 8 go round the circle in steps of 45 degrees, so opposite
// directions lie 4 apart: 2 is (0, -1) and 6 is (0, 1).
const std::array<Vec2, 9> flowIndex = {{
    {0, 0},
    {-kDiagonal, -kDiagonal},
    {0, -1},
    {kDiagonal, -kDiagonal},
    {1, 0},
    {kDiagonal, kDiagonal},
    {0, 1},
    {-kDiagonal, kDiagonal},
    {-1, 0},
}};
// This list and the two after it hold a single house level with three slots, so the only valid
// indices are 0 for the level and 0 to 2 for the slot.
const std::vector<std::vector<Vec2>> poultryPlaceList = {{{320, 832}, {576, 448}, {1472, 832}}};
const std::vector<std::vector<Vec2>> livestockPlaceList = {{{256, 832}, {512, 832}, {768, 448}}};
const std::vector<std::vector<Vec2>> henHousePosList = {{{1, 6}, {3, 3}, {11, 5}}};
// Each step above quality 1 multiplies by 1.4: a price of 100 becomes 100, 140 and 196 at
// qualities 1 to 3. Quality 0 brings the price to 0.
const std::array<float, 4> qualityRatio = {0, 1.0f, 1.4f, 1.96f};

// Two missions may share a guide, as 339 and 341 do with 18. Mission 524 is in both maps: guide 7
// when it starts and 8 when it is completed. No guide here has the number 0, so the 0 from valueOr
// can stand for none.
const std::map<int, int> missionGuideMap = {{315, 2},  {316, 50}, {317, 3},  {318, 4},  {319, 5},  {524, 7},  {339, 18},
                                            {325, 62}, {328, 9},  {329, 10}, {367, 12}, {349, 13}, {351, 15}, {341, 18},
                                            {340, 17}, {378, 20}, {379, 22}, {368, 30}, {371, 31}, {360, 23}, {427, 36},
                                            {412, 37}, {429, 43}, {438, 45}, {356, 52}, {337, 53}, {526, 63}};
const std::map<int, int> missionFinishGuideMap = {{524, 8}, {464, 28}, {147, 32}, {441, 39}, {444, 41}};

}  // namespace kyv
