/*
 * Feeds server replies as text into the visit system and checks what they change: the current
 * target, the task table, the marks on the cards, the boot state and the history. The later tests
 * open the pier, the progress panel and the arrival view on top of that state, so the replies they
 * need mostly come before initData or getData. Start times are set relative to currentTimeMillis,
 * and wait and runFor then move a journey on. Sent messages and toasts show what a tap or a call
 * led to.
 */
#include "engine/render/SpriteFrame.h"
#include "engine/ui/Controls.h"
#include "engine/ui/ScrollView.h"
#include "foundation/Utilities.h"
#include "foundation/labels/PLabel.h"
#include "systems/visits/VisitSystem.h"
#include "tests/Classes/systems/Holdings.h"
#include "views/social/PierVisitView.h"
#include "views/social/VisitProgressView.h"
#include "views/social/VisitRecoverView.h"

namespace kyv {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

constexpr std::int64_t kSecond = 1000;

/// What the texts and labels below the node say.
std::vector<std::string> textsUnder(const Node& node) {
    std::vector<std::string> texts;
    for (const Ref<Node>& child : node.children()) {
        if (const auto* text = dynamic_cast<const ui::Text*>(child.get())) {
            texts.push_back(text->string());
        } else if (const auto* label = dynamic_cast<const PLabel*>(child.get())) {
            texts.push_back(label->getString());
        }
        // The child's own text comes before those of its subtree, so the result runs depth first
        // in child order, which the ElementsAre checks rely on. The text of the starting node
        // itself is left out.
        std::ranges::copy(textsUnder(*child), std::back_inserter(texts));
    }
    return texts;
}
constexpr std::int64_t kHourInMillis = 3600 * kSecond;

/// A player of town level 15 with two cards and a dock on the farm.
class Visits : public Holdings {
protected:
    static constexpr int kDock = 22071;

    Visits() {
        loadSampleData();
        playAs(1);
        // Tasks in these tests name cards 1, 2 and 3, which have to exist before a reply arrives,
        // because a task of an unknown card is skipped. Card 99 plays that part.
        addCard(2);
        addCard(3);
        game().townLevel = 15;
        // 40 is the building id that openPier looks up again and that the match request "0113
        // 5,40" carries.
        VisitSystem::instance->setCurrentBuilding(&build(kDock, 40));
        sent();
    }

    // Queued events go out after the base class has done its part of the frame. A test that takes
    // a reply and runs no frame has to call deliverEvents itself.
    void frame(float dt) override {
        Holdings::frame(dt);
        deliverEvents();
    }

    static VisitSystem& visits() { return *VisitSystem::instance; }
    // Doubled braces are how fmt writes a single one. The name is built from the target, so the
    // default 50 gives 邻居50; the start time is in milliseconds, while the distance later counts as
    // seconds of travel.
    static std::string task(int id, int cardId, std::int64_t startTime, int distance = 600, int target = 50) {
        return fmt::format(R"({{"id": {}, "startTime": {}, "distance": {}, "cardId": {}, "targetUid": {},
                               "username": "邻居{}"}})",
                           id, startTime, distance, cardId, target, target);
    }
    // Counts over the whole log so far, so an unchanged number later in a test means that no
    // further toast came.
    int toasts(std::string_view text) const { return logCount(fmt::format("toast: {}", text)); }

    PierVisitView& openPier() {
        auto& pier = *views().showView<PierVisitView>(UINAME::PierVisit);
        // The pier gets its dock before initData builds the panel from it.
        pier.getBuildId(kDock, game().getMapById(kHomeFarmMapId)->getBuildingById(40));
        pier.initData();
        runFor(0.4f);
        return pier;
    }
};

// The replies

