// Hunting traps in the wild areas of the maps, and the meat that the stunned animals are worth.

#include "server/core/Codec.h"
#include "server/core/Rules.h"
#include "server/rules/progress/Progress.h"
#include "server/rules/snares/Snares.h"
#include "server/rules/weather/Climate.h"
#include "server/rules/world/Grid.h"
#include "server/rules/world/Guests.h"

namespace server {
namespace {

/// Animals for each trap, which come in one by one over the trap's time.
constexpr int kTrapCatches = 2;
// Only items of this type can be redeemed for meat.
constexpr int kStunnedAnimalType = 64;

/// The wild area of the map around the cell, if there is one.
const Layout::Wild* wildAt(Request& request, int mapId, Cell cell) {
    for (const Layout::Wild& wild : layoutOf(request, mapId).wilds) {
        // The first match in layout order wins. An area without animals counts as no wild at all,
        // which is what lets setTrap draw from the list without checking for an empty one.
        if (wild.contains(cell) && !wild.animals.empty()) {
            return &wild;
        }
    }
    return nullptr;
}

// Shared by the list and by the push after a throw. The result names every catch with its time,
// those still to come included.
Json trapRecord(int id, const SetTrap& trap) {
    Json catches = Json::array();
    for (const SetTrap::Catch& caught : trap.catches) {
        catches.push(Json::object({{"animalId", caught.animalId}, {"time", caught.time}}));
    }
    return Json::object({{"id", id},
                         {"mapIndex", trap.mapId},
                         {"mapPosition", codec::encode(trap.cell)},
                         {"tool", Json::object({{"itemId", trap.itemId}})},
                         {"result", catches},
                         {"fillerAmount", codec::encode(trap.bait)}});
}

void listScopes(Request& request) {
    const int mapId = request.arguments.integer();
    Json list = Json::array();
    // An area's id is just its place in the layout, counted from 1 and made anew for each reply.
    int id = 0;
    for (const Layout::Wild& wild : layoutOf(request, mapId).wilds) {
        list.push(Json::object({{"id", ++id},
                                {"mapIndex", mapId},
                                {"start", codec::encode(wild.first)},
                                {"end", codec::encode(wild.last)},
                                {"animalLimitList", Json::arrayOf(wild.animals)}}));
    }
    request.reply(list);
}

// Sends the traps of every map at once, unlike the list of cages, which is asked for by map.
void listTraps(Request& request) {
    Json list = Json::array();
    for (const auto& [id, trap] : worldOf(request).read<Snares>().traps) {
        list.push(trapRecord(id, trap));
    }
    request.reply(list);
}

void takeTrapBack(Request& request) {
    const int id = request.arguments.integer();
    Snares& snares = worldToWork(request).edit<Snares>();
    const auto found = snares.traps.find(id);
    require(found != snares.traps.end(), "no such trap");
    const SetTrap trap = found->second;
    // A guest whose grant was withdrawn after setting it may not take it out until the host grants it again.
    worldToUse(request, catalogueOf(request).item(trap.itemId).type);
    require(trap.mapId == currentMapId(request), "the trap is on another map");
    // The mark is 0 for the account's own traps, so the host cannot take out a guest's trap any
    // more than a guest can take out the host's.
    require(trap.owner == guestMark(request), "the trap is another player's");
    Reward goods{.items = {{trap.itemId, 1}}};
    // The bait left over comes back as items of its own, whereas a returned cage keeps its bait
    // inside its stack.
    if (trap.bait) {
        goods.items.emplace_back(trap.bait->itemId, trap.bait->amount);
    }
    // Holds the first animal that is in, so a trap counts as one retrieval however many it caught,
    // and as none when it is still empty.
    std::optional<int> reported;
    for (const SetTrap::Catch& caught : trap.catches) {
        // A catch whose time has not come is forfeited, since the trap is erased below with all
        // its catches.
        if (caught.time <= request.now) {
            goods.items.emplace_back(stunnedAnimalOf(caught.animalId), 1);
            reported = reported.value_or(caught.animalId);
        }
    }
    snares.traps.erase(id);
    request.reply(std::to_string(id));
    // Refuses the whole request, trap and all, when the goods find no room.
    grant(request, goods);
    if (reported) {
        report(request, Deed::RetrieveTrap, *reported);
    }
}

void redeemMeat(Request& request) {
    const int slot = readSlot(request);
    const int amount = request.arguments.integer(1, 99);
    const ItemInfo& animal = itemInSlot(request, slot);
    // The size check comes first because the meats are read from the second value below.
    require(animal.type == kStunnedAnimalType && animal.values.size() >= 2, "that is no stunned animal");
    std::vector<std::pair<int, int>> meats;
    for (const auto& [meatId, each] : readAmounts(animal.values[1], ';')) {
        catalogueOf(request).item(meatId);
        // The table gives the yield of one animal: 2 pieces each for 3 animals make 6.
        meats.emplace_back(meatId, each * amount);
    }
    require(request.read<Backpack>().at(slot)->amount >= amount, "the slot holds too few");
    // The animals about to leave are passed along with the meat, and the check runs before the
    // slot is touched.
    require(fitsAll(request, meats, {{animal.id, amount}}), "the backpack has no room for the meat", kBackpackFull);
    takeFromSlot(request, slot, amount);
    Json list = Json::array();
    for (const auto& [meatId, total] : meats) {
        give(request, meatId, total);
        list.push(Json::object({{"itemId", meatId}, {"amount", total}}));
    }
    report(request, Deed::AnimalExchange, animal.id, amount);
    request.reply(list);
}

}  // namespace

void setTrap(const Use& use) {
    Request& request = use.request;
    require(use.item.is(Goods::HuntingTrap), "that is no trap");
    const Layout::Wild* wild = wildAt(use.world, use.mapId, use.cell);
    require(wild != nullptr, "traps are set in the wild only");
    require(use.world.read<Climate>().weatherAt(request.now) != Weather::Rain, "no hunting in the rain");
    require(!isWater(use.block.ground) && use.block.occupant == Occupant::None && !use.block.blocked,
            "a trap goes onto open ground");
    Stack& stack = *request.edit<Backpack>().at(use.slot);
    require(stack.bait.has_value(), "the trap has no bait");
    SetTrap trap{.itemId = stack.itemId,
                 .mapId = use.mapId,
                 .cell = use.cell,
                 .catches = {},
                 .bait = stack.bait,
                 .owner = guestMark(request)};
    // The throw uses up the item's first value in bait: with a value of 3, a bait of 10 leaves 7
    // in the trap. At 0 the bait is dropped altogether, so takeTrapBack never hands back an empty
    // amount.
    if ((trap.bait->amount -= use.item.value(0)) <= 0) {
        trap.bait.reset();
    }
    // A negative duration counts as 0, which makes both catches due at once. The 64-bit type also
    // keeps the product below from overflowing.
    const std::int64_t wait = std::max(use.item.value(1), 0);
    for (int i = 1; i <= kTrapCatches; ++i) {
        const int kind =
            wild->animals[static_cast<std::size_t>(request.random.below(static_cast<int>(wild->animals.size())))];
        // Spreads the catches evenly: a wait of 600000 ms puts them at 300000 and 600000 after the
        // throw. Multiplying before dividing lands the last one exactly on the full wait. Each
        // kind is drawn on its own, so both may be the same.
        trap.catches.push_back({kind, request.now + wait * i / kTrapCatches});
    }
    // The whole stack leaves the slot, so the trap has to have copied its item and bait by now.
    takeFromSlot(request, use.slot, stack.amount);
    const int id = addThing(use.world.edit<Snares>().traps, trap);
    request.push(Command::HuntingCallback, std::to_string(use.mapId) + ',' + trapRecord(id, trap).dump());
}

void addTrapRules(Rules& rules) {
    rules.on(Command::GetMapScopeList, listScopes);
    rules.on(Command::GetHunterTaskList, listTraps);
    rules.answered(Command::FinishHunterTask, takeTrapBack);
    rules.ahead(Command::RedeemAnimalMeat, redeemMeat, tellHoldings);
}

}  // namespace server
