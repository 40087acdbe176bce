/*
 * Checks the task journal and the list of finished tasks against a small mission table: missions
 * are started or forced into a state through the MissionSystem singleton, the view is opened, and
 * its rows, reward slots and objective lines are read back. The missions are put in place before
 * open(), so the view is built from them. Taps then show what goes to the HUD as an event and what
 * goes to the server as a message. Child indices and coordinates are part of what is checked, so a
 * change to the order in which a view adds its nodes breaks these tests.
 */
#include "core/MainGame.h"
#include "engine/render/SpriteFrame.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ScrollView.h"
#include "foundation/Tables.h"
#include "systems/missions/MissionSystem.h"
#include "tests/Classes/systems/Holdings.h"
#include "tests/Classes/systems/missions/MissionTable.h"
#include "views/missions/TaskFinshView.h"
#include "views/missions/TaskView.h"

namespace kyv {
namespace {

using testing::ElementsAre;

// For types 10 and 83 the amount carries an item above the low 32 bits: 34359738371 is 8 x
// 4294967296 + 3, three of item 8, and 21474836481 is one of item 5. Type 7 is a plain count, so
// 4294967300 must not shrink to 4. Category 3 belongs to no section of the journal, and item 99999
// is not in the catalogue.
constexpr std::string_view kMissions = R"([
    {"missionId":12,"category":0,"level":1,"order":1,"title":"十二","npcId":1,
     "objectives":[{"completeType":7,"amount":2,"text":"一"},{"completeType":7,"amount":2,"text":"二"},
                   {"completeType":7,"amount":2,"text":"三"},{"completeType":7,"amount":2,"text":"四"}],
     "reward":{"rewardMoney":0,"rewardExp":20,"rewardDiamond":3,
               "rewardItems":[{"itemId":10005,"amount":2},{"itemId":12001,"amount":1},{"itemId":12002,"amount":4},
                              {"itemId":99999,"amount":1}]}},
    {"missionId":5,"category":1,"level":1,"order":2,"title":"五","reward":{"rewardMoney":30}},
    {"missionId":9,"category":4,"level":1,"order":3,"title":"九","objectives":[{"completeType":7,"amount":1,"text":"扫"}]},
    {"missionId":7,"category":3,"level":1,"order":4,"title":"七"},
    {"missionId":3,"category":0,"level":1,"order":5,"title":"三",
     "objectives":[{"completeType":10,"amount":34359738371,"text":"送花"},{"completeType":36,"amount":2,"text":"赠礼"},
                   {"completeType":83,"amount":21474836481,"text":"佩戴"},{"completeType":7,"amount":4294967300,"text":"锄地"}]}])";

class OlderJournals : public Holdings {
protected:
    OlderJournals() { test::loadMissions(kMissions); }

    static void start(std::initializer_list<int> ids) {
        for (const int id : ids) {
            MissionSystem::instance->forceMissionStart(id);
        }
    }
    // View must be the class that is registered under id. The wait lets the view take touches
    // before a test taps it.
    template <class View>
    View& open(UINAME id) {
        auto& view = *views().showView<View>(id);
        waitForTouches();
        return view;
    }
    // Folded rows stay in the section and are only hidden, so they are listed in brackets instead
    // of being left out.
    static std::vector<std::string> titles(const TaskView& journal, int section) {
        std::vector<std::string> seen;
        for (const ui::Text* row : journal.rowsOf(section)) {
            seen.push_back(row->isVisible() ? row->string() : "(" + row->string() + ")");
        }
        return seen;
    }
};

TEST_F(OlderJournals, SectionsFoldAndTheHighlightFollowsTheSelection) {
    // Categories 0, 4 and 1 fill sections 0, 1 and 2 in that order, so mission 9 comes before
    // mission 5 although it was started later. Mission 7 is active but appears nowhere.
    start({12, 5, 9, 7});
    TaskView& journal = open<TaskView>(UINAME::Task);
    ASSERT_EQ(journal.sectionCount(), 3);
    EXPECT_THAT(titles(journal, 0), ElementsAre("十二"));
    EXPECT_THAT(titles(journal, 1), ElementsAre("九"));
    EXPECT_THAT(titles(journal, 2), ElementsAre("五"));
    EXPECT_EQ(journal.selectedMissionId(), 12) << "the first row of the first section";
    const ui::Text& first = *journal.rowsOf(0).front();
    EXPECT_EQ(first.x(), TaskView::kRowLeft);
    // The highlight is a separate node that is moved to the selected row, 7 to the left of it and
    // 7 up.
    EXPECT_EQ(journal.selectionHighlight()->position(), first.position() + Vec2(-7, 7));
    EXPECT_TRUE(journal.selectionHighlight()->isVisible());
    EXPECT_EQ(textOf("text_npc_name"), "田婶");
    EXPECT_FALSE(isShowing("main_getreward")) << "no objective is done";
    snapshot("journal");

    tap(*journal.sectionHeader(0));
    EXPECT_FALSE(journal.isSectionOpen(0));
    EXPECT_FALSE(journal.selectionHighlight()->isVisible()) << "the selected row folded away";
    EXPECT_THAT(titles(journal, 0), ElementsAre("(十二)"));
    // Folding hides the highlight without dropping the selection, so unfolding brings it back with
    // no new tap.
    tap(*journal.sectionHeader(0));
    EXPECT_TRUE(journal.selectionHighlight()->isVisible());

    tap(*journal.rowsOf(2).front());
    EXPECT_EQ(journal.selectedMissionId(), 5);
    EXPECT_EQ(journal.selectedSection(), 2);
    // Mission 5 has no npcId: the name is replaced by "-" and the label is hidden as well, so
    // nothing remains of the resident shown for mission 12.
    EXPECT_EQ(journal.findWidget<ui::Text>("text_npc_name")->string(), "-");
    EXPECT_FALSE(isShowing("text_npc_name"));
}

