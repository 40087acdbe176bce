#pragma once

#include <cstdint>

#include "systems/items/Item.h"
#include "world/objects/MapObject.h"

namespace kyv {

/// An item on the ground. It hops up, lands and bobs until it expires or is picked up, and then flies to the avatar.
/// Steps on the object workers.
class DropItem : public MapObject {
public:
    enum class State { New = 0, Flying = 1, Landed = 2, Collected = 3 };

    static Ref<DropItem> create() { return make<DropItem>(); }
    DropItem();

    void update(float dt) override;
    void setData(const Item& carried);
    /// False, and nothing changes, unless it has landed and the backpack has room. Main thread.
    bool pickUp();
    /// As `pickUp`, for its owner only.
    bool autoPickUp();

    Item item;
    State dropState = State::New;
    std::int64_t expiredTime = 0;
    std::int64_t ownerId = 0;
    bool canAutoPickUp = false;
    int sourcePortalId = -1;
    int sourceObjectId = -1;

protected:
    /// Out of the scene a drop that has landed has nothing to do until it runs out.
    std::optional<std::int64_t> idleUntil() const override;

private:
    void lie(float dt);
    void flyToPlayer(float dt);
    void showAtHeight(float height);
    bool canBeTaken() const;
    void collect();
    void unregister();

    float verticalSpeed_ = 0;
    float height_ = 0;
    float bobPhase_ = 0;
};

}  // namespace kyv
