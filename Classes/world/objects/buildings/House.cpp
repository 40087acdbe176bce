/*
 * Keeps rooms, residents and counts in step: a room stores its resident's id, and the resident
 * stores the house and room index. The place methods choose a free room and leave the old house
 * first, then hand over to the set methods, which fill a given room. Rooms are emptied through
 * evict, which undoes both sides and the counts.
 */
#include "world/objects/buildings/House.h"

#include "actors/npc/Npc.h"
#include "systems/cards/CharacterCard.h"
#include "systems/cards/CharacterSystem.h"
#include "systems/game/GameHooks.h"
#include "systems/game/RequestHooks.h"
#include "systems/missions/MissionSystem.h"

namespace kyv {

void House::setBuildingId(int itemId) {
    Building::setBuildingId(itemId);
    roomCount = std::clamp(itemValue(1), 0, kMaxRooms);
    // Item value 2 is the share of rooms withheld from townsfolk: 6 rooms with a value of 4 leave
    // 2 for them. The clamp keeps the result between 0 and roomCount.
    npcRoomCount = roomCount - std::clamp(itemValue(2), 0, roomCount);
    sortOrder = itemValue(3);
}

bool House::checkRoomIndex(int roomIndex) const {
    if (roomIndex < 0 || roomIndex >= roomCount) {
        log::warning("house {} has no room {}", objectId, roomIndex);
        return false;
    }
    return true;
}

int House::firstFreeRoom() const {
    for (int i = 0; i < roomCount; ++i) {
        if (rooms[i].kind == RoomKind::FREE) {
            return i;
        }
    }
    return -1;
}

void House::evict(int roomIndex) {
    HouseRoom& room = rooms[roomIndex];
    if (room.kind == RoomKind::CARD) {
        CharacterCard* card = CharacterSystem::instance->getById(room.residentId);
        // A resident that already points to another house keeps that link; just this room is
        // cleared.
        if (card && card->getHouse() == this) {
            card->setHouse(nullptr, -1);
        }
        // The count follows occupied rooms, so it drops even if the card can no longer be found.
        --residentCount;
    } else if (room.kind == RoomKind::NPC) {
        Npc* npc = GameHooks::instance->getNpcById(room.residentId);
        if (npc && npc->house == this) {
            npc->house = nullptr;
            npc->room = -1;
        }
        --residentCount;
        --npcCount;
    }
    room = {};
}

int House::evict(RoomKind kind, int residentId) {
    int cleared = 0;
    // The search goes on after a match, because setCard does not clear a room the card already had
    // here.
    for (int i = 0; i < roomCount; ++i) {
        if (rooms[i].kind == kind && rooms[i].residentId == residentId) {
            evict(i);
            ++cleared;
        }
    }
    return cleared;
}

void House::placeCard(CharacterCard* card) {
    // Without a free room a card that lives here may still go on, since leaving frees its own
    // room. With 3 rooms, one its own and two locked, it leaves and moves back into the same one.
    if (!card || residentCount >= roomCount || (firstFreeRoom() < 0 && card->getHouse() != this)) {
        return;
    }
    if (House* old = card->getHouse()) {
        old->removeCard(card, false);
    }
    setCard(card, firstFreeRoom(), true);
}

void House::setCard(CharacterCard* card, int roomIndex, bool notify) {
    if (!card || !checkRoomIndex(roomIndex)) {
        return;
    }
    // Evicting comes before the link is set: if the card already has this very room, evict would
    // otherwise wipe the new link.
    evict(roomIndex);
    rooms[roomIndex] = {card->id, RoomKind::CARD};
    card->setHouse(this, roomIndex);
    ++residentCount;
    if (notify) {
        RequestHooks::instance->checkIn(card->id, objectId, mapId(), roomIndex);
        MissionSystem::getInstance()->cardsettle(card->id);
    }
}

void House::removeCard(CharacterCard* card, bool notify) {
    if (!card) {
        return;
    }
    for (int cleared = evict(RoomKind::CARD, card->id); cleared > 0; --cleared) {
        card->setHouse(nullptr, -1);
        if (notify) {
            RequestHooks::instance->cardCheckOut(card->id);
        }
    }
}

void House::placeNpc(Npc* npc) {
    // Townsfolk have their own limit besides free rooms; setNpc does not check it.
    if (!npc || npcCount >= npcRoomCount || (firstFreeRoom() < 0 && npc->house != this)) {
        return;
    }
    if (House* old = npc->house) {
        old->removeNpc(npc);
    }
    setNpc(npc, firstFreeRoom());
}

void House::setNpc(Npc* npc, int roomIndex) {
    if (!npc || !checkRoomIndex(roomIndex)) {
        return;
    }
    evict(roomIndex);
    rooms[roomIndex] = {npc->npcId, RoomKind::NPC};
    npc->house = this;
    npc->room = roomIndex;
    ++residentCount;
    ++npcCount;
}

void House::removeNpc(Npc* npc) {
    if (npc && evict(RoomKind::NPC, npc->npcId) > 0) {
        npc->house = nullptr;
        npc->room = -1;
    }
}

void House::removeAllResidents() {
    for (int i = 0; i < roomCount; ++i) {
        // evict leaves a room FREE, so locked rooms are skipped to stay locked.
        if (rooms[i].kind != RoomKind::LOCKED) {
            evict(i);
        }
    }
}

bool House::checkRoomEmpty() const {
    return std::none_of(rooms.begin(), rooms.end(), [](const HouseRoom& room) { return room.kind == RoomKind::CARD; });
}

}  // namespace kyv
