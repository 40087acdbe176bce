// Replies about who lives in which room.

#include "actors/npc/Npc.h"
#include "engine/io/Json.h"
#include "foundation/Fields.h"
#include "net/WSManager.h"
#include "systems/cards/CharacterSystem.h"
#include "systems/game/GameHooks.h"
#include "world/GameMap.h"
#include "world/objects/buildings/Hotel.h"

namespace kyv {
namespace {

// Passed as the fallback when a room's entry is read, so that a missing entry is not taken for id
// 0.
constexpr int kNobody = -1;

// A missing map, a missing building and a building of another type all end in the same warning and
// a null result, since dynamic_cast also yields null for the wrong type. Callers must test the
// result.
template <class Lodging>
Lodging* findLodging(int mapId, int buildingId) {
    const GameMap* map = GameHooks::instance->getMapById(mapId);
    auto* lodging = map ? dynamic_cast<Lodging*>(map->getBuildingById(buildingId)) : nullptr;
    if (!lodging) {
        log::warning("building {} of map {} has no rooms", buildingId, mapId);
    }
    return lodging;
}

void moveCardIn(House& house, int cardId, int room) {
    if (CharacterCard* card = CharacterSystem::instance->getById(cardId)) {
        house.setCard(card, room, false);
    } else {
        log::warning("the unknown card {} gets no room", cardId);
    }
}

// The house may be null, because lodge hands on the result of findLodging untested. That failure
// is already logged there, so it passes silently here.
void moveNpcIn(House* house, int npcId, int room) {
    Npc* npc = GameHooks::instance->getNpcById(npcId);
    if (!npc) {
        log::warning("the unknown NPC {} gets no room", npcId);
    } else if (house) {
        house->setNpc(npc, room);
    }
}

// In an arrival, roomId names the building and roomIndex the room inside it.
void lodge(const Json& arrival) {
    moveNpcIn(findLodging<House>(arrival["mapIndex"].asInt(), arrival["roomId"].asInt()), arrival["id"].asInt(),
              arrival["roomIndex"].asInt());
}

}  // namespace

void WSManager::processGetRoom(const std::string& payload) {
    const Json reply = Json::parse(payload);
    House* house = findLodging<House>(reply["mapIndex"].asInt(), reply["id"].asInt());
    if (!house) {
        return;
    }
    for (int room = 0; room < std::ssize(reply["npcRoom"].items()); ++room) {
        // The NPC has precedence, and the card is read when there is none. With npcRoom [5, -1]
        // and cardRoom [8, 3], NPC 5 gets room 0 and card 3 gets room 1; card 8 is never looked
        // at.
        if (const int npcId = reply["npcRoom"][room].asInt(kNobody); npcId >= 0) {
            moveNpcIn(house, npcId, room);
        } else if (const int cardId = reply["cardRoom"][room].asInt(kNobody); cardId != kNobody) {
            moveCardIn(*house, cardId, room);
        }
    }
}

void WSManager::processNewNpcCallback(const std::string& payload) {
    const Json list = Json::parse(payload);
    for (const Json& arrival : list.items()) {
        if (Npc* npc = GameHooks::instance->addNewNpc(arrival["id"].asInt())) {
            npc->addFavor(arrival["approve"].asInt());
            npc->mapIndex = arrival["mapIndex"].asInt();
            npc->lastTalkTime = arrival["lastTalkTime"].asInt64();
        }
        // Runs even if addNewNpc returned null. The NPC is looked up again by its id, so one that
        // is already known still gets its room.
        lodge(arrival);
    }
}

void WSManager::processNpcCheckinCallback(const std::string& payload) {
    const Json list = Json::parse(payload);
    std::ranges::for_each(list.items(), lodge);
}

void WSManager::processGetLimitRoom(const std::string& payload) {
    const Fields fields = Fields::first(3, payload);
    if (fields.size() < 3) {
        return logRejected(WSCommand::GET_LIMIT_ROOM, payload);
    }
    // The payload names the building first and the map second, the reverse of findLodging's
    // parameters.
    Hotel* hotel = findLodging<Hotel>(fields.intAt(1), fields.intAt(0));
    if (!hotel) {
        return;
    }
    const Json reply = Json::parse(fields[2]);
    // Each list names every room; one that stops short would leave a guest without the expiry that keeps it, and the
    // hotel would charge for a renewal at once.
    const auto covers = [&](const char* key) {
        return reply[key].isArray() && std::ssize(reply[key].items()) >= hotel->roomCount;
    };
    // With a roomCount of 4, a list of three entries rejects the reply before a single room is
    // changed.
    if (!covers("expire") || !covers("cardRoom")) {
        return logRejected(WSCommand::GET_LIMIT_ROOM, payload);
    }
    for (int room = 0; room < hotel->roomCount; ++room) {
        // An expiry of 0 is passed on; a missing or negative one leaves the room's time as it was.
        if (const std::int64_t expiry = reply["expire"][room].asInt64(-1); expiry >= 0) {
            hotel->setRoomTime(room, expiry);
        }
        // The room's expiry is set by now. If the card moved in first, it would briefly be a guest
        // without one.
        if (const int cardId = reply["cardRoom"][room].asInt(kNobody); cardId >= 0) {
            moveCardIn(*hotel, cardId, room);
        }
    }
}

}  // namespace kyv
