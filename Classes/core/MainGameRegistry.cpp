/*
 * Creates, finds and removes the characters and animals that the game keeps by id, and loads two
 * building tables from JSON. The creating methods hand a new object to addUpdate and, except for
 * pets, also store it in a table, whose reference keeps it alive after the local one ends. The
 * lookups read the same tables and give null for an unknown id.
 */
#include "core/MainGame.h"

#include <limits>

#include "actors/animals/PetObj.h"
#include "actors/npc/Npc.h"
#include "actors/player/Player.h"
#include "core/LowestFreeId.h"
#include "engine/io/Json.h"
#include "foundation/Tables.h"
#include "world/GameMap.h"
#include "world/objects/animals/Animal.h"

namespace kyv {

// If creation fails, nothing is registered and null is returned.
Npc* MainGame::addNewNpc(int npcId) {
    const Ref<Npc> npc = Npc::createNpc(npcId);
    if (npc) {
        addUpdate(npc);
        npcTable[npcId] = npc;
    }
    return npc;
}

Npc* MainGame::getNpcById(int npcId) const { return valueOr(npcTable, npcId); }

std::vector<Npc*> MainGame::getNpcList() const {
    std::vector<Npc*> npcs;
    for (const auto& [id, npc] : npcTable) {
        if (npc) {
            npcs.push_back(npc);
        }
    }
    return npcs;
}

Npc* MainGame::addNewOtherPlayer(int playerId) {
    // Keeps the sum below from overflowing: the largest id let through gives exactly the maximum
    // int.
    if (playerId < 0 || playerId > std::numeric_limits<int>::max() - kOtherPlayerIdBase) {
        return nullptr;
    }
    // A player has at most one avatar, so an earlier one is taken off its map before the new one
    // is made.
    removeOtherPlayer(playerId);
    const Ref<Npc> avatar = Npc::createNpc(kOtherPlayerIdBase + playerId);
    if (avatar) {
        addUpdate(avatar);
        otherPlayerTable[playerId] = avatar;
    }
    return avatar;
}

Npc* MainGame::getOtherPlayer(int playerId) const { return valueOr(otherPlayerTable, playerId); }

void MainGame::removeOtherPlayer(int playerId) {
    // This reference keeps the avatar alive through the steps below, after the map and the table
    // have let go of it.
    const Ref<Npc> avatar = getOtherPlayer(playerId);
    if (!avatar) {
        return;
    }
    // Not by its recorded map: a move or a teleport may have recorded another map since the team home entered it.
    GameMap::unregisterWherever(*avatar);
    avatar->destroy();
    avatar->removeAllChildren();
    otherPlayerTable.erase(playerId);
}

// Gives a default Vec2 when there is no player.
Vec2 MainGame::avatarPosition() const { return Player::instance ? Player::instance->pos : Vec2{}; }

Box* MainGame::getBox(int boxId) const { return valueOr(boxTable, boxId); }

// Like the two below, it only looks: the id stays free until something is stored under it.
int MainGame::getNewAnimalId() const { return lowestFreeId(animalTable); }

int MainGame::getNewWildAnimalId() const { return lowestFreeId(wildAnimalTable); }

int MainGame::getNewBoxId() const { return lowestFreeId(boxTable); }

// Gives null for a null source or a failed creation. The copy keeps the source's id, so it
// replaces any entry already in animalTable under that id. Health is carried over, while the
// product starts at 0.
Ref<Animal> MainGame::copyAnimal(const Animal* source) {
    Ref<Animal> copy = source ? Animal::createFor(source->animalId) : nullptr;
    if (source && copy) {
        copy->setAnimalId(source->animalId);
        copy->setId(source->getId());
        copy->hp = source->hp;
        copy->setProduct(0);
        addUpdate(copy);
        animalTable[copy->getId()] = copy;
    }
    return copy;
}

// Unlike an animal, the copied pet enters no table here, so the caller has to keep the returned
// reference.
Ref<PetObj> MainGame::copyPet(const PetObj* source) {
    if (!source) {
        return nullptr;
    }
    Ref<PetObj> copy = make<PetObj>();
    copy->setId(source->getId());
    copy->setPetId(source->petId);
    copy->setCameraMask(kWorldCameraMask);
    addUpdate(copy);
    return copy;
}

// Replaces the whole table rather than adding to it; if an id occurs twice, the later row wins.
void MainGame::initBuildingManData(std::string_view text) {
    const Json rows = Json::parse(text);
    buildingManInfo_.clear();
    for (const Json& row : rows.items()) {
        buildingManInfo_[row["id"].asInt()] = {row["x1"].asInt(), row["y1"].asInt(), row["x2"].asInt(),
                                               row["y2"].asInt(), row["sx2"].asInt()};
    }
}

// Reloads in the same way as the building table, with one offset and size for each id.
void MainGame::initMoveCollisionData(std::string_view text) {
    const Json rows = Json::parse(text);
    moveCollisionInfo_.clear();
    for (const Json& row : rows.items()) {
        moveCollisionInfo_[row["id"].asInt()] = {row["offsetX"].asInt(), row["offsetY"].asInt(), row["width"].asInt(),
                                                 row["high"].asInt()};
    }
}

}  // namespace kyv
