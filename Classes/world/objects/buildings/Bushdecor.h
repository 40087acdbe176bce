#pragma once

#include "world/objects/buildings/Building.h"

namespace kyv {

/// An ornamental plant that sways when the avatar walks through it.
class Bushdecor : public Building {
public:
    static Ref<Bushdecor> create() { return make<Bushdecor>(); }
    void update(float dt) override;

private:
    bool swaying_ = false;
};

}  // namespace kyv
