#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace kyv {

enum class AnimalType : int { None = 0, Poultry = 1, Livestock = 2 };

/// One kind of farm animal, from the table "/animals".
struct AnimalData {
    int animalId = 0;
    AnimalType category = AnimalType::None;
    int level = 0;
    std::string name;
    std::string description;
    int price = 0;
    int maxStages = 0;
    std::vector<int> fodderList;
    std::map<int, int> dropList;   ///< Item id to amount.
    std::vector<int> productList;  ///< The first is what the animal gives unless told otherwise.
    std::vector<int> hpList;
    std::vector<int64_t> stageLengths;  ///< In ms.

    int defaultProductId() const { return productList.empty() ? 0 : productList.front(); }
};

/// What a grown animal gives, from the table "/animalProducts".
struct AnimalProduct {
    enum class Type : int { None = 0, Items = 1, Animal = 2 };

    int id = 0;
    int exp = 0;
    int64_t cycleTime = 0;  ///< In ms for one unit.
    int maxCount = 0;
    int level = 0;
    Type type = Type::None;
    int productId = 0;  ///< An item id or an animal's template id, by `type`.
};

}  // namespace kyv
