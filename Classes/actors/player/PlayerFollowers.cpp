// The animals and pets that walk in the avatar's trail.

#include "actors/animals/PetObj.h"
#include "actors/player/Player.h"
#include "systems/game/GameHooks.h"
#include "world/GameMap.h"
#include "world/objects/animals/Animal.h"

namespace kyv {

// Filling the whole trail with the current position makes new followers start at the avatar and
// not at an old spot.
void Player::initMoveBuffer() { moveBuffer_.fill(pos); }

// Places start at 1, since 0 would be the avatar's own entry. With the index at 10, place 2 reads
// entry 70, wrapped to the buffer's size.
int Player::trailIndex(int place) const {
    constexpr int kSpacing = 30;
    return (moveBufferIndex_ + kSpacing * place) % kMoveBufferSize;
}

// Animals come before pets, the same order in which updateFollowId numbers them; the two must
// agree.
std::vector<AutoMover*> Player::followers() const {
    std::vector<AutoMover*> line(followAnimals.begin(), followAnimals.end());
    line.insert(line.end(), followPets.begin(), followPets.end());
    return line;
}

void Player::leadFollowers() {
    int place = 0;
    for (AutoMover* follower : followers()) {
        follower->setPos(moveBuffer_[trailIndex(++place)], true);
    }
}

// The count runs on from one list to the other: two animals and a pet get 1, 2 and 3.
void Player::updateFollowId() {
    int place = 0;
    const auto number = [&place](const auto& line) {
        for (const auto& follower : line) {
            follower->followIndex = ++place;
            follower->setPos(follower->getPos(), true);
        }
    };
    number(followAnimals);
    number(followPets);
}

// Gives null, with nothing changed, when no more animals may follow or the animal cannot be
// created.
Animal* Player::spawnAnimal(int animalId) {
    const Ref<Animal> animal = canLeadAnotherAnimal() ? Animal::createFor(animalId) : nullptr;
    if (!animal) {
        return nullptr;
    }
    // Done only for the first follower; later it would pull those already walking onto the avatar.
    if (followers().empty()) {
        initMoveBuffer();
    }
    GameHooks& game = *GameHooks::instance;
    game.addUpdate(animal);
    animal->setAnimalId(animalId);
    // The id must be set before lineUp, which files the animal under it, and the numbering must be
    // done by then too, as it decides the place in the trail.
    animal->setId(game.getNewAnimalId());
    followAnimals.push_back(animal);
    updateFollowId();
    lineUp(*animal);
    return animal;
}

bool Player::spawnFollowPet(PetObj* pet) {
    if (std::ssize(followPets) >= maxFollowPets) {
        return false;
    }
    if (followers().empty()) {
        initMoveBuffer();
    }
    followPets.emplace_back(pet);
    updateFollowId();
    lineUp(*pet);
    return true;
}

void Player::lineUp(Animal& animal) {
    GameHooks::instance->animalTable[animal.getId()] = &animal;
    animal.setPos(moveBuffer_[trailIndex(animal.followIndex)], true);
    currentMap->addAnimal(&animal);
    // From here on the trail alone moves the animal.
    animal.wanderEnabled = false;
    animal.setCameraMask(cameraMask());
}

void Player::lineUp(PetObj& pet) {
    pet.setPos(moveBuffer_[trailIndex(pet.followIndex)], true);
    currentMap->addPet(&pet);
    pet.setCameraMask(cameraMask());
}

// An object belongs to one map for life, so the followers come along as copies. They wait outside a building.
void Player::initFollowPos() {
    // The trail is reset before the outdoor check, so it starts afresh indoors too, though no
    // copies are made there.
    initMoveBuffer();
    if (!currentMap->isOutdoor()) {
        return;
    }
    GameHooks& game = *GameHooks::instance;
    for (Ref<Animal>& animal : followAnimals) {
        // The copy takes over the slot, while `old` keeps the former animal alive until it has
        // been removed from its map.
        const Ref<Animal> old = std::exchange(animal, game.copyAnimal(animal));
        if (GameMap* map = old->parentMap) {
            map->removeAnimal(old->getId());
        }
    }
    for (Ref<PetObj>& pet : followPets) {
        const Ref<PetObj> old = std::exchange(pet, game.copyPet(pet));
        if (GameMap* map = old->parentMap) {
            map->removePet(old->getId());
        }
        // The table must point to the copy, or looking up this id would find the pet left behind.
        // For animals, lineUp does the same.
        game.petHouseTable[pet->getId()] = pet;
    }
    // The numbers must be set before lineUp reads them for each copy's place.
    updateFollowId();
    const auto bringAlong = [this](const auto& line) {
        for (const auto& follower : line) {
            lineUp(*follower);
            follower->setStopFrame(Direction::Up);
        }
    };
    bringAlong(followAnimals);
    bringAlong(followPets);
}

void Player::clearFollowAnimal() {
    // The member list is empty before the first animal is detached, and the list taken out holds
    // the animals until the loop ends.
    for (Animal* animal : std::exchange(followAnimals, {})) {
        animal->detach();
    }
}

void Player::clearFollowPet() {
    for (PetObj* pet : std::exchange(followPets, {})) {
        // A pet must leave both the update list and its map, or it would go on being updated or
        // drawn after it stopped following.
        GameHooks::instance->removeUpdate(pet);
        if (GameMap* map = pet->parentMap) {
            map->removePet(pet->getId());
        }
    }
}

}  // namespace kyv
