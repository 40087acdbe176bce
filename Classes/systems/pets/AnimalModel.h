#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "foundation/ui/BaseModel.h"

namespace engine {
class Json;
}

namespace kyv {

struct Pet {
    int satiety = 0;
    int favorAbility = 0;
    int petType = 0;
    std::vector<int> supportFoodList;
    int hourMinusSatiety = 0;
    /// Its row of the pet table.
    int petId = 0;
    /// Its own id, which is also that of its map object.
    int id = 0;
    int mapIndex = 0;
    int petHouseId = 0;
    std::string name;
};

struct PetHouse {
    /// The building's id.
    int id = 0;
    int fodder = 0;
    /// 1 for cats, 2 for dogs.
    int petHouseType = 0;
    /// The `id` of the pet that lives here, or 0.
    int petId = 0;
    int petDataId = 0;
    int maxFodder = 0;
    /// How many tiles the pet strays.
    int guardianRange = 0;
    int beauty = 0;
    /// How long the trough keeps the pet fed, in milliseconds: only that of the house that the panels look at.
    std::int64_t keepSatietyTime = 0;
};

/// The player's pets and their houses. Main thread only.
class AnimalModel : public BaseModel {
public:
    static AnimalModel* getInstance();

    AnimalModel() { init(); }

    void init();
    /// Forgets the account's pets, for the next to log in.
    void clear();

    /// The house that the panels look at, and its pet.
    const PetHouse* getPetHouseData() const { return curPetHouse ? &*curPetHouse : nullptr; }
    const Pet* getPetData() const { return curPet ? &*curPet : nullptr; }
    bool checkHasAnimalIn(int houseId) const;

    /// Slots are 1-based here.
    void reqAddFodderPetHouse(int houseId, int mapIndex, int slot, int amount);
    void reqPetEatItem(int houseId, int mapIndex, int slot, int count);
    void reqGetPetHouseList(int mapIndex);
    void reqGetPetList();
    void reqCaressPet(int houseId, int mapIndex);
    void reqBuyPet(int petDataId);
    void reqPlacePet(int mapIndex, int houseId);
    void reqPetFollow();
    void reqGetPetFollowList();
    void reqGetPetHouseData(int houseId, int mapIndex);
    void reqGetPetData(int id);
    void reqUpdatePetName(int id, const std::string& name);

    // The replies. Each takes the body after the command.
    void processGetPetHouseList(const std::string& body);
    void processGetPetList(const std::string& body);
    void processedGetPetFollowListData(const std::string& body);
    void processedGetPetHouseData(const std::string& body);
    void processedRefreshPetPetHouseCallbackData(const std::string& body);

    std::optional<PetHouse> curPetHouse;
    std::optional<Pet> curPet;
    std::vector<Pet> followPets;
    std::map<int, Pet> pets;
    std::map<int, PetHouse> petHouses;

private:
    /// False for a body that names no slot and amount, which consumes nothing.
    static bool takeFood(WSCommand command, const std::string& body, bool check);
    void processBuyPet(const std::string& body);
    static void processUpdatePetName(const std::string& body);
    void readHouseData(const Json& data);
};

}  // namespace kyv
