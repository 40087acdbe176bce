#include "views/hud/QuickBagTabs.h"

#include "foundation/Tables.h"

namespace kyv {
namespace {

struct Tab {
    std::string_view name;
    std::vector<ItemType> types;
};

const std::array<Tab, kQuickBagTabCount> kTabs{{
    {"工具",
     {ItemType::Pickaxe, ItemType::Hoe, ItemType::Axe, ItemType::WateringCan, ItemType::FishingRod, ItemType::CrabCage,
      ItemType::Sickle, ItemType::Shovel, ItemType::HuntingTrap, ItemType::FireStarter}},
    {"产物",
     {ItemType::Vegetable, ItemType::Fruit, ItemType::Material, ItemType::Dish, ItemType::Meat, ItemType::Fish,
      ItemType::Shellfish, ItemType::Ore, ItemType::MillProduct, ItemType::Bait, ItemType::PetFood, ItemType::Cloth}},
    {"建筑",
     {ItemType::Building, ItemType::Wall, ItemType::Road1x1, ItemType::Decoration, ItemType::IndoorBuilding,
      ItemType::IndoorOutdoorBuilding, ItemType::WallDecoration, ItemType::Clothing, ItemType::Carpet,
      ItemType::TableItem, ItemType::Jewelry, ItemType::Box}},
    {"道具",
     {ItemType::Seed,
      ItemType::Sapling,
      ItemType::WildSapling,
      ItemType::Herb,
      ItemType::Litter,
      ItemType::Road3x3,
      ItemType::PlantDecoration,
      ItemType::Grass,
      ItemType::Rock,
      ItemType::Trunk,
      ItemType::Medicine,
      ItemType::Book,
      ItemType::DrawTicket,
      ItemType::Treasure,
      ItemType::IndoorWall,
      ItemType::Unused,
      ItemType::UpgradeStone,
      ItemType::Accessory,
      ItemType::FairyBreath,
      ItemType::Blueprint,
      ItemType::IndoorEffect,
      ItemType::RepairBuilding,
      ItemType::Bridge,
      ItemType::MissionItem,
      ItemType::Wallpaper,
      ItemType::DugFlower,
      ItemType::DugFruitTree,
      ItemType::DugWildTree,
      ItemType::UnconsciousAnimal,
      ItemType::HuntingBait,
      ItemType::FlowerSeed}},
}};

}  // namespace

const std::vector<ItemType>& quickBagTypes(int tab) {
    static const std::vector<ItemType> kNone;
    return tab >= 0 && tab < kQuickBagTabCount ? kTabs[tab].types : kNone;
}

int quickBagTabOf(ItemType type) {
    int tab = 0;
    while (tab < kQuickBagTabCount - 1 && !contains(kTabs[tab].types, type)) {
        ++tab;
    }
    return tab;
}

int quickBagTabNamed(std::string_view name) {
    const auto found = std::ranges::find(kTabs, name, &Tab::name);
    return found == kTabs.end() ? kToolsTab : static_cast<int>(found - kTabs.begin());
}

}  // namespace kyv
