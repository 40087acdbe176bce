#pragma once

#include <map>
#include <optional>
#include <vector>

#include "world/objects/animals/AnimalData.h"

namespace engine {
class Json;
}

namespace kyv {

/// The kinds of farm animal and their products, and the sale of animals. Filled on the main thread from the tables.
class AnimalProvider {
public:
    static inline AnimalProvider* instance = nullptr;
    static void init();

    void loadAnimalJson(const engine::Json& table);
    void loadAnimalProductJson(const engine::Json& table);

    /// An empty record for an unknown id.
    const AnimalData& getAnimalData(int animalId) const;
    /// None for 0, an empty record for another unknown id.
    std::optional<AnimalProduct> getAnimalProduct(int productId) const;
    std::vector<const AnimalData*> getAllAnimalDataList() const;

    bool isBuyable(int animalId) const;
    /// The animal appears beside the avatar and follows it.
    bool buyAnimal(int animalId);

private:
    std::map<int, AnimalData> animals_;
    std::map<int, AnimalProduct> products_;
};

}  // namespace kyv
