#pragma once

namespace kyv {

/// The tables of a map's object registry. An id is unique within one kind of one map.
enum class MapObjectKind {
    Grass = 0,
    Tree = 1,
    Crop = 2,
    Flower = 3,
    Crabcage = 4,
    Npc = 5,  ///< Townsfolk, and other players from `kOtherPlayerIdBase` up.
    DropItem = 6,
    Building = 7,
    Wall = 8,
    Stump = 9,
    MultiBlockResource = 10,
    Box = 11,
    WallDecor = 12,
    Animal = 13,
    Carpet = 14,
    Prop = 15,  ///< Props, wet farmland, falling leaves and ambient creatures.
    Pet = 16,
    HuntingTrap = 17,
    WildAnimal = 18,
    Mine = 19,
    MinePortal = 20,
    Light = 21,
    Static = 22,  ///< Never culled.
};

inline constexpr int kMapObjectKindCount = 23;

/// Another player's avatar has the id of its user plus this.
inline constexpr int kOtherPlayerIdBase = 30000;

}  // namespace kyv
