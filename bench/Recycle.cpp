/*
 * Times two recycling screens as they rebuild their lists over a full load of stacks. Both tests
 * replace the backpack's contents first and then show the screen, so that opening it stays out of
 * the time; each run then changes or refills the lists and composes the stage.
 */
#include "bench/Figure.h"
#include "engine/scene/Stage.h"
#include "systems/items/ItemProvider.h"
#include "systems/team/SocializeSystem.h"
#include "tests/support/game/Journey.h"
#include "views/social/TeamRecycleView.h"
#include "views/trade/RecycleView.h"

namespace bench {
namespace {

using namespace kyv;

using RecycleFigure = Journey;

/// The first `count` slots, all usable, hold a sellable stack each.
void fillWithCrops(int count = Backpack::kMaxSlots) {
    // There must be at least one seed, since the kinds are taken in turn by a remainder of this
    // list's size.
    const std::vector<Item*> crops = ItemProvider::instance->getItemListByType(ItemType::Seed);
    Backpack::Slots slots;
    for (int slot = 0; slot < count; ++slot) {
        // Amounts go from 1 to 99 and start over: slot 98 holds 99, slot 99 holds 1.
        slots[slot] = ItemProvider::instance->spawnItemWithAmount(crops[slot % crops.size()]->itemId, 1 + slot % 99);
        // Kinds repeat when there are more slots than seeds, so the slot's number tells equal
        // stacks apart.
        slots[slot]->uniqueId = slot;
    }
    Backpack::instance->rebuild(count, std::move(slots));
}

TEST_F(RecycleFigure, recycle_move) {
    enterFarm();
    fillWithCrops();
    auto& bin = *views().showView<RecycleView>(UINAME::Recycle);
    bin.initData();
    // Counts the unmeasured runs as well: they are moves 0, 1 and 2, so the first measured run is
    // move 3, from the bin back to the backpack.
    int moves = 0;
    const double millis = medianMillis(300, [&] {
        // To the bin and back, so that both lists keep their lengths from one run to the next.
        if (moves++ % 2 == 0) {
            bin.moveToBin(0);
        } else {
            bin.moveToBackpack(0);
        }
        Stage::get().compose();
    });
    report("recycle-move", millis, Bound::AtMost, 1000.0 / 60 / 4, "ms",
           fmt::format("one stack moved with {} sellable stacks; both lists rebuilt",
                       bin.backpackList().size() + bin.binList().size()));
}

TEST_F(RecycleFigure, recycle_rebuild) {
    enterFarm();
    fillWithCrops(99);
    constexpr int kEntries = 40;
    SocializeSystem& team = *SocializeSystem::instance;
    for (int id = 1; id <= kEntries; ++id) {
        // Nine kinds in turn, in stacks that grow with the id: entry 1 is one of 12002, entry 9 is
        // nine of 12001.
        team.recycleEntries.push_back(
            {.id = id, .item = ItemProvider::instance->spawnItemWithAmount(12001 + id % 9, id), .sourceId = 2});
    }
    auto& screen = *views().showView<TeamRecycleView>(UINAME::TeamRecycle);
    const double millis = medianMillis(300, [&] {
        screen.initData();
        Stage::get().compose();
    });
    report("recycle-rebuild", millis, Bound::AtMost, 1000.0 / 60 / 4, "ms",
           fmt::format("the team recycle screen rebuilt with {} stacks and {} entries",
                       Backpack::instance->getHasItems().size(), team.recycleEntries.size()));
}

}  // namespace
}  // namespace bench
