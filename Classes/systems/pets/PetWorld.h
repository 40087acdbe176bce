#pragma once

#include <vector>

namespace kyv {

struct Pet;
struct PetHouse;

/// What the pet model asks of the maps and the avatar. The pets' map objects fill it when the game's library is
/// loaded; while it is empty, the model keeps its records and nothing stands on a map. Main thread.
struct PetWorld {
    /// The ids of the pet objects on a loaded map.
    static inline std::vector<int> (*petsOn)(int mapId) = nullptr;
    static inline void (*removePet)(int mapId, int id) = nullptr;
    /// Puts the house's pet at its house, unless it stands there already.
    static inline void (*spawnPet)(int mapId, const PetHouse& house) = nullptr;
    /// The avatar lets go of its following pets.
    static inline void (*clearFollowPets)() = nullptr;
    /// Makes the pet's object and hands it to the avatar, which may refuse it.
    static inline void (*spawnFollowPet)(const Pet& pet) = nullptr;
};

}  // namespace kyv
