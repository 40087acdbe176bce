#pragma once

#include "engine/scene/Node.h"

/// Scene files (docs/scenes.md). Each is parsed once and then only instantiated. Main thread.
namespace engine::scenes {

/// A new tree of nodes. Null, and logged, when the file is missing or damaged.
Ref<Node> load(std::string_view file);
/// The file's endless timeline, to be run on a root that `load` gave. Nothing when it has none.
std::optional<Action> timeline(std::string_view file);

}  // namespace engine::scenes
