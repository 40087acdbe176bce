#pragma once

#include <optional>

#include "foundation/Common.h"

namespace kyv {

/// Where on the edge of the HUD's mini-map the arrow towards the pin goes; none while the pin is in view.
/// `scrolled` holds the window's percents, 0 being left and top. The points are in its content, y upwards.
std::optional<Vec2> tracingArrowPosition(Vec2 scrolled, Size content, Vec2 avatar, Vec2 pin);

}  // namespace kyv
