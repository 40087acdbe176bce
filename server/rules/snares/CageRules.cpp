// Crab cages: thrown into the water with their bait, and taken out with their catch.

#include "server/core/Codec.h"
#include "server/core/Rules.h"
#include "server/rules/belongings/Roster.h"
#include "server/rules/progress/Progress.h"
#include "server/rules/snares/Snares.h"
#include "server/rules/world/Grid.h"
#include "server/rules/world/Guests.h"

namespace server {
namespace {

/// Crabs for each throw. The client shows the catch rising to this over the cage's time.
constexpr int kCageCapacity = 3;

/// As the client reads a cage, in the reply to its throw and in the list of a map.
Json cageRecord(Request& request, int id, const SetCage& cage) {
    return Json::object(
        {{"id", id},
         {"mapIndex", cage.mapId},
         {"mapPosition", codec::encode(cage.cell)},
         {"tool",
          Json::object({{"itemId", cage.itemId}, {"type", cage.capacity}, {"filler", codec::encode(cage.bait)}})},
         {"time", cage.start},
         {"result", crabsIn(request, cage, request.now)}});
}

void listCages(Request& request) {
    const int mapId = request.arguments.integer();
    Json list = Json::array();
    for (const auto& [id, cage] : worldOf(request).read<Snares>().cages) {
        if (cage.mapId == mapId) {
            list.push(cageRecord(request, id, cage));
        }
    }
    request.reply(list);
}

/// The first empty slot, which the returning cage takes as the client's backpack does.
int firstEmptySlot(const Backpack& backpack) {
    int slot = 0;
    while (slot < backpack.size() && backpack.at(slot)) {
        ++slot;
    }
    return slot;
}

void takeCageOut(Request& request) {
    const int id = request.arguments.integer();
    Snares& snares = worldToWork(request).edit<Snares>();
    const auto found = snares.cages.find(id);
    require(found != snares.cages.end(), "no such cage");
    const SetCage cage = found->second;
    // A guest whose grant was withdrawn after setting it may not take it out until the host grants it again.
    worldToUse(request, catalogueOf(request).item(cage.itemId).type);
    require(cage.mapId == currentMapId(request), "the cage is on another map");
    require(cage.owner == guestMark(request), "the cage is another player's");
    const int crabs = crabsIn(request, cage, request.now);
    std::vector<std::pair<int, int>> goods{{cage.itemId, 1}};
    if (crabs > 0) {
        goods.emplace_back(kCrabItemId, crabs);
    }
    require(fitsAll(request, goods), "the backpack has no room for the cage and its catch", kBackpackFull);

    const int slot = firstEmptySlot(request.read<Backpack>());
    Stack returned = Stack::of(catalogueOf(request).item(cage.itemId));
    returned.bait = cage.bait;
    give(request, returned);
    Json list = Json::array({Json::object({{"itemId", cage.itemId},
                                           {"amount", 1},
                                           {"quality", 1},
                                           {"id", slot + 1},
                                           {"filler", codec::encode(cage.bait)}})});
    if (crabs > 0) {
        give(request, kCrabItemId, crabs);
        list.push(Json::object({{"itemId", kCrabItemId}, {"amount", crabs}, {"quality", 1}}));
        // The client credits the catch's second value to the card once for the catch.
        int& experience = request.edit<Roster>().current().experience;
        experience = static_cast<int>(std::min<std::int64_t>(
            std::int64_t{experience} + catalogueOf(request).item(kCrabItemId).value(1), kCounterLimit));
        report(request, Deed::RetrieveCrabCage, kCrabItemId, crabs);
    }
    snares.cages.erase(id);
    request.reply(std::to_string(id) + ',' + list.dump());
}

}  // namespace

int crabsIn(Request& request, const SetCage& cage, std::int64_t now) {
    const std::int64_t duration = catalogueOf(request).item(cage.itemId).value(1);
    if (duration <= 0) {
        return 0;
    }
    return static_cast<int>(cage.capacity * std::clamp<std::int64_t>(now - cage.start, 0, duration) / duration);
}

void setCage(const Use& use) {
    Request& request = use.request;
    require(use.item.is(Goods::CrabCage), "that is no cage");
    require(isWater(use.block.ground) && use.block.occupant == Occupant::None, "a cage goes into open water");
    Stack& stack = *request.edit<Backpack>().at(use.slot);
    require(stack.bait.has_value(), "the cage has no bait");
    SetCage cage{.itemId = stack.itemId,
                 .mapId = use.mapId,
                 .cell = use.cell,
                 .start = request.now,
                 .capacity = kCageCapacity,
                 .bait = stack.bait,
                 .owner = guestMark(request)};
    if ((cage.bait->amount -= use.item.value(0)) <= 0) {
        cage.bait.reset();
    }
    takeFromSlot(request, use.slot, stack.amount);
    ById<SetCage>& cages = use.world.edit<Snares>().cages;
    const int id = addThing(cages, cage);
    request.push(Command::CatchCrabsCallback, cageRecord(request, id, cage));
}

void addCageRules(Rules& rules) {
    rules.on(Command::GetCatchCrabsTaskList, listCages);
    rules.answered(Command::FinishCatching, takeCageOut);
}

}  // namespace server