TEST_F(Visits, ATargetIsKeptAndNobodyFoundPutsThePierIntoItsNoTargetState) {
    receive(R"(0113 {"uid": 50, "username": "邻居", "distance": 600})");
    ASSERT_TRUE(visits().currentTarget.has_value());
    EXPECT_EQ(
        std::tuple(visits().currentTarget->uid, visits().currentTarget->username, visits().currentTarget->playerLevel),
        std::tuple(std::int64_t{50}, std::string("邻居"), 0))
        << "a missing level reads 0";

    PierVisitView& pier = openPier();
    ASSERT_EQ(pier.targetMode(), -1);
    // A null answer to either message and a text that is not JSON all count as nobody found. The
    // old target is kept, so a filled currentTarget does not tell that the latest search
    // succeeded; the mode does.
    for (const char* nobody : {"0113 null", "0173 null", "0113 not json"}) {
        receive(nobody);
        EXPECT_EQ(pier.targetMode(), 1) << nobody;
        EXPECT_EQ(visits().currentTarget->uid, 50) << "the last target stays: " << nobody;
    }
}

TEST_F(Visits, TasksMarkTheirCardsAndAListReplacesThemAll) {
    // Flushes the events of the setup before the listeners are added, so that they hear only what
    // the replies cause.
    deliverEvents();
    const std::vector<int>& squads = listen(GameCustomEvent::UPDATE_DUIWU_LIST_VIEW);
    const std::vector<int>& piers = listen(GameCustomEvent::UPDATE_PIERVISIT_CALLBACK_VIEW);
    // The vector goes on growing behind its reference, so the number up to now is kept to compare
    // with.
    const std::size_t squadsBefore = squads.size();
    receive("0114 " + task(7, 2, 1000));
    deliverEvents();
    const CharacterCard& card = *cards().getById(2);
    EXPECT_EQ(std::tuple(card.taskKind, card.taskId), std::tuple(CardTaskKind::Visiting, 7));
    EXPECT_EQ(std::pair(squads.size() - squadsBefore, piers.size()), std::pair(std::size_t{1}, std::size_t{1}));

    expectLog("visiting task 8 of card 99 is skipped");
    receive("0114 " + task(8, 99, 1000));
    // Of tasks 9 and 10 only 9 has a known card, and task 7 from before goes with the old table,
    // which leaves a single task.
    receive("0115 [" + task(9, 3, 2000) + "," + task(10, 99, 2000) + "]");
    EXPECT_EQ(logCount("visiting task 10 of card 99 is skipped: no such card"), 1);
    ASSERT_EQ(visits().getTaskList().size(), 1u) << "the list replaces the table, and its unknown card is left out";
    EXPECT_EQ(visits().getTaskList().front().id, 9);
    EXPECT_EQ(cards().getById(3)->taskId, 9);
    EXPECT_EQ(piers.size(), 1u) << "a list tells no view";

    receive("0115 []");
    EXPECT_THAT(visits().getTaskList(), IsEmpty());
}

TEST_F(Visits, EnteringAndLeavingReloadTheWorldOnlyOnOK) {
    receive(R"(0113 {"uid": 50, "username": "邻居", "distance": 600})");
    game().bootState = BootState::Running;
    // Guest mode is switched on here, ahead of the answer, so a refusal has to take it back.
    visits().zovIrUveToGuest(50);
    // The comparison is case sensitive: "ok" counts as a refusal and leaves the boot state alone.
    receive("0116 ok");
    EXPECT_FALSE(visits().isGuest()) << "anything but OK undoes the guest mode";
    EXPECT_EQ(game().bootState, BootState::Running);

    receive("0116 OK");
    EXPECT_EQ(game().bootState, BootState::ReloadMap);
    EXPECT_FALSE(visits().currentTarget.has_value());

    // Put back by hand after the accepted reply, as otherwise the refused one below could not be
    // seen to leave the state alone.
    game().bootState = BootState::Running;
    receive("0117 ERROR");
    EXPECT_EQ(game().bootState, BootState::Running);
    receive("0117 OK");
    EXPECT_EQ(game().bootState, BootState::ReloadMap);
}

