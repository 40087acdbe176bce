/*
 * Checks the newer task journal: the sorted mission list with its sections and groups, the tabs
 * and their locks, the details of the selected mission, and tracking and claiming. Missions from
 * the table are started in the MissionSystem singleton before open() shows the view and fills it.
 * Selecting a row refills the objectives and rewards beside the list, so most checks tap a row or
 * a button and read the child nodes again. Which tabs are unlocked is kept apart from the
 * missions, as marks in the CollectionSystem singleton.
 */
#include "engine/ui/ScrollView.h"
#include "foundation/labels/PLabel.h"
#include "systems/collection/CollectionSystem.h"
#include "systems/missions/MissionSystem.h"
#include "tests/Classes/systems/Holdings.h"
#include "tests/Classes/systems/missions/MissionTable.h"
#include "views/missions/NewTaskView.h"
#include "views/missions/TaskTags.h"

namespace kyv {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// Levels and orders make the active list run 1, 2, 3, ...; groups and categories are what the journal sorts by.
constexpr std::string_view kMissions = R"([
    {"missionId":1,"category":0,"level":1,"order":1,"groupId":10,"groupName":"回乡","title":"甲","description":"头@尾",
     "objectives":[{"completeType":7,"amount":2,"text":"一"},{"completeType":7,"amount":12,"text":"二"},
                   {"completeType":7,"amount":3,"text":"三"},{"completeType":7,"amount":1,"text":"四"}],
     "reward":{"rewardMoney":50,"rewardExp":20,"rewardItems":[{"itemId":10005,"amount":2}]}},
    {"missionId":2,"category":1,"level":1,"order":2,"groupId":20,"groupName":"山野","title":"乙",
     "reward":{"rewardItems":[{"itemId":10005,"amount":1},{"itemId":12001,"amount":3}]}},
    {"missionId":3,"category":0,"level":1,"order":3,"groupId":30,"groupName":"远行","title":"丙"},
    {"missionId":4,"category":0,"level":1,"order":4,"groupId":10,"groupName":"回乡","title":"丁"},
    {"missionId":5,"category":4,"level":1,"order":5,"groupId":40,"groupName":"安家","title":"戊",
     "objectives":[{"completeType":7,"amount":1,"text":"扫院子"}]},
    {"missionId":6,"category":0,"level":1,"order":6,"groupId":10,"groupName":"回乡","title":"藏","hide":true},
    {"missionId":7,"category":3,"level":1,"order":7,"groupId":50,"groupName":"别处","title":"己"},
    {"missionId":8,"category":0,"level":1,"order":8,"groupId":60,"groupName":"乡亲","title":"庚",
     "objectives":[{"completeType":10,"amount":34359738371,"text":"送花"},
                   {"completeType":83,"amount":21474836481,"text":"佩戴"},
                   {"completeType":7,"amount":4294967300,"text":"锄地"}]}])";

// Loads its table before a test can start any mission, and finds rows, captions and locks by
// walking the children of the open journal.
class TaskJournal : public Holdings {
protected:
    TaskJournal() { test::loadMissions(kMissions); }

    static void start(std::initializer_list<int> ids) {
        for (const int id : ids) {
            MissionSystem::instance->forceMissionStart(id);
        }
    }
    // The view is shown first and filled by showAllMission() afterwards. Without a mission to
    // point at, the first row placed becomes the selected one.
    NewTaskView& open(Mission* mission = nullptr) {
        auto& journal = *views().showView<NewTaskView>(UINAME::NewTask);
        journal.showAllMission(NewTaskView::kAllSections, mission);
        waitForTouches();
        return journal;
    }
    // Looked up on each call, so after the journal is reopened rows() and rowOf() read the new
    // list and not the old one.
    ui::ScrollView& list() { return showing<ui::ScrollView>("ScrollView_3"); }

