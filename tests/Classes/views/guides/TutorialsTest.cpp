/*
 * Plays the tutorials as a player would: setStageId() starts one, at a given step if wanted, and
 * taps carry it on while the tests read step(), maskCount() and the hint's text. In the usual
 * round a hint opens, confirmTip() closes it, masks then leave only their cut-outs open to touch,
 * and a touch there ends the wait. A finished tutorial leaves a mark in the settings, which
 * outlives the run of its steps and keeps it from starting again. The last fixture repeats some of
 * the walks at two window sizes and measures the masks.
 */
#include "engine/io/Settings.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Shapes.h"
#include "engine/scene/Stage.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ScrollView.h"
#include "foundation/ItemType.h"
#include "systems/cards/CharacterSystem.h"
#include "tests/Classes/views/hud/Hud.h"
#include "views/bag/BagItemPop.h"
#include "views/bag/BagView.h"
#include "views/crafting/BuildView.h"
#include "views/crafting/SelectCraftView.h"
#include "views/guides/NoviceGuideMgr.h"

namespace kyv {
namespace {

class Tutorials : public Hud {
protected:
    static NoviceGuideMgr& guides() { return *NoviceGuideMgr::getInstance(); }
    // The tutorial's saved mark: 1 once it is done, and -1 where nothing is stored, which keeps
    // "never saved" apart from a mark set back to 0.
    static int done(int tutorialId) { return engine::settings::getInt(fmt::format("guidingStage_{}", tutorialId), -1); }
    /// Confirms the hint that is open, by a tap on its background.
    void confirmTip() {
        // A failed ASSERT leaves only this helper, and the calling test runs on. Where that
        // matters, the caller wraps the call in ASSERT_NO_FATAL_FAILURE, as is done for
        // openFramedBackpack().
        ASSERT_TRUE(isOpen(UINAME::Guide));
        tap("panel_bg");
        step();
    }
    /// Opens the backpack, where the tutorial comes to the step that frames one cell of it, with its hint and its
    /// two masks; outside that cell the backpack takes no touch, so that its close button leaves it open.
    void openFramedBackpack(int framingStep, std::string_view hint, std::string_view picture) {
        tap("btn_beibao");
        ASSERT_TRUE(isOpen(UINAME::Bag));
        step();
        // The step has already moved on when the hint shows; the masks come only once the hint is
        // confirmed.
        EXPECT_EQ(guides().step(), framingStep);
        EXPECT_EQ(textOf("Text_word"), hint);
        confirmTip();
        ASSERT_EQ(guides().maskCount(), 2);
        snapshot(picture);
        tap("closeBtn");
        ASSERT_TRUE(isOpen(UINAME::Bag));
    }
};

TEST_F(Tutorials, TheToolTutorialFramesTheQuickBagThenTheToolButtonAndIsDoneForGood) {
    // Begins at step 0. The first frame runs that step, which opens the hint and leaves the
    // counter at 1.
    guides().setStageId(1);
    step();
    ASSERT_TRUE(isOpen(UINAME::Guide));
    EXPECT_EQ(textOf("Text_word"), "拖动画面下方的包袱栏可以将其左右滚动，点击图标即可选中相应的工具或物品。");
    EXPECT_EQ(guides().step(), 1);
    confirmTip();
    EXPECT_EQ(guides().maskCount(), 2);
    snapshot("quick-bag");

    // Outside the cut-outs nothing moves: the joystick is covered.
    const Vec2 origin = Player::instance->pos;
    const Vec2 stick = screenCenter(showing("Image_yaogan"));
    // Holds the joystick pushed upwards for half a second. With the masks up, the avatar must not
    // have moved at all and the step must not have changed.
    touchDown(stick);
    touchMove(stick + Vec2{0, 120});
    runFor(0.5f);
    touchUp(stick + Vec2{0, 120});
    EXPECT_EQ(Player::instance->pos, origin);
    EXPECT_EQ(guides().step(), 1);

    // The lookup also scrolls the quick bag to the cell, so that the tap lands on something in
    // view.
    Node* sickle = hud().scrolltoQuickBagByItemType(ItemType::Sickle).cell;
    ASSERT_NE(sickle, nullptr);
    tap(*sickle);
    step();
    // One touch in a cut-out takes both masks away, and the next hint opens in the frame after it.
    EXPECT_EQ(guides().maskCount(), 0);
    EXPECT_EQ(Backpack::instance->heldItem()->type, ItemType::Sickle);
    ASSERT_TRUE(isOpen(UINAME::Guide));
    EXPECT_EQ(textOf("Text_word"),
              "选中的工具会在右侧的“工具”按键当中显示，此时点击“工具”按键便会使用该工具进行劳作。");
    confirmTip();
    ASSERT_EQ(guides().maskCount(), 1);
    EXPECT_TRUE(isShowing("arrows"));
    snapshot("tool-button");

    tap("Image_gongjubg");
    settle();
    EXPECT_EQ(guides().maskCount(), 0);
    EXPECT_EQ(guides().step(), 5);
    EXPECT_EQ(done(1), 1);
    EXPECT_TRUE(guides().isCurGuideOver());

    // The saved mark stops a second start: after three frames nothing runs and no hint is open.
    guides().setStageId(1);
    step(3);
    EXPECT_TRUE(guides().idle());
    EXPECT_FALSE(isOpen(UINAME::Guide));
}

// The town's scripts start the tool tutorial when the quick bag's guide leaves its tip on the HUD, and not before.
TEST_F(Tutorials, TheToolTutorialFollowsTheQuickBagGuidesTip) {
    runFor(2);
    EXPECT_TRUE(guides().idle());
    EXPECT_FALSE(isOpen(UINAME::Guide));
    // The tip's number decides: 2 leaves the tutorials idle, while 1 below starts tutorial 1.
    hud().addGuideIcon(2);
    runFor(1);
    EXPECT_TRUE(guides().idle()) << "another tip";

    hud().addGuideIcon(1);
    ASSERT_TRUE(waitUntil([] { return isOpen(UINAME::Guide); }, 60));
    EXPECT_EQ(guides().tutorialId(), 1);
    EXPECT_EQ(textOf("Text_word"), "拖动画面下方的包袱栏可以将其左右滚动，点击图标即可选中相应的工具或物品。");
}

TEST_F(Tutorials, TwoTouchMasksEndTheWaitOnceAndAStrayTouchIsSwallowed) {
    // Starts in the middle at step 3, with the masks made by hand, so that a change of the counter
    // can come only from the touches below.
    guides().setStageId(99, 3);
    guides().showGuide(&showing("Image_gongjubg"), 0, showing("Image_gongjubg").boundingBox().center(), -10, false,
                       "使用工具");
    guides().showGuide(&showing("btn_beibao"), 0, showing("btn_beibao").boundingBox().center(), -1, false);
    ASSERT_EQ(guides().maskCount(), 2);

    // The joystick lies outside both cut-outs, so the tap changes neither the masks nor the step.
    tap(screenCenter(showing("Image_yaogan")));
    EXPECT_EQ(guides().maskCount(), 2);
    EXPECT_EQ(guides().step(), 3);

    tap("btn_beibao");
    step();
    EXPECT_EQ(guides().maskCount(), 0);
    // 4 and not 5: the touch ends the wait once, although two masks were waiting for it.
    EXPECT_EQ(guides().step(), 4);
}

// A guide that framed the tool button has left it raised; the mask over it still hears the touch in its cut-out, which
// goes on to the button.
TEST_F(Tutorials, AMaskOverARaisedControlEndsItsWaitAndPassesTheTouchOn) {
    Node& tool = showing("Image_gongjubg");
    // The order at which a guide's frame leaves the control that it stood around, as the test of
    // the frames in ContextGuides shows.
    tool.setLocalOrder(9999);
    guides().setStageId(99, 3);
    guides().showGuide(&tool, 0, tool.boundingBox().center(), -10, false, "使用工具");
    ASSERT_EQ(guides().maskCount(), 1);

    touchDown(screenCenter(tool));
    // Asked between press and release: the mask has heard the touch and the button has received it
    // too.
    EXPECT_TRUE(hud().toolButtonPressed);
    touchUp(screenCenter(tool));
    step();
    EXPECT_EQ(guides().maskCount(), 0);
    EXPECT_EQ(guides().step(), 4);
}

TEST_F(Tutorials, TheWateringTutorialWalksToTheRiverFirstAndSavesWithoutWaitingForItsLastHint) {
    guides().setStageId(10);
    step();
    // Step 1 is the walk. No hint may show until the avatar has arrived, which is why the next
    // line waits for step 3 instead of counting frames.
    EXPECT_EQ(guides().step(), 1);
    EXPECT_FALSE(isOpen(UINAME::Guide));
    ASSERT_TRUE(waitUntil([] { return guides().step() == 3; }, 1200));
    EXPECT_EQ(textOf("Text_word"), "想给作物浇水时，需要先将水盆装满水。");
    confirmTip();
    EXPECT_EQ(guides().maskCount(), 2);
    Node* basin = hud().scrolltoQuickBagByItemType(ItemType::WateringCan).cell;
    ASSERT_NE(basin, nullptr);
    tap(*basin);
    step();
    EXPECT_EQ(Backpack::instance->heldItem()->type, ItemType::WateringCan);
    confirmTip();
    tap("Image_gongjubg");
    settle();
    EXPECT_EQ(textOf("Text_word"), "包袱栏和“工具”按键里均会提示水盆的剩余水量。");
    EXPECT_EQ(guides().step(), 8);
    // Saved while the last hint is still open, unlike the hay tutorial below, which saves only
    // after the player has confirmed.
    EXPECT_EQ(done(10), 1);
}

// The hay tutorial stands still while any screen is open, its own hint included.
TEST_F(Tutorials, TheHayTutorialWaitsWhileAScreenIsOpen) {
    guides().setStageId(17, 2);
    // The backpack opens before the first frame runs, so step 2 finds a screen in its way and must
    // not advance.
    views().showView(UINAME::Bag);
    step(3);
    EXPECT_EQ(guides().step(), 2);
    EXPECT_FALSE(isOpen(UINAME::Guide));
    views().hideView(UINAME::Bag, true);
    step();
    EXPECT_EQ(guides().step(), 3);
    EXPECT_EQ(textOf("Text_word"), "动物需要有饲料喂养才能成长和生产产物，往禽舍的饲料槽里添加一些干草吧。");

    // The hint of step 2 is still open, and it holds back the last step as any other screen would.
    // Three frames leave the counter at 6 and nothing saved; confirming lets the step run, which
    // makes it 7 and writes the mark.
    guides().setStageId(17, 6);
    step(3);
    EXPECT_EQ(guides().step(), 6);
    EXPECT_EQ(done(17), -1);
    confirmTip();
    step();
    EXPECT_EQ(guides().step(), 7);
    EXPECT_EQ(done(17), 1);
}

// The town button and the squad button call no tutorial callback: using them must still let the HUD go.
TEST_F(Tutorials, TheTownAndSquadButtonsEndTheWaitOfTheirMasks) {
    // The counter rises by one when a step runs and by one more when its wait ends. Here the first
    // frame makes it 1, the touch on the town button makes it 2, and framing the squad button
    // makes it 3.
    guides().setStageId(8);
    step();
    EXPECT_EQ(textOf("Text_word"),
              "伙伴有了住处之后就可以参与工作了，现在点击左上方的“庄园”并打开队伍界面把伙伴加入队伍。");
    confirmTip();
    ASSERT_EQ(guides().maskCount(), 1);
    // The backpack's button lies outside the cut-out, so it must neither open its screen nor end
    // the wait.
    tap("btn_beibao");
    EXPECT_FALSE(isOpen(UINAME::Bag));
    EXPECT_EQ(guides().step(), 1);

    // The panel opens, and its squad button is framed in the same frame.
    tap("townBtn");
    ASSERT_TRUE(isOpen(UINAME::PlayerInfo));
    EXPECT_EQ(guides().step(), 3);
    EXPECT_EQ(guides().maskCount(), 1);
    snapshot("squad-button");

    tap("Image_duiwu");
    step(3);
    EXPECT_EQ(guides().step(), 4);
    EXPECT_EQ(guides().maskCount(), 0);
    // The tutorial isn't finished at step 4. Its masks are gone all the same, so the HUD can be
    // used while it waits.
    EXPECT_EQ(done(8), -1);
    // The squad screen opened: once it is shut, nothing is left to hold touches.
    ASSERT_TRUE(isOpen(UINAME::NewSquad));
    // Shuts the squad screen by a tap beside it. The backpack opening next proves that no mask is
    // left to swallow touches.
    tap(Vec2{30, 30});
    tap("btn_beibao");
    EXPECT_TRUE(isOpen(UINAME::Bag));
}

TEST_F(Tutorials, TheCardPoolButtonEndsTheWaitAndTheDrawIsFramed) {
    guides().setStageId(15);
    step();
    confirmTip();
    ASSERT_EQ(guides().maskCount(), 1);
    tap("btn_kachi");
    ASSERT_TRUE(isOpen(UINAME::ExtractCard));
    // The touch ends the wait at 2, and the screen that it opens lets the next step run, which
    // makes it 3.
    EXPECT_EQ(guides().step(), 3);
    EXPECT_EQ(textOf("Text_word"), "使用银宣纸在初缘卡池点击“得缘”按键进行抽取。");
    confirmTip();
    EXPECT_EQ(guides().maskCount(), 1);
    snapshot("draw-button");
}

TEST_F(Tutorials, TheTaskListEndsTheWaitAndTheTutorialRestsWithoutMasks) {
    guides().setStageId(6);
    step();
    confirmTip();
    ASSERT_EQ(guides().maskCount(), 1);
    tap("ScrollView_task");
    EXPECT_EQ(guides().maskCount(), 0);
    EXPECT_EQ(guides().step(), 3);
    confirmTip();
    step(3);
    // Nothing carries the tutorial past this step here: it keeps its place without masks and
    // without a saved mark.
    EXPECT_EQ(guides().step(), 3);
    EXPECT_EQ(guides().maskCount(), 0);
    EXPECT_EQ(done(6), -1);
}

TEST_F(Tutorials, TheHousingTutorialLetsGoOfTheHudAndWaitsForTheOlderCardScreen) {
    guides().setStageId(7);
    step();
    confirmTip();
    ASSERT_EQ(guides().maskCount(), 1);
    tap("btn_vudize");
    // The button opens the newer card screen, but the step looks for the older one. So the counter
    // stays at 2, and the masks have to go or the player would be stuck.
    EXPECT_TRUE(isOpen(UINAME::NewCard));
    step(3);
    EXPECT_EQ(guides().step(), 2);
    EXPECT_EQ(guides().maskCount(), 0);

    // Opened directly, since the button used above leads to the other screen.
    views().showView(UINAME::Card);
    step();
    EXPECT_EQ(guides().step(), 3);
    EXPECT_GE(guides().maskCount(), 1);
    snapshot("card-list");
}

// A card list with no card to frame keeps the tutorial waiting, without masks, rather than framing the bare list.
TEST_F(Tutorials, TheHousingTutorialWaitsForACardToFrame) {
    // Starts at the step that looks for a card. The characters are cleared before the screen
    // opens, so its list is built empty.
    guides().setStageId(7, 2);
    CharacterSystem::instance->clear();
    views().showView(UINAME::Card);
    step(3);
    EXPECT_EQ(guides().step(), 2);
    EXPECT_EQ(guides().maskCount(), 0);
}

TEST_F(Tutorials, TheAchievementsTutorialFramesItsButtonOnceThePanelIsOpen) {
    guides().setStageId(21);
    step();
    confirmTip();
    step(2);
    // The hint is confirmed but the panel is still shut, so the mask on the town button goes on
    // waiting at step 1.
    EXPECT_EQ(guides().step(), 1);
    tap("townBtn");
    EXPECT_EQ(guides().step(), 3);
    ASSERT_EQ(guides().maskCount(), 1);
    EXPECT_TRUE(isShowing("arrows"));
    snapshot("achievements-button");

    // The achievements screen lists the sample's first achievements, whose first claim button the tutorial waits for.
    tap("Image_chengjiu");
    step(3);
    ASSERT_TRUE(isOpen(UINAME::Success));
    EXPECT_EQ(guides().step(), 5);
    EXPECT_EQ(textOf("Text_word"), "完成成就可以获得宝玉奖励，不知道该做什么的时候就来看看吧。");
    snapshot("achievements-hint");
    // The last hint must be confirmed before the tutorial counts as done: the step then goes from
    // 5 to 6 and the mark is written.
    EXPECT_EQ(done(21), -1);
    confirmTip();
    EXPECT_EQ(guides().step(), 6);
    EXPECT_EQ(done(21), 1);
    EXPECT_EQ(guides().maskCount(), 0);

    // While the list holds nothing for the lookup, the last step waits on the screen.
    auto* list = dynamic_cast<ui::ListView*>(showing("root").findDescendant("listView"));
    ASSERT_NE(list, nullptr);
    list->inner().removeAllChildren();
    // Puts the mark back to 0 first, because setStageId() would leave a finished tutorial idle and
    // the check below would prove nothing.
    guides().saveGuideIdLocation(21, 0, 0);
    guides().setStageId(21, 4);
    step(3);
    EXPECT_EQ(guides().step(), 4);
    EXPECT_FALSE(isOpen(UINAME::Guide));
}

TEST_F(Tutorials, TheFishingTutorialBaitsTheRodInTheBackpackThenCastsIt) {
    constexpr int kRod = 5001;
    constexpr int kDough = 46002;
    // Both items are needed before the start: the backpack's step frames the bait, and the
    // pop-up's step frames the rod.
    grant(kRod);
    grant(kDough, 3);
    guides().setStageId(2);
    step();
    EXPECT_EQ(guides().step(), 1);
    ASSERT_TRUE(waitUntil([] { return guides().step() == 3; }, 1200));
    EXPECT_EQ(textOf("Text_word"), "在进行钓鱼前，需要先将鱼饵安装到鱼竿上。");
    confirmTip();
    ASSERT_EQ(guides().maskCount(), 1);
    // Stops the test if the helper fails, as the lines after it read from the open backpack.
    ASSERT_NO_FATAL_FAILURE(openFramedBackpack(5, "点击面团饵。", "bait"));
    Node* dough = view<BagView>(UINAME::Bag).scrolltoQuickBagByItemType(ItemType::Bait);
    ASSERT_NE(dough, nullptr);
    tap(*dough);
    step();
    ASSERT_TRUE(isOpen(UINAME::BagItemPop));
    EXPECT_EQ(guides().step(), 7);
    EXPECT_EQ(textOf("Text_word"), "点击“使用”，再选中右方的竹鱼竿，便可将鱼饵装备在竹鱼竿上。");
    confirmTip();
    EXPECT_EQ(guides().maskCount(), 1);
    tap("Image_use");
    step();
    EXPECT_EQ(guides().step(), 9);
    EXPECT_EQ(guides().maskCount(), 2);
    snapshot("rod");

    Node* rod = view<BagItemPop>(UINAME::BagItemPop).scrolltoQuickBagByItemType(ItemType::FishingRod);
    ASSERT_NE(rod, nullptr);
    tap(*rod);
    settle();
    // Putting the bait on the rod closes the backpack by itself, and the tutorial goes on over the
    // HUD at step 13.
    EXPECT_FALSE(isOpen(UINAME::Bag));
    EXPECT_EQ(guides().step(), 13);
    EXPECT_EQ(textOf("Text_word"), "在水边使用装有鱼饵的鱼竿即可开始钓鱼。");
    const auto baited = Backpack::instance->getItemListByTypeId(ItemType::FishingRod);
    // Exactly one rod, so that front() is surely the one granted above and tapped in the pop-up.
    ASSERT_EQ(baited.size(), 1u);
    EXPECT_NE(baited.front()->attachedItem, nullptr);
    confirmTip();
    EXPECT_EQ(guides().maskCount(), 2);
    Node* quickRod = hud().scrolltoQuickBagByItemType(ItemType::FishingRod).cell;
    ASSERT_NE(quickRod, nullptr);
    tap(*quickRod);
    step();
    EXPECT_EQ(heldId(), kRod);
    EXPECT_EQ(guides().step(), 15);
    confirmTip();
    tap("Image_gongjubg");
    step(2);
    EXPECT_EQ(guides().step(), 17);
    EXPECT_EQ(done(2), 1);
}

TEST_F(Tutorials, TheHouseTutorialEndsAtOnceWhereTheHomeMapHasNoHouse) {
    guides().setStageId(5);
    step();
    // A single frame takes the tutorial from 0 to its end at 7 and saves it, without opening a
    // hint on the way.
    EXPECT_EQ(guides().step(), 7);
    EXPECT_EQ(done(5), 1);
    EXPECT_FALSE(isOpen(UINAME::Guide));
}

TEST_F(Tutorials, TheBuildTutorialFramesTheCatalogueThenItsMakeButton) {
    guides().setStageId(16);
    step();
    EXPECT_EQ(textOf("Text_word"), "点击左下方的“营造”按键。");
    confirmTip();
    ASSERT_EQ(guides().maskCount(), 1);
    tap("btn_yingzao");
    ASSERT_TRUE(isOpen(UINAME::Build));
    step();
    EXPECT_EQ(guides().step(), 3);
    ASSERT_EQ(guides().maskCount(), 1);
    snapshot("catalogue");

    // The whole catalogue is cut out, so a touch anywhere on it ends the wait, whether or not it
    // chooses a building.
    tap("scroll");
    step();
    EXPECT_EQ(guides().step(), 5);
    EXPECT_EQ(textOf("Text_word"), "营造建筑不需要学习图纸，收集够材料后点击“制作”即可开始营造。");
    confirmTip();
    step();
    EXPECT_EQ(guides().step(), 7);
    ASSERT_EQ(guides().maskCount(), 1);
    EXPECT_TRUE(isShowing("arrows"));
    snapshot("make-button");

    // Nothing is chosen, so no worker list opens: the tutorial lets go of the catalogue and waits for it.
    tap("build_btn");
    step(3);
    EXPECT_EQ(guides().step(), 8);
    EXPECT_EQ(guides().maskCount(), 0);
    EXPECT_FALSE(isOpen(UINAME::SelectCraft));
    // Step 8 waits for the list of workers. It never opens here, so the tutorial stays unfinished
    // while the masks are already gone.
    EXPECT_EQ(done(16), -1);
}

// The touch on the catalogue chooses what it falls on; with the stone for a well, the make button opens the workers.
TEST_F(Tutorials, TheBuildTutorialGoesOnFromTheWorkersToTheProgressList) {
    constexpr int kStone = 12002;
    constexpr int kWellRecipe = 24;
    // Granted before the catalogue opens. Without the material the make button would open no list
    // of workers, and the wait for step 9 below would run out.
    grant(kStone, 10);
    guides().setStageId(16);
    step();
    confirmTip();
    tap("btn_yingzao");
    ASSERT_TRUE(isOpen(UINAME::Build));
    step();
    Node* well = view<BuildView>(UINAME::Build).getGuideNodeByItemId(kWellRecipe);
    ASSERT_NE(well, nullptr);
    // One tap does two things: it ends the mask's wait and chooses the well, which the make button
    // needs later.
    tap(*well);
    step();
    confirmTip();
    step();
    ASSERT_EQ(guides().step(), 7);
    tap("build_btn");
    ASSERT_TRUE(waitUntil([] { return guides().step() == 9; }, 30));
    ASSERT_TRUE(isOpen(UINAME::SelectCraft));
    EXPECT_EQ(guides().maskCount(), 2);
    snapshot("workers");

    Node* worker = view<SelectCraftView>(UINAME::SelectCraft).scrolltoQuickBagByItemType();
    ASSERT_NE(worker, nullptr);
    tap(*worker);
    // The choice of a worker closes the catalogue and takes the counter from 9 to 13, where the
    // hint about the progress list opens.
    settle();
    EXPECT_FALSE(isOpen(UINAME::Build));
    EXPECT_EQ(guides().step(), 13);
    EXPECT_EQ(textOf("Text_word"),
              "可在进度队列界面查看正在进行的工作和领取已完成的工作，点击左下方的“进度队列”按键。");
    confirmTip();
    ASSERT_EQ(guides().maskCount(), 1);
    // The workers' screen lies over the HUD's mask until its choice is confirmed, which starts the job.
    tap("yes");
    settle();
    EXPECT_FALSE(isOpen(UINAME::SelectCraft));
    // Works only now that the workers' screen has gone: the button and its mask lie on the HUD
    // beneath it.
    tap("Image_jindu");
    settle();
    EXPECT_EQ(textOf("Text_word"), "当制作任务完成后，在工作界面内点击“收取”即可领取已完成的工作。");
    EXPECT_EQ(guides().step(), 16);
    EXPECT_EQ(done(16), 1);
}

// Only the food is left open by the framed backpack: its use ends the wait, and the pop-up's button eats it.
TEST_F(Tutorials, TheFoodTutorialFramesTheFoodThenTheUseButton) {
    guides().setStageId(18);
    step();
    confirmTip();
    ASSERT_NO_FATAL_FAILURE(openFramedBackpack(3, "点击包袱里的汤饼。", "food"));

    Node* food = view<BagView>(UINAME::Bag).scrolltoQuickBagByEatFood();
    ASSERT_NE(food, nullptr);
    tap(*food);
    step();
    ASSERT_TRUE(isOpen(UINAME::BagItemPop));
    // No mask yet: the pop-up's hint comes first, and the use button is framed once that is
    // confirmed.
    EXPECT_EQ(guides().maskCount(), 0);
    EXPECT_EQ(guides().step(), 5);
    EXPECT_EQ(textOf("Text_word"), "点击“使用”即可食用汤饼来恢复体力。");
    confirmTip();
    ASSERT_EQ(guides().maskCount(), 1);
    snapshot("use-button");
    tap("Image_use");
    settle();
    EXPECT_FALSE(isOpen(UINAME::BagItemPop));
    EXPECT_EQ(textOf("Text_word"), "也可在包袱栏中选中汤饼后点击“工具”按键食用汤饼。");
    EXPECT_EQ(guides().step(), 8);
    EXPECT_EQ(done(18), 1);
}

TEST_F(Tutorials, TheBenchTutorialRestsUntilTheBenchsFirstCraftThenSavesWhenMovedOn) {
    guides().setStageId(13);
    step();
    EXPECT_EQ(textOf("Text_word"), "对着工作台点击“交互”按键可以打开工作台界面。");
    confirmTip();
    ASSERT_EQ(guides().maskCount(), 1);
    tap("btn_caiji");
    step(3);
    EXPECT_EQ(guides().step(), 2);
    EXPECT_EQ(guides().maskCount(), 0);
    // Called directly in place of a craft at the bench. It jumps from 2 to 7, past the steps
    // between, and the frames after it don't move the tutorial further.
    guides().dealWithUseWrokTable();
    step(3);
    EXPECT_EQ(guides().step(), 7);
    // Moves the counter to 8; the frame after it runs that step, which makes it 9 and saves the
    // tutorial.
    guides().goNextStage();
    step();
    EXPECT_EQ(guides().step(), 9);
    EXPECT_EQ(done(13), 1);
}

// The sample has no hunting ground and no pet house of the kind that the pet tutorial seeks: both wait for an
// arrival that never comes.
TEST_F(Tutorials, TheHuntingAndPetTutorialsWaitWhereThePlaceIsMissing) {
    for (const int tutorialId : {19, 22}) {
        guides().setStageId(tutorialId);
        // Thirty frames are enough to show that the tutorial doesn't slip past the missing place:
        // no hint, no mask, and still step 1.
        step(30);
        EXPECT_EQ(guides().step(), 1) << tutorialId;
        EXPECT_FALSE(isOpen(UINAME::Guide)) << tutorialId;
        EXPECT_EQ(guides().maskCount(), 0) << tutorialId;
    }
}

TEST_F(Tutorials, MarksAndOutOfBandChanges) {
    // Marks more tutorials than either clearing call reaches, so that the ends of their ranges can
    // be seen.
    for (int id = 1; id <= 31; ++id) {
        guides().saveGuideIdLocation(id, 0, 1);
    }
    guides().clearGuideState();
    // 29 is set back to 0 while 30 keeps its 1, so the reset ends between them.
    EXPECT_EQ(done(29), 0);
    EXPECT_EQ(done(30), 1);
    guides().clearAllSavedInfo();
    // This call removes the entry, so the fallback of -1 is read for 23, while 24 keeps the 0 that
    // the reset above gave it.
    EXPECT_EQ(done(23), -1);
    EXPECT_EQ(done(24), 0);
    EXPECT_EQ(done(30), 1);

    guides().fishingGuide(5);
    guides().setStageId(5, 0);
    EXPECT_TRUE(guides().idle());
    EXPECT_TRUE(guides().isCurGuideOver());

    // Use of the bench matters to tutorial 13 alone: 12 stays at step 3, while 13 goes from 2 to
    // 7.
    guides().setStageId(12, 3);
    guides().dealWithUseWrokTable();
    EXPECT_EQ(guides().step(), 3);
    guides().setStageId(13, 2);
    guides().dealWithUseWrokTable();
    EXPECT_EQ(guides().step(), 7);
    // Sends the running tutorial back to its beginning, from step 7 to 0.
    guides().goContinueGuide();
    EXPECT_EQ(guides().step(), 0);
}

/// The masks on screen, found by their dark layer.
void collectTutorialMasks(Node& node, std::vector<Node*>& masks) {
    // Leaves out the whole branch, as nothing below a hidden node can be seen.
    if (!node.isShowing()) {
        return;
    }
    // A clip alone isn't enough, since other parts of the scene may clip as well: it must also
    // hold a dark layer as a direct child.
    if (dynamic_cast<StencilClip*>(&node) && std::ranges::any_of(node.children(), [](const Ref<Node>& child) {
            return dynamic_cast<ColorLayer*>(child.get());
        })) {
        masks.push_back(&node);
    }
    for (const Ref<Node>& child : node.children()) {
        collectTutorialMasks(*child, masks);
    }
}

// Boxes that share an edge count as within, so a dark layer of exactly the window's size covers
// it.
bool liesWithin(const Rect& inner, const Rect& outer) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.maxX() <= outer.maxX() && inner.maxY() <= outer.maxY();
}

/// The tutorials' masks at the widths that the game is laid out for.
class TutorialMasksInAWindow : public Journey, public testing::WithParamInterface<Size> {
protected:
    static NoviceGuideMgr& guides() { return *NoviceGuideMgr::getInstance(); }