TEST_F(Visits, HistoryAndThePiersClockAreTheServers) {
    receive(R"(0175 [{"targetUid": 50, "startTime": 1000, "username": "邻居", "avatar": 3, "playerLevel": 20},
                     {"targetUid": 51, "username": "远客"}])");
    ASSERT_EQ(visits().history.size(), 2u);
    EXPECT_EQ(std::tuple(visits().history[0].username, visits().history[0].avatar, visits().history[1].playerLevel),
              std::tuple(std::string("邻居"), 3, 0));

    // Two hours a boat: twelve a day, and the clock of the next one from the server's time.
    const std::int64_t now = currentTimeMillis();
    // Three and a half hours hold one full boat of two hours. The remaining 1 h 30 min is what
    // getHourMinutes gives, so it is the time already run towards the next boat and not the time
    // left. 24 / 2 makes the twelve a day.
    receive(fmt::format("0180 {}", now - 3 * kHourInMillis - 30 * 60 * kSecond));
    EXPECT_EQ(std::tuple(visits().boats, visits().boatsPerDay), std::tuple(1, 12));
    int hours = -1;
    int minutes = -1;
    visits().getHourMinutes(hours, minutes);
    EXPECT_EQ(std::pair(hours, minutes), std::pair(1, 30));

    expectLog("rejected 0180");
    // Not a number, a negative one, one too large for 64 bits, and nothing at all: each is logged
    // and leaves the boat count as it was.
    for (const char* bad : {"0180 abc", "0180 -5", "0180 99999999999999999999", "0180 "}) {
        receive(bad);
    }
    EXPECT_EQ(logCount("rejected 0180"), 4);
    EXPECT_EQ(visits().boats, 1);
    // An object where a list belongs leaves the old history in place.
    receive("0175 {}");
    EXPECT_EQ(visits().history.size(), 2u);
}

// The pier

TEST_F(Visits, ThePiersGridHoldsTheStrangerAndEveryFriendWithADock) {
    PierVisitView& pier = openPier();
    auto& grid = pier.widget<ui::ScrollView>("friend_scroll");
    const float sceneHeight = grid.innerSize().height;
    EXPECT_TRUE(pier.friendTargets().empty());

    // Gives uids from 100 up, all with a dock, and puts a comma before each entry but the first,
    // so the text fits between the brackets of a list.
    const auto friends = [](int count) {
        std::string list;
        for (int i = 0; i < count; ++i) {
            list += fmt::format(R"({}{{"uid": {}, "username": "友{}", "playerLevel": 16, "haveDock": true}})",
                                i == 0 ? "" : ",", 100 + i, i);
        }
        return list;
    };
    // The sixth friend has no dock and is left out. Five friends and the stranger fill two rows of
    // three.
    receive("0120 [" + friends(5) + R"(, {"uid": 200, "username": "无港", "haveDock": false}])");
    deliverEvents();
    EXPECT_EQ(pier.friendTargets().size(), 5u);
    EXPECT_EQ(grid.innerSize().height, sceneHeight) << "six cells fit";

    // Eight friends and the stranger need three rows: 3 * 209 + 2 * 29 = 685.
    receive("0120 [" + friends(8) + "]");
    deliverEvents();
    EXPECT_EQ(grid.innerSize().height, 685) << "nine cells take three rows of 209 with gaps of 29";
}

TEST_F(Visits, HistoryRowsSayHowLongAgo) {
    const std::int64_t now = currentTimeMillis();
    std::string list;
    for (int i = 0; i < 6; ++i) {
        // A full 24 hours still reads as hours, and days start after that: 25 is one day and one
        // hour, 49 is two days and one hour. The extra minute below keeps each age past its full
        // hour.
        const std::int64_t age = std::array{24, 25, 49, 1, 2, 3}[i] * kHourInMillis;
        list += fmt::format(R"({}{{"targetUid": 5, "startTime": {}, "username": "邻居"}})", i == 0 ? "" : ",",
                            now - age - 60 * kSecond);
    }
    receive("0175 [" + list + "]");
    PierVisitView& pier = openPier();
    const auto& history = pier.widget<ui::ScrollView>("history_scroll");
    // Each entry past the fifth adds 130, so six entries add it once.
    EXPECT_EQ(history.innerSize().height, history.size().height + 130) << "six entries, one past five";
    for (const char* age : {"24小时前去过!", "1天1小时前去过!", "2天1小时前去过!"}) {
        EXPECT_EQ(std::ranges::count(textsUnder(history), std::string(age)), 1) << age;
    }
}

