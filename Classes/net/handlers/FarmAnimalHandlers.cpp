/*
 * Turns the server's replies about animals, fodder and eggs into world objects and the contents of
 * buildings. processGetAnimalList fills animalTable in GameHooks, and processGetTrough later finds
 * animals there by id, so the animal list has to be handled first. Fodder amounts go through
 * readFodder into the maps of a building. An egg's entry is either completed or dropped by
 * processHatch, through hatchReplyQueue, or built from a running task by processGetHatchTaskList.
 */
#include "actors/player/Player.h"
#include "engine/io/Json.h"
#include "foundation/Fields.h"
#include "foundation/Tables.h"
#include "foundation/Utilities.h"
#include "net/WSManager.h"
#include "net/handlers/BuildingLookup.h"
#include "net/handlers/MapReply.h"
#include "world/objects/animals/Animal.h"
#include "world/objects/animals/Granary.h"
#include "world/objects/animals/PoultryHouse.h"

namespace kyv {
namespace {

/// Enters the members of an object whose names are fodder ids.
void readFodder(const Json& amounts, std::map<int, int>& table) {
    for (const auto& [fodderId, amount] : amounts.members()) {
        // A negative amount is stored as 0. Kinds that the reply does not name keep their earlier
        // value.
        table[leadingInt(fodderId)] = std::max(amount.asInt(), 0);
    }
}

}  // namespace

void WSManager::processGetAnimalList(const std::string& payload) {
    const Json list = Json::parse(payload);
    for (const Json& record : list.items()) {
        const int templateId = record["animalType"].asInt();
        const Ref<Animal> animal = Animal::createFor(templateId);
        if (!animal) {
            log::warning("animal {} is of the unknown kind {}", record["id"].asInt(), templateId);
            continue;
        }
        animal->setAnimalId(templateId);
        animal->setId(record["id"].asInt());
        animal->setProduct(record["product"]["id"].asInt());
        animal->hp = record["hp"].asFloat();
        animal->growthProgress = timeFrom(record["growthTime"]);
        animal->lastUpdate = timeFrom(record["lastUpdateTime"]);
        animal->friendship = record["approve"].asInt();
        if (const int fodderId = record["currentFeedId"].asInt(); fodderId >= 1) {
            animal->setCurrentFodderId(fodderId);
            // The meal is stored relative to lastUpdate, which must therefore be set first: a meal
            // at 5000 and an update at 8000 give -3000.
            animal->setMealOffset(timeFrom(record["lastEatTime"]) - animal->lastUpdate);
        }
        GameHooks::instance->addUpdate(animal);
        GameHooks::instance->animalTable[animal->getId()] = animal;
    }
}

void WSManager::processGetFollowList(const std::string& payload) {
    for (const int templateId : Json::parse(payload).asInts()) {
        Player::instance->spawnAnimal(templateId);
    }
}

void WSManager::processGetTrough(const std::string& payload) {
    const Json reply = Json::parse(payload);
    auto* house = namedBuilding<AnimalHouse>(reply["mapIndex"].asInt(), reply["id"].asInt());
    if (!house) {
        return;
    }
    for (const int id : reply["animalList"].asInts()) {
        // An id that is not in animalTable is passed over, and the rest are still housed.
        if (const Ref<Animal> animal = valueOr(GameHooks::instance->animalTable, id)) {
            house->addAnimal(animal, id);
        }
    }
    readFodder(reply["fodder"], house->fodderAmount);
    readFodder(reply["maxFodderSize"], house->fodderCapacity);
    house->showTroughPrompt();
}

void WSManager::processGetFeedBin(const std::string& payload) {
    const Json reply = Json::parse(payload);
    if (auto* silo = namedBuilding<Granary>(reply["mapIndex"].asInt(), reply["id"].asInt())) {
        readFodder(reply["fodder"], silo->fodderStock);
        readFodder(reply["maxFodderSize"], silo->fodderKinds);
    }
}

void WSManager::processHatch(const std::string& payload) {
    const std::shared_ptr<IncubatorEntry> egg = hatchReplyQueue.take().lock();
    if (!egg) {
        return;
    }
    egg->id = Json::parse(payload)["id"].asInt();
    // An id of 0 means that the server refused the egg. The local shared_ptr keeps the entry alive
    // while it is erased from the house.
    if (egg->id == 0) {
        if (PoultryHouse* house = egg->house) {
            std::erase(house->incubator, egg);
        }
        // The server still has the egg that was taken from the backpack here.
        getBackpack();
    }
}

void WSManager::processGetHatchTaskList(const std::string& payload) {
    // Read once, so that the time left of all tasks is measured from the same moment.
    const std::int64_t now = currentTimeMillis();
    const Json list = Json::parse(payload);
    for (const Json& task : list.items()) {
        if (auto* house = namedBuilding<PoultryHouse>(task["mapIndex"].asInt(), task["troughId"].asInt())) {
            const std::int64_t start = timeFrom(task["startTime"]);
            // A start of 1000 and a duration of 5000 end at 6000. At 4000 there are 2000 left, and
            // at 9000 the time left is held at 0 instead of going negative.
            const std::int64_t end = start + timeFrom(task["spendTime"]);
            house->incubator.push_back(
                std::make_shared<IncubatorEntry>(IncubatorEntry{task["id"].asInt(), task["animalType"].asInt(), start,
                                                                end, std::max<std::int64_t>(end - now, 0), house}));
        }
    }
}

}  // namespace kyv
