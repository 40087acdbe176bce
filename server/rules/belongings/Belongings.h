#pragma once

#include <climits>
#include <map>
#include <set>
#include <vector>

#include "server/core/Request.h"
#include "server/rules/belongings/Inventory.h"

namespace server {

struct Backpack : Inventory {
    static constexpr std::string_view kSection = "backpack";
    static constexpr int kMaxSlots = 120;

    void start(Request& request);
    std::optional<std::string> misfit() const { return Inventory::misfit(1, kMaxSlots); }
};

/// What a chest holds, keyed by its box id. It has no slots until whoever places it calls `growTo`.
struct Chest : Inventory {
    static constexpr std::string_view kSection = "chest";

    std::optional<std::string> misfit() const { return Inventory::misfit(0, INT_MAX); }
};

/// The purse and the town's standing.
struct Town {
    static constexpr std::string_view kSection = "town";

    // Change the first three through the functions below.
    /// The total; the level follows from it.
    int experience = 0;
    int beauty = 0;
    int copper = 0;
    int jade = 0;
    int friendCoins = 0;

    void fields(auto& field) {
        field("experience", experience)("beauty", beauty)("copper", copper)("jade", jade)("friendCoins", friendCoins);
    }
    void start(Request& request);
};

/// What the server grants of its own accord.
struct Reward {
    /// From the form in which it is pushed.
    static Reward from(const Json& json);

    int copper = 0;
    int townExp = 0;
    int jade = 0;
    /// Item ids and amounts, in the order in which they go into the backpack.
    std::vector<std::pair<int, int>> items{};
    /// By card id.
    std::map<int, int> cardExp{};
    std::map<int, int> cardFavour{};
};

/// What the game says of goods that find no room, for a refusal that the client cannot see coming.
inline constexpr std::string_view kBackpackFull = "包袱已满！";

inline const Catalogue& catalogueOf(const Request& request) { return request.tables.get<Catalogue>(); }

/// Reads a backpack slot from the arguments.
inline int readSlot(Request& request) { return request.arguments.slot(Backpack::kMaxSlots); }
/// The table's row for what lies in a backpack slot. An empty slot refuses the request.
const ItemInfo& itemInSlot(Request& request, int slot);

// None of these tells the client, which does the same by itself.

/// Puts it into the backpack. What finds no room is lost, and the answer is false.
bool give(Request& request, const Stack& stack);
bool give(Request& request, int itemId, int amount);
bool fits(Request& request, int itemId, int amount);
/// Whether all of them, item ids and amounts, go into the backpack together, once what is `taken` (amounts by item
/// id) has left it.
bool fitsAll(Request& request, const std::vector<std::pair<int, int>>& items, const std::map<int, int>& taken = {});
/// Takes from a backpack slot, or refuses the request.
void takeFromSlot(Request& request, int slot, int amount = 1);

/// Keeps sums of counters, the purse's among them, inside the client's ints.
inline constexpr int kCounterLimit = 1'000'000'000;

int townLevel(Request& request);
int copperCap(int townLevel);
/// Pushes the news of a new level.
void addTownExp(Request& request, int amount);
void addBeauty(Request& request, int amount);
/// False, and nothing is added, when the purse has reached its cap. Below the cap all of it is added, as the client
/// adds it, though the sum may pass the cap.
bool addCopper(Request& request, int amount);
/// Adds jade within the bounds of the client's counters.
void addJade(Request& request, int amount);
// Each refuses the request when there is too little.
void payCopper(Request& request, std::int64_t amount);
void payJade(Request& request, int amount);

/// Eats, reads or learns what lies in a backpack slot, as the current card unless another is named. False, with
/// nothing done, for an item of any other kind.
bool consume(Request& request, int slot, std::optional<int> cardId = {});

/// Gives the reward and tells the client. Refuses the request, and tells the player, when its items do not all fit into
/// the backpack.
void grant(Request& request, const Reward& reward);

/// The purse and the town's standing, as the client reads them.
Json townFigures(Request& request);
/// The backpack's slots and stacks, as the client reads them.
Json backpackFigures(Request& request);
// For requests that the client answers for itself before it asks: after a refusal, these send what stands, and the
// client's copy agrees with the server's again.

/// The town's figures.
void tellTown(Request& request);
/// The town's figures and the backpack.
void tellHoldings(Request& request);

}  // namespace server
