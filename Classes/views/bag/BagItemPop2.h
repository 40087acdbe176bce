#pragma once

#include "views/bag/ItemDetailsView.h"

namespace kyv {

/// The details of a tool that carries something: a can's water, or the bait of a rod, cage or trap. Main thread.
class BagItemPop2 : public ItemDetailsView {
public:
    static Ref<BagItemPop2> create();

    static constexpr bool takesBait(ItemType type) {
        return type == ItemType::FishingRod || type == ItemType::CrabCage || type == ItemType::HuntingTrap;
    }

protected:
    void bindEvents() override;
    void show(const Item& item) override;

private:
    void takeBaitOff();
};

}  // namespace kyv
