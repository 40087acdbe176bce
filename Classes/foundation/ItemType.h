#pragma once

#include <cstdint>

namespace kyv {

/// The kind of an item. An item's id is its type times 1000 plus a serial number.
enum class ItemType : int {
    None = 0,
    Pickaxe = 1,
    Hoe = 2,
    Axe = 3,
    WateringCan = 4,
    FishingRod = 5,
    CrabCage = 6,
    Sickle = 7,
    Seed = 8,
    Sapling = 9,
    Vegetable = 10,
    Fruit = 11,
    Material = 12,
    Shovel = 13,
    Dish = 14,
    Meat = 15,
    Fish = 16,
    Shellfish = 17,
    WildSapling = 18,
    Herb = 19,
    Litter = 20,
    Ore = 21,
    Building = 22,
    Wall = 23,
    Road3x3 = 24,
    Road1x1 = 25,
    Decoration = 26,
    PlantDecoration = 27,
    Grass = 28,
    Rock = 29,
    Trunk = 30,
    Medicine = 31,
    Book = 32,
    DrawTicket = 33,
    FlowerSeed = 34,
    Box = 35,
    IndoorBuilding = 36,
    IndoorOutdoorBuilding = 37,
    WallDecoration = 38,
    Treasure = 39,
    IndoorWall = 40,
    Clothing = 41,
    MillProduct = 42,
    Unused = 43,
    UpgradeStone = 44,
    Accessory = 45,
    Bait = 46,
    FairyBreath = 47,
    Blueprint = 48,
    IndoorEffect = 49,
    RepairBuilding = 50,
    Bridge = 51,
    PetFood = 52,
    Weapon = 53,
    Ammunition = 54,
    Carpet = 55,
    Cloth = 56,
    MissionItem = 57,
    Wallpaper = 58,
    DugFlower = 59,
    DugFruitTree = 60,
    DugWildTree = 61,
    TableItem = 62,
    Jewelry = 63,
    UnconsciousAnimal = 64,
    HuntingTrap = 65,
    HuntingBait = 66,
    Ticket = 67,
    FireStarter = 68,
    Any = 69,  ///< In a query: every type.
};

constexpr ItemType itemTypeOf(int itemId) { return static_cast<ItemType>(itemId / 1000); }

/// The ids under which rewards that are not items are listed beside items.
inline constexpr int kMoneyItemId = -1;
inline constexpr int kJadeItemId = -2;
inline constexpr int kExperienceItemId = -3;
inline constexpr int kIntimacyItemId = -4;

/// The avatar's one-shot animations, in the order of `animationName`.
enum class ActionAnimation : int {
    Axe,
    Sickle,
    Pickaxe,
    Shovel,
    Hoe,
    Seed,
    Harvest,
    WaterCan,
    FishCast,
    Fishing,
    CageThrow,
    Refill,
    FinishFish,
    Pick,
    PlaceHuntingTrap,
};

}  // namespace kyv
