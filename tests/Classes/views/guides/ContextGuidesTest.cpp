#include <gmock/gmock.h>

#include <algorithm>

#include "actors/player/Player.h"
#include "engine/io/Json.h"
#include "engine/scene/Stage.h"
#include "foundation/labels/PLabel.h"
#include "systems/game/GameHooks.h"
#include "systems/missions/MissionSystem.h"
#include "tests/Classes/views/hud/Hud.h"
#include "tests/journeys/Tips.h"
#include "views/bag/BagView.h"
#include "views/guides/GuideNode.h"
#include "views/guides/GuideSystemController.h"
#include "views/guides/NoviceGuideMgr.h"
#include "world/GameMap.h"
#include "world/objects/buildings/Building.h"

namespace kyv {
namespace {

using Dir = GuideNode::ArrowDir;

class ContextGuides : public Hud {
protected:
    static GuideSystemController& guides() { return *GuideSystemController::getInstance(); }
    static GuideNode* running(int guideId) { return guides().runningGuide(guideId); }
    /// The server's record of a guide, as the next login reads it: {progress, count, maximum}, or empty.
    std::vector<int> serverRecord(int guideId) {
        settle();
        const Json list = Json::parse(server().ask(kAccount, "0329 ").at(0).substr(5));
        for (const Json& record : list.items()) {
            if (record["id"].asInt() == guideId) {
                return {record["progress"].asInt(), record["count"].asInt(), record["maxCount"].asInt()};
            }
        }
        return {};
    }
    static std::string bubbleText(const Node* bubble) {
        for (const Ref<Node>& child : bubble ? bubble->children() : std::vector<Ref<Node>>{}) {
            if (const auto* label = dynamic_cast<const PLabel*>(child.get())) {
                return label->getString();
            }
        }
        return {};
    }
    /// Starts a guide whatever the player has had, and runs its first frame. The test holds the guide, so that it
    /// can still be read once it has ended and left the scene.
    GuideNode& start(int guideId) {
        guides().guideChecker(guideId, true);
        GuideNode* node = running(guideId);
        if (!node) {
            throw std::runtime_error(fmt::format("guide {} did not start", guideId));
        }
        started_.emplace_back(node);
        step();
        return *node;
    }

private:
    std::vector<Ref<GuideNode>> started_;
};

TEST_F(ContextGuides, TheServersListDecidesWhichGuidesMayStart) {
    ASSERT_TRUE(guides().enabled);
    expectLog("guide 300");
    guides().callBackGuidingList(R"([{"id":13,"progress":0,"count":0,"maxCount":0},)"
                                 R"({"id":11,"progress":0,"count":1,"maxCount":3},)"
                                 R"({"id":300,"progress":0,"count":0,"maxCount":1},)"
                                 R"({"id":44}, 7, {"id":19,"progress":1,"count":0,"maxCount":1}])");
    // A guide that was running at the logout starts again; one used up, or with its members missing, does not.
    EXPECT_NE(running(19), nullptr);
    for (const int id : {13, 44}) {
        EXPECT_TRUE(guides().done.contains(id)) << id;
        guides().guideChecker(id);
        EXPECT_EQ(running(id), nullptr) << id;
    }
    EXPECT_FALSE(guides().records.contains(300 % 256));

    // A guide with three runs and one behind it counts one at its start and one at its end, and sends the count.
    guides().guideChecker(11);
    ASSERT_NE(running(11), nullptr);
    EXPECT_EQ(guides().records.at(11).count, 2);
    guides().removeGuideNode(11, 0);
    EXPECT_EQ(running(11), nullptr);
    EXPECT_EQ(serverRecord(11), (std::vector<int>{0, 3, 3}));
    guides().guideChecker(11);
    EXPECT_EQ(running(11), nullptr);

    // Guide 0 never starts by itself, and a forced start of a running guide makes no second one.
    guides().guideChecker(0);
    EXPECT_EQ(running(0), nullptr);
    GuideNode* first = running(19);
    guides().guideChecker(19, true);
    EXPECT_EQ(running(19), first);
}

TEST_F(ContextGuides, AGuideWithoutRunsStartsOnceAndItsEndSaysSo) {
    guides().records.erase(13);
    guides().done.erase(13);
    guides().guideChecker(13);
    ASSERT_NE(running(13), nullptr);
    EXPECT_EQ(serverRecord(13), (std::vector<int>{1, 0, 0}));
    guides().removeGuideNode(13, 0);
    EXPECT_EQ(serverRecord(13), (std::vector<int>{0, 0, 0}));

    // The next login's list puts it among the used up.
    GuideSystemController::clear();
    GuideSystemController::getInstance();
    settle();
    EXPECT_TRUE(guides().done.contains(13));
}

// The guides left running at the last logout start when asked, each as the rules allow, and only once.
TEST_F(ContextGuides, TheGuidesLeftRunningStartWhenAskedAsTheRulesAllow) {
    guides().done.insert(13);
    guides().pending = {14, 13, 14};
    guides().autoGuideHandle();
    EXPECT_NE(running(14), nullptr);
    EXPECT_EQ(running(13), nullptr);
    EXPECT_TRUE(guides().pending.empty());
}

TEST_F(ContextGuides, ABadListStillLetsTheGuidesRun) {
    GuideSystemController::clear();
    GuideSystemController::getInstance()->callBackGuidingList("{\"id\": 3");
    EXPECT_TRUE(guides().enabled);
    EXPECT_EQ(logCount("the guide list is no array"), 1);
    guides().guideChecker(24);
    EXPECT_NE(running(24), nullptr);
}

TEST_F(ContextGuides, ANewGuideSilencesTheOthersAndTheEndOfTheFishingGuideStartsTheNext) {
    GuideNode& tip = start(24);
    ASSERT_NE(tip.textBubble.get(), nullptr);
    EXPECT_EQ(bubbleText(tip.textBubble.get()), "解锁废墟可以有更多可摆放的空间");
    guides().guideChecker(22);
    EXPECT_FALSE(tip.textBubble->isVisible());

    guides().removeGuideNode(20, 0);
    EXPECT_NE(running(21), nullptr);
    step();
    EXPECT_NE(showing("guideIconNode").childByTag(8), nullptr);
}

TEST_F(ContextGuides, AGuideThatSpeaksAgainSilencesTheOthers) {
    GuideNode& first = start(24);
    GuideNode& second = start(14);
    ASSERT_NE(second.textBubble.get(), nullptr);
    first.textBubble = first.generateGuideStr("第二句", 3);
    ASSERT_NE(first.textBubble.get(), nullptr);
    EXPECT_TRUE(first.textBubble->isVisible());
    EXPECT_FALSE(second.textBubble->isVisible()) << "one tip speaks at a time";
}

TEST_F(ContextGuides, AFinishedMissionEndsItsGuideOnItsFirstFrame) {
    MissionSystem::instance->getMissionById(524)->finished = true;
    guides().guideChecker(7, true);
    // The guide ends within its first frame and leaves the scene: held here, it can still be read.
    const Ref<GuideNode> guide = running(7);
    ASSERT_NE(guide.get(), nullptr);
    step();
    EXPECT_EQ(guide->step, 999);
    EXPECT_EQ(running(7), nullptr);
    EXPECT_EQ(serverRecord(7), (std::vector<int>{0, 1, 1}));
}

/// Where a node lies on the screen.
Rect onScreen(const Node& node) {
    const Vec2 low = node.toWorld({});
    const Vec2 high = node.toWorld({node.size().width, node.size().height});
    return {low, Size{high.x - low.x, high.y - low.y}};
}

bool inside(const Rect& inner, const Rect& outer) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.maxX() <= outer.maxX() && inner.maxY() <= outer.maxY();
}

/// A control of the HUD that shows up where the tip stands, its foot on the tip's, as the HUD shows one after a reply.
Node& showControlAt(MainView& hud, const Rect& tip) {
    Node& lesson = *hud.findWidget<Node>("Image_guide");
    lesson.setPosition(lesson.parent()->toLocal(tip.center()));
    lesson.setPosition(lesson.parent()->toLocal(tip.center() + Vec2{0, tip.y - lesson.worldBox().y}));
    lesson.setVisible(true);
    return lesson;
}

// Over the world a tip floats high in the middle, off all that the interface shows and off the avatar with what it
// shows over its head. What comes where it stands moves it aside, and it comes back once that has gone.
TEST_F(ContextGuides, ATipOverTheWorldFloatsHighAndStepsAsideForWhatComesWhereItStands) {
    GuideNode& tip = start(14);
    const Rect window{{}, views().getUIUPLayer()->size()};
    const Rect high = onScreen(*tip.textBubble);
    EXPECT_NEAR(high.center().y, window.height * 0.8f, 1) << "high up";

    Node& lesson = showControlAt(hud(), high);
    ASSERT_TRUE(lesson.worldBox().intersects(high));
    step();
    const Rect aside = onScreen(*tip.textBubble);
    EXPECT_FALSE(aside.intersects(lesson.worldBox())) << aside << " and the control at " << lesson.worldBox();
    EXPECT_TRUE(inside(aside, window)) << aside;
    lesson.setVisible(false);
    step();
    EXPECT_EQ(onScreen(*tip.textBubble), high) << "back where it stood";

    // The avatar's compass, shown over its head where the tip stands.
    Sprite& compass = *Player::instance->compassSprite;
    compass.setPosition(compass.parent()->toLocal(Stage::get().cameraOf(compass)->screenToWorld(high.center())) +
                        compass.size().center() -
                        Vec2{compass.size().width * compass.anchor().x, compass.size().height * compass.anchor().y});
    compass.setVisible(true);
    ASSERT_TRUE(shownOnScreen(compass).intersects(high));
    step();
    EXPECT_FALSE(onScreen(*tip.textBubble).intersects(shownOnScreen(compass)));
    EXPECT_FALSE(onScreen(*tip.textBubble).intersects(shownOnScreen(*Player::instance)))
        << "the avatar with what it shows over its head";
}

TEST_F(ContextGuides, ATipStandsClearOfTheTitleOfAnOpenScreen) {
    // The bed's screen, whose title stands in the middle of the window and which leaves the HUD's quick bag in play
    // below it, with the tip that its opening starts: the tip stands above the screen, its title included.
    auto* bed = views().showView(UINAME::BedRecover);
    ASSERT_NE(bed, nullptr);
    GuideNode& bedTip = start(48);
    Node& window = *bed->findDescendant("window");
    const auto topOfWindow = [&] {
        float top = onScreen(window).maxY();
        for (const Ref<Node>& part : window.children()) {
            top = std::max(top, onScreen(*part).maxY());
        }
        return top;
    };
    const Rect tip = onScreen(*bedTip.textBubble);
    EXPECT_GT(tip.y, topOfWindow()) << "above the window and its title";
    EXPECT_LT(tip.y, topOfWindow() + 20) << "just above";
    EXPECT_LE(tip.maxY(), views().getUIUPLayer()->size().height) << "inside the screen";

    // A control that the HUD shows where the tip stands moves it, the screens staying as they are.
    Node& lesson = showControlAt(hud(), tip);
    ASSERT_TRUE(lesson.worldBox().intersects(tip));
    step();
    const Rect aside = onScreen(*bedTip.textBubble);
    EXPECT_FALSE(aside.intersects(lesson.worldBox())) << aside << " and the control at " << lesson.worldBox();
    EXPECT_FALSE(aside.intersects(onScreen(window))) << aside << " on the window at " << onScreen(window);
    lesson.setVisible(false);
    step();
    EXPECT_EQ(onScreen(*bedTip.textBubble), tip) << "back where it stood";

    // The tip stands where it was placed until the screen changes: the window lowered moves it down with it.
    window.setPosition(window.position() - Vec2{0, 60});
    step();
    const Rect lowered = onScreen(*bedTip.textBubble);
    EXPECT_GT(lowered.y, topOfWindow());
    EXPECT_LT(lowered.y, topOfWindow() + 20) << "just above the lowered window";

    views().hideView(UINAME::BedRecover);
    step();
    EXPECT_NEAR(onScreen(*bedTip.textBubble).center().y, views().getUIUPLayer()->size().height * 0.8f, 1)
        << "back over the world";
}

// A tip speaks of what showed as it was said. One of the world waits hidden while a screen covers the world, or a
// tutorial's mask darkens all but the control that it cuts out, and shows again once they have gone; its time runs
// on all the while. One said over a screen shows beside it, but not under a mask either.
TEST_F(ContextGuides, ATipWaitsHiddenWhileWhatItSpeaksOfIsCovered) {
    NoviceGuideMgr& tutorials = *NoviceGuideMgr::getInstance();
    Node& gather = showing("btn_caiji");
    GuideNode& building = start(16);
    ASSERT_TRUE(building.textBubble->isVisible());
    ASSERT_NE(views().showView(UINAME::BedRecover), nullptr);
    step();
    EXPECT_FALSE(building.textBubble->isVisible()) << "under a screen";
    views().hideView(UINAME::BedRecover);
    step();
    EXPECT_TRUE(building.textBubble->isVisible()) << "the screen gone";
    tutorials.showGuide(&gather, 0, gather.boundingBox().center(), -10, true, "点击交互");
    EXPECT_FALSE(building.textBubble->isVisible()) << "under a tutorial's mask, from the frame that makes it";
    step();
    EXPECT_FALSE(building.textBubble->isVisible()) << "under a tutorial's mask";
    tutorials.removeGuide();
    step();
    EXPECT_TRUE(building.textBubble->isVisible()) << "the mask gone";
    views().showView(UINAME::BedRecover);
    runFor(7);
    EXPECT_EQ(running(16), nullptr) << "it has ended, hidden, once its text had gone";

    GuideNode& bed = start(48);
    EXPECT_TRUE(bed.textBubble->isVisible()) << "said over the bed's screen";
    tutorials.showGuide(&gather, 0, gather.boundingBox().center(), -10, true, "点击交互");
    step();
    EXPECT_FALSE(bed.textBubble->isVisible()) << "under a tutorial's mask";
    tutorials.removeGuide();
}

TEST_F(ContextGuides, AGuideWithoutStepsWaitsAndNoStepRunsWhileTheMapFades) {
    GuideNode& silent = start(19);
    runFor(2);
    EXPECT_EQ(silent.step, 0);
    EXPECT_NE(running(19), nullptr);

    GuideNode& tip = start(14);
    GameHooks::instance->fadeInProgress = true;
    runFor(2);
    EXPECT_EQ(tip.step, 1);
    EXPECT_EQ(tip.stepTimer, 0);
    GameHooks::instance->fadeInProgress = false;
    // The text lives 6 s, then the tip ends.
    runFor(7);
    EXPECT_EQ(running(14), nullptr);
    EXPECT_EQ(tip.textBubble.get(), nullptr);
}

TEST_F(ContextGuides, FramesStandAroundTheirTargetsAndRaiseThem) {
    GuideNode& guide = start(19);
    Node& bag = showing("btn_beibao");
    Node& tool = showing("Image_gongjubg");
    ASSERT_NE(guide.generateGuideNode(&bag, Dir::None, "只有框", true), nullptr);
    EXPECT_EQ(bag.localOrder(), 9999);
    EXPECT_EQ(guide.guideFrame->size(), (Size{bag.size().width * 1.1f, bag.size().height * 1.1f}));
    EXPECT_EQ(guide.generateGuideNode(nullptr, Dir::Above, "无", true), nullptr);
    guide.generateGuideNode2(&tool, Dir::Above, "一", true);
    EXPECT_EQ(tool.localOrder(), 10000);
    guide.generateGuideNode2(&tool, Dir::Above, "二", true);
    EXPECT_EQ(tool.localOrder(), 10001);
    snapshot("frames");

    guide.releaseGuideNode();
    EXPECT_EQ(guide.guideFrame, nullptr);
    EXPECT_EQ(guide.guideFrame2, nullptr);
    EXPECT_EQ(bag.localOrder(), 9999);
}

// The tutorial's mask, its arrow and its caption speak for a control that it cuts out: a frame that a guide's step
// puts on it waits hidden from the frame in which it is made, and shows once the mask has gone.
TEST_F(ContextGuides, AFrameOnAControlThatATutorialCutsOutWaitsHiddenFromItsFirstFrame) {
    constexpr int kSowingGuide = 50;
    constexpr int kFramesTheToolButton = 2;
    NoviceGuideMgr& tutorials = *NoviceGuideMgr::getInstance();
    Node& tool = showing("Image_gongjubg");
    tutorials.showGuide(&tool, 0, tool.boundingBox().center(), -10, true, "使用工具");
    guides().guideChecker(kSowingGuide, true);
    const Ref<GuideNode> sowing = running(kSowingGuide);
    ASSERT_NE(sowing.get(), nullptr);
    sowing->startGuideByIndex(kFramesTheToolButton);
    step();
    ASSERT_EQ(sowing->step, kFramesTheToolButton + 1);
    ASSERT_NE(sowing->guideFrame, nullptr);
    EXPECT_EQ(sowing->guideFrame->parent(), &tool);
    EXPECT_FALSE(sowing->guideFrame->isVisible()) << "hidden in the frame it was made in";

    tutorials.removeGuide();
    step();
    EXPECT_TRUE(sowing->guideFrame->isVisible());
}

TEST_F(ContextGuides, TheHoeGuideGoesBackOnAnotherPickAndEndsAtTheToolButton) {
    GuideNode& hoe = start(2);
    runFor(1.5f);
    step(2);
    ASSERT_EQ(hoe.step, 3);
    ASSERT_NE(hoe.guideFrame, nullptr);
    snapshot("hoe");

    // The other pick takes the text away and goes back; the hoe, in the tab on show, is framed again.
    const Node* firstFrame = hoe.guideFrame.get();
    tap(cellOf("工具", 3001));
    EXPECT_TRUE(hoe.backtracked);
    EXPECT_EQ(hoe.textBubble.get(), nullptr);
    ASSERT_EQ(hoe.step, 3);
    EXPECT_NE(hoe.guideFrame.get(), firstFrame);

    tap(cellOf("工具", 2001));
    step(2);
    ASSERT_EQ(hoe.step, 7);
    EXPECT_NE(GameHooks::instance->getMapById(5)->findDescendant("kuang"), nullptr);
    snapshot("tool-button");
    tap("Image_gongjubg");
    step(2);
    EXPECT_EQ(running(2), nullptr);
    EXPECT_NE(showing("guideIconNode").childByTag(1), nullptr);
    EXPECT_EQ(serverRecord(2), (std::vector<int>{0, 1, 1}));
}

TEST_F(ContextGuides, TheWateringGuideJumpsOnOnceTheBasinIsFull) {
    Item& basin = *Backpack::instance->getItemListByItemId(4001).at(0);
    basin.useLeft = 0;
    GuideNode& water = start(3);
    runFor(1.5f);
    EXPECT_GE(water.step, 2);
    EXPECT_LT(water.step, 8);

    basin.useLeft = basin.value(0);
    step();
    EXPECT_EQ(water.step, 10);
    EXPECT_TRUE(water.backtracked);
    EXPECT_EQ(bubbleText(water.textBubble.get()), "回到农田给种子浇水");
    step();
    ASSERT_EQ(water.step, 11);
    tap("Image_gongjubg");
    runFor(7);
    EXPECT_EQ(running(3), nullptr);
}

// Tapping another item used the backpack's one-shot hook up; the guide hands it a new one.
TEST_F(ContextGuides, TheSoupGuideEndsWhenTheBackpackClosesAfterAnotherItem) {
    GuideNode& soup = start(8);
    runFor(1);
    tap("btn_beibao");
    step(2);
    ASSERT_EQ(soup.step, 5);
    auto& bag = view<BagView>(UINAME::Bag);
    ASSERT_TRUE(bag.itemGuideCallBack);
    auto hook = std::exchange(bag.itemGuideCallBack, nullptr);
    hook(2001);
    EXPECT_EQ(soup.step, 5);
    ASSERT_TRUE(bag.itemGuideCallBack);
    hook = std::exchange(bag.itemGuideCallBack, nullptr);
    hook(0);
    step();
    EXPECT_EQ(running(8), nullptr);

    // A hook that fires after its guide has gone leaves everything alone.
    hook(0);
    EXPECT_EQ(running(8), nullptr);
}

// The journal has neither of the widgets that the guide frames: the guide goes on without them.
TEST_F(ContextGuides, TheJournalGuideEndsAsTheJournalClosesEvenWithoutItsFrames) {
    GuideNode& find = start(47);
    step(2);
    EXPECT_EQ(find.step, 0);
    ASSERT_NE(views().showView(UINAME::Task), nullptr);
    step(2);
    EXPECT_EQ(find.step, 2);
    EXPECT_EQ(find.guideFrame, nullptr);
    EXPECT_NE(running(47), nullptr);
    views().hideView(UINAME::Task, true);
    step(2);
    EXPECT_EQ(running(47), nullptr);
}

// The order board's arrow stands three columns right of the board and four rows above it, the cell cut toward zero,
// so that a board in the top rows of its map keeps its arrow on the row just above the map.
TEST_F(ContextGuides, TheOrderBoardsArrowCutsItsCellTowardZero) {
    constexpr int kGuideSpriteOrder = 65555;
    GameMap& farm = *GameHooks::instance->getMapById(5);
    ASSERT_EQ(GameHooks::instance->getCurrentMapId(), 5);
    const std::vector<Building*> buildings = farm.getBuildingList();
    const auto board = std::ranges::find(buildings, 22060, &Building::buildingId);
    ASSERT_NE(board, buildings.end());
    (*board)->setPos({71.5f * 128, 2.5f * 128}, false);

    start(33);
    const Node* arrow = nullptr;
    for (const Ref<Node>& child : farm.children()) {
        if (child->localOrder() == kGuideSpriteOrder) {
            arrow = child.get();
        }
    }
    ASSERT_NE(arrow, nullptr);
    // Column 71.5 + 3 is 74; row 2.5 - 4 is -1, which lies one tile above the map's top edge.
    EXPECT_EQ(arrow->position(), (Vec2{74 * 128, 128}));
}

}  // namespace
}  // namespace kyv
