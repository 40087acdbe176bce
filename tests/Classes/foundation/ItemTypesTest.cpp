/*
 * Guards the tables that sort items by their numeric type. One test compares whole lists and maps
 * with their expected contents, so that a type added, lost or repeated shows up by the name of its
 * list. The other takes single types and asks for name, icon, quick bag tab and whether they are
 * buildings, including numbers that lie outside the table. Types are written as plain numbers,
 * which makes a renumbering of the enum fail here.
 */
#include <gmock/gmock.h>

#include <set>

#include "foundation/Tables.h"
#include "systems/items/Item.h"
#include "views/hud/QuickBagTabs.h"

namespace kyv {
namespace {

using testing::UnorderedElementsAreArray;

// Lets the expected lists be written as numbers. The cast checks nothing, so a number without an
// enumerator passes through as it is.
std::vector<ItemType> types(std::initializer_list<int> numbers) {
    std::vector<ItemType> list;
    for (const int number : numbers) {
        list.push_back(static_cast<ItemType>(number));
    }
    return list;
}

TEST(ItemTypes, TheListsByTypeHoldTheirTypes) {
    struct Case {
        const char* name;
        const std::vector<ItemType>& list;
        std::vector<ItemType> expected;
    };
    // The order within a list is not compared. The four quick bag tabs share no type and together
    // hold 65 of the 69 types from 0 to 68; 0, 53, 54 and 67 are in none of them. Tab 4 does not
    // exist and gives an empty list.
    const Case cases[] = {
        {"repeatUseType", repeatUseType, types({1, 2, 3, 4, 7, 8, 9, 13, 18, 34, 47, 58, 60, 61})},
        {"outdoorTypeList", outdoorTypeList, types({22, 26, 23})},
        {"indoorTypeList", indoorTypeList, types({36, 38})},
        {"liftShowList", liftShowList, types({6, 8, 18, 9, 4, 58, 60, 61, 65})},
        {"liftUnshowList", liftUnshowList, types({13, 2})},
        {"outDoorIndicatorShowList", outDoorIndicatorShowList,
         types({22, 26, 23, 25, 37, 13, 2, 4, 55, 35, 8, 34, 18, 9, 61, 60, 58})},
        {"inDoorIndicatorShowList", inDoorIndicatorShowList, types({37, 36, 25, 38, 55, 35, 8, 34, 18, 9, 61, 60})},
        {"craftTypeBuildingList", craftTypeBuildingList, types({22, 23, 25, 26, 27, 36, 37, 40, 35})},
        {"directUseItems", directUseItems, types({11, 14, 31, 32})},
        {"quick bag tools", quickBagTypes(0), types({1, 2, 3, 4, 5, 6, 7, 13, 65, 68})},
        {"quick bag products", quickBagTypes(1), types({10, 11, 12, 14, 15, 16, 17, 21, 42, 46, 52, 56})},
        {"quick bag buildings", quickBagTypes(2), types({22, 23, 25, 26, 35, 36, 37, 38, 41, 55, 62, 63})},
        {"quick bag rest", quickBagTypes(3), types({8,  9,  18, 19, 20, 24, 27, 28, 29, 30, 31, 32, 33, 34, 39, 40,
                                                    43, 44, 45, 47, 48, 49, 50, 51, 57, 58, 59, 60, 61, 64, 66})},
        {"quick bag none", quickBagTypes(4), {}},
    };
    for (const Case& c : cases) {
        EXPECT_THAT(c.list, UnorderedElementsAreArray(c.expected)) << c.name;
        // The comparison above would accept a type that is repeated in both the list and its
        // expectation. Counting the distinct types catches that.
        EXPECT_EQ(std::set(c.list.begin(), c.list.end()).size(), c.list.size()) << c.name << " repeats a type";
    }
    // Compared as a whole map, so an extra entry fails as well as a changed value.
    EXPECT_EQ(itemTypeStaminaMap, (std::map<ItemType, int>{{ItemType{2}, 2},
                                                           {ItemType{1}, 2},
                                                           {ItemType{3}, 2},
                                                           {ItemType{13}, 2},
                                                           {ItemType{4}, 1},
                                                           {ItemType{5}, 6},
                                                           {ItemType{6}, 6},
                                                           {ItemType{65}, 7}}));
    using enum ActionAnimation;
    // The keys are not those of the stamina map. Type 4 has a stamina value but no animation,
    // while type 7 and the harvested types such as 8 and 34 have an animation but no stamina
    // value.
    EXPECT_EQ(itemTypeActionMap, (std::map<ItemType, ActionAnimation>{{ItemType{3}, Axe},
                                                                      {ItemType{7}, Sickle},
                                                                      {ItemType{1}, Pickaxe},
                                                                      {ItemType{13}, Shovel},
                                                                      {ItemType{2}, Hoe},
                                                                      {ItemType{8}, Harvest},
                                                                      {ItemType{34}, Harvest},
                                                                      {ItemType{18}, Harvest},
                                                                      {ItemType{9}, Harvest},
                                                                      {ItemType{61}, Harvest},
                                                                      {ItemType{60}, Harvest},
                                                                      {ItemType{5}, FishCast},
                                                                      {ItemType{6}, Harvest},
                                                                      {ItemType{65}, Harvest}}));
}

TEST(ItemTypes, EachTypeHasItsNameIconTabAndPlace) {
    struct Case {
        int type;
        std::string_view name;
        int icon;
        int tab;
        bool building;
    };
    // Icon, tab and building do not follow from one another. Types 22, 25 and 40 share icon 7, but
    // 25 is in tab 2 without being a building, and 40 is a building in tab 3. Types 0, 69 and -1
    // show the fallbacks: an empty name, icon 11, tab 3 and no building.
    for (const Case c : {Case{0, "", 11, 3, false},
                         {1, "镐", 6, 0, false},
                         {2, "锄头", 6, 0, false},
                         {8, "种子", 11, 3, false},
                         {22, "建筑", 7, 2, true},
                         {24, "路3x3", 7, 3, false},
                         {25, "路1x1", 7, 2, false},
                         {27, "草花类装饰建筑", 7, 3, false},
                         {32, "书籍", 10, 3, false},
                         {33, "抽卡卷", 4, 3, false},
                         {35, "箱子", 7, 2, true},
                         {38, "室内墙面装饰物", 7, 2, false},
                         {39, "珍宝", 1, 3, false},
                         {40, "室内墙", 7, 3, true},
                         {41, "衣物", 9, 2, false},
                         {44, "宝物升级用石头", 8, 3, false},
                         {45, "卡牌佩戴宝物", 2, 3, false},
                         {47, "仙气", 3, 3, false},
                         {53, "武器", 11, 3, false},
                         {56, "布料", 11, 1, false},
                         {58, "墙纸", 11, 3, false},
                         {65, "狩猎陷阱", 6, 0, false},
                         {67, "门票传送石", 5, 3, false},
                         {68, "打火工具", 6, 0, false},
                         {69, "", 11, 3, false},
                         {-1, "", 11, 3, false}}) {
        // Only the type is set, so all the answers must come from it alone.
        Item item;
        item.type = static_cast<ItemType>(c.type);
        EXPECT_EQ(itemTypeName(item.type), c.name) << c.type;
        EXPECT_EQ(item.getItemTypeIcon(), c.icon) << c.type;
        // Type 53 is in no list of quickBagTypes, yet its tab is 3: the lookup puts whatever the
        // other tabs do not claim into the last one.
        EXPECT_EQ(quickBagTabOf(item.type), c.tab) << c.type;
        EXPECT_EQ(item.isBuilding(), c.building) << c.type;
    }
    // The index is the type number, so the names run from 0 to 68 and type 69 above is the first
    // one past the end.
    EXPECT_EQ(itemTypeNames.size(), 69U);
    // These two types are not in the table above. A name inserted or dropped before either of them
    // would shift it.
    EXPECT_EQ(itemTypeNames[10], "粮食蔬菜");
    EXPECT_EQ(itemTypeNames[59], "铲起的花卉");
}

}  // namespace
}  // namespace kyv
