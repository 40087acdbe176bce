#pragma once

#include <cstdint>

#include "engine/scene/Sprite.h"
#include "foundation/Common.h"

namespace kyv {

/// A sprite that removes itself once the game clock has passed `endTime`.
class TempDurationSprite : public Sprite {
public:
    static Ref<TempDurationSprite> create() { return make<TempDurationSprite>(); }
    TempDurationSprite();
    void update(float dt) override;

    std::int64_t endTime = 0;
};

}  // namespace kyv
