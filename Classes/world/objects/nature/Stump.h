#pragma once

#include "world/objects/MapObject.h"

namespace kyv {

/// What a felled tree leaves. It fades when the server reports it cleared.
class Stump : public MapObject {
public:
    enum class State { Standing, Fading, Gone };

    static Ref<Stump> create() { return make<Stump>(); }
    void update(float dt) override;

    /// The hit points are the server's to count.
    void setType(int treeItemId, int hp, int stage, int def);
    bool hack(int power) const { return stumpState == State::Standing && power >= stumpDef; }

    int stumpType = 0;
    int stumpStage = 0;
    State stumpState = State::Standing;
    int stumpDef = 0;
};

}  // namespace kyv
