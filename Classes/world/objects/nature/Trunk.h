#pragma once

#include "world/objects/nature/MultiBlockResource.h"

namespace kyv {

/// A fallen trunk for the axe.
class Trunk : public MultiBlockResource {
public:
    static Ref<Trunk> create() { return make<Trunk>(); }
    void initState() override;
    bool checkPlayerCollision(float x, float y) const override;
    void updateBoundary() override;

    /// Shows the blow. Every axe is good enough.
    void hack(int power);

protected:
    void reportCleared(bool asGuest) override;
};

}  // namespace kyv
