/*
 * Times a whole visit to the mine's lift with a layer's notice over it: each run shows both views,
 * fills them, composes the stage and hides them again. The rocks and the mine's state are set up
 * once, before the runs, and shared by them.
 */
#include "bench/Figure.h"
#include "engine/scene/Stage.h"
#include "engine/ui/ScrollView.h"
#include "foundation/events/EventMgr.h"
#include "systems/items/ItemProvider.h"
#include "tests/support/game/Journey.h"
#include "views/mines/MineCommonView.h"
#include "views/mines/MineLiftView.h"
#include "world/mines/MineSystemController.h"

namespace bench {
namespace {

using namespace kyv;

using MinesFigure = Journey;

TEST_F(MinesFigure, mine_lift) {
    enterFarm();
    // Rocks whose fifth value names the ore they yield, as a deep layer lists them.
    constexpr int kOres[] = {12002, 12006, 12007, 12013};
    std::vector<int> rocks;
    for (const int rock : {29001, 29003, 29004}) {
        // `rocks` holds only the rocks before this one, so its size is this one's index: 29001
        // gets 12002, 29003 gets 12006 and 29004 gets 12007.
        ItemProvider::instance->getTemplate(rock)->values = {1, 0, 12002, 1, kOres[rocks.size() % 4]};
        rocks.push_back(rock);
    }
    MineSystemController& mines = *MineSystemController::getInstance();
    mines.archiveLevel = 50;
    for (int ore = 0; ore < 8; ++ore) {
        // Eight rewards from three rocks, so they repeat in the order 0, 1, 2, 0, 1, 2, 0, 1.
        mines.rewardIds.push_back(rocks[ore % rocks.size()]);
    }
    std::size_t drawn = 0;
    const double millis = medianMillis(200, [&] {
        views().showView(UINAME::MineLift);
        postEvent(GameCustomEvent::MINE_DATA_CALLBACK);
        EventMgr::getInstance()->processEvent();
        auto& notice = *views().showView<MineCommonView>(UINAME::MineCommon);
        notice.setTitle("第50矿洞");
        notice.setContent("", "进入", 1, true);
        notice.setReward();
        Stage::get().compose();
        // Counted while both views are still open; the value of the last run is the one checked
        // below.
        drawn = showing<ui::ScrollView>("scrollView").inner().children().size() + showing("bg").children().size();
        views().hideView(UINAME::MineCommon);
        views().hideView(UINAME::MineLift);
        // Inside the job, so that the cost of freeing counts towards the run that caused it.
        Object::freeReleased();
    });
    // Views that opened empty would give a fine time, so the figure is worth something only with
    // this.
    EXPECT_GT(drawn, 30u) << "the stops, their names and the ores were all made";
    report("mine-lift", millis, Bound::AtMost, 1000.0 / 60 / 4, "ms",
           fmt::format("the lift opened to layer 50 with {} labelled stops, and a layer's notice of {} ores, composed "
                       "and closed",
                       50 / 5, mines.rewardIds.size()));
}

}  // namespace
}  // namespace bench
