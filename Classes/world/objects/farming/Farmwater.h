#pragma once

#include "world/objects/MapObject.h"

namespace kyv {

/// The dark patch under a watered crop.
class Farmwater : public MapObject {
public:
    static Ref<Farmwater> create() { return make<Farmwater>(); }
    Farmwater() { showFrame("farmwet"); }

    /// It lies on the soil and under everything else, wherever it is.
    void setPos(Vec2 position, bool /*updateZ*/) override {
        constexpr float kDepth = 65530;
        constexpr int kOrder = 6;
        MapObject::setPos(position, false);
        setZ(kDepth, kOrder);
    }
};

}  // namespace kyv
