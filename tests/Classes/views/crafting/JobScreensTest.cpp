/*
 * Drives the job list, the speed-up window, the queue list and the cost cells against one shared
 * craft model. A test puts jobs into the manager, opens a screen, taps it and compares the
 * messages that go out; server replies are played back by hand with receive(). Each frame updates
 * the manager and then delivers events, so views change only as frames run or touches arrive.
 * Messages and toasts pile up until read, which is why some tests call sent() just to empty the
 * record.
 */
#include "engine/render/SpriteFrame.h"
#include "engine/ui/Controls.h"
#include "engine/ui/ScrollView.h"
#include "foundation/Utilities.h"
#include "systems/crafting/CraftManager.h"
#include "tests/Classes/systems/Holdings.h"
#include "views/album/CollectionDetailNode.h"
#include "views/crafting/GetBuildItem.h"
#include "views/crafting/GetBuildView.h"
#include "views/crafting/MakeaccelateView.h"
#include "views/crafting/MakingView.h"

namespace kyv {
namespace {

using namespace std::chrono_literals;
using testing::ElementsAre;
using testing::IsEmpty;

/// Jobs of the craft model as the server would have listed them, and the screens that show them.
class JobScreens : public Holdings {
protected:
    static constexpr int kMill = 22008;
    static constexpr int kMillId = 6;
    static constexpr int kBox = 40;
    static constexpr std::int64_t kMinute = 60'000;

    JobScreens() {
        // Every recipe takes 60000 ms, so a job started ten minutes ago is over and one started
        // now still runs. They differ in type, which decides the group in the list; 916 names no
        // required building, and 901 alone yields two items.
        crafts().loadJson(Json::parse(R"([
            {"id": 900, "type": 0, "require_id": [22008], "output": {"itemId": 42001, "amount": 1}, "time": 60000},
            {"id": 901, "type": 1, "require_id": [22008], "output": {"itemId": 42001, "amount": 2}, "time": 60000},
            {"id": 904, "type": 4, "require_id": [22008], "output": {"itemId": 42001, "amount": 1}, "time": 60000},
            {"id": 905, "type": 5, "require_id": [22008], "output": {"itemId": 42001, "amount": 1}, "time": 60000},
            {"id": 916, "type": 16, "output": {"itemId": 42001, "amount": 1}, "time": 60000}])"));
        frames::loadSheet("plist/common.plist");
        fill({});
    }

    // The manager is updated before events go out, so that what the update raises reaches the open
    // views within the same frame.
    void frame(float dt) override {
        Holdings::frame(dt);
        crafts().update();
        deliverEvents();
    }

    static CraftManager& crafts() { return *CraftManager::instance; }

    /// A job that started that long ago, in the mill when it names one, and done when its time is over.
    CraftQueue& job(int taskId, int recipeId, std::int64_t startedAgo, bool inMill = false) {
        // The mill is built for the first job that needs it; later ones find the home farm map and
        // share the building.
        if (inMill && !game().getMapById(kHomeFarmMapId)) {
            build(kMill, kMillId);
        }
        // The reference is to the manager's own entry, so a test may move endTime afterwards and
        // the views will see it.
        CraftQueue& added = *crafts().addQueue(recipeId, 1, currentTimeMillis() - startedAgo, taskId,
                                               inMill ? kHomeFarmMapId : 0, inMill ? kMillId : 0, 0);
        // Lets a job whose time is already over count as finished before a screen is opened.
        crafts().update();
        return added;
    }

