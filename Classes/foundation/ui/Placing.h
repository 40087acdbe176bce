#pragma once

#include <functional>
#include <string>

#include "engine/ui/Widget.h"
#include "foundation/Common.h"

/// Short forms for the nodes that screens make in code. Main thread.
namespace kyv {

class PLabel;

inline constexpr Vec2 kLeftMiddle{0, 0.5f};

/// Adds a `T` with that anchor at that position.
template <class T, class... Args>
T& addAt(Node& parent, Vec2 position, Vec2 anchor, Args&&... args) {
    T& node = parent.add<T>(std::forward<Args>(args)...);
    node.setAnchor(anchor);
    node.setPosition(position);
    return node;
}

/// Adds a black label.
PLabel& addLabel(Node& parent, const std::string& text, float fontSize, Vec2 position = {}, Vec2 anchor = kCenter);

/// Makes the widget take touches, and calls `action` for each that ends on it.
void onReleaseOf(ui::Widget& widget, std::function<void()> action);

}  // namespace kyv
