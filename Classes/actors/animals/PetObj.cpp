/*
 * Places pets at home and in the avatar's line, and connects PetWorld to the loaded maps and the
 * avatar. A static initialiser fills PetWorld's functions, which look up the map or avatar at the
 * time of each call. A pet is created and registered first, then given its kind, which loads its
 * skeleton; setState may move it to a wander cell, and every move goes through setPos, which also
 * sets its drawing order.
 */
#include "actors/animals/PetObj.h"

#include <fmt/format.h>

#include "actors/player/Player.h"
#include "engine/animation/Skeleton.h"
#include "foundation/Tables.h"
#include "foundation/Utilities.h"
#include "systems/game/GameHooks.h"
#include "systems/pets/AnimalModel.h"
#include "systems/pets/PetProvider.h"
#include "systems/pets/PetWorld.h"
#include "world/GameMap.h"

namespace kyv {
namespace {

constexpr float kHalfBox = 50;
/// A pet at home is drawn as if it stood this far below its foot.
constexpr int kHomeOrderOffset = 65;
constexpr float kHomeDepthOffset = 1072;

GameMap* loadedMap(int mapId) { return GameHooks::instance ? GameHooks::instance->getMapById(mapId) : nullptr; }

// The variable exists only for its initialiser, which installs the functions when the program's
// statics are set up.
[[maybe_unused]] const bool petWorldFilled = [] {
    PetWorld::petsOn = [](int mapId) {
        std::vector<int> ids;
        if (const GameMap* map = loadedMap(mapId)) {
            for (const auto& [id, object] : map->objectsOf(MapObjectKind::Pet)) {
                ids.push_back(id);
            }
        }
        // The ids are copied out, so a caller can remove pets while walking this list. A map that
        // is not loaded gives an empty one.
        return ids;
    };
    PetWorld::removePet = [](int mapId, int id) {
        // The house entry goes even when the map is not loaded; only the figure depends on the
        // map.
        GameHooks::instance->petHouseTable.erase(id);
        if (GameMap* map = loadedMap(mapId)) {
            map->removePet(id);
        }
    };
    PetWorld::spawnPet = [](int mapId, const PetHouse& house) {
        if (GameMap* map = loadedMap(mapId)) {
            map->spawnPet(house.id, house.petId, house.petDataId, house.guardianRange);
        }
    };
    PetWorld::clearFollowPets = [] {
        if (Player* player = Player::instance) {
            player->clearFollowPet();
        }
    };
    PetWorld::spawnFollowPet = [](const Pet& record) {
        Player* player = Player::instance;
        if (!player || !player->currentMap) {
            return;
        }
        const Ref<PetObj> pet = PetObj::create();
        pet->setId(record.id);
        pet->setPetId(record.petId);
        pet->setCameraMask(player->cameraMask());
        // A pet that the avatar refuses lives nowhere, so it goes at once.
        if (!player->spawnFollowPet(pet)) {
            log::warning("pets: the avatar leads no further pet than {}", player->maxFollowPets);
            GameHooks::instance->removeUpdate(pet);
        }
    };
    return true;
}();

}  // namespace

Ref<PetObj> PetObj::create() {
    Ref<PetObj> pet = make<PetObj>();
    if (GameHooks::instance) {
        GameHooks::instance->addUpdate(pet);
    }
    return pet;
}

void PetObj::setPetId(int id) {
    petId = id;
    petData = PetProvider::getInstance()->getById(id);
    setFrames(id);
}

void PetObj::setFrames(int id) {
    useTransparentFrames();
    facing = Direction::Down;
    collisionRect = {collisionRect.origin(), valueOr(animalBoxMap, fmt::format("p{}-1", id))};
    // std::exchange returns the old flag, so only the first call loads a skeleton. A later call
    // still looks up the collision box, under a key such as "p3-1" for id 3.
    if (!std::exchange(spineRequested_, true)) {
        loadSpine(fmt::format("spine/pet/{}", id), [this] { playSpine("idle_left", true); });
    }
}

void PetObj::setState(PETSTATE newState) {
    state = newState;
    setVisible(newState != PETSTATE::Hidden);
    if (newState != PETSTATE::AtHome || wanderCells.empty()) {
        return;
    }
    // The column is in the low 16 bits and the row in the high ones: 0x0005000A is column 10, row
    // 5. The pet is then put at the centre of that cell.
    const std::uint32_t cell = wanderCells[static_cast<std::size_t>(random_.below(std::ssize(wanderCells)))];
    const int col = static_cast<int>(cell & 0xffff);
    const int row = static_cast<int>(cell >> 16);
    setMapPos(col, row);
    setPos({static_cast<float>(col * kTileSize + kTileSize / 2), static_cast<float>(row * kTileSize + kTileSize / 2)},
           true);
}

void PetObj::setPos(Vec2 position, bool /*updateZ*/) {
    // The base is told to leave the depth alone, because it is worked out below.
    MapObject::setPos(position, false);
    const Player* player = Player::instance;
    const int lineLength = player ? player->maxFollowAnimals + player->maxFollowPets : 6;
    // The first in the line is drawn over the second, and every follower over what stands at its row.
    const int offset = lineLength - followIndex + 5;
    if (followIndex < 1) {
        const float foot = position.y + kHomeOrderOffset;
        // At y = 1000 with an offset of 11, the foot is 1065, the depth 65535 - 1065 - 1072 - 11 =
        // 63387 and the order 1076.
        setZ(65535 - foot - kHomeDepthOffset - static_cast<float>(offset), static_cast<int>(foot) + offset);
    } else {
        setZ(kDefaultZ, static_cast<int>(position.y) + offset);
    }
    // Every move sets a box of 100 by 100 around the position, replacing the size that setFrames
    // read.
    collisionRect = {{position.x - kHalfBox, position.y - kHalfBox}, {2 * kHalfBox, 2 * kHalfBox}};
}

void PetObj::updateBoundary() {
    // A skeleton that is absent or hidden gives no useful outline, so the base works out the
    // boundary instead.
    if (spine && spine->isVisible()) {
        return setBoundaryFromSpine();
    }
    MapObject::updateBoundary();
}

}  // namespace kyv
