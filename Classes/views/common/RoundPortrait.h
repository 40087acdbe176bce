#pragma once

#include <string_view>

#include "foundation/Common.h"

namespace engine {
class Node;
class StencilClip;
}  // namespace engine

namespace kyv {

/// Puts `picture` in the middle of `frame`, scaled and clipped to a circle of `radius`, in place of the one that the
/// frame held before. Main thread.
StencilClip& showRoundPortrait(Node& frame, std::string_view picture, float radius, float scale);

}  // namespace kyv
