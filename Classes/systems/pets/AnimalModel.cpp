/*
 * Keeps the client's copy of pets and pet houses, and passes pet actions to the server. The
 * `req...` methods send commands; the replies come back through the callbacks bound in `init`,
 * which refill the lists, drive the pets shown through the `PetWorld` hooks, and send events to
 * the views. Pet actions are also reported to the mission system, some with the request and some
 * on the reply. `init` must run before replies can have any effect.
 */
#include "systems/pets/AnimalModel.h"

#include <algorithm>
#include <climits>

#include "engine/core/Log.h"
#include "engine/io/Json.h"
#include "foundation/Fields.h"
#include "foundation/events/EventNames.h"
#include "foundation/ui/MsgMgr.h"
#include "systems/game/GameHooks.h"
#include "systems/game/RequestHooks.h"
#include "systems/items/Backpack.h"
#include "systems/missions/MissionSystem.h"
#include "systems/pets/PetWorld.h"
#include "systems/visits/VisitSystem.h"

namespace kyv {
namespace {

// The members that every reply's pet and house carry; each reply reads its own further ones.
Pet readPet(const Json& record) {
    return {.satiety = record["satiety"].asInt(),
            .favorAbility = record["favorAbility"].asInt(),
            .petType = record["petType"].asInt(),
            .hourMinusSatiety = record["hourMinusSatiety"].asInt(),
            .petId = record["petId"].asInt(),
            .id = record["id"].asInt()};
}

PetHouse readHouse(const Json& record) {
    return {.id = record["id"].asInt(),
            .fodder = record["fodder"].asInt(),
            .petHouseType = record["petHouseType"].asInt(),
            .petId = record["petId"].asInt(),
            .maxFodder = record["maxFodder"].asInt(),
            .guardianRange = record["guardianRange"].asInt(),
            .beauty = record["beauty"].asInt()};
}

}  // namespace

AnimalModel* AnimalModel::getInstance() {
    // Created on the first call and kept until the program ends, so the callbacks that capture
    // `this` stay valid. Creating it binds nothing; that is left to `init`.
    static AnimalModel model;
    return &model;
}

void AnimalModel::init() {
    using enum WSCommand;
    // A change is answered "OK"; anything else is a refusal, which changes nothing.
    const auto granted = [](std::function<void()> then) {
        return [then = std::move(then)](const std::string& body) {
            if (body == "OK") {
                then();
            }
        };
    };
    bindNetCommandEventCallBack({
        {ADD_FODDER_PET_HOUSE, [](const std::string& body) { takeFood(ADD_FODDER_PET_HOUSE, body, true); }},
        {PET_EAT_ITEM,
         [this](const std::string& body) {
             // The toast and the event depend on a readable reply, not on whether the backpack
             // held enough.
             if (takeFood(PET_EAT_ITEM, body, false)) {
                 showToast("投喂成功。");
                 sendEvent(AnimalEvent::UPDATE_EAT_TOUCH_LONG);
             }
         }},
        {GET_PET_HOUSE_LIST, [this](const std::string& body) { processGetPetHouseList(body); }},
        {GET_PET_LIST, [this](const std::string& body) { processGetPetList(body); }},
        {CARESS_PET, granted([] { showToast("抚摸成功。"); })},
        {BUY_PET, [this](const std::string& body) { processBuyPet(body); }},
        {PLACE_PET, granted([this] {
             if (!followPets.empty()) {
                 MissionSystem::instance->setPetHouse(followPets.front().petType);
             }
             // Placing a pet touches the followers, the pets and the houses, so the three lists
             // are fetched again instead of being patched here.
             reqGetPetFollowList();
             reqGetPetList();
             reqGetPetHouseList(GameHooks::instance->getCurrentMapId());
         })},
        {PET_FOLLOW, granted([this] { reqGetPetFollowList(); })},
        {GET_PET_FOLLOW_LIST, [this](const std::string& body) { processedGetPetFollowListData(body); }},
        {GET_PET_HOUSE_DATA, [this](const std::string& body) { processedGetPetHouseData(body); }},
        {REFRESH_PET_PET_HOUSE_CALLBACK,
         [this](const std::string& body) { processedRefreshPetPetHouseCallbackData(body); }},
        {UPDATE_PET_NAME, [](const std::string& body) { processUpdatePetName(body); }},
    });
    // The views of pets hear of every frame, read here or not.
    bindEveryNetCommand([this](WSCommand command) { sendReceiveNetEvent(command); });
}

// Takes from the backpack what the server says was eaten. The result tells whether the reply was
// usable; it is true even when the slot held too little.
bool AnimalModel::takeFood(WSCommand command, const std::string& body, bool check) {
    const Json food = Json::parse(body);
    const int slot = food["itemId"].asInt();
    const int amount = food["amount"].asInt();
    // Despite its name, `itemId` is a slot counted from 1, so 1 and `kMaxSlots` are both valid.
    // Bad values are turned away before the backpack is touched.
    if (!food.isObject() || slot < 1 || slot > Backpack::kMaxSlots || amount < 1) {
        logRejected(command, body);
        return false;
    }
    // Server slots start at 1 and the backpack's at 0: slot 1 in the reply is index 0 here.
    if (!Backpack::instance->consumeItemByUniqueId(slot - 1, amount, check)) {
        log::warning("pets: slot {} holds less than the {} that the server took", slot, amount);
        // The server has already taken the food, so a shortage means the two sides disagree. It is
        // flagged for a backpack check and not treated as a failure.
        GameHooks::instance->backpackCheckPending = true;
    }
    return true;
}

void AnimalModel::processBuyPet(const std::string& body) {
    // The lower bound keeps a negative price from adding money, and any value up to `INT_MAX` can
    // be negated without overflow.
    const std::optional<int> price = parseIntInRange(body, 0, INT_MAX);
    if (!price) {
        logRejected(WSCommand::BUY_PET, body);
    }
    // An unreadable price counts as 0 here, so no money is taken, just as for a free pet.
    if (price.value_or(0) > 0) {
        GameHooks::instance->addMoney(-*price, false, true);
    }
    reqGetPetFollowList();
}

void AnimalModel::processUpdatePetName(const std::string& body) {
    if (body == "ERROR") {
        return showToast("名字不合法。");
    }
    const std::optional<int> petType = parseInt(body);
    if (!petType) {
        return logRejected(WSCommand::UPDATE_PET_NAME, body);
    }
    // The number is the pet's type, which rename objectives are matched on. A 0 is accepted but
    // brings neither a report nor a toast.
    if (*petType != 0) {
        MissionSystem::instance->renamePet(*petType);
        showToast("名字修改成功。");
    }
}

void AnimalModel::processGetPetHouseList(const std::string& body) {
    // The body has two parts: the map index, then a JSON array of houses.
    const Fields fields = Fields::first(2, body);
    const std::optional<int> mapIndex = parseInt(fields[0]);
    const Json list = Json::parse(fields[1]);
    // Everything is checked before a pet is removed, so a bad reply leaves both the houses and the
    // pets on the map as they were.
    if (!mapIndex || !list.isArray() || !GameHooks::instance->getMapById(*mapIndex)) {
        return logRejected(WSCommand::GET_PET_HOUSE_LIST, body);
    }
    // The pets of the map's houses stand again wherever the new list puts them.
    const std::vector<int> standing = PetWorld::petsOn ? PetWorld::petsOn(*mapIndex) : std::vector<int>{};
    // Holds each pet once, even if two stored houses name it. With pets 4 and 7 standing and
    // houses holding 0, 7, 7 and 9, just 7 leaves.
    std::vector<int> leaving;
    for (const auto& [id, house] : petHouses) {
        if (house.petId != 0 && std::ranges::find(standing, house.petId) != standing.end() &&
            std::ranges::find(leaving, house.petId) == leaving.end()) {
            leaving.push_back(house.petId);
        }
    }
    for (const int id : leaving) {
        // The `PetWorld` hooks may be unset, so they are tested before use; the stored data is
        // updated either way.
        if (PetWorld::removePet) {
            PetWorld::removePet(*mapIndex, id);
        }
    }
    for (const Json& record : list.items()) {
        PetHouse house = readHouse(record);
        // Filled in before the spawn, so that `spawnPet` receives it with the house.
        house.petDataId = record["petDataId"].asInt();
        if (house.petId != 0 && PetWorld::spawnPet) {
            PetWorld::spawnPet(*mapIndex, house);
        }
        // The list covers one map, so the houses are merged by id and those of other maps stay
        // known.
        petHouses[house.id] = house;
    }
}

void AnimalModel::processGetPetList(const std::string& body) {
    // Cleared before the body is parsed: after an unreadable reply the list is empty, not stale.
    pets.clear();
    const Json list = Json::parse(body);
    if (!list.isArray()) {
        return logRejected(WSCommand::GET_PET_LIST, body);
    }
    for (const Json& record : list.items()) {
        Pet pet = readPet(record);
        pet.name = record["name"].asString();
        pet.mapIndex = record["mapIndex"].asInt();
        pet.petHouseId = record["petHouseId"].asInt();
        // Keyed by id, so if two records share an id the later one stays.
        pets[pet.id] = std::move(pet);
    }
}

void AnimalModel::processedGetPetFollowListData(const std::string& body) {
    followPets.clear();
    // The followers shown go together with the stored list, or the spawns below would add to the
    // old ones.
    if (PetWorld::clearFollowPets) {
        PetWorld::clearFollowPets();
    }
    const Json list = Json::parse(body);
    if (!list.isArray()) {
        return logRejected(WSCommand::GET_PET_FOLLOW_LIST, body);
    }
    for (const Json& record : list.items()) {
        // The server's order is kept, and it matters: placing a pet reports the type of the first
        // follower.
        followPets.push_back(readPet(record));
        if (PetWorld::spawnFollowPet) {
            PetWorld::spawnFollowPet(followPets.back());
        }
    }
}

void AnimalModel::processedGetPetHouseData(const std::string& body) {
    const Json data = Json::parse(body);
    // Both are dropped first, so a reply about a house without a pet does not leave the previous
    // pet in the views.
    curPetHouse.reset();
    curPet.reset();
    if (!data.isObject()) {
        logRejected(WSCommand::GET_PET_HOUSE_DATA, body);
    }
    readHouseData(data);
    sendEvent(AnimalEvent::UPDATE_ANIMAL_VIEW);
    sendEvent(AnimalEvent::UPDATET_PET_INFO_VIEW);
}

void AnimalModel::processedRefreshPetPetHouseCallbackData(const std::string& body) {
    const Json data = Json::parse(body);
    if (!data.isObject()) {
        logRejected(WSCommand::REFRESH_PET_PET_HOUSE_CALLBACK, body);
    }
    // Unlike the full house reply, nothing is reset beforehand: a refresh carrying just a pet
    // keeps the current house.
    readHouseData(data);
    sendEvent(AnimalEvent::UPDATE_ANIMAL_VIEW);
}

// A member that is absent or null keeps what the model has.
void AnimalModel::readHouseData(const Json& data) {
    if (const Json& house = data["petHouse"]; data.has("petHouse") && !house.isNull()) {
        curPetHouse = readHouse(house);
    }
    // The time sits beside the house in the reply but is stored inside it. It has to be read after
    // the house, which is replaced as a whole above, and it is ignored when there is no current
    // house.
    if (const Json& keep = data["keepSatietyTime"]; data.has("keepSatietyTime") && !keep.isNull() && curPetHouse) {
        curPetHouse->keepSatietyTime = keep.asInt64();
    }
    if (const Json& record = data["pet"]; data.has("pet") && !record.isNull()) {
        Pet pet = readPet(record);
        pet.name = record["name"].asString();
        pet.supportFoodList = record["supportFoodList"].asInts();
        // The pet is replaced whole, not merged field by field, so its record must be complete.
        curPet = std::move(pet);
    }
}

// Empties the stored data alone; pets already shown and the bound callbacks are not touched.
void AnimalModel::clear() {
    curPetHouse.reset();
    curPet.reset();
    followPets.clear();
    pets.clear();
    petHouses.clear();
}

bool AnimalModel::checkHasAnimalIn(int houseId) const {
    const auto house = petHouses.find(houseId);
    // A house that no list has brought yet gives the same answer as an empty one.
    return house != petHouses.end() && house->second.petId != 0;
}

void AnimalModel::reqAddFodderPetHouse(int houseId, int mapIndex, int slot, int amount) {
    RequestHooks::instance->request(WSCommand::ADD_FODDER_PET_HOUSE, houseId, mapIndex, slot, amount);
}

void AnimalModel::reqPetEatItem(int houseId, int mapIndex, int slot, int count) {
    RequestHooks::instance->request(WSCommand::PET_EAT_ITEM, houseId, mapIndex, slot, count);
    const auto house = petHouses.find(houseId);
    // Goes from the house to its pet id and on to the pet, so both lists must have arrived. If
    // either lookup fails, the request has still been sent but no feeding is reported.
    const auto pet = house == petHouses.end() ? pets.end() : pets.find(house->second.petId);
    if (pet != pets.end()) {
        MissionSystem::instance->feedPet(pet->second.petType);
    }
}

void AnimalModel::reqGetPetHouseList(int mapIndex) {
    RequestHooks::instance->request(WSCommand::GET_PET_HOUSE_LIST, mapIndex);
}

void AnimalModel::reqGetPetList() { RequestHooks::instance->request(WSCommand::GET_PET_LIST); }
void AnimalModel::reqPetFollow() { RequestHooks::instance->request(WSCommand::PET_FOLLOW); }
void AnimalModel::reqGetPetData(int id) { RequestHooks::instance->request(WSCommand::GET_PET_DATA, id); }

void AnimalModel::reqCaressPet(int houseId, int mapIndex) {
    RequestHooks::instance->request(WSCommand::CARESS_PET, houseId, mapIndex);
}

void AnimalModel::reqBuyPet(int petDataId) {
    RequestHooks::instance->request(WSCommand::BUY_PET, petDataId);
    MissionSystem::instance->buyPet(petDataId, 1);
}

void AnimalModel::reqPlacePet(int mapIndex, int houseId) {
    RequestHooks::instance->request(WSCommand::PLACE_PET, mapIndex, houseId);
    if (!followPets.empty()) {
        MissionSystem::instance->setPetHouse(followPets.front().petType);
    }
}

void AnimalModel::reqGetPetFollowList() {
    // A guest sends nothing, so the stored followers stay as they are during a visit.
    if (!VisitSystem::instance->isGuest()) {
        RequestHooks::instance->request(WSCommand::GET_PET_FOLLOW_LIST);
    }
}

void AnimalModel::reqGetPetHouseData(int houseId, int mapIndex) {
    RequestHooks::instance->request(WSCommand::GET_PET_HOUSE_DATA, houseId, mapIndex);
}

void AnimalModel::reqUpdatePetName(int id, const std::string& name) {
    RequestHooks::instance->request(WSCommand::UPDATE_PET_NAME, id, name);
}

}  // namespace kyv