TEST_F(Visits, ARandomMatchIsJudgedAMomentLater) {
    PierVisitView& pier = openPier();
    // One level below the limit of 15: the tap ends in a toast and no request goes out.
    game().townLevel = 14;
    tap(*pier.widget<ui::ScrollView>("friend_scroll").inner().children().at(1));
    EXPECT_EQ(toasts("等级不足15级!"), 1);
    EXPECT_THAT(sent(), IsEmpty());

    game().townLevel = 15;
    // Looks the cell up for each tap instead of keeping a reference, which would dangle if the
    // grid were rebuilt.
    const auto randomCell = [&pier]() -> Node& {
        return *pier.widget<ui::ScrollView>("friend_scroll").inner().children().at(1);
    };
    tap(randomCell());
    EXPECT_THAT(sent(), ElementsAre("0113 5,40"));
    // The answer has to be in before the 0.2 s are over, because the match is judged from the
    // target known at that moment.
    receive(R"(0113 {"uid": 50, "username": "邻居", "distance": 600})");
    runFor(0.2f);
    EXPECT_EQ(toasts("匹配到对象!"), 1);
    EXPECT_TRUE(isOpen(UINAME::SelectCraft));
    views().hideView(UINAME::SelectCraft, true);

    // A town that a card is on its way to already is no match.
    receive("0115 [" + task(7, 2, currentTimeMillis()) + "]");
    // Task 7 goes to town 50, the default of task(), which is also the target kept from the match
    // above.
    tap(randomCell());
    sent();
    runFor(0.2f);
    EXPECT_EQ(toasts("没有匹配到对象!"), 1);

    // Closing the pier at once stops the judging.
    tap(randomCell());
    // Hidden before the delay has run out, so the toast count below has to stay at 1.
    views().hideView(UINAME::PierVisit, true);
    runFor(0.2f);
    EXPECT_EQ(toasts("没有匹配到对象!"), 1);
}

TEST_F(Visits, AThirdVisitIsRefused) {
    receive("0115 [" + task(7, 2, 1000, 600, 50) + "," + task(8, 3, 1000, 600, 51) + "]");
    PierVisitView& pier = openPier();
    receive(R"(0113 {"uid": 52, "username": "远客", "distance": 600})");
    sent();
    // Despite its name this hands the pier the card to send; setStartRandVisit then puts its id
    // into "0114 1".
    pier.getCurrentcard(cards().getById(1));
    pier.setStartRandVisit();
    EXPECT_EQ(toasts("同时探访不能超过两处。"), 1);
    EXPECT_THAT(sent(), IsEmpty());

    // The shorter list replaces the table, so one visit is under way and a second may start.
    receive("0115 [" + task(7, 2, 1000, 600, 50) + "]");
    pier.setStartRandVisit();
    EXPECT_THAT(sent(), ElementsAre("0114 1"));
}

// The journey

TEST_F(Visits, TheProgressPanelShowsThreeVisitsAndEachBarFollowsTheClock) {
    const std::int64_t now = currentTimeMillis();
    receive("0115 [" + task(7, 1, now - 300 * kSecond, 600) + "," + task(8, 2, now + 60 * kSecond, 2400) + "," +
            task(9, 3, now - 900 * kSecond, 3600) + "," + task(10, 3, now, 600) + "]");
    auto& panel = *views().showView<VisitProgressView>(UINAME::VisitProgress);
    panel.initData();
    EXPECT_EQ(panel.shownCount(), 3) << "four tasks, three slots";
    // The distance counts as seconds but never as fewer than 1,800: the 600 of this task is
    // raised, and 300 of 1,800 s gives about 16.7 percent.
    EXPECT_FLOAT_EQ(panel.barPercent(0), 300.0f * 100 / 1800) << "the journey lasts 1,800 s at least";
    EXPECT_FLOAT_EQ(panel.barPercent(1), 100.0f / 2400) << "a start ahead of the clock counts one second";
    EXPECT_FLOAT_EQ(panel.barPercent(2), 25);

    runFor(2);
    // Takes the third visit from 900 to 1,800 of its 3,600 s. The tolerance of 0.1 percent is 3.6
    // s and covers the frames run around the wait.
    wait(std::chrono::seconds(900));
    runFor(0.1f);
    EXPECT_NEAR(panel.barPercent(2), 50, 0.1) << "every bar moves with the clock, not one slot at a time";
    EXPECT_NEAR(panel.widget<ui::LoadingBar>("loadingbar_2").percent(), 50, 0.1);
    // Far past the end of the first journey, whose bar stops at 100.
    wait(std::chrono::seconds(3600));
    runFor(0.1f);
    EXPECT_FLOAT_EQ(panel.barPercent(0), 100);

    receive("0115 [" + task(7, 1, now - 300 * kSecond, 600) + "]");
    // A new list alone does not redraw the panel, so initData is called again; the slots left
    // without a task are hidden and take no touches.
    panel.initData();
    EXPECT_EQ(panel.shownCount(), 1);
    EXPECT_FALSE(panel.widget<ui::Widget>("frame_1").isVisible());
    EXPECT_FALSE(panel.widget<ui::Widget>("frame_2").isTouchEnabled());
}

