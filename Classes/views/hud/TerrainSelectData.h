#pragma once

namespace kyv {

/// What the placement picker has chosen. UPDATE_TERRAIN_SELECT_ID carries it as `toNumber()`.
struct TerrainSelectData {
    enum class Kind { Outdoor = 1, Indoor = 2, Ground = 3, Plant = 4 };

    Kind kind = Kind::Outdoor;
    /// For ground, the place in `terrainModifierList`; otherwise the item's backpack slot.
    int index = 0;

    int toNumber() const { return index * kKinds + static_cast<int>(kind); }
    static TerrainSelectData fromNumber(int number) { return {static_cast<Kind>(number % kKinds), number / kKinds}; }

private:
    static constexpr int kKinds = 10;
};

}  // namespace kyv
