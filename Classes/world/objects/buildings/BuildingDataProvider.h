#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/scene/Sprite.h"
#include "foundation/Common.h"

namespace kyv {

/// One picture of a building. Its offsets count from the building's lower-left corner.
struct BuildingPart {
    Ref<SpriteFrame> frame;
    float posX = 0;
    float posY = 0;
    float posZ = 0;
    bool absoluteZ = false;
    bool hasAnimation = false;  ///< Never set without frames.
    float fps = 0;
    std::vector<Ref<SpriteFrame>> frames;
};

/// The footprint and the pictures of one kind of building.
struct BuildingEntry {
    static constexpr std::size_t kMaxOccupancyBytes = 1028;

    int id = 0;
    std::string name;
    /// The box around every picture, from the building's position; `bottom` is the smaller y.
    float left = 65535;
    float right = -65535;
    float bottom = 65535;
    float top = -65535;
    bool hasPortal = false;
    int portalExitX = 0;
    int portalExitY = 0;
    int mapOccupyWidth = 0;
    int mapOccupyHeight = 0;
    std::vector<std::uint8_t> mapDataOccupy;  ///< Always width × height bytes, bottom row first.
    std::vector<BuildingPart> parts;

    /// The byte of a column and a row counted upwards; 0 outside the footprint.
    std::uint8_t occupancyAt(int column, int rowFromBottom) const;
};

/// The table "/buildingData". Filled on the main thread before any building exists, and only read afterwards.
class BuildingDataProvider {
public:
    static inline BuildingDataProvider* instance = nullptr;
    static void init();

    /// Keeps the table's text until the sprite sheets, which `loadJson` needs, are there.
    void setJson(std::string text) { json_ = std::move(text); }
    void loadJson();
    /// Null for an item without an entry.
    const BuildingEntry* getById(int itemId) const;

    /// Widens the entry's box to hold `frame` shown as `part`.
    static void updateBoundary(BuildingEntry& entry, const BuildingPart& part, const SpriteFrame& frame);

private:
    std::string json_;
    std::map<int, BuildingEntry> entries_;
};

}  // namespace kyv
