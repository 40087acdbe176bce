#pragma once

#include "world/objects/ambient/Creature.h"

namespace kyv {

/// A cloud's shadow that drifts west across the map, again and again.
class Cloud : public Creature {
public:
    static Ref<Cloud> create() { return make<Cloud>(); }
    /// The parent map must be set first.
    void setType(int kind);
    void update(float dt) override;

private:
    float frameWidth_ = 0;
    float speed_ = 0;
};

}  // namespace kyv
