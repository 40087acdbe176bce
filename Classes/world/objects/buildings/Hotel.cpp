#include "world/objects/buildings/Hotel.h"

#include "actors/weather/WeatherCalendar.h"
#include "foundation/Utilities.h"
#include "systems/game/GameHooks.h"
#include "systems/game/RequestHooks.h"

namespace kyv {

void Hotel::setBuildingId(int itemId) {
    // A hotel's item values are its rooms and rent, not a house's rooms and order, so the house's reading is passed by.
    Building::setBuildingId(itemId);
    roomCount = std::clamp(itemValue(1), 0, kMaxRooms);
    npcRoomCount = 0;
    rentPerDay = itemValue(2);
    std::fill_n(rooms.begin(), roomCount, HouseRoom{0, RoomKind::LOCKED});
    // Its rentals run out by the clock, so it is stepped although nothing of it moves.
    GameHooks::instance->addUpdate(this);
}

void Hotel::rentRoom(int roomIndex, int days) {
    if (!checkRoomIndex(roomIndex)) {
        return;
    }
    roomExpiry[roomIndex] = currentTimeMillis() + days * kDayMillis;
    if (rooms[roomIndex].kind == RoomKind::LOCKED) {
        rooms[roomIndex].kind = RoomKind::FREE;
    }
    GameHooks::instance->addMoney(-days * rentPerDay, false, true);
    RequestHooks::instance->renewalPostRoom(objectId, mapId(), roomIndex, days);
}

void Hotel::setRoomTime(int roomIndex, std::int64_t expiry) {
    if (!checkRoomIndex(roomIndex)) {
        return;
    }
    if (expiry > currentTimeMillis() && rooms[roomIndex].kind == RoomKind::LOCKED) {
        rooms[roomIndex].kind = RoomKind::FREE;
    }
    roomExpiry[roomIndex] = expiry;
}

void Hotel::update(float dt) {
    Building::update(dt);
    const std::int64_t now = currentTimeMillis();
    for (int i = 0; i < roomCount; ++i) {
        if (roomExpiry[i] >= now) {
            continue;
        }
        if (rooms[i].kind == RoomKind::CARD) {
            afterPass([this, i] { rentRoom(i, 1); });
        } else if (rooms[i].kind == RoomKind::FREE) {
            rooms[i].kind = RoomKind::LOCKED;
        }
    }
}

}  // namespace kyv
