#pragma once

#include "world/objects/animals/Animal.h"

namespace kyv {

/// A farm animal of the hen house. While it has produce, an egg and a badge show at its nest.
class Poultry : public Animal {
public:
    static Ref<Poultry> create() { return make<Poultry>(); }
    void update(float dt) override;
    void harvest() override;
    void destroy() override;

    /// The count on the badge; 0 while there is none.
    int badgeCount() const { return badgeCount_; }

private:
    void showBadge();
    void takeBadgeDown();

    Ref<MapObject> egg_;
    Ref<MapObject> badge_;
    int badgeCount_ = 0;
};

}  // namespace kyv
