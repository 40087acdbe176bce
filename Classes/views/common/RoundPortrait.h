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
/// The same with a node of the caller's, placed by the caller in the frame's space: a skeleton, say.
StencilClip& showRoundPortrait(Node& frame, Node& content, float radius);

}  // namespace kyv
