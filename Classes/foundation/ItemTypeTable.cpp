#include "foundation/ItemTypeTable.h"

namespace kyv {
namespace {

using enum ItemType;
using Use = ItemUse;
using Act = ActionAnimation;

constexpr BagTab kTools = BagTab::Tools;
constexpr BagTab kProducts = BagTab::Products;
constexpr BagTab kBuildings = BagTab::Buildings;
constexpr BagTab kRest = BagTab::Rest;

constexpr int kToolIcon = 6;
constexpr int kBuildingIcon = 7;

}  // namespace

// clang-format off
constexpr std::array<ItemTypeRow, 69> itemTypeRows = {{
    {.type = None, .name = ""},
    {.type = Pickaxe, .name = "镐", .icon = kToolIcon, .tab = kTools, .use = Use::Mine, .stamina = 2,
     .animation = Act::Pickaxe, .guestUse = true, .guestLevel = 2, .repeatUse = true},
    {.type = Hoe, .name = "锄头", .icon = kToolIcon, .tab = kTools, .use = Use::Hoe, .stamina = 2,
     .animation = Act::Hoe, .repeatUse = true, .liftUnshow = true, .outdoorIndicator = true},
    {.type = Axe, .name = "斧", .icon = kToolIcon, .tab = kTools, .use = Use::Chop, .stamina = 2,
     .animation = Act::Axe, .guestUse = true, .guestLevel = 2, .repeatUse = true},
    {.type = WateringCan, .name = "洒水壶", .icon = kToolIcon, .tab = kTools, .use = Use::Water, .stamina = 1,
     .repeatUse = true, .liftShow = true, .outdoorIndicator = true},
    {.type = FishingRod, .name = "鱼竿", .icon = kToolIcon, .tab = kTools, .use = Use::Fish, .stamina = 6,
     .animation = Act::FishCast, .guestUse = true, .guestLevel = 3, .fishingBait = true},
    {.type = CrabCage, .name = "蟹笼", .icon = kToolIcon, .tab = kTools, .use = Use::SetCage, .stamina = 6,
     .animation = Act::Harvest, .guestUse = true, .guestLevel = 3, .liftShow = true, .fishingBait = true},
    {.type = Sickle, .name = "镰刀", .icon = kToolIcon, .tab = kTools, .use = Use::Reap, .animation = Act::Sickle,
     .guestUse = true, .guestLevel = 2, .repeatUse = true},
    {.type = Seed, .name = "种子", .tab = kRest, .use = Use::Sow, .animation = Act::Harvest, .repeatUse = true,
     .liftShow = true, .outdoorIndicator = true, .indoorIndicator = true},
    {.type = Sapling, .name = "树苗", .tab = kRest, .use = Use::Sow, .animation = Act::Harvest, .repeatUse = true,
     .liftShow = true, .outdoorIndicator = true, .indoorIndicator = true},
    {.type = Vegetable, .name = "粮食蔬菜", .tab = kProducts},
    {.type = Fruit, .name = "水果", .tab = kProducts, .use = Use::Eat, .directUse = true},
    {.type = Material, .name = "生产素材", .tab = kProducts},
    {.type = Shovel, .name = "铲", .icon = kToolIcon, .tab = kTools, .use = Use::Dig, .stamina = 2,
     .animation = Act::Shovel, .guestUse = true, .repeatUse = true, .liftUnshow = true, .outdoorIndicator = true},
    {.type = Dish, .name = "料理", .tab = kProducts, .use = Use::Eat, .directUse = true},
    {.type = Meat, .name = "生肉", .tab = kProducts},
    {.type = Fish, .name = "鱼", .tab = kProducts},
    {.type = Shellfish, .name = "虾蟹", .tab = kProducts},
    {.type = WildSapling, .name = "不可采摘树苗", .tab = kRest, .use = Use::Sow, .animation = Act::Harvest,
     .repeatUse = true, .liftShow = true, .outdoorIndicator = true, .indoorIndicator = true},
    {.type = Herb, .name = "药物素材", .tab = kRest},
    {.type = Litter, .name = "河边垃圾", .tab = kRest},
    {.type = Ore, .name = "矿石锭", .tab = kProducts},
    {.type = Building, .name = "建筑", .icon = kBuildingIcon, .tab = kBuildings, .use = Use::Place, .outdoor = true,
     .outdoorIndicator = true, .construction = true, .building = true},
    {.type = Wall, .name = "墙", .icon = kBuildingIcon, .tab = kBuildings, .use = Use::Place, .outdoor = true,
     .outdoorIndicator = true, .construction = true, .building = true},
    {.type = Road3x3, .name = "路3x3", .icon = kBuildingIcon, .tab = kRest},
    {.type = Road1x1, .name = "路1x1", .icon = kBuildingIcon, .tab = kBuildings, .use = Use::LayRoad,
     .outdoorIndicator = true, .indoorIndicator = true, .construction = true},
    {.type = Decoration, .name = "装饰建筑", .icon = kBuildingIcon, .tab = kBuildings, .use = Use::Place,
     .guestUse = true, .guestLevel = 4, .outdoor = true, .outdoorIndicator = true, .construction = true,
     .building = true},
    {.type = PlantDecoration, .name = "草花类装饰建筑", .icon = kBuildingIcon, .tab = kRest, .construction = true},
    {.type = Grass, .name = "草", .tab = kRest},
    {.type = Rock, .name = "石头", .tab = kRest},
    {.type = Trunk, .name = "多格木头", .tab = kRest},
    {.type = Medicine, .name = "药品", .tab = kRest, .use = Use::Eat, .directUse = true},
    {.type = Book, .name = "书籍", .icon = 10, .tab = kRest, .use = Use::Read, .directUse = true},
    {.type = DrawTicket, .name = "抽卡卷", .icon = 4, .tab = kRest},
    {.type = FlowerSeed, .name = "花卉种子", .tab = kRest, .use = Use::Sow, .animation = Act::Harvest,
     .repeatUse = true, .outdoorIndicator = true, .indoorIndicator = true},
    {.type = Box, .name = "箱子", .icon = kBuildingIcon, .tab = kBuildings, .use = Use::Place,
     .outdoorIndicator = true, .indoorIndicator = true, .construction = true, .building = true},
    {.type = IndoorBuilding, .name = "室内建筑物", .icon = kBuildingIcon, .tab = kBuildings, .use = Use::Place,
     .indoor = true, .indoorIndicator = true, .construction = true, .building = true},
    {.type = IndoorOutdoorBuilding, .name = "室内外建筑物", .icon = kBuildingIcon, .tab = kBuildings,
     .use = Use::Place, .outdoorIndicator = true, .indoorIndicator = true, .construction = true, .building = true},
    {.type = WallDecoration, .name = "室内墙面装饰物", .icon = kBuildingIcon, .tab = kBuildings,
     .use = Use::HangOnWall, .indoor = true, .indoorIndicator = true},
    {.type = Treasure, .name = "珍宝", .icon = 1, .tab = kRest, .use = Use::Display},
    {.type = IndoorWall, .name = "室内墙", .icon = kBuildingIcon, .tab = kRest, .use = Use::Place,
     .construction = true, .building = true},
    {.type = Clothing, .name = "衣物", .icon = 9, .tab = kBuildings, .use = Use::HangClothes},
    {.type = MillProduct, .name = "磨坊产物", .tab = kProducts},
    {.type = Unused, .name = "未使用", .tab = kRest},
    {.type = UpgradeStone, .name = "宝物升级用石头", .icon = 8, .tab = kRest},
    {.type = Accessory, .name = "卡牌佩戴宝物", .icon = 2, .tab = kRest},
    {.type = Bait, .name = "饵料坊产物", .tab = kProducts},
    {.type = FairyBreath, .name = "仙气", .icon = 3, .tab = kRest, .use = Use::Fertilise, .repeatUse = true},
    {.type = Blueprint, .name = "图纸和菜谱和配方", .tab = kRest, .use = Use::Learn},
    {.type = IndoorEffect, .name = "室内地图特效", .tab = kRest},
    {.type = RepairBuilding, .name = "修复用建筑", .tab = kRest},
    {.type = Bridge, .name = "桥", .tab = kRest},
    {.type = PetFood, .name = "宠物食物", .tab = kProducts},
    {.type = Weapon, .name = "武器"},
    {.type = Ammunition, .name = "武器耗材"},
    {.type = Carpet, .name = "地毯", .tab = kBuildings, .use = Use::LayCarpet, .outdoorIndicator = true,
     .indoorIndicator = true},
    {.type = Cloth, .name = "布料", .tab = kProducts},
    {.type = MissionItem, .name = "任务物品", .tab = kRest},
    // Named a wallpaper, but used as a dug-up plant.
    {.type = Wallpaper, .name = "墙纸", .tab = kRest, .use = Use::Replant, .repeatUse = true, .liftShow = true,
     .outdoorIndicator = true},
    {.type = DugFlower, .name = "铲起的花卉", .tab = kRest},
    {.type = DugFruitTree, .name = "铲起的果树", .tab = kRest, .use = Use::Replant, .animation = Act::Harvest,
     .repeatUse = true, .liftShow = true, .outdoorIndicator = true, .indoorIndicator = true},
    {.type = DugWildTree, .name = "铲起的不可采摘树", .tab = kRest, .use = Use::Replant, .animation = Act::Harvest,
     .repeatUse = true, .liftShow = true, .outdoorIndicator = true, .indoorIndicator = true},
    {.type = TableItem, .name = "桌上放置物", .tab = kBuildings, .use = Use::PutOnTable},
    {.type = Jewelry, .name = "首饰", .tab = kBuildings},
    {.type = UnconsciousAnimal, .name = "昏迷的动物", .tab = kRest},
    {.type = HuntingTrap, .name = "狩猎陷阱", .icon = kToolIcon, .tab = kTools, .use = Use::SetTrap, .stamina = 7,
     .animation = Act::Harvest, .guestUse = true, .guestLevel = 3, .liftShow = true},
    {.type = HuntingBait, .name = "狩猎诱饵", .tab = kRest},
    {.type = Ticket, .name = "门票传送石", .icon = 5},
    {.type = FireStarter, .name = "打火工具", .icon = kToolIcon, .tab = kTools, .use = Use::Light},
}};
// clang-format on

constexpr bool rowsInTypeOrder() {
    for (std::size_t index = 0; index < itemTypeRows.size(); ++index) {
        if (static_cast<std::size_t>(itemTypeRows[index].type) != index) {
            return false;
        }
    }
    return true;
}
static_assert(rowsInTypeOrder(), "row i is the row of type i");

const ItemTypeRow& itemTypeRow(ItemType type) {
    const auto index = static_cast<std::size_t>(type);
    return index < itemTypeRows.size() ? itemTypeRows[index] : itemTypeRows[0];
}

}  // namespace kyv