    /// The list from the top: "#" a section title, "+" a group and "-" a mission, with its y below the top.
    std::vector<std::string> rows() {
        // Node y grows upwards, so it is turned into a distance from the top: in a list 820 high a
        // title at y 815 reads 5. The numbers then do not depend on the height of the list.
        const float top = list().innerSize().height;
        std::vector<std::string> seen;
        for (const Ref<Node>& child : list().children()) {
            const float below = top - child->y();
            if (const auto* row = dynamic_cast<TaskSubTagNode*>(child.get())) {
                seen.push_back(fmt::format("-{} {}", row->title().getString(), below));
            } else if (const auto* group = dynamic_cast<TaskTagNode*>(child.get())) {
                seen.push_back(fmt::format("+{} {}", group->title().getString(), below));
            } else if (const auto* title = dynamic_cast<ui::Image*>(child.get())) {
                seen.push_back(fmt::format("#{} {}", title->frame()->name, below));
            }
        }
        return seen;
    }
    TaskSubTagNode& rowOf(int missionId) {
        for (const Ref<Node>& child : list().children()) {
            if (auto* row = dynamic_cast<TaskSubTagNode*>(child.get()); row && row->missionId == missionId) {
                return *row;
            }
        }
        // Throwing fails the test with the mission's id, where an empty result would have to be
        // checked by each caller.
        throw std::runtime_error(fmt::format("no row for mission {}", missionId));
    }
    /// The caption that the journal writes on a button.
    std::string captionOf(std::string_view button) {
        // Returns the first label found, so a caption that was left behind when a new one was
        // written would be read here and fail the check.
        for (const Ref<Node>& child : showing(button).children()) {
            if (const auto* label = dynamic_cast<const PLabel*>(child.get())) {
                return label->getString();
            }
        }
        return "";
    }
    std::string pictureOf(std::string_view path) { return showing<ui::Image>(path).frame()->name; }
    // The lock is an extra image placed on the tab. Images without a frame are passed over before
    // the name is read.
    bool hasLock(std::string_view tab) {
        for (const Ref<Node>& child : showing(tab).children()) {
            if (const auto* image = dynamic_cast<ui::Image*>(child.get());
                image && image->frame() && image->frame()->name == "task/suo.png") {
                return true;
            }
        }
        return false;
    }
    static CollectionSystem& marks() { return *CollectionSystem::instance; }
};

TEST_F(TaskJournal, SectionsHoldTheirGroupsInTheOrderOfTheActiveList) {
    start({1, 2, 3, 4, 5, 6, 7});
    const NewTaskView& journal = open();
    // Five rows and four groups: 85 x 9 + 50 is below the least height.
    EXPECT_EQ(list().innerSize(), Size(300, 820));
    // A group stands 70 below its section title, its first row 75 below that and further rows 75
    // apart; the next group follows 85 after a row and the next section 55. Mission 4 stands
    // before 3 because it joins the group that mission 1 opened. Missions 6, hidden, and 7, of an
    // unlisted category, are left out.
    EXPECT_THAT(rows(), ElementsAre("#task/zhuxianrenwu.png 5", "+回乡 75", "-甲 150", "-丁 225", "+远行 310",
                                    "-丙 385", "#task/anjurenwu.png 440", "+安家 510", "-戊 585",
                                    "#task/gushirenwu.png 640", "+山野 710", "-乙 785"));
    EXPECT_EQ(journal.selectedMissionId(), 1) << "the first row placed";
    EXPECT_TRUE(rowOf(1).arrow().isVisible());
    EXPECT_FALSE(rowOf(4).arrow().isVisible());
    snapshot("all");

    tap(rowOf(2).background());
    EXPECT_EQ(journal.selectedMissionId(), 2);
    EXPECT_TRUE(rowOf(2).arrow().isVisible());
    EXPECT_FALSE(rowOf(1).arrow().isVisible());
}

TEST_F(TaskJournal, StoryAndSettleTabsOpenOnceTheirMissionsHaveBeenSeen) {
    start({1});
    {
        // The block ends the use of this journal, which its last tap closes; the journal below is
        // a new one.
        NewTaskView& journal = open();
        EXPECT_TRUE(hasLock("juqing"));
        EXPECT_TRUE(hasLock("anju"));
        tap("juqing");
        tap("anju");
        EXPECT_EQ(journal.currentTab(), NewTaskView::kAllSections) << "a locked tab does nothing";
        tap("chengchang");
        EXPECT_EQ(journal.currentTab(), NewTaskView::MainLine);
        EXPECT_EQ(pictureOf("chengchang"), "task/zhuxian.png");
        // Choosing a tab also turns the one that was chosen before grey.
        EXPECT_EQ(pictureOf("renwu"), "task/renwu_hui.png");
        tap(Vec2{20, 20});
        EXPECT_FALSE(isOpen(UINAME::NewTask));
    }
    start({2});
    NewTaskView& journal = open();
    EXPECT_FALSE(hasLock("juqing"));
    EXPECT_TRUE(hasLock("anju"));
    // checkNewMission() answers false for a mark that is already set. Mission 2 is a story
    // mission, so opening the journal with it sets the story mark and leaves the settle mark
    // unset.
    EXPECT_FALSE(marks().checkNewMission(NewTaskView::kStorySeenMark));
    EXPECT_TRUE(marks().checkNewMission(NewTaskView::kSettleSeenMark));
    tap("juqing");
    EXPECT_EQ(journal.currentTab(), NewTaskView::Story);
    // Counting starts again from the top for a single section: 5, 75 and 150, the same steps as in
    // the full list.
    EXPECT_THAT(rows(), ElementsAre("#task/gushirenwu.png 5", "+山野 75", "-乙 150"));
    EXPECT_EQ(journal.selectedMissionId(), 2);
    tap("anju");
    EXPECT_EQ(journal.currentTab(), NewTaskView::Story);
}

