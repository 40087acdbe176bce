#pragma once

#include <cstdint>
#include <vector>

#include "world/MapBlock.h"

namespace kyv {

/// The bits of a footprint's occupancy byte.
namespace occupancy {
inline constexpr std::uint8_t kBlocks = 0x80;
inline constexpr std::uint8_t kDoor = 0x40;
inline constexpr std::uint8_t kBody = 0x20;
inline constexpr std::uint8_t kYard = 0x10;
}  // namespace occupancy

/// The footprint of a building or chest that is being placed. (col, row) is its bottom-left cell.
struct PlaceData {
    static constexpr int kMaxCells = 4096;

    int col = 0;
    int row = 0;
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> data;  ///< Occupancy bytes, top row first.

    /// The size is in range and every cell has its byte.
    bool isValid() const {
        const std::int64_t cells = std::int64_t{width} * height;
        return width >= 0 && height >= 0 && width <= kMaxCells && height <= kMaxCells && cells <= kMaxCells &&
               cells <= static_cast<std::int64_t>(data.size());
    }
};

/// A building id that is taken although nothing is shown for it.
struct DummyBuilding {
    int id = 0;
    int row = 0;
    float y = 0;
    bool moveLock = false;
};

/// A rectangle of cells, corners included, in which some kinds of wild animal live.
struct MapScope {
    MapCell start;
    MapCell end;
    std::vector<int> animalLimitList;

    bool contains(int col, int row) const {
        return col >= start.col && col <= end.col && row >= start.row && row <= end.row;
    }
};

/// A treasure box that opens once a day.
struct TreasureInfo {
    int id = 0;
    bool open = false;
    std::int64_t openTime = 0;
    bool disposable = false;  ///< It goes once it has been opened.
};

/// An item that the server has dropped and that waits for the tool animation on its source cell to end.
struct PendingDrop {
    int id = -1;
    float x = 0;
    float y = 0;
    int col = 0;
    int row = 0;
    int itemId = 0;
    int amount = 0;
    int quality = 0;
    int portalId = -1;
    int objectId = -1;
    bool autoPickUp = false;
    std::int64_t userId = 0;
    std::int64_t expiredTime = 0;
};

/// The three steps of a watering.
enum class WaterTileMode { Confirmed = 0, Started = 1, Cancelled = 2 };

enum class ObjectListType { Crop = 1, Tree = 2, Flower = 3 };

/// The sides of a view in map pixels; `top` is the smaller y.
struct ViewBoundary {
    float left = 0;
    float right = 0;
    float top = 0;
    float bottom = 0;
};

}  // namespace kyv
