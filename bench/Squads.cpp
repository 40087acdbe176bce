#include "bench/Figure.h"
#include "engine/scene/Stage.h"
#include "tests/journeys/Residents.h"
#include "views/cards/NewSquadView.h"
#include "views/cards/SelectSquadView.h"

namespace bench {
namespace {

using namespace kyv;

using SquadsFigure = Journey;

TEST_F(SquadsFigure, card_picker) {
    enterFarm();
    houseNewCards(*this, unownedCards());
    const std::size_t cards = CharacterSystem::instance->getCardsWithHouse().size();
    auto& squads = *views().showView<NewSquadView>(UINAME::NewSquad);
    squads.initData();
    squads.fast();
    auto& picker = view<SelectSquadView>(UINAME::SelectSquad);
    int order = 0;
    const double millis = medianMillis(300, [&] {
        // What a row of the order list does: the grid is made again in the next order.
        picker.initData(squads.shownIndex(), ++order % SelectSquadView::kSortOrders);
        Stage::get().compose();
    });
    const int withPicker = Stage::get().statistics().drawCalls;
    picker.setVisible(false);
    Stage::get().compose();
    const int behind = Stage::get().statistics().drawCalls;
    // Each avatar is clipped by a stencil circle of its own, which ends the batch of sprites around it.
    report("card-picker", millis, Bound::AtMost, 1000.0 / 60 / 4, "ms",
           fmt::format("a sort change among {} housed cards, rebuilt and composed: {} draw calls, {} of them the "
                       "picker's",
                       cards, withPicker, withPicker - behind));
}

}  // namespace
}  // namespace bench
