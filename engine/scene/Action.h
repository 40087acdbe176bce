#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "engine/core/Geometry.h"
#include "engine/core/Ref.h"

namespace engine {

class Node;
class SpriteFrame;

/// What an action is running on.
struct ActionTarget {
    Node& node;
    const bool& stopped;  ///< Becomes true when a callback stops the action or cleans the node up.
};

/// A change over time, run by `Node::runAction`. It is a value: a copy of one that has not run starts afresh.
/// Each call advances it by the given seconds; once it has finished it returns the time that it did not need.
using Action = std::function<std::optional<float>(const ActionTarget&, float)>;

enum class Ease { Linear, ExpoIn, ExpoOut, ExpoInOut, CubicIn, CubicOut, CubicInOut };

namespace act {

Action delay(float seconds);
Action call(std::function<void()> callback);
Action sequence(std::vector<Action> steps);
/// All at once; it ends with the longest.
Action spawn(std::vector<Action> parts);
Action repeat(const Action& action, int times);
Action forever(const Action& action);

/// Moves add to each other and to changes of position made while they run.
Action moveBy(float seconds, Vec2 offset, Ease ease = Ease::Linear);
Action moveTo(float seconds, Vec2 position, Ease ease = Ease::Linear);
Action scaleTo(float seconds, float scale, Ease ease = Ease::Linear);
Action scaleTo(float seconds, Vec2 scale, Ease ease = Ease::Linear);
Action fadeTo(float seconds, int opacity, Ease ease = Ease::Linear);
inline Action fadeIn(float seconds) { return fadeTo(seconds, 255); }
inline Action fadeOut(float seconds) { return fadeTo(seconds, 0); }
Action tintTo(float seconds, Color color, Ease ease = Ease::Linear);
/// Shows the frames in turn on a `Sprite`, and stays on the last.
Action animate(std::vector<Ref<SpriteFrame>> frames, float secondsPerFrame);
/// Removes the node with clean-up.
Action removeSelf();
/// Calls `apply` with the eased progress, ending on exactly 1.
Action tween(float seconds, std::function<void(Node&, float)> apply, Ease ease = Ease::Linear);

}  // namespace act
}  // namespace engine
