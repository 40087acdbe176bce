#pragma once

#include <map>
#include <string>
#include <vector>

#include "foundation/Common.h"

namespace engine {
class Json;
}

namespace kyv {

struct PetItemAmount {
    int amount = 0;
    int itemId = 0;
};

/// What a pet brings each day from a favour on.
struct PetGiftMap {
    std::vector<PetItemAmount> itemList;
    int needFavorAbility = 0;
};

struct PetData {
    int addFavorAbility = 0;
    int chance = 0;
    std::string describe;
    int hourMinusFavorAbility = 0;
    int hourMinusSatiety = 0;
    int levelLimit = 0;
    std::string name;
    std::vector<PetGiftMap> petGiftMap;
    int petId = 0;
    int petType = 0;
    int price = 0;
    std::vector<int> supportFoodList;
};

/// The kinds of pets that the game offers. Filled on the main thread before the login.
class PetProvider {
public:
    static PetProvider* getInstance();

    void loadPetJson(const Json& table);
    const PetData* getById(int petId) const;
    std::vector<const PetData*> getAllPetDataList() const;

private:
    std::map<int, PetData> table_;
};

}  // namespace kyv
