#pragma once

#include "foundation/Common.h"

/// Where the mail and the commission letters hang their reward cells in a row, and the ids that their currency cells
/// stand for when the player asks where to get them.
namespace kyv::rewardSlots {

inline constexpr float kPitch = 126;
inline constexpr float kFirst = 55.5f;
inline constexpr Size kArea{111, 107};
/// The row's width for so many cells, once it outgrows its scroll view.
constexpr float widthFor(int cells) {
    return 111.0f * static_cast<float>(cells) + 15.0f * static_cast<float>(cells - 1);
}
inline constexpr int kCopperId = -1;
inline constexpr int kJadeId = -2;

}  // namespace kyv::rewardSlots