TEST_F(OlderJournals, RewardsPackLeftAndEveryObjectiveLineLiesInItsArea) {
    start({12});
    // The index counts from 0, so this finishes the fourth objective and leaves the first three
    // open.
    MissionSystem::instance->forceCompleteObjective(12, 3, 2);
    open<TaskView>(UINAME::Task);
    EXPECT_FALSE(isShowing("1_reward_img")) << "no copper";
    EXPECT_EQ(showing("2_reward_img").x(), 610) << "experience moves into the first slot";
    // Slots are 72 apart, 610 and then 682. Widget 1 is for copper and 2 for experience, and the
    // four items take 3 to 6, which leaves 7 hidden.
    EXPECT_EQ(showing("3_reward_img").x(), 682);
    EXPECT_EQ(showing<ui::Image>("3_reward_img").frame()->name, "item_10005");
    EXPECT_EQ(textOf("text_reward_3"), "2");
    EXPECT_TRUE(isShowing("6_reward_img")) << "an item that the catalogue lacks keeps its slot";
    EXPECT_FALSE(isShowing("7_reward_img"));

    // Four lines 37 apart: the area is as high as they are, so the last one is in it.
    EXPECT_EQ(showing<ui::ScrollView>("scroll_need").innerSize(), Size(450, 148));
    Node& lines = showing("panel_traget");
    // Each objective adds three nodes, so four make 12. The fourth line begins at index 9, at y
    // 148 - 111 = 37, and index 10 is its count.
    ASSERT_EQ(lines.children().size(), 12);
    EXPECT_EQ(lines.children()[9]->y(), 148 - 3 * 37);
    EXPECT_EQ(dynamic_cast<ui::Text&>(*lines.children()[10]).string(), "2");
    EXPECT_FALSE(isShowing("main_getreward")) << "the last objective is done, not the first";
}

TEST_F(OlderJournals, AGiftShowsTheCountItNeedsWithoutTheItemItNames) {
    start({3});
    MissionSystem::instance->forceSetObjectiveProgress(3, 0, 1);
    // Completed with 5 where 2 are needed; the line must still read 2 of 2.
    MissionSystem::instance->forceCompleteObjective(3, 1, 5);
    MissionSystem::instance->forceCompleteObjective(3, 2, 1);
    open<TaskView>(UINAME::Task);
    const struct {
        const char* kind;
        const char* shown;
        const char* needed;
    } cases[] = {{"a gift of item 8 to a resident, 1 of 3", "1", "/3"},
                 {"a gift of any item to a card, done", "2", "/2"},
                 {"an accessory of item 5 worn, done", "1", "/1"},
                 {"hoeing: the amount as it stands", "0", "/4294967300"}};
    Node& lines = showing("panel_traget");
    ASSERT_EQ(lines.children().size(), 3 * std::size(cases));
    for (std::size_t index = 0; const auto& [kind, shown, needed] : cases) {
        SCOPED_TRACE(kind);
        // In each group of three, the second node is the count reached and the third the count
        // needed. The cast to a reference throws if the order of the nodes changes, which fails
        // the test.
        EXPECT_EQ(dynamic_cast<ui::Text&>(*lines.children()[3 * index + 1]).string(), shown);
        EXPECT_EQ(dynamic_cast<ui::Text&>(*lines.children()[3 * index + 2]).string(), needed);
        ++index;
    }

    // The daily row tells its first objective the same way.
    const Ref<TaskDailyItem> row = TaskDailyItem::create();
    row->setData(*MissionSystem::instance->getMissionById(3));
    // The row is built on its own, outside any view. Exactly one rich text may lie in its frame,
    // so the gift's 1 of 3 is told and the mission's other objectives are not.
    std::vector<std::string> told;
    for (const Ref<Node>& child : row->findWidget<Node>("frame")->children()) {
        if (const auto* text = dynamic_cast<const ui::RichText*>(child.get())) {
            told.push_back(text->string());
        }
    }
    EXPECT_THAT(told, ElementsAre("(1/3)"));
}