    /// The list's cells in the order of their places, top row first.
    std::vector<GetBuildItem*> cells() {
        std::vector<GetBuildItem*> found;
        for (const Ref<Node>& child : showing<ui::ScrollView>("scrollList").inner().children()) {
            if (auto* cell = dynamic_cast<GetBuildItem*>(child.get())) {
                found.push_back(cell);
            }
        }
        std::ranges::sort(found, [](const Node* a, const Node* b) {
            // y grows upwards, so it is negated to put the top row first; x then orders a row from
            // the left. {9, 730} comes before {559, 730}, and both before {9, 615}.
            return std::pair(-a->position().y, a->position().x) < std::pair(-b->position().y, b->position().x);
        });
        return found;
    }
    std::vector<int> taskIdsShown() {
        std::vector<int> ids;
        std::ranges::transform(cells(), std::back_inserter(ids), &GetBuildItem::taskId);
        return ids;
    }
    bool saysNothingRuns() {
        return std::ranges::any_of(showing("Image_1").children(), [](const Ref<Node>& child) {
            const auto* label = dynamic_cast<const ui::Text*>(child.get());
            return label && label->string() == "暂无进行中工作";
        });
    }
    void openList() {
        views().showView(UINAME::GetBuild);
        waitForTouches();
    }
    // The job must already be in the manager. The window is handed its job first and only then
    // told to fill itself in.
    MakeaccelateView& openSpeedUp(int taskId) {
        auto& speedUp = *views().showView<MakeaccelateView>(UINAME::Makeaccelate);
        speedUp.getData(crafts().getCraftQueueByTaskId(taskId));
        speedUp.initdata();
        waitForTouches();
        return speedUp;
    }
};

TEST_F(JobScreens, TheListShowsFinishedJobsFirstInTheGroupsOfTheirBuildingAndType) {
    job(1, 905, 10 * kMinute, true);
    job(2, 901, 0, true);
    job(3, 904, 0, true);
    job(4, 900, 0, true);
    job(5, 916, 0);
    job(6, 901, 10 * kMinute, true);
    openList();

    // The groups come out as type 1, 16, 4 and 5. Finished goes first only inside a group: job 6
    // precedes job 2, while job 1, though finished, stays last with its type 5. Job 4, of type 0,
    // is not listed at all.
    EXPECT_THAT(taskIdsShown(), ElementsAre(6, 2, 5, 3, 1));
    std::vector<Vec2> places;
    for (const GetBuildItem* cell : cells()) {
        places.push_back(cell->position());
    }
    // The height allows 150 for each of the five listed jobs, although two share a row: 750. Rows
    // then lie 115 apart, at 730, 615 and 500, in columns at 9 and 559.
    const float top = 150 * 5;
    EXPECT_THAT(places, ElementsAre(Vec2{9, top - 20}, Vec2{559, top - 20}, Vec2{9, top - 135}, Vec2{559, top - 135},
                                    Vec2{9, top - 250}));
    GetBuildItem& finished = *cells()[0];
    EXPECT_EQ(finished.widget<ui::Text>("text_time").string(), "已完成");
    EXPECT_EQ(finished.widget<ui::Image>("getBtn").frame()->name, "ui/select_card/yes_getbuild.png");
    EXPECT_EQ(finished.widget<ui::Text>("text_name").string(), "面粉×2");
    GetBuildItem& running = *cells()[1];
    // The recipe takes 60 seconds and the cell is expected to read one second more.
    EXPECT_EQ(running.widget<ui::Text>("text_time").string(), "1分1秒");
    EXPECT_EQ(running.widget<ui::Image>("getBtn").frame()->name, "ui/select_card/no_getbuild.png");
    EXPECT_FALSE(saysNothingRuns());
}

TEST_F(JobScreens, ACellSizesItsTextsByTheirLength) {
    struct Case {
        int length;
        float name;
        float time;
    };
    // The sizes do not fall steadily with length. Lengths 6, 10 and 12 give the full 30 and 24,
    // the ones between have sizes of their own, and from 13 on the tests expect 22 and 18.
    for (const auto& [length, name, time] :
         {Case{6, 30, 24}, Case{7, 30, 22}, Case{8, 27, 22}, Case{9, 27, 24}, Case{10, 30, 24}, Case{11, 24, 20},
          Case{12, 30, 24}, Case{13, 22, 18}, Case{20, 22, 18}}) {
        SCOPED_TRACE(length);
        std::string text;
        for (int character = 0; character < length; ++character) {
            // Mixes one-byte and multi-byte characters, so a count of bytes would give wrong
            // sizes: 8 characters are 16 bytes in UTF-8.
            text += character % 2 ? "分" : "1";
        }
        EXPECT_EQ(GetBuildItem::checkTextLong(text), name);
        EXPECT_EQ(GetBuildItem::checkTimeLong(text), time);
    }
}

TEST_F(JobScreens, CollectingEmptiesTheListUntilTheServerConfirms) {
    job(1, 901, 10 * kMinute, true);
    job(2, 901, 0, true);
    openList();
    // Drops whatever opening the list has sent, so that the checks below see only what the taps
    // cause.
    sent();

    // With no room left the tap is refused on the spot: a toast, no message, and both jobs stay
    // listed.
    fill({}, 0);
    waitOutThrottle();
    tap(cells()[0]->widget("getBtn"));
    EXPECT_THAT(takeToasts(), ElementsAre("包袱已满！"));
    EXPECT_THAT(sent(), IsEmpty());
    EXPECT_THAT(taskIdsShown(), ElementsAre(1, 2));

    fill({}, 4);
    tap(cells()[0]->widget("getBtn"));
    EXPECT_THAT(sent(), ElementsAre("0009 1"));
    // The whole list is cleared as soon as the request is out, including job 2, which still runs.
    // The reply brings job 2 back and puts the two items of recipe 901 into the bag.
    EXPECT_THAT(taskIdsShown(), IsEmpty());
    receive("0009 1");
    step();
    EXPECT_THAT(taskIdsShown(), ElementsAre(2));
    EXPECT_EQ(bag().getItemAmountByItemId(42001), 2);

    // The same button on an unfinished job opens the speed-up window instead of collecting.
    tap(cells()[0]->widget("getBtn"));
    EXPECT_TRUE(isOpen(UINAME::Makeaccelate));
}

TEST_F(JobScreens, ASendersFormsTakeTheJobFromItsUserDataAtARelease) {
    job(1, 901, 10 * kMinute, true);
    job(2, 901, 0, true);
    openList();
    sent();
    auto& list = view<GetBuildView>(UINAME::GetBuild);
    // The sender is never put into a scene; the handlers need only its userData. The Ref owns it
    // while the plain reference is passed around.
    const Ref<ui::Widget> kept = make<ui::Widget>();
    ui::Widget& sender = *kept;
    // First a release without a task id, then a task id without a release: each lacks one of the
    // two conditions, so neither sends anything.
    list.getBtnCallBack(sender, TouchPhase::Ended);
    sender.userData = 1;
    list.getBtnCallBack(sender, TouchPhase::Began);
    EXPECT_THAT(sent(), IsEmpty()) << "no task id, then no release";

    sender.userData = 2;
    list.accelateSpeed(sender, TouchPhase::Moved);
    EXPECT_FALSE(isOpen(UINAME::Makeaccelate));
    list.accelateSpeed(sender, TouchPhase::Ended);
    EXPECT_TRUE(isOpen(UINAME::Makeaccelate));
    views().hideView(UINAME::Makeaccelate);

    sender.userData = 1;
    list.getBtnCallBack(sender, TouchPhase::Ended);
    EXPECT_THAT(sent(), ElementsAre("0009 1"));
    EXPECT_THAT(taskIdsShown(), IsEmpty());
}

TEST_F(JobScreens, AJobSpedUpWhileTheListIsOpenIsCollectedByIt) {
    game().diamond = 100;
    job(7, 901, 0, true);
    openList();
    openSpeedUp(7);
    // The tap closes the window and sends the request, but the job is done only when the reply
    // arrives. That reply carries the task id and the price, 15, which turns 100 jade into 85.
    tap("supple_btn");
    EXPECT_FALSE(isOpen(UINAME::Makeaccelate));
    EXPECT_THAT(sent(), ElementsAre("0174 7"));

    receive("0174 7,15");
    // No tap follows: within this time the open list itself asks to collect the job that was sped
    // up.
    runFor(1.1f);
    EXPECT_THAT(sent(), ElementsAre("0009 7"));
    receive("0009 7");
    step();
    EXPECT_THAT(taskIdsShown(), IsEmpty());
    EXPECT_TRUE(saysNothingRuns());
    EXPECT_EQ(game().diamond, 85);
    // The id must leave this record once the job is collected.
    EXPECT_THAT(crafts().accelerated, IsEmpty());
}

TEST_F(JobScreens, TheSpeedUpCostsMoreForEachHalfHourLeft) {
    CraftQueue& running = job(7, kBox, 0);
    game().diamond = 100;
    struct Case {
        std::int64_t left;
        const char* price;
    };
    MakeaccelateView& speedUp = openSpeedUp(7);
    // The price is 15 plus 3 for each full half hour left: one second short of 30 minutes still
    // costs 15, exactly 30 costs 18, and 120 minutes cost 15 + 4 * 3 = 27. Time already past is
    // charged as none left.
    for (const auto& [left, price] : {Case{30 * kMinute - 1000, "X15"}, Case{30 * kMinute, "X18"},
                                      Case{120 * kMinute, "X27"}, Case{-1000, "X15"}}) {
        SCOPED_TRACE(left);
        running.endTime = currentTimeMillis() + left;
        // A step of zero redraws the price without letting time pass, which keeps the exact 30
        // minute case on its boundary.
        speedUp.update(0);
        EXPECT_EQ(textOf("text"), price);
    }
}

TEST_F(JobScreens, TheSpeedUpAsksForJadeEnoughAndNotForAFinishedJob) {
    CraftQueue& running = job(7, kBox, 0);
    // The extra ten seconds keep the price at 18 while the window opens and the frames below run;
    // at exactly 30 minutes it would soon drop to 15.
    running.endTime = currentTimeMillis() + 30 * kMinute + 10'000;
    game().diamond = 17;
    openSpeedUp(7);
    EXPECT_EQ(showing<ui::Text>("text").style().color, (Color{255, 0, 0}));
    tap("supple_btn");
    EXPECT_THAT(takeToasts(), ElementsAre("宝玉不足!"));
    // Having exactly the price is enough, and the open window recolours it on the next frame.
    game().diamond = 18;
    step();
    EXPECT_EQ(showing<ui::Text>("text").style().color, kBlack);

    // 31 minutes pass the end of the job. The window stays open with a full bar and the base
    // price, but a tap now yields only a toast and no request.
    Clock::advance(31min);
    step(2);
    EXPECT_EQ(textOf("text_0"), "0分0秒");
    EXPECT_EQ(textOf("text"), "X15");
    EXPECT_FLOAT_EQ(showing<ui::LoadingBar>("loadingBar").percent(), 100);
    tap("supple_btn");
    EXPECT_THAT(takeToasts(), ElementsAre("已完成!"));
    EXPECT_TRUE(isOpen(UINAME::Makeaccelate));
    EXPECT_THAT(sent(), IsEmpty());

    // Collected elsewhere: nothing is left to speed up.
    crafts().finishQueue(7);
    receive("0009 7");
    step();
    EXPECT_FALSE(isOpen(UINAME::Makeaccelate));
}

TEST_F(JobScreens, NoJadeIsNeverEnough) {
    // Even with the dynamic cost loaded as 0, a player who holds no jade is refused.
    crafts().loadJsonDynamicCost(Json::parse("0"));
    job(7, kBox, 0);
    game().diamond = 0;
    openSpeedUp(7);
    tap("supple_btn");
    EXPECT_THAT(takeToasts(), ElementsAre("宝玉不足!"));
    EXPECT_THAT(sent(), IsEmpty());
}

TEST_F(JobScreens, TheQueueListKeepsItsRowsAsTheyWereAndCollectsOnce) {
    // Created without jobs, the view shows its notice and hides the scroll area.
    const Ref<MakingView> empty = MakingView::create();
    scene().addChild(empty);
    EXPECT_TRUE(empty->widget("text_nomaking").isVisible());
    EXPECT_FALSE(empty->widget("scroll").isVisible());
    empty->removeFromParent();

    CharacterCard& card = addCard(3);
    // Only this job has a card, so its row names a worker; the others pass 0 and leave that text
    // empty.
    crafts().addQueue(916, 1, currentTimeMillis() - 10 * kMinute, 1, 0, 0, card.id);
    for (int taskId = 2; taskId <= 5; ++taskId) {
        job(taskId, 916, 0);
    }
    // The first job has to count as finished before the list is created, since the rows are
    // expected to keep the state they were built with.
    crafts().update();
    const Ref<MakingView> list = MakingView::create();
    scene().addChild(list);
    waitForTouches();
    const ui::ScrollView& scroll = list->widget<ui::ScrollView>("scroll");
    EXPECT_EQ(scroll.innerSize().height, 550);
    std::vector<float> tops;
    for (const Ref<Node>& row : scroll.inner().children()) {
        tops.push_back(row->position().y);
    }
    // Five rows of 110 make 550, and each position is the upper edge of its row: the last sits at
    // 110, not 0.
    EXPECT_THAT(tops, ElementsAre(550, 440, 330, 220, 110));
    snapshot("queue");

    const Node& first = *scroll.inner().children()[0];
    const auto texts = [&first] {
        std::vector<std::string> shown;
        for (const Ref<Node>& child : first.children()) {
            if (const auto* text = dynamic_cast<ui::Text*>(child.get())) {
                shown.push_back(text->string());
            }
        }
        return shown;
    };
    EXPECT_THAT(texts(), ElementsAre("面粉", "卡3", "已完成"));
    // Relies on the button being the last child of its row, after the texts.
    auto& button = *dynamic_cast<ui::Button*>(first.children().back().get());
    EXPECT_EQ(button.title().string(), "收取");
    const Node& second = *scroll.inner().children()[1];
    EXPECT_EQ(dynamic_cast<ui::Text*>(second.children()[2].get())->string(), "");
    EXPECT_EQ(dynamic_cast<ui::Button*>(second.children().back().get())->title().string(), "未完成");

    fill({}, 4);
    sent();
    tap(button);
    // The label changes at the tap, before any reply. The second tap therefore sends nothing, and
    // the row stays in place even after the server confirms.
    EXPECT_EQ(button.title().string(), "已收取");
    tap(button);
    EXPECT_THAT(sent(), ElementsAre("0009 1"));
    receive("0009 1");
    step();
    EXPECT_EQ(button.title().string(), "已收取");
}

TEST_F(JobScreens, ACostCellIsRedWhileThePlayerHasLess) {
    fill({{kWood, 2}});
    game().money = 50;
    // The parameter hides the fixture's fill(); inside the lambda the name means the setter passed
    // in.
    const auto cell = [](const std::function<void(CollectionDetailNode&)>& fill) {
        Ref<CollectionDetailNode> made = CollectionDetailNode::create();
        fill(*made);
        return made;
    };
    struct Case {
        Ref<CollectionDetailNode> cell;
        const char* amount;
        Color color;
    };
    // The amounts sit on both sides of what is held, 2 wood and 50 money. Having just enough is
    // black; one short is red.
    for (const auto& [node, amount, color] : {
             Case{cell([](auto& c) { c.setData(kWood, 3); }), "×3", Color{255, 0, 0}},
             Case{cell([](auto& c) { c.setData(kWood, 2); }), "×2", kBlack},
             Case{cell([](auto& c) { c.setMoney(50); }), "×50", kBlack},
             Case{cell([](auto& c) { c.setMoney(51); }), "×51", Color{255, 0, 0}},
         }) {
        SCOPED_TRACE(amount);
        const auto& label = node->widget<ui::Text>("amount");
        EXPECT_EQ(label.string(), amount);
        EXPECT_EQ(label.style().color, color);
        EXPECT_TRUE(node->widget("bg").childByTag(1));
    }
    const Ref<CollectionDetailNode> bare = CollectionDetailNode::create();
    // resetMine() only swaps a picture that is already there: before setMine() it adds nothing,
    // afterwards it replaces stone with wood.
    bare->resetMine(kWood);
    EXPECT_FALSE(bare->widget("bg").childByTag(1));
    bare->setMine(kStone);
    bare->resetMine(kWood);
    EXPECT_EQ(dynamic_cast<ui::Image*>(bare->widget("bg").childByTag(1))->frame()->name, templateOf(kWood).frameName);
    EXPECT_FALSE(bare->widget("amount").isVisible());
}

}  // namespace
}  // namespace kyv