TEST_F(Visits, ATapOnASlotWhoseTaskIsGoneOnlyRebuildsThePanel) {
    receive("0115 [" + task(7, 1, currentTimeMillis(), 600) + "," + task(8, 2, currentTimeMillis(), 600) + "]");
    auto& panel = *views().showView<VisitProgressView>(UINAME::VisitProgress);
    panel.initData();
    runFor(0.4f);
    // Removes task 8 behind the panel's back: its slot is still there to be tapped, and only the
    // tap finds the task missing.
    receive("0115 [" + task(7, 1, currentTimeMillis(), 600) + "]");
    tap(panel.widget<ui::Widget>("frame_1"));
    EXPECT_FALSE(isOpen(UINAME::VisitRecover));
    EXPECT_EQ(panel.shownCount(), 1);

    tap(panel.widget<ui::Widget>("frame"));
    EXPECT_TRUE(isOpen(UINAME::VisitRecover));
}

TEST_F(Visits, TheArrivalCountsDownAndLetsInOnlyOnceThere) {
    const std::int64_t now = currentTimeMillis();
    receive("0115 [" + task(7, 1, now - 300 * kSecond, 600) + "]");
    auto& arrival = *views().showView<VisitRecoverView>(UINAME::VisitRecover);
    // Picks the task by its id and tells whether it was found, which the calls below depend on.
    ASSERT_TRUE(arrival.getData(7));
    arrival.updateVisitInformate();
    EXPECT_EQ(std::pair(arrival.elapsedSeconds(), arrival.totalSeconds()), std::pair(300, 1800));
    EXPECT_THAT(textsUnder(arrival.widget<Node>("shade")), ElementsAre("邻居50"));

    runFor(1.1f);
    // 1,800 - 300 leaves 1,500 s, and one second later 1,499 s, which is 24 min 59 s.
    EXPECT_THAT(textsUnder(arrival.widget<Node>("loadingbar")), ElementsAre("0时24分59秒"));
    arrival.enterVisit();
    EXPECT_EQ(toasts("还没到达！"), 1) << "600 s have passed, but the journey shows 1,800";
    EXPECT_THAT(sent(), IsEmpty());

    wait(std::chrono::seconds(1500));
    runFor(1.1f);
    arrival.enterVisit();
    EXPECT_EQ(toasts("进入对方城镇！"), 1);
    EXPECT_THAT(sent(), ElementsAre("0116 7"));
    // Guest mode is on as soon as the request is sent, before any answer.
    EXPECT_TRUE(visits().isGuest());
    arrival.enterVisit();
    EXPECT_EQ(toasts("你已经到达。"), 1);
}

TEST_F(Visits, GoingHomeFromTheTownEndsTheTaskOnlyBackAtHome) {
    // 2,000 s ago is past the shortest journey of 1,800 s, so the visit can be entered at once.
    receive("0115 [" + task(7, 1, currentTimeMillis() - 2000 * kSecond, 600) + "]");
    auto& arrival = *views().showView<VisitRecoverView>(UINAME::VisitRecover);
    arrival.getData(7);
    arrival.enterVisit();
    sent();
    arrival.gohome();
    EXPECT_THAT(sent(), ElementsAre("0117 "));
    // The task's id is kept here after the view has closed; the request to go home is the only
    // message sent so far.
    EXPECT_EQ(visits().taskState, 7);
    EXPECT_FALSE(isOpen(UINAME::VisitRecover));
    EXPECT_EQ(toasts("回家！"), 1);
}

}  // namespace
}  // namespace kyv
