#pragma once

#include "world/objects/nature/MultiBlockResource.h"

namespace kyv {

/// A rock for the pickaxe.
class Rock : public MultiBlockResource {
public:
    static Ref<Rock> create() { return make<Rock>(); }
    void initState() override;
    bool checkPlayerCollision(float x, float y) const override;
    void updateBoundary() override;

    /// A pickaxe's blow; true when it counts, which takes more power than `resDef`. The flag has no effect.
    bool mine(int power, bool flag, bool showHurt);

protected:
    void reportCleared(bool asGuest) override;
};

}  // namespace kyv
