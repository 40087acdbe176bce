/*
 * Adds an incubator and nests to the common animal house. An egg enters through `incubateEgg`,
 * counts down in `update` and leaves through `hatchEgg` as an animal that follows the avatar.
 * `nestCell` ties a hen's place to a cell, which `harvestPoultry` uses to find the hens to collect
 * from.
 */
#include "world/objects/animals/PoultryHouse.h"

#include "actors/player/Player.h"
#include "foundation/Tables.h"
#include "foundation/Utilities.h"
#include "net/WSManager.h"
#include "systems/game/RequestHooks.h"
#include "systems/items/Backpack.h"
#include "world/objects/animals/Animal.h"

namespace kyv {
namespace {

constexpr int kMostEggs = 5;

}  // namespace

void PoultryHouse::update(float dt) {
    AnimalHouse::update(dt);
    for (const auto& egg : incubator) {
        // An egg that has reached 0 is not computed again, so it stays ready even if the clock is
        // set back.
        if (egg->remaining != 0) {
            egg->remaining = std::max<std::int64_t>(egg->end - currentTimeMillis(), 0);
        }
    }
}

bool PoultryHouse::incubateEgg(Item* egg) {
    // One egg for each level.
    if (!egg || std::ssize(incubator) >= std::min(houseLevel, kMostEggs)) {
        return false;
    }
    const std::int64_t now = currentTimeMillis();
    const int slot = egg->uniqueId;
    incubator.push_back(std::make_shared<IncubatorEntry>(
        IncubatorEntry{0, egg->value(0), now, now + egg->value(2), egg->value(2), this}));
    --egg->amount;
    Backpack::instance->callbackUpdate(egg, true);
    // The entry is queued before the request is sent, so it is already waiting when the reply
    // comes.
    WSManager::instance->hatchReplyQueue.push(incubator.back());
    RequestHooks::instance->hatch(slot + 1, objectId, mapId());
    return true;
}

void PoultryHouse::hatchEgg() {
    auto egg = incubator.begin();
    while (egg != incubator.end() && Player::instance->canLeadAnotherAnimal()) {
        // Without the server's id the egg could not be reported as hatched.
        if ((*egg)->remaining != 0 || (*egg)->id == 0) {
            // An egg that is not ready is passed over and does not hold up those behind it.
            ++egg;
            continue;
        }
        Player::instance->spawnAnimal((*egg)->animalType);
        RequestHooks::instance->finishHatch((*egg)->id);
        egg = incubator.erase(egg);
    }
}

std::optional<Vec2> PoultryHouse::nestCell(int placeIndex) const {
    if (placeIndex < 0) {
        return std::nullopt;
    }
    // A house or a hen beyond the list shares the nests that there are.
    const std::vector<Vec2>& nests =
        henHousePosList[std::clamp<std::ptrdiff_t>(houseLevel - 1, 0, std::ssize(henHousePosList) - 1)];
    // With 5 nests, place 7 gets nest 2.
    return nests[placeIndex % nests.size()];
}

void PoultryHouse::harvestPoultry(int col, int row) {
    for (Animal* hen : houseAnimals) {
        // Hens may share a nest, so the loop goes on after a match. A hen without a place has no
        // cell and never matches.
        if (hen->productCount > 0 && nestCell(hen->placeIndex) == Vec2{col, row}) {
            hen->harvest();
        }
    }
}

}  // namespace kyv
