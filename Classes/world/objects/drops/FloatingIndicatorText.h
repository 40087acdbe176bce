#pragma once

#include <string_view>

#include "engine/ui/Text.h"
#include "foundation/Common.h"

namespace kyv {

/// A text on the map that drifts and fades, and removes itself when it is invisible or 5 s old. Main thread.
class FloatingIndicatorText : public ui::Text {
public:
    /// `velocity` is in pixels, and `fadeRate` in whole opacities, a second; a negative rate fades out.
    FloatingIndicatorText(std::string_view text, float fontSize, Vec2 velocity, float fadeRate);

    void update(float dt) override;

private:
    Vec2 velocity_;
    float fadeRate_;
    float age_ = 0;
};

}  // namespace kyv
