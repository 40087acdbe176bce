/*
 * Plays the kitchen and the work bench through their panels, from opening them to collecting what
 * was made. A test picks a recipe and an amount, reads the cost and the state of the make button,
 * hands the job to a worker, moves the clock on and collects from the progress list. `Craft` and
 * `WorkBench` end with `startAgain("again")`; the branch at their top belongs to the start of that
 * name and checks what the first one left behind. The last test lays the same panels out in a
 * wider window.
 */
#include "engine/scene/Stage.h"
#include "engine/ui/ScrollView.h"
#include "systems/cards/CharacterSystem.h"
#include "systems/items/Backpack.h"
#include "tests/journeys/Crafting.h"
#include "tests/support/game/Journey.h"
#include "views/crafting/BuildingFoodView.h"
#include "views/crafting/SelectCraftView.h"
#include "views/crafting/WorkingTableView.h"

namespace kyv {
namespace {

using crafting::chooseRecipe;
using crafting::chooseWorker;
using crafting::openBench;

constexpr MapCell kKitchen{67, 22};
// Items and recipes are numbered apart: the baked potato is item 14001 but recipe 11. Item ids go
// to `grant`, `inBackpack` and `costOf`, recipe ids to `chooseRecipe`.
constexpr int kPotato = 10002;
constexpr int kBakedPotato = 14001;
constexpr int kBakedPotatoRecipe = 11;
constexpr int kCarrot = 10005;
constexpr int kCabbage = 10007;
constexpr int kSoupRecipe = 12;
constexpr int kNest = 36021;
constexpr int kNestRecipe = 63;

// The result is also the name of a widget, which `expectTheStartedTipClear` looks up. "NotOk" and
// "NotOK" are two different names. The last one is not looked for: it is the answer when neither
// of the others shows.
std::string makeState(Journey& journey) {
    return journey.isShowing("OK") ? "OK" : journey.isShowing("NotOk") ? "NotOk" : "NotOK";
}

/// The label of a material's cost in the open panel.
std::string costOf(Journey& journey, int itemId) {
    // A cost label carries the id of its material as its tag. Only the direct children of the
    // frame's layers are searched, and a material without a label gives "none", so a comparison
    // fails with a readable text.
    for (const Ref<Node>& layer : journey.showing("frame").children()) {
        if (const auto* label = layer->childByTag<ui::Text>(itemId)) {
            return label->string();
        }
    }
    return "none";
}

/// Opens the progress list from the HUD and collects its first job.
void collect(Journey& journey) {
    // Drops the toasts gathered so far, so that the next `takeToasts` of the test tells only of
    // the collecting.
    journey.takeToasts();
    journey.collectFromProgressList();
}

/// Taps the dimmed margin beside the panel's frame.
void closePanel(Journey& journey) { journey.tap(Vec2{12, 12}); }

/// The tip of a job just started hides no recipe in sight in the list, nor the buttons of the bottom row.
void expectTheStartedTipClear(Journey& journey) {
    // "time" lies two levels inside the tip, whose whole box is what may hide things.
    const Node* tip = journey.showing("time").parent()->parent();
    ASSERT_NE(tip, nullptr);
    const Rect box = tip->worldBox();
    auto& list = journey.showing<ui::ScrollView>("itemList");
    const Rect inSight = list.worldBox();
    for (const Ref<Node>& layer : list.inner().children()) {
        for (const Ref<Node>& part : layer->children()) {
            // The tip is left out of the comparison because it would overlap itself. Hidden parts
            // and those scrolled out of the list's box cannot be covered for the player, so they
            // don't count.
            if (part.get() != tip && part->isVisible() && part->worldBox().intersects(inSight)) {
                EXPECT_FALSE(part->worldBox().intersects(box)) << "the tip and the list's " << part->worldBox();
            }
        }
    }
    for (const std::string& button : {std::string("add"), std::string("sub"), makeState(journey)}) {
        EXPECT_FALSE(journey.showing(button).worldBox().intersects(box)) << "the tip and " << button;
    }
}

void openKitchen(Journey& journey) {
    journey.take(kKitchen);
    ASSERT_TRUE(journey.waitUntil([] { return Journey::isOpen(UINAME::BuildingFood); }));
    journey.waitForTouches();
}

TEST_F(Journey, Craft) {
    if (startName() == "again") {
        enterFarm();
        // The job makes three; the other five are in the backpack without any grant by this test.
        EXPECT_EQ(inBackpack(kBakedPotato), 5 + 3);
        // Collecting must have set the worker free, and that must hold after the new start too.
        EXPECT_FALSE(std::ranges::any_of(CharacterSystem::instance->getCards(),
                                         [](const auto& card) { return card->isBusy(); }));
        return;
    }
    enterFarm();
    grant(kPotato, 5);
    openKitchen(*this);
    auto& kitchen = view<BuildingFoodView>(UINAME::BuildingFood);
    EXPECT_EQ(textOf("text_name"), "厨房");
    chooseRecipe(*this, kitchen, kBakedPotatoRecipe);
    const Node& bar = showing("jinduBg");
    // A tap two units inside the bar's left end sets the amount to 1, whatever it was before. The
    // two taps on "add" then lead to 3.
    tap(screenCenter(bar) - Vec2{bar.size().width / 2 - 2, 0});
    tap("add");
    tap("add");
    EXPECT_EQ(textOf("barText"), "3");
    EXPECT_EQ(costOf(*this, kPotato), "X3");
    snapshot("kitchen");
    tap("OK");
    ASSERT_TRUE(isOpen(UINAME::SelectCraft));
    // `chooseWorker` gives 0 when there is no tile to tap, so any other number is a worker who was
    // really chosen.
    const int worker = chooseWorker(*this);
    EXPECT_NE(worker, 0);
    EXPECT_FALSE(isOpen(UINAME::SelectCraft));
    ASSERT_TRUE(isShowing("time")) << "the started tip";
    // The label tells what the chosen amount needs, not what is in stock: it stays at X3 while 5 -
    // 3 = 2 potatoes remain.
    EXPECT_EQ(costOf(*this, kPotato), "X3") << "red, two potatoes are left";
    EXPECT_EQ(inBackpack(kPotato), 2);
    expectTheStartedTipClear(*this);
    snapshot("started");

    // The kitchen is at work.
    tap("sub");
    // Back from 3 to 1, which the two potatoes left can pay. The button is "OK" again, so the
    // message after the tap comes from the running job and not from a lack of material.
    tap("sub");
    EXPECT_EQ(makeState(*this), "OK");
    tap("OK");
    EXPECT_EQ(textOf("text_tip"), "该厨房正在制造物品！");
    snapshot("busy");
    tap("text_tip");
    EXPECT_FALSE(isShowing("text_tip"));

    // Materials for 99 soups, and copper for 98 of them.
    grant(kCarrot, 198);
    grant(kCabbage, 99);
    closePanel(*this);
    EXPECT_FALSE(isOpen(UINAME::BuildingFood));
    openKitchen(*this);
    chooseRecipe(*this, view<BuildingFoodView>(UINAME::BuildingFood), kSoupRecipe);
    // The checks below hang on this sum: 494 is one copper short of 99 soups and enough for 98,
    // which cost 490.
    ASSERT_EQ(game().money, 494);
    drag(screenCenter(showing("jinduBg")), screenCenter(showing("jinduBg")) + Vec2{400, 0});
    EXPECT_EQ(textOf("barText"), "99");
    EXPECT_EQ(makeState(*this), "NotOk") << "495 copper";
    tap("sub");
    // Both costs are joined to be compared at once: 98 soups need 2 × 98 = 196 carrots and 98
    // cabbages.
    EXPECT_EQ(costOf(*this, kCarrot) + costOf(*this, kCabbage), "X196X98");
    EXPECT_EQ(makeState(*this), "OK");
    closePanel(*this);

    // The job ends and is collected from the progress list.
    EXPECT_FALSE(isShowing("jindu_redPoint"));
    // Moving the clock is not enough for the red point to be checked: the game takes a step first,
    // in which it can notice that the job is over.
    skipTime(std::chrono::minutes(1));
    step();
    EXPECT_TRUE(isShowing("jindu_redPoint"));
    collect(*this);
    EXPECT_THAT(takeToasts(), testing::Contains("获得烤土豆×3！"));
    EXPECT_FALSE(isShowing("jindu_redPoint"));
    EXPECT_EQ(inBackpack(kBakedPotato), 5 + 3);
    EXPECT_TRUE(startAgain("again"));
}

TEST_F(Journey, WorkBench) {
    // The two nests made in the first start still count against the limit, so the button refuses a
    // third.
    if (startName() == "again") {
        enterFarm();
        EXPECT_EQ(inBackpack(kNest), 2);
        openBench(*this);
        chooseRecipe(*this, view<WorkingTableView>(UINAME::WorkingTable), kNestRecipe);
        EXPECT_EQ(textOf("lim_text"), "2/2");
        EXPECT_EQ(makeState(*this), "NotOk");
        return;
    }
    enterFarm();
    openBench(*this);
    auto& bench = view<WorkingTableView>(UINAME::WorkingTable);
    EXPECT_EQ(textOf("text_name"), "工作台");
    EXPECT_EQ(std::tuple(bench.tab(), bench.subTab()), std::tuple(1, 1));
    snapshot("indoor");
    for (const char* subTab : {"subTag_2", "subTag_3"}) {
        tap(subTab);
        // The expected label follows from the tab that the bench reports after the tap. Had the
        // tap done nothing, `subTab()` would still hold the earlier number and the other label
        // would be expected, so this proves the switch too.
        EXPECT_EQ(textOf(fmt::format("{}/label", subTab)), bench.subTab() == 2 ? "烹饪" : "装饰");
    }
    // The numbers run crosswise: "tag_1" leads to tab 2, while the bench opened on tab 1. The
    // sub-tab goes back from 3 to 1 with the change.
    tap("tag_1");
    EXPECT_EQ(std::tuple(bench.tab(), bench.subTab()), std::tuple(2, 1));
    EXPECT_EQ(textOf("subTag_2/label"), "栏杆和路");
    snapshot("outdoor");

    // A limited recipe: two may be made at the first town level.
    tap("tag_2");
    // `chooseRecipe` searches only the recipes that the panel lists at the moment, so the outdoor
    // tab has to be left first.
    chooseRecipe(*this, bench, kNestRecipe);
    EXPECT_EQ(textOf("lim_text"), "0/2");
    tap("lim_text");
    EXPECT_TRUE(isShowing("lim_text/kuang"));
    snapshot("limits");
    tap("lim_text");
    EXPECT_FALSE(isShowing("lim_text/kuang"));
    tap("add");
    tap("add");
    EXPECT_EQ(textOf("barText"), "2");
    EXPECT_EQ(textOf("money"), "X20");
    tap("OK");
    ASSERT_TRUE(isOpen(UINAME::SelectCraft));
    chooseWorker(*this);
    EXPECT_TRUE(isShowing("time"));
    // The limit is used up when the job starts, not when the nests are collected.
    EXPECT_EQ(textOf("lim_text"), "2/2");
    EXPECT_EQ(makeState(*this), "NotOk");
    expectTheStartedTipClear(*this);
    snapshot("started");
    closePanel(*this);

    skipTime(std::chrono::minutes(2));
    step();
    collect(*this);
    EXPECT_EQ(inBackpack(kNest), 2);
    EXPECT_TRUE(startAgain("again"));
}

TEST_F(Journey, CraftPanelsInAWideWindow) {
    // The size is set before the farm is entered, so that the panels open in the wide window.
    Stage::get().setFrameSize({2400, 1080});
    enterFarm();
    grant(kPotato, 5);
    openKitchen(*this);
    const Rect window = showing("panel_box").worldBox();
    for (const char* part : {"frame", "OK", "add", "sub", "text_name", "curName"}) {
        const Rect box = showing(part).worldBox();
        // With the corner of origin and the opposite one inside the window, the whole box is
        // inside.
        EXPECT_TRUE(window.contains(box.origin()) && window.contains({box.maxX(), box.maxY()})) << part;
    }
    chooseRecipe(*this, view<BuildingFoodView>(UINAME::BuildingFood), 14);
    snapshot("kitchen");
    closePanel(*this);
    EXPECT_FALSE(isOpen(UINAME::BuildingFood)) << "the margin beside the frame closes it";

    openBench(*this);
    tap("tag_1");
    tap("subTag_3");
    snapshot("bench");
}

}  // namespace
}  // namespace kyv