    void SetUp() override {
        // The size is set before the farm is entered, so that the HUD is laid out for it from the
        // start.
        Stage::get().setFrameSize(GetParam());
        enterFarm();
    }
    void confirmTip() {
        ASSERT_TRUE(isOpen(UINAME::Guide));
        tap("panel_bg");
        step();
    }
    /// Each mask darkens the whole window around its cut-out, and its arrow and caption lie in view.
    void expectInView(std::string_view name, int masks) {
        std::vector<Node*> found;
        collectTutorialMasks(scene(), found);
        // Counts the masks found in the scene, not those that the manager reports, so one that
        // exists but can't be seen fails here.
        ASSERT_EQ(static_cast<int>(found.size()), masks) << name;
        const Rect window{{}, windowSize()};
        for (Node* mask : found) {
            for (const Ref<Node>& child : mask->children()) {
                const Rect box = child->worldBox();
                if (dynamic_cast<ColorLayer*>(child.get())) {
                    // The arguments change places between the two checks: the window must lie
                    // within the dark layer, but the arrow and the caption within the window.
                    EXPECT_TRUE(liesWithin(window, box)) << name << ": the dark layer at " << box;
                } else if (child->isShowing() && box.width > 0 && box.width < window.width) {
                    EXPECT_TRUE(liesWithin(box, window)) << name << ": " << child->name() << " at " << box;
                }
            }
        }
        snapshot(name);
    }
};

TEST_P(TutorialMasksInAWindow, CoverTheWindowAndKeepTheirArrowsInView) {
    guides().setStageId(21);
    step();
    confirmTip();
    expectInView("town-button", 1);
    tap("townBtn");
    expectInView("achievements-button", 1);
    // The panel and the tutorial both have to go before the next one starts, or their masks and
    // hints would be found along with the new ones.
    views().hideView(UINAME::PlayerInfo, true);
    guides().removeGuide();

    guides().setStageId(16);
    step();
    confirmTip();
    expectInView("build-button", 1);
    tap("btn_yingzao");
    ASSERT_TRUE(isOpen(UINAME::Build));
    step();
    expectInView("catalogue", 1);
    tap("scroll");
    step();
    confirmTip();
    step();
    expectInView("make-button", 1);
    views().hideView(UINAME::Build, true);
    guides().removeGuide();

    guides().setStageId(18);
    step();
    confirmTip();
    tap("btn_beibao");
    step();
    confirmTip();
    // The framed backpack has two masks, and each of them must darken the whole window by itself.
    expectInView("food", 2);
    tap(*view<BagView>(UINAME::Bag).scrolltoQuickBagByEatFood());
    step();
    confirmTip();
    expectInView("use-button", 1);
}

// The same height at two widths, 16:9 and 20:9, so that what differs is the room at the sides.
INSTANTIATE_TEST_SUITE_P(Aspects, TutorialMasksInAWindow, testing::Values(Size{1920, 1080}, Size{2400, 1080}),
                         [](const testing::TestParamInfo<Size>& info) {
                             // gtest takes only letters, digits and underscores in these names,
                             // and they must differ. Whole sizes give "1920x1080"; a size with a
                             // fraction would bring in a dot.
                             return fmt::format("{}x{}", info.param.width, info.param.height);
                         });

}  // namespace
}  // namespace kyv
