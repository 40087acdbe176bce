#pragma once

#include "world/objects/props/MapProp.h"

namespace kyv {

/// A lamp that the server lights.
class MapLight : public MapProp {
public:
    static constexpr int kLitItemId = 49003;

    static Ref<MapLight> create() { return make<MapLight>(); }
    void setType(int itemId) override;

    bool lit = false;  ///< Once lit it stays so.
};

}  // namespace kyv
