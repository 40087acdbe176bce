#pragma once

#include "world/objects/props/MapProp.h"

namespace kyv {

/// The stairs of a mine, locked or open, lying flat under everything.
class MinePortal : public MapProp {
public:
    static Ref<MinePortal> create() { return make<MinePortal>(); }
    void setType(int itemId) override;
};

}  // namespace kyv
