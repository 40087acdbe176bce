#pragma once

#include "world/objects/ambient/Flutterer.h"

namespace kyv {

/// A bee, dragonfly or butterfly with a skeleton: it flies in, rests and flutters. It is stepped by the workers.
class AnimalAir : public Flutterer {
public:
    static Ref<AnimalAir> create() { return make<AnimalAir>(); }
    void setType(int type);
    void updateBoundary() override;
    /// It flies well above whatever stands at that depth.
    void setZ(float z, int order) override;
    void update(float dt) override;

private:
    enum class State { Start, FlyIn, Rest, PlanFlutter, Flutter };

    int airType_ = 0;
    State airState_ = State::Start;
};

}  // namespace kyv