TEST_F(OlderJournals, TracingTellsTheHudOnceAndClaimingClosesAtOnce) {
    start({9, 5});
    MissionSystem::instance->forceCompleteObjective(9, 0, 1);
    // The listener is in place before the journal opens, so an event sent by opening alone would
    // also be counted.
    const auto& traced = listen(GameCustomEvent::UPDATE_TASK_PANEL_DATA);
    const TaskView& journal = open<TaskView>(UINAME::Task);
    EXPECT_EQ(journal.selectedMissionId(), 9);
    tap("main_trace");
    tap("main_trace");
    // This fixture does not deliver events in each frame, so the queue is emptied by hand. Both
    // taps come before it, and still just one event for mission 9 may come out.
    deliverEvents();
    EXPECT_THAT(traced, ElementsAre(9));
    EXPECT_EQ(showing<ui::Image>("main_trace").frame()->name, "ui/task/trace_disabled.png");

    ASSERT_TRUE(isShowing("main_getreward"));
    // Drops the messages sent so far. The exact match after the claim then shows that it sends
    // only "0054 9" and not the "0321 " that closing by the backdrop sends.
    sent();
    tap("main_getreward");
    EXPECT_THAT(sent(), ElementsAre("0054 9"));
    EXPECT_FALSE(isOpen(UINAME::Task));

    open<TaskView>(UINAME::Task);
    sent();
    tap(Vec2{20, 20});
    EXPECT_THAT(sent(), ElementsAre("0321 "));
    EXPECT_FALSE(isOpen(UINAME::Task));
}

TEST_F(OlderJournals, TheFinishedListRunsByIdTwoToARow) {
    // Finished in the order 12, 5, 9 so that a list in order of completion would differ from the
    // expected 5, 9, 12.
    for (const int id : {12, 5, 9}) {
        MissionSystem::instance->forceMissionComplete(id);
    }
    open<TaskFinshView>(UINAME::TaskFinsh);
    auto& scroll = showing<ui::ScrollView>("scroll");
    EXPECT_GE(scroll.innerSize().height, 500);
    const float top = scroll.innerSize().height;
    ASSERT_EQ(scroll.children().size(), 3);
    // Looks the scroll view up again on each call, because the view is closed and reopened further
    // down and the reference above belongs to the first one.
    const auto cell = [this](int index) -> Node& { return *showing<ui::ScrollView>("scroll").children().at(index); };
    EXPECT_EQ(cell(0).position(), Vec2(0, top));
    EXPECT_EQ(cell(1).position(), Vec2(600, top));
    // Columns are 600 apart and rows 250, so the third cell goes back to x 0 one row down.
    EXPECT_EQ(cell(2).position(), Vec2(0, top - 250));
    const auto& ground = dynamic_cast<ui::Layout&>(cell(0));
    EXPECT_EQ(ground.backgroundColor(), kTransparent) << "no flat block";
    EXPECT_TRUE(frames::find("theme/cell")) << "its cell is drawn";
    const auto line = [&](int index, int number) {
        return dynamic_cast<ui::Text&>(*cell(index).children().at(number)).string();
    };
    EXPECT_EQ(line(0, 0), "5、完成任务:五");
    // Mission 9 has no reward in the table, and the line then shows zeros for all three amounts.
    EXPECT_EQ(line(1, 1), "金钱X0 城镇经验X0 钻石X0");
    EXPECT_EQ(line(2, 1), "金钱X0 城镇经验X20 钻石X3");
    // The fourth item, 99999, has no name to print, so the catalogue's notice stands in its place,
    // line break included.
    EXPECT_EQ(line(2, 2), "胡萝卜X2 木材X1 石料X4 \nitemList目前还没有该itemId\n");
    snapshot("finished");

    // The level equals the number of entries in townLevelSplit, which is the last one. Experience
    // is then left out of the line altogether, though mission 12 still gives 20.
    game().townLevel = static_cast<int>(townLevelSplit.size());
    views().hideView(UINAME::TaskFinsh);
    open<TaskFinshView>(UINAME::TaskFinsh);
    EXPECT_EQ(line(2, 1), "金钱X0 钻石X3") << "at the last town level";
    tap(Vec2{20, 20});
    EXPECT_FALSE(isOpen(UINAME::TaskFinsh));
}

}  // namespace
}  // namespace kyv
