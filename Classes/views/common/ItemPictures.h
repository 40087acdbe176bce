#pragma once

#include <string_view>

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "foundation/Common.h"

/// What every cell and pop-up does to show an item. Main thread.
namespace kyv {

/// The frame of a catalogue item, of copper or of jade. An unknown id gets a plain parcel.
std::string iconOf(int itemId);

/// Shows the picture in the middle of `frame`, `lift` above it, in place of the one that it showed before.
ui::Image& showIcon(Node& frame, std::string_view picture, float scale, float lift = 0);
void removeIcon(Node& frame);

/// The number, outlined so that it reads over a picture.
void showAmount(ui::Text& label, int amount);

/// The nearest of the qualities 1 to 3, for which there are frames.
constexpr int framedQuality(int quality) { return std::clamp(quality, 1, 3); }

}  // namespace kyv
