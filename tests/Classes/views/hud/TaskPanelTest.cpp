/*
 * Follows a tracked mission through the HUD: its panel, the pin and arrow on the map, the banner
 * for new missions, the guide icons and the red points. The tests change the mission system or the
 * mission itself, hand the result to the HUD and run frames before reading the nodes. Logging in
 * again builds the HUD anew, which shows what outlives it. The arrow's place comes from a free
 * function and is tested without a game.
 */
#include <cmath>

#include "actors/npc/Npc.h"
#include "systems/collection/CollectionSystem.h"
#include "systems/missions/MissionSystem.h"
#include "tests/Classes/views/hud/Hud.h"
#include "views/hud/CustomTaskNode.h"
#include "views/hud/TracingArrow.h"

namespace kyv {
namespace {

using testing::ElementsAre;

Mission* mission(int id) { return MissionSystem::instance->getMissionById(id); }

TEST(TracingArrow, ShowsOnTheEdgeWhileThePinIsOutOfView) {
    struct Case {
        Vec2 scrolled, avatar, pin;
        std::optional<Vec2> arrow;
    };
    // The map is 600 square. Scrolled to 50, the arrow's limits lie 83 either side of the middle:
    // 300 + 83 = 383 and 300 - 83 = 217. At the ends they lie 180 from the border: 180 and 600 -
    // 180 = 420. A y scroll of 100 stands at the low coordinates. An axis on which the pin is in
    // view keeps the pin's own value, and a scroll that is not a number must still give a finite
    // place.
    const Case cases[] = {
        {{50, 50}, {300, 300}, {400, 350}, {}},
        {{50, 50}, {300, 300}, {450, 350}, Vec2{383, 350}},
        {{50, 50}, {300, 300}, {290, 100}, Vec2{290, 217}},
        {{0, 100}, {10, 10}, {170, 170}, {}},
        {{0, 100}, {10, 10}, {400, 20}, Vec2{180, 20}},
        {{100, 0}, {590, 590}, {100, 100}, Vec2{420, 420}},
        {{NAN, 50}, {10, 300}, {190, 500}, Vec2{190, 383}},
    };
    for (const auto& [scrolled, avatar, pin, arrow] : cases) {
        EXPECT_EQ(tracingArrowPosition(scrolled, {600, 600}, avatar, pin), arrow) << pin;
    }
}

TEST_F(Hud, ThePanelFollowsTheTrackedMission) {
    EXPECT_EQ(textOf("taskTitle"), "收拾院子");
    snapshot("farm");
    MissionSystem::instance->reap(3);
    step();
    // Reaping counts for the third objective alone, so the first one must stay unticked.
    EXPECT_FALSE(isShowing("objective1/tick"));
    EXPECT_TRUE(isShowing("objective3/tick"));

    MissionSystem::instance->debugCompleteCurrentMission();
    ASSERT_TRUE(waitUntil([this] { return isShowing("completeTaskNode"); }));
    EXPECT_FALSE(isShowing("task_bg"));
    runFor(0.3f);
    snapshot("complete");
    // The completion note has to run out before the panel returns with the next mission.
    runFor(8);
    EXPECT_EQ(textOf("taskTitle"), "开一块田");
    logInAgain();
    EXPECT_EQ(textOf("taskTitle"), "开一块田");
}

TEST_F(Hud, LinesDropTheirMarkUpAndThePinFindsAPlace) {
    Npc::npcTemplateMap[10001] = {.mapId = kHomeFarmMapId, .x = 5, .y = 15};
    Npc::npcTemplateMap[10002] = {.mapId = 6};
    Mission& tracked = *hud().trackedMission();
    // Four objectives for three lines: the fourth has no node. A pair of # and a trailing @[...]
    // are dropped, while a single # stays as text. The third line ends up empty but keeps its
    // tick.
    tracked.objectives = {
        {.text = "去#磨坊#看看@[{}]"}, {.text = "第#2个"}, {.text = "@[]", .done = true}, {.text = "四"}};
    tracked.npcId = 1;
    // The text is written into the mission itself, so it has to be handed to the HUD again before
    // the frame that shows it.
    const auto trace = [&](const char* description) {
        tracked.description = description;
        hud().setTraceTask(&tracked);
        step();
    };
    EXPECT_FALSE(isShowing("tracePin"));

    trace("远处@10001");
    EXPECT_EQ(showing<CustomTaskNode>("objective1").string(), "去磨坊看看");
    EXPECT_EQ(showing<CustomTaskNode>("objective2").string(), "第#2个");
    EXPECT_EQ(showing<CustomTaskNode>("objective3").string(), "");
    EXPECT_TRUE(isShowing("objective3/tick"));
    EXPECT_FALSE(isShowing("objective4"));
    // The number after the @ picks the template at x 5, which the map draws at 5 * 4.48 = 22.4.
    EXPECT_NEAR(showing("tracePin").x(), 5 * 4.48, 0.01);
    EXPECT_LT(showing("traceArrow").x(), showing("avatarDot").x());
    snapshot("arrow");

    // No pin for an NPC on another map, an id without a template, id 0, or a known id that lacks
    // the @.
    for (const char* description : {"别处@10002", "没人@77", "@0", "10001"}) {
        trace(description);
        EXPECT_FALSE(isShowing("tracePin") || isShowing("traceArrow")) << description;
    }
}

TEST_F(Hud, NewMissionsTakeTurnsOnTheBanner) {
    for (const int id : {901, 901, 902}) {
        hud().startMissionUI(mission(id));
    }
    // The banner comes up between 2.4 and 2.6 s after the first call, and the task panel gives way
    // to it.
    runFor(2.4f);
    EXPECT_FALSE(isShowing("startMissionNode"));
    runFor(0.2f);
    EXPECT_FALSE(isShowing("task_bg"));
    snapshot("banner");
    tap("startMissionNode");
    step();
    EXPECT_THAT(MissionSystem::instance->getMissionTrackingList(), ElementsAre(901));

    // The second is tracked by now and is passed over. So is the last, which must not leave the panel hidden.
    runFor(4.3f);
    EXPECT_FALSE(isShowing("startMissionNode"));
    hud().setTraceTask(mission(902));
    runFor(1);
    EXPECT_EQ(textOf("taskTitle"), mission(902)->title);
}

TEST_F(Hud, AGuideIconIsOfferedUntilItIsOpened) {
    const auto icons = [this] {
        std::vector<std::pair<int, float>> places;
        for (const Node* icon : showing("guideIconNode").children()) {
            places.emplace_back(icon->tag(), icon->worldBox().x);
        }
        return places;
    };
    using testing::Pair;
    for (const int id : {1, 5, 5, 9}) {
        hud().addGuideIcon(id);
    }
    // The repeated 5 adds no second icon. Icons stand 140 apart around 890, so the two that remain
    // later move to 820 and 960.
    EXPECT_THAT(icons(), ElementsAre(Pair(1, 750), Pair(5, 890), Pair(9, 1030)));

    tap(*showing("guideIconNode").childByTag(5));
    settle();
    logInAgain();
    // The opened guide is remembered across the login, so offering it again adds nothing.
    hud().addGuideIcon(5);
    EXPECT_THAT(icons(), ElementsAre(Pair(1, 820), Pair(9, 960)));
}

TEST_F(Hud, RedPointsSumUpWhatWaits) {
    hud().setTownRedPointInfo(TownSubBtn::Collection, false);
    hud().setTownRedPointInfo(TownSubBtn::Friends, true);
    hud().setTownRedPointInfo(TownSubBtn::FriendCoins, true);
    // The town button sums up its entries: the coins still wait, so clearing the friends' mark
    // alone must not clear the button's.
    hud().setTownRedPointInfo(TownSubBtn::Friends, false);
    EXPECT_TRUE(isShowing("townBtn_redPoint"));
    hud().setTownRedPointInfo(TownSubBtn::FriendCoins, false);
    EXPECT_FALSE(isShowing("townBtn_redPoint"));

    MissionSystem::instance->forceMissionStart(901);
    hud().redPoint_mission();
    EXPECT_TRUE(isShowing("task_redPoint"));
    EXPECT_FALSE(CollectionSystem::instance->checkNewMission(1001)) << "the tracked one counts as seen";
    hud().setTraceTask(mission(901));
    hud().redPoint_mission();
    EXPECT_FALSE(isShowing("task_redPoint"));
}

}  // namespace
}  // namespace kyv
