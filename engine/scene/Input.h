#pragma once

#include <string_view>

#include "engine/core/Geometry.h"
#include "engine/core/Subscription.h"

namespace engine {

enum class TouchPhase { Began, Moved, Ended, Cancelled };

/// One finger, or the mouse. Points are on the screen in design units, y up from the lower-left corner.
struct Touch {
    int id = 0;
    TouchPhase phase = TouchPhase::Began;
    Vec2 position;
    Vec2 previous;
    Vec2 start;

    Vec2 delta() const { return position - previous; }
};

// clang-format off
enum class Key : std::uint8_t {
    None,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Digit0, Digit1, Digit2, Digit3, Digit4, Digit5, Digit6, Digit7, Digit8, Digit9,
    Up, Down, Left, Right, Home, End, PageUp, PageDown,
    Space, Enter, Escape, Tab, Backspace, Delete, Shift, Control, Alt,
    Comma, Period, Slash, Semicolon, Minus, Equal,
    KeypadPlus, KeypadMinus, KeypadEnter,
};
// clang-format on

/// Touches and keys. The host and the tests queue them; the next tick delivers them. Main thread.
namespace input {

/// Hears keys go down (true) and up (false), except while a text field has the focus.
Subscription watchKeys(std::function<void(Key, bool)> listener, const Object* owner = nullptr);
/// Hears every release, swallowed or not, after the touched nodes have.
Subscription watchReleases(std::function<void(const Touch&)> listener, const Object* owner = nullptr);

void queueTouch(int id, TouchPhase phase, Vec2 position);
/// `notches` is positive away from the user.
void queueWheel(Vec2 position, float notches);
void queueKey(Key key, bool down);
/// Typed or pasted text, for the field that has the focus.
void queueText(std::string_view text);
/// What the input method shows before the text is committed.
void queueComposition(std::string_view text);

}  // namespace input
}  // namespace engine
