#include "systems/pets/AnimalModel.h"

#include "systems/game/RequestHooks.h"
#include "systems/missions/MissionSystem.h"
#include "systems/visits/VisitSystem.h"

namespace kyv {

AnimalModel* AnimalModel::getInstance() {
    static AnimalModel model;
    return &model;
}

void AnimalModel::init() {
    using enum WSCommand;
    FrameReaders readers;
    for (const WSCommand command :
         {GET_PET_HOUSE_LIST, GET_PET_LIST, GET_PET_FOLLOW_LIST, ADD_FODDER_PET_HOUSE, PET_EAT_ITEM, CARESS_PET,
          BUY_PET, PLACE_PET, PET_FOLLOW, GET_PET_HOUSE_DATA, REFRESH_PET_PET_HOUSE_CALLBACK, UPDATE_PET_NAME}) {
        readers[command] = [](const std::string& body) {
            // An empty list leaves nothing to do.
            if (!body.ends_with("[]")) {
                NOT_BUILT("animals");
            }
        };
    }
    bindNetCommandEventCallBack(std::move(readers));
    // The views of pets hear of every frame, read here or not.
    bindEveryNetCommand([this](WSCommand command) { sendReceiveNetEvent(command); });
}

void AnimalModel::clear() {
    curPetHouse.reset();
    curPet.reset();
    followPets.clear();
    pets.clear();
    petHouses.clear();
}

bool AnimalModel::checkHasAnimalIn(int houseId) const {
    const auto house = petHouses.find(houseId);
    return house != petHouses.end() && house->second.petId != 0;
}

void AnimalModel::reqAddFodderPetHouse(int houseId, int mapIndex, int slot, int amount) {
    RequestHooks::instance->request(WSCommand::ADD_FODDER_PET_HOUSE, houseId, mapIndex, slot, amount);
}

void AnimalModel::reqPetEatItem(int houseId, int mapIndex, int slot, int count) {
    RequestHooks::instance->request(WSCommand::PET_EAT_ITEM, houseId, mapIndex, slot, count);
    const auto house = petHouses.find(houseId);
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
