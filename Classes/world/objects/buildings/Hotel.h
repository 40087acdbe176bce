#pragma once

#include "world/objects/buildings/House.h"

namespace kyv {

/// A house whose rooms are rented by the day. A room that runs out renews itself while a card lives in it, and
/// otherwise locks.
class Hotel : public House {
public:
    static Ref<Hotel> create() { return make<Hotel>(); }
    void setBuildingId(int itemId) override;
    void update(float dt) override;

    /// Pays at once.
    void rentRoom(int roomIndex, int days);
    void setRoomTime(int roomIndex, std::int64_t expiry);

    std::array<std::int64_t, kMaxRooms> roomExpiry{};  ///< 0 for a room never rented.
    int rentPerDay = 0;
};

}  // namespace kyv
