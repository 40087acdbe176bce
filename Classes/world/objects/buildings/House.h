#pragma once

#include <array>

#include "world/objects/buildings/Building.h"

namespace kyv {

class CharacterCard;
class Npc;

enum class RoomKind { FREE = 0, CARD = 1, NPC = 2, LOCKED = 3 };

struct HouseRoom {
    int residentId = 0;  ///< A card's or an NPC's id, by `kind`.
    RoomKind kind = RoomKind::FREE;
};

/// A building in whose rooms character cards and townsfolk live. Each operation changes the room and its resident
/// together.
class House : public Building {
public:
    static constexpr int kMaxRooms = 10;

    static Ref<House> create() { return make<House>(); }
    void setBuildingId(int itemId) override;

    /// Moves the card into the first free room and tells the server. Without such a room nothing changes.
    void placeCard(CharacterCard* card);
    void setCard(CharacterCard* card, int roomIndex, bool notify);
    void removeCard(CharacterCard* card, bool notify);

    void placeNpc(Npc* npc);
    void setNpc(Npc* npc, int roomIndex);
    void removeNpc(Npc* npc);

    void removeAllResidents();
    /// True when no card lives here; townsfolk do not count.
    bool checkRoomEmpty() const;

    std::array<HouseRoom, kMaxRooms> rooms;
    int residentCount = 0;
    int npcCount = 0;
    int roomCount = 0;
    int npcRoomCount = 0;
    int sortOrder = 0;

protected:
    /// Logs an index that names no room.
    bool checkRoomIndex(int roomIndex) const;

private:
    /// -1 when there is none.
    int firstFreeRoom() const;
    void evict(int roomIndex);
    /// Returns the number of rooms that the resident had.
    int evict(RoomKind kind, int residentId);
};

}  // namespace kyv
