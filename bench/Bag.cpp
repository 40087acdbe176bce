/*
 * Times replacing the whole backpack, updating the open bag view and composing the stage as one
 * step. The view is opened once, and a rising shift gives each round other contents than the last.
 */
#include "bench/Figure.h"
#include "engine/scene/Stage.h"
#include "systems/items/ItemProvider.h"
#include "tests/support/game/Journey.h"
#include "views/bag/BagView.h"

namespace bench {
namespace {

using namespace kyv;

using BagFigure = Journey;

/// Every slot in use, each with another item and amount than at the last `shift`.
void refill(int shift) {
    std::vector<Item*> kinds = ItemProvider::instance->getItemListByType(ItemType::Material);
    std::ranges::copy(ItemProvider::instance->getItemListByType(ItemType::Seed), std::back_inserter(kinds));
    Backpack::Slots slots;
    for (int slot = 0; slot < Backpack::kMaxSlots; ++slot) {
        const int turn = slot + shift;
        // With a shift of 1, slot 0 gets amount 2 and slot 98 wraps round to amount 1, so amounts
        // stay within 1 to 99.
        slots[slot] = ItemProvider::instance->spawnItemWithAmount(kinds[turn % kinds.size()]->itemId, 1 + turn % 99);
        // The ids are unique within one bag but repeat from one refill to the next.
        slots[slot]->uniqueId = slot;
    }
    Backpack::instance->rebuild(Backpack::kMaxSlots, std::move(slots));
}

TEST_F(BagFigure, bag_rebuild) {
    enterFarm();
    tap("btn_beibao");
    BagView& bag = view<BagView>(UINAME::Bag);
    int shift = 0;
    const double millis = medianMillis(600, [&] {
        refill(++shift);
        bag.updateScorllData();
        Stage::get().compose();
    });
    report("bag-rebuild", millis, Bound::AtMost, 1000.0 / 60 / 4, "ms",
           fmt::format("120 stacks replaced, every cell changed; {} vertices with the farm",
                       Stage::get().statistics().vertices));
}

}  // namespace
}  // namespace bench
