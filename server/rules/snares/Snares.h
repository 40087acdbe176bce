#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "server/rules/belongings/Inventory.h"
#include "server/rules/fieldwork/Use.h"
#include "server/rules/world/World.h"

// Crab cages in the water and traps in the wild: what the player has set, on every map, and what each will hold.
namespace server {

/// A baited cage: it fills with crabs over its item's second value, up to its capacity.
struct SetCage {
    int itemId = 0;
    int mapId = 0;
    Cell cell;
    std::int64_t start = 0;
    int capacity = 0;
    /// What is left after the throw.
    std::optional<Stack::Bait> bait;
    /// The teammate who threw it as a guest, who alone takes it out; 0 for the account's own.
    int owner = 0;

    void fields(auto& field) {
        field("item", itemId)("map", mapId)("cell", cell)("start", start)("capacity", capacity)("bait", bait)("owner",
                                                                                                              owner);
    }
};

/// A baited trap and the wild animals that it is to catch, each from its time on.
struct SetTrap {
    struct Catch {
        int animalId = 0;
        std::int64_t time = 0;

        void fields(auto& field) { field("animalId", animalId)("time", time); }
    };

    int itemId = 0;
    int mapId = 0;
    Cell cell;
    std::vector<Catch> catches;
    std::optional<Stack::Bait> bait;
    /// As a cage's.
    int owner = 0;

    void fields(auto& field) {
        field("item", itemId)("map", mapId)("cell", cell)("catches", catches)("bait", bait)("owner", owner);
    }
};

/// Those that stand in the account's world, its guests' too.
struct Snares {
    static constexpr std::string_view kSection = "snares";

    /// By the ids that the client registers them under.
    ById<SetCage> cages;
    ById<SetTrap> traps;

    void fields(auto& field) { field("cages", cages)("traps", traps); }
};

/// What a cage catches, and how many of it are in by `now`.
inline constexpr int kCrabItemId = 17001;
int crabsIn(Request& request, const SetCage& cage, std::int64_t now);

/// The stunned animal that a trap's catch of that kind gives.
constexpr int stunnedAnimalOf(int animalId) { return 64000 + animalId; }

// The throws, as uses of the item on a cell (USE_TOOL).
void setCage(const Use& use);
void setTrap(const Use& use);

}  // namespace server