TEST_F(TaskJournal, ObjectivesFromTheFourthGrowTheListAndRewardsSkipWhatIsNone) {
    start({1, 2});
    // Objective 1 stands at 11 of 12, still open but with two digits, and objective 2 is finished
    // at 3 of 3, so that both colours and the shifted count can be seen in one list.
    MissionSystem::instance->forceSetObjectiveProgress(1, 1, 11);
    MissionSystem::instance->forceCompleteObjective(1, 2, 3);
    open();
    auto& objectives = showing<ui::ScrollView>("targetLIst");
    EXPECT_EQ(objectives.innerSize(), Size(600, 340));
    ASSERT_EQ(objectives.children().size(), 4);
    const Node& second = *objectives.children()[1];
    // The first line begins 5 below the top and the second 80 lower, which is 255 here.
    EXPECT_EQ(second.y(), 340 - 5 - 80);
    const auto& count = dynamic_cast<const ui::Text&>(*second.children()[1]);
    EXPECT_EQ(count.string(), "11");
    EXPECT_EQ(count.x(), 461) << "two digits start further left";
    EXPECT_EQ(count.style().color, Color(185, 69, 61, 255));
    const auto& done = dynamic_cast<const ui::Text&>(*objectives.children()[2]->children()[1]);
    EXPECT_EQ(done.string(), "3");
    EXPECT_EQ(done.style().color, kBlack);
    EXPECT_FALSE(isShowing("getReward")) << "the first objective is open";

    // Mission 1 gives copper, experience and one item, so there are three cells 140 apart: 5, 145
    // and 285. The reference is used again after the next selection, which refills this same node.
    Node& rewards = showing("rewardList");
    ASSERT_EQ(rewards.children().size(), 3);
    EXPECT_EQ(rewards.children()[0]->x(), 5);
    EXPECT_EQ(rewards.children()[2]->x(), 285);
    snapshot("objectives");

    tap(rowOf(2).background());
    // Mission 2 gives two items only. Cells are counted from what is really given, so the first
    // item takes the first place.
    ASSERT_EQ(rewards.children().size(), 2);
    EXPECT_EQ(rewards.children()[0]->x(), 5) << "no copper and no experience";
    EXPECT_TRUE(isShowing("getReward")) << "no objectives";
}

TEST_F(TaskJournal, AGiftShowsTheCountItNeedsWithoutTheItemItNames) {
    start({8});
    // The amounts carry an item in the part above 32 bits: 8 x 4294967296 + 3 must show as 3 and 5
    // x 4294967296 + 1 as 1, while the hoeing amount, 4294967296 + 4, stays whole.
    MissionSystem::instance->forceSetObjectiveProgress(8, 0, 1);
    MissionSystem::instance->forceCompleteObjective(8, 1, 1);
    open();
    const struct {
        const char* kind;
        const char* shown;
        const char* needed;
    } cases[] = {{"a gift of item 8 to a resident, 1 of 3", "1", "/3"},
                 {"an accessory of item 5 worn, done", "1", "/1"},
                 {"hoeing: the amount as it stands", "0", "/4294967300"}};
    const auto& objectives = showing<ui::ScrollView>("targetLIst");
    ASSERT_EQ(objectives.children().size(), std::size(cases));
    for (std::size_t index = 0; const auto& [kind, shown, needed] : cases) {
        SCOPED_TRACE(kind);
        // Here each objective is a row node of its own, with the count reached at index 1 and the
        // count needed at index 2. The index moves on in this line, so row must be taken just once
        // per case.
        const Node& row = *objectives.children()[index++];
        EXPECT_EQ(dynamic_cast<const ui::Text&>(*row.children()[1]).string(), shown);
        EXPECT_EQ(dynamic_cast<const ui::Text&>(*row.children()[2]).string(), needed);
    }
}

TEST_F(TaskJournal, ARewardOpensItsSourceAndTheNextTouchClosesIt) {
    start({2});
    NewTaskView& journal = open();
    Node& rewards = showing("rewardList");
    tap(*rewards.children()[0]);
    EXPECT_TRUE(journal.hasSourcePopUp());
    // The pop-up is added to the reward list itself, so it counts as a third child next to the two
    // cells.
    EXPECT_EQ(rewards.children().size(), 3);
    snapshot("source");
    // This touch is used up by closing the pop-up. The cell under it does not open its own source,
    // which takes another tap.
    tap(*rewards.children()[1]);
    EXPECT_FALSE(journal.hasSourcePopUp()) << "a second cell first closes the open pop-up";
    EXPECT_EQ(rewards.children().size(), 2);
    tap(*rewards.children()[0]);
    EXPECT_TRUE(journal.hasSourcePopUp());
}

