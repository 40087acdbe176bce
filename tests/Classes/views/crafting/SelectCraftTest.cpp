/*
 * Drives the worker selection panel through taps and checks its tiles, its confirm button and the
 * messages a confirmed craft sends. The fixture loads three recipes and stocks wood, money and
 * beauty; tests then add cards through worker() and open the panel through open() or openFor().
 * The panel is shown first, filled by setData afterwards, and tapped after waitForTouches.
 * Requests and toasts pile up until they are read, so some tests empty them just before the step
 * they measure.
 */
#include "views/crafting/SelectCraftView.h"

#include "engine/ui/Controls.h"
#include "engine/ui/ScrollView.h"
#include "systems/crafting/CraftManager.h"
#include "tests/Classes/systems/Holdings.h"

namespace kyv {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

class WorkerChoice : public Holdings {
protected:
    static constexpr int kBox = 901;
    static constexpr int kFlour = 902;
    static constexpr int kFence = 903;
    static constexpr int kMill = 22008;

    // The box and the flour name building 22008 in require_id, while the fence names none, so the
    // fence can serve as a job that needs neither card nor building. A beauty of 120 allows one
    // cardless job; tests that need another limit set the beauty again.
    WorkerChoice() {
        crafts().loadJson(Json::parse(R"([
            {"id": 901, "type": 2, "output": {"itemId": 35001, "amount": 1}, "recipe": "12001:2", "money": 5,
             "time": 60000, "require_id": [22008]},
            {"id": 902, "type": 4, "require_id": [22008], "output": {"itemId": 42001, "amount": 1},
             "recipe": "12001:1", "time": 60000},
            {"id": 903, "type": 2, "output": {"itemId": 23001, "amount": 1}, "recipe": "12001:1", "time": 60000}])"));
        for (const int recipe : {kBox, kFlour, kFence}) {
            crafts().unlockRecipe(recipe);
        }
        game().money = 100;
        game().beauty = 120;
        fill({{kWood, 20}});
        playAs(1);
    }

    void frame(float dt) override {
        Holdings::frame(dt);
        deliverEvents();
    }

    static CraftManager& crafts() { return *CraftManager::instance; }

    /// A housed card, free for any work, with these values.
    CharacterCard& worker(int id, int build, int craft = 0) {
        CharacterCard& card = addCard(id);
        card.build = build;
        card.craft = craft;
        card.setHouse(&home());
        return card;
    }
    Building& home() {
        if (!home_) {
            home_ = &build(22013, 3);
        }
        return *home_;
    }

