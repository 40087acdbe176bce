#pragma once

#include <algorithm>
#include <array>

namespace kyv {

/// The zoom levels that a pinch settles on.
inline constexpr std::array<float, 5> cameraScaleList = {0.5f, 0.75f, 1, 1.5f, 2};

/// The nearest level; from a midpoint, the higher one.
constexpr float nearestZoomLevel(float zoom) {
    std::size_t level = 0;
    while (level + 1 < cameraScaleList.size() && zoom >= (cameraScaleList[level] + cameraScaleList[level + 1]) / 2) {
        ++level;
    }
    return cameraScaleList[level];
}

/// Where the centre of a view that reaches `halfView` to either side may be on one axis of a map.
constexpr float clampViewCenter(float center, float halfView, float mapLength) {
    if (2 * halfView > mapLength) {
        return mapLength / 2;
    }
    return std::clamp(center, halfView, mapLength - halfView);
}

}  // namespace kyv