TEST_F(TaskJournal, TrackingTellsTheHudOnceAndTheBackdropTellsItAgain) {
    start({1, 3});
    const auto& tracked = listen(GameCustomEvent::UPDATE_TASK_PANEL_DATA);
    NewTaskView& journal = open();
    EXPECT_EQ(captionOf("main_trace"), "追踪任务");
    tap("main_trace");
    deliverEvents();
    EXPECT_THAT(tracked, ElementsAre(1));
    EXPECT_EQ(captionOf("main_trace"), "已追踪");
    EXPECT_EQ(showing<ui::Image>("main_trace").frame()->name, "common/btn_common_b3.png");
    tap("main_trace");
    deliverEvents();
    EXPECT_THAT(tracked, ElementsAre(1)) << "the tracked mission is tracked already";

    tap(rowOf(3).background());
    // The caption compares the selected mission with the tracked one: selecting 3 offers tracking
    // again while 1 stays tracked.
    EXPECT_EQ(captionOf("main_trace"), "追踪任务");
    EXPECT_EQ(journal.trackedMissionId(), 1);
    tap(Vec2{20, 20});
    deliverEvents();
    // Leaving by the backdrop repeats the tracked mission, 1, and not the selected one, 3.
    EXPECT_THAT(tracked, ElementsAre(1, 1));
    EXPECT_FALSE(isOpen(UINAME::NewTask));
}

TEST_F(TaskJournal, AClaimNeedsAFreeSlotForEachRewardItem) {
    start({2});
    // Four slots with two taken leave two free, just enough for the two reward items. Slots are
    // counted by item and not by amount, or the three pieces of 12001 would already be too many.
    fill({{kWood, 1}, {kStone, 1}}, 4);
    open();
    sent();
    tap("getReward");
    EXPECT_THAT(sent(), ElementsAre(testing::StartsWith("0054 2")));
    EXPECT_FALSE(isOpen(UINAME::NewTask));
    EXPECT_THAT(takeToasts(), IsEmpty());

    MissionSystem::instance->completeMissionRefused();
    // A third item leaves one slot free for two rewards. The journal then stays open and nothing
    // is sent.
    fill({{kWood, 1}, {kStone, 1}, {kAxe, 1}}, 4);
    open();
    tap("getReward");
    EXPECT_THAT(sent(), IsEmpty());
    EXPECT_THAT(takeToasts(), ElementsAre("背包已满"));
    EXPECT_TRUE(isOpen(UINAME::NewTask));
}

TEST_F(TaskJournal, WithoutMissionsTheNoticeStandsInForTheList) {
    // Both missions are active though neither is listed, which differs from having no active
    // mission at all: the list is empty, but the buttons are not hidden.
    start({6, 7});
    const NewTaskView& journal = open();
    EXPECT_THAT(rows(), IsEmpty()) << "hidden and unlisted missions";
    EXPECT_EQ(journal.selectedMissionId(), 0);
    EXPECT_TRUE(isShowing("getReward")) << "the buttons keep the scene's state";

    // With the active list itself empty, the journal hides the reward and tracking widgets when it
    // opens, so it has to be closed and opened again to show this.
    MissionSystem::instance->reset();
    views().hideView(UINAME::NewTask);
    open();
    EXPECT_FALSE(isShowing("getReward"));
    EXPECT_FALSE(isShowing("jiangli_1"));
    EXPECT_FALSE(isShowing("main_trace"));
    snapshot("empty");
}

TEST_F(TaskJournal, TheArrowMarksTheSelectedTab) {
    // The tab is made on its own without the journal, so the sheet with its pictures is loaded
    // here first.
    frames::loadSheet("plist/demo.plist");
    const Ref<TaskSubTagNode> tab = TaskSubTagNode::create("任务");
    EXPECT_FALSE(tab->dot().isVisible());
    EXPECT_FALSE(tab->arrow().isVisible());
    tab->setStateSelect();
    // Selecting twice must be harmless, and the single return to normal below must undo both.
    tab->setStateSelect();
    EXPECT_TRUE(tab->arrow().isVisible());
    EXPECT_EQ(tab->background().frame()->name, "task/neirongdi_xuanz.png");
    tab->setStateNoramal();
    EXPECT_FALSE(tab->arrow().isVisible());
    EXPECT_EQ(tab->background().frame()->name, "task/neirongdi_weixuan.png");
}

}  // namespace
}  // namespace kyv