    // The target is an untyped pointer, so the origin has to match what it points to: openFor()
    // passes a recipe with FromView::Craft, and the pier visit passes null.
    SelectCraftView& open(void* target, FromView origin, Building* building = nullptr, int count = 1) {
        auto& panel = *views().showView<SelectCraftView>(UINAME::SelectCraft);
        panel.setData(target, origin, building, count);
        waitForTouches();
        return panel;
    }
    SelectCraftView& openFor(int recipeId, Building* building = nullptr, int count = 1) {
        return open(crafts().getRecipe(recipeId), FromView::Craft, building, count);
    }
    ui::ScrollView& grid() { return dynamic_cast<ui::ScrollView&>(showing("scrollList")); }
    Node& tile(int tag) { return *grid().childByTag(tag); }
    std::vector<std::string> textsOf(int tag) {
        std::vector<std::string> texts;
        for (const Ref<Node>& child : tile(tag).children()) {
            if (const auto* text = dynamic_cast<ui::Text*>(child.get())) {
                texts.push_back(text->string());
            }
        }
        return texts;
    }
    bool isSelected(int tag) {
        return tile(tag).childByName<ui::Image>("select")->frame() == frames::get("ui/select_card/select.png");
    }
    // The widget looked up as "yes" reports another name while confirming is barred, so the name
    // tells the two states apart.
    bool yesEnabled() { return view<SelectCraftView>(UINAME::SelectCraft).widget("yes").name() == "yes"; }
    // ASSERT_TRUE ends this helper alone, not the calling test. The 0008 reply answers the craft,
    // and sent() drops its request so that later checks see their own messages.
    void runCardlessJob() {
        ASSERT_TRUE(crafts().craft(kFence, 1, nullptr, nullptr));
        receive("0008 77");
        sent();
    }

private:
    Building* home_ = nullptr;
};

TEST_F(WorkerChoice, TheTownBeautyAllowsCardlessJobs) {
    for (const auto& [beauty, allowed] : std::vector<std::pair<int, int>>{
             {49, 0}, {50, 1}, {199, 1}, {200, 2}, {499, 2}, {500, 3}, {1999, 3}, {2000, 4}, {4999, 4}, {5000, 5}}) {
        EXPECT_EQ(SelectCraftView::getCanPaQinCount(beauty), allowed) << beauty;
    }
}

TEST_F(WorkerChoice, TheGridGrowsARowForEveryThreeCards) {
    // Below its own height the list is as high as it shows.
    for (const auto& [listed, height] :
         std::vector<std::pair<int, float>>{{0, 560}, {4, 560}, {5, 600}, {7, 600}, {8, 800}}) {
        // Cards from earlier rounds stay, so the lookup keeps an id from being added twice: going
        // from 4 to 5 adds card 14 alone.
        for (int id = 10; id < 10 + listed; ++id) {
            if (!cards().getById(id)) {
                worker(id, id);
            }
        }
        for (CharacterCard* each : cards().getCards()) {
            each->workSwitches[0] = each->id >= 10 + listed ? 1 : 0;
        }
        openFor(kBox);
        EXPECT_EQ(grid().innerSize().height, height) << listed;
        views().hideView(UINAME::SelectCraft);
    }
}

TEST_F(WorkerChoice, TheToolWorkerTileCountsWhatIsLeftAndGuardsTheConfirm) {
    worker(2, 400);
    // The job starts while the beauty is still 120. At 20, below the first step of 50, none is
    // allowed, so one job runs against a limit of zero, yet the tile reads 0 left and not -1.
    runCardlessJob();
    game().beauty = 20;
    SelectCraftView& panel = openFor(kBox);
    int confirms = 0;
    panel.confirmCallBack = [&] { ++confirms; };
    EXPECT_THAT(textsOf(SelectCraftView::kToolWorkerTag), ElementsAre("派遣工具人", "20", "0次"));
    EXPECT_TRUE(isSelected(SelectCraftView::kToolWorkerTag));
    EXPECT_FALSE(yesEnabled());
    tap(panel.widget("yes"));
    EXPECT_EQ(confirms, 0);
    EXPECT_TRUE(isOpen(UINAME::SelectCraft));

    int selects = 0;
    panel.selectCallBack = [&] { ++selects; };
    tap(tile(2));
    EXPECT_TRUE(yesEnabled());
    EXPECT_TRUE(isSelected(2));
    EXPECT_FALSE(isSelected(SelectCraftView::kToolWorkerTag));
    tap(tile(SelectCraftView::kToolWorkerTag));
    EXPECT_FALSE(yesEnabled());
    EXPECT_EQ(selects, 1);
}

TEST_F(WorkerChoice, ACardTileShowsTheValueThatCounts) {
    worker(2, 400, 120).trade = 260;
    worker(3, 90, 700).workSwitches[static_cast<int>(WorkKind::Build)] = 1;
    openFor(kBox);
    EXPECT_FALSE(grid().childByTag(3)) << "its switch keeps it from building";
    // The saving is one percent per 50 points with the rest dropped: 400 gives 8, and further down
    // 700 gives 14 and 120 gives 2 instead of 2.4.
    EXPECT_THAT(textsOf(2), ElementsAre("卡2", "营造400", "时间减少8%"));
    EXPECT_FLOAT_EQ(tile(2).childByName<ui::LoadingBar>("bar")->percent(), 8);
    views().hideView(UINAME::SelectCraft);

    openFor(kFlour, &build(kMill, 6));
    EXPECT_THAT(textsOf(3), ElementsAre("卡3", "生产700", "时间减少14%"));
    for (const Ref<Node>& child : tile(3).children()) {
        if (const auto* label = dynamic_cast<const ui::Text*>(child.get())) {
            const Rect box = label->boundingBox();
            EXPECT_LE(box.x + box.width, tile(3).size().width) << label->string() << " stays inside its tile";
        }
    }
    EXPECT_THAT(textsOf(2), ElementsAre("卡2", "生产120", "时间减少2%"));
    EXPECT_GT(tile(3).position().x, tile(SelectCraftView::kToolWorkerTag).position().x) << "the better craftsman first";
    EXPECT_LT(tile(3).position().x, tile(2).position().x);
    views().hideView(UINAME::SelectCraft);

    open(nullptr, FromView::PierVisit);
    EXPECT_FALSE(grid().childByTag(SelectCraftView::kToolWorkerTag));
    EXPECT_THAT(textsOf(2), ElementsAre("卡2", "营造400", "时间减少5%"));
}

TEST_F(WorkerChoice, ACraftWithoutABuildingLeavesTheRecipeFreeOfBuildings) {
    std::vector<int>& built = listen(GameCustomEvent::UPDATE_BUILD_INFO);
    std::vector<int>& working = listen(GameCustomEvent::UPDATE_WORKING_TABLE_VIEW);
    worker(2, 400);
    SelectCraftView& panel = openFor(kBox, nullptr, 2);
    int confirms = 0;
    panel.confirmCallBack = [&] { ++confirms; };
    tap(tile(2));
    tap("yes");
    // By now the manager's own recipe has lost its required building, and it stays that way, so
    // the second panel below gets through without a mill too.
    EXPECT_THAT(crafts().getRecipe(kBox)->require_id, IsEmpty());
    EXPECT_THAT(sent(), ElementsAre("0008 2,901,2,-1,-1", "1008 7,0035 "));
    EXPECT_THAT(built, ElementsAre(kBox));
    EXPECT_THAT(working, ElementsAre(0));
    EXPECT_FALSE(isOpen(UINAME::SelectCraft));

    // No tile is tapped here, so the tool worker selected on opening takes the job, and -1 stands
    // in the request where card 2 stood. This uses the one cardless job that 120 beauty allows.
    openFor(kBox, nullptr, 2).confirmCallBack = [&] { ++confirms; };
    tap("yes");
    EXPECT_EQ(confirms, 2) << "once for each panel";
    EXPECT_THAT(sent(), ElementsAre("0008 -1,901,2,-1,-1", "1008 7,0035 "));
}

TEST_F(WorkerChoice, ARefusedCraftClosesThePanelWithoutTellingThePanels) {
    std::vector<int>& built = listen(GameCustomEvent::UPDATE_BUILD_INFO);
    std::vector<int>& making = listen(GameCustomEvent::UPDATE_MAKING_TIME);
    Building& mill = build(kMill, 6);
    // An empty backpack makes both crafts fail, one without a building and one with the mill. The
    // panel closes as it does on success, so the absent requests and events mark the refusal.
    fill({});
    openFor(kBox);
    tap("yes");
    openFor(kFlour, &mill);
    tap("yes");
    EXPECT_THAT(sent(), IsEmpty());
    EXPECT_THAT(built, IsEmpty());
    EXPECT_THAT(making, IsEmpty());
    EXPECT_FALSE(isOpen(UINAME::SelectCraft));
}

TEST_F(WorkerChoice, TheToolWorkerPastItsLimitIsRefusedAtTheConfirm) {
    runCardlessJob();
    game().beauty = 200;
    openFor(kBox);
    // At 200 beauty two cardless jobs are allowed, so the panel opens with one left. This second
    // job takes it while the panel is up, and the confirm has to count again.
    runCardlessJob();
    takeToasts();
    tap("yes");
    EXPECT_THAT(takeToasts(), ElementsAre("派遣工具人超过最大次数！"));
    EXPECT_TRUE(isOpen(UINAME::SelectCraft));
    EXPECT_THAT(sent(), IsEmpty());
}

TEST_F(WorkerChoice, TheAvatarWorksOnlyWhenASquadMemberTakesOver) {
    CharacterCard& avatar = *cards().getById(1);
    CharacterCard& second = worker(2, 100);
    // Card 2 sits in the third slot with a gap before it, so the search for a replacement meets
    // the gap first and gives up.
    cards().getActiveSquad()->cards[2] = &second;
    SelectCraftView& panel = openFor(kBox);
    panel.cardToWork(&avatar);
    EXPECT_EQ(textOf("text_tip"), "当前人物不能工作！") << "an empty slot comes first";
    EXPECT_TRUE(isOpen(UINAME::SelectCraft));
    EXPECT_THAT(sent(), IsEmpty());

    cards().getActiveSquad()->cards = {&avatar, &second, nullptr};
    panel.cardToWork(&avatar);
    EXPECT_EQ(cards().getCurrentCard(), &second);
    // The handover to card 2 goes out before the craft, which then names card 1 as its worker.
    EXPECT_THAT(sent(), ElementsAre("0075 2,0", "0125 2", "0008 1,901,1,-1,-1", "1008 7,0035 "));
    EXPECT_FALSE(isOpen(UINAME::SelectCraft));
}

TEST_F(WorkerChoice, APanelNeverFilledDoesNothing) {
    // Shown without setData, the panel keeps its origin of -1 and ignores the confirm, while a tap
    // near the corner still closes it.
    auto& panel = *views().showView<SelectCraftView>(UINAME::SelectCraft);
    waitForTouches();
    EXPECT_EQ(panel.origin(), -1);
    tap("yes");
    EXPECT_TRUE(isOpen(UINAME::SelectCraft));
    EXPECT_THAT(sent(), IsEmpty());
    tap(Vec2{20, 20});
    EXPECT_FALSE(isOpen(UINAME::SelectCraft));
}

}  // namespace
}  // namespace kyv
