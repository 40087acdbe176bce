#include <gmock/gmock.h>

#include "engine/scene/Stage.h"
#include "engine/ui/ScrollView.h"
#include "foundation/labels/PLabel.h"
#include "systems/collection/CollectionSystem.h"
#include "systems/game/GameHooks.h"
#include "systems/items/Backpack.h"
#include "tests/journeys/Lessons.h"
#include "tests/journeys/Talking.h"
#include "views/bag/BagView.h"
#include "views/guides/GuideNode.h"
#include "views/guides/GuideSystemController.h"
#include "views/guides/LiCheng_Main.h"
#include "views/guides/NewGuideView.h"
#include "views/hud/MainView.h"
#include "views/missions/NewTaskView.h"
#include "views/missions/TaskTags.h"
#include "world/GameMap.h"

namespace kyv {
namespace {

using testing::Contains;

/// The first talk to a resident puts the page of the townsfolk on the HUD.
constexpr int kTalkTip = 4;
constexpr int kNewAccountJade = 200;
constexpr Vec2 kBesideTheBook{30, 30};

Node* tipIcon(Journey& journey, int tip) { return journey.showing("guideIconNode").childByTag(tip); }

bool anyPieceColoured(Journey& journey) {
    for (const Ref<Node>& child : journey.showing("desNode").children()) {
        if (const auto* piece = dynamic_cast<const ui::Text*>(child.get()); piece && piece->style().color != kBlack) {
            return true;
        }
    }
    return false;
}

TEST_F(Journey, PictureBook) {
    if (startName() == "again") {
        enterFarm();
        EXPECT_EQ(game().diamond, kNewAccountJade + 5);
        EXPECT_EQ(tipIcon(*this, kTalkTip), nullptr);
        return;
    }
    Stage::get().setFrameSize({2400, 1080});
    talking::startInTheMeadow(*this);
    talking::talkTo(*this, talking::tian());
    talking::choose(*this, "没事儿");
    talking::talkThrough(*this);
    Node* icon = tipIcon(*this, kTalkTip);
    ASSERT_NE(icon, nullptr);

    tap(*icon);
    ASSERT_TRUE(isOpen(UINAME::NewGuide));
    waitForTouches();
    const auto& book = view<NewGuideView>(UINAME::NewGuide);
    EXPECT_EQ(book.curPage, 1);
    EXPECT_EQ(book.maxPage, 2);
    EXPECT_TRUE(anyPieceColoured(*this));
    const float middle = showing("bg").size().width / 2;
    EXPECT_FLOAT_EQ(showing("page").x() + 2 * 34.5f / 2, middle) << "the dots are centred";
    snapshot("page-1");

    tap("leftBtn");
    EXPECT_EQ(book.curPage, 1);
    for (int turn = 0; turn < 2; ++turn) {
        waitForTouches();
        tap("rightBtn");
    }
    EXPECT_EQ(book.curPage, 2);
    snapshot("page-2");

    takeToasts();
    tap(kBesideTheBook);
    settle();
    EXPECT_FALSE(isOpen(UINAME::NewGuide));
    EXPECT_THAT(takeToasts(), Contains("获得了5宝玉！"));
    EXPECT_EQ(game().diamond, kNewAccountJade + 5);
    EXPECT_TRUE(startAgain("again"));
}

TEST_F(Journey, Milestones) {
    auto openMilestones = [this] {
        tap("townBtn");
        ASSERT_TRUE(isOpen(UINAME::PlayerInfo));
        waitForTouches();
        tap("Image_licheng");
        ASSERT_TRUE(isOpen(UINAME::LiChengMain));
        waitForTouches();
    };
    const auto entry = [](int tag) -> Node& {
        return *view<LiCheng_Main>(UINAME::LiChengMain).widget<ui::ScrollView>("leftScroll").inner().childByTag(tag);
    };
    if (startName() == "again") {
        enterFarm();
        openMilestones();
        EXPECT_FALSE(CollectionSystem::instance->checkNewLicheng(1, LiCheng_Main::kMainKind));
        EXPECT_EQ(entry(0).childByName("redPoint"), nullptr);
        return;
    }
    Stage::get().setFrameSize({2400, 1080});
    enterFarm();
    openMilestones();
    EXPECT_EQ(view<LiCheng_Main>(UINAME::LiChengMain).selectedTag(), 0);
    EXPECT_EQ(entry(0).childByName("redPoint"), nullptr);
    snapshot("main-line");

    // The branch opens at level 2: it says so, and its nodes still show.
    bool saysLevel = false;
    for (const Ref<Node>& child :
         view<LiCheng_Main>(UINAME::LiChengMain).widget<ui::ScrollView>("leftScroll").inner().children()) {
        if (const auto* label = dynamic_cast<const PLabel*>(child.get())) {
            saysLevel |= label->getString() == "等级为2级解锁";
        }
    }
    EXPECT_TRUE(saysLevel);
    tap(entry(1));
    EXPECT_EQ(view<LiCheng_Main>(UINAME::LiChengMain).selectedTag(), 1);
    auto& map = view<LiCheng_Main>(UINAME::LiChengMain).widget<ui::ScrollView>("rightScroll");
    EXPECT_GE(map.inner().children().size(), 2u);

    // An unfinished stage shows what it pays and opens nothing.
    tap(entry(0));
    for (const Ref<Node>& child : map.inner().children()) {
        if (child->position() == Vec2{520, 260}) {
            tap(*child);
        }
    }
    step(2);
    EXPECT_TRUE(isShowing("rewardBg"));
    EXPECT_FALSE(isOpen(UINAME::CommonPopLicheng));
    snapshot("reward");
    EXPECT_TRUE(startAgain("again"));
}

using lessons::contextGuides;

constexpr int kBasinGuide = 3;
constexpr int kMagicGuide = 4;
constexpr int kBasinMission = 317;
constexpr int kCircleGuide = 7;
constexpr int kCircleMission = 524;
constexpr int kFoodGuide = 8;
constexpr MapCell kPondWater{48, 19};
constexpr MapCell kCircleOnTheFarm{53, 28};
constexpr int kBasin = 4001;
constexpr int kFullBasin = 30;

/// Opens the task journal from the HUD, chooses the mission in its list and tracks it.
void trackInJournal(Journey& journey, int missionId) {
    ASSERT_TRUE(journey.waitUntil([&journey] { return journey.isShowing("taskIcon"); }));
    journey.tap("taskIcon");
    ASSERT_TRUE(journey.waitUntil([] { return Journey::isOpen(UINAME::NewTask); }));
    journey.waitForTouches();
    TaskSubTagNode* row = nullptr;
    for (const Ref<Node>& child :
         Journey::view<NewTaskView>(UINAME::NewTask).widget<ui::ScrollView>("ScrollView_3").children()) {
        if (auto* each = dynamic_cast<TaskSubTagNode*>(child.get()); each && each->missionId == missionId) {
            row = each;
        }
    }
    ASSERT_NE(row, nullptr) << "the journal lists mission " << missionId;
    journey.tap(*row);
    journey.tap("main_trace");
    journey.tap(Vec2{20, 20});
    journey.settle();
    ASSERT_FALSE(Journey::isOpen(UINAME::NewTask));
}

/// Taps the tracked mission's destination once the HUD's banners of new missions have given the tracker back.
void tapTheDestination(Journey& journey, ui::Text& destination) {
    ASSERT_TRUE(journey.waitUntil([&journey] { return journey.isShowing("task_bg"); }, 600));
    journey.tap(destination);
}

/// The button that the map puts over the circle that the avatar faces.
ui::Widget* circleButton() {
    for (Node* child : Journey::game().currentMap->children()) {
        if (auto* widget = dynamic_cast<ui::Widget*>(child); widget && widget->isTouchEnabled()) {
            return widget;
        }
    }
    return nullptr;
}

int basinWater() { return Backpack::instance->getItemListByItemId(kBasin).at(0)->useLeft; }

/// The cell beside the avatar where a crop grows.
std::optional<MapCell> cropNearby() {
    const MapCell here = Journey::playerCell();
    for (int col = here.col - 2; col <= here.col + 2; ++col) {
        for (int row = here.row - 2; row <= here.row + 2; ++row) {
            if (Journey::game().currentMap->getCrop(col, row)) {
                return MapCell{col, row};
            }
        }
    }
    return std::nullopt;
}

// The first harvest brings the circle's lesson, whose end brings the food's. The chief's welcome ends with the
// joystick's guide; touching the joystick opens the farming lessons, whose first frames the hoe, goes back when
// another tool is picked and ends at the tool button, and whose basin is filled at the pond.
TEST_F(Journey, ContextGuides) {
    if (startName() == "again") {
        enterFarm();
        step(3);
        for (const int id : {lessons::kJoystickGuide, lessons::kHoeGuide, lessons::kSeedGuide, kBasinGuide,
                             kCircleGuide, kFoodGuide}) {
            EXPECT_EQ(contextGuides().runningGuide(id), nullptr) << id;
        }
        EXPECT_NE(contextGuides().runningGuide(kMagicGuide), nullptr) << "running at the logout, it starts again";
        return;
    }
    lessons::playTheFirstErrands(*this);
    // The circle's lesson began with the harvest's reward: once its mission is tracked, the lesson frames the way
    // there, says how the circle opens, and opening it brings the lesson of the food in the backpack, which closing
    // the backpack ends, also after another item was tapped.
    trackInJournal(*this, kCircleMission);
    GuideNode* circle = contextGuides().runningGuide(kCircleGuide);
    ASSERT_NE(circle, nullptr);
    ASSERT_TRUE(waitUntil([circle] { return circle->step == 1; }));
    ui::Text* way = view<MainView>(UINAME::Main).taskNpcText();
    ASSERT_NE(way, nullptr);
    EXPECT_EQ(way->string(), "传送阵");
    snapshot("circle-way");
    tapTheDestination(*this, *way);
    ASSERT_TRUE(waitUntil([circle] { return circle->step == 4; }, 1200)) << "the walk to the circle";
    approach(kCircleOnTheFarm);
    snapshot("circle");
    ASSERT_TRUE(waitUntil([] { return contextGuides().runningGuide(kCircleGuide) == nullptr; }, 600));
    ui::Widget* unlock = circleButton();
    ASSERT_NE(unlock, nullptr);
    tap(*unlock);
    tap("enter");
    settle();
    ASSERT_TRUE(waitUntil([] { return contextGuides().runningGuide(kFoodGuide) != nullptr; }));
    GuideNode* food = contextGuides().runningGuide(kFoodGuide);
    ASSERT_TRUE(waitUntil([food] { return food->step == 3; }));
    snapshot("backpack-button");
    tap("btn_beibao");
    ASSERT_TRUE(waitUntil([food] { return food->step == 5; }));
    ASSERT_TRUE(isOpen(UINAME::Bag));
    snapshot("food");
    ui::Widget* hoeInTheBag = view<BagView>(UINAME::Bag).jumpItemById(lessons::kHoe);
    ASSERT_NE(hoeInTheBag, nullptr);
    tap(*hoeInTheBag);
    step();
    EXPECT_EQ(food->step, 5);
    if (isOpen(UINAME::BagItemPop) || isOpen(UINAME::BagItemPop2)) {
        tap(Vec2{20, 540});
    }
    ASSERT_TRUE(isOpen(UINAME::Bag));
    tap("closeBtn");
    step();
    ASSERT_TRUE(waitUntil([] { return contextGuides().runningGuide(kFoodGuide) == nullptr; }));

    lessons::meetTheChief(*this);
    snapshot("joystick");

    lessons::useTheJoystick(*this);
    GuideNode* hoe = contextGuides().runningGuide(lessons::kHoeGuide);
    ASSERT_NE(hoe, nullptr);

    // Another tool takes the text and the frame away; the hoe in the tab on show is framed again.
    Node* other = view<MainView>(UINAME::Main).scrolltoQuickBagByItemType("工具", 3001, false, true).cell;
    ASSERT_NE(other, nullptr);
    tap(*other);
    EXPECT_TRUE(hoe->backtracked);
    EXPECT_EQ(hoe->textBubble.get(), nullptr);
    lessons::takeTheHoe(*this);
    EXPECT_NE(game().getMapById(5)->findDescendant("kuang"), nullptr) << "the field is framed";
    snapshot("tool-button");
    lessons::turnTheField(*this);
    EXPECT_NE(showing("guideIconNode").childByTag(1), nullptr);

    // The tool tutorial comes with the seeds' lesson; the seeds that the lesson frames are taken and sown.
    GuideNode* sowing = contextGuides().runningGuide(lessons::kSeedGuide);
    ASSERT_NE(sowing, nullptr);
    ASSERT_TRUE(waitUntil([] { return isOpen(UINAME::Guide); }, 120));
    tap("panel_bg");
    step();
    Node* seeds =
        view<MainView>(UINAME::Main).scrolltoQuickBagByItemType("道具", lessons::kWheatSeeds, true, false).cell;
    ASSERT_NE(seeds, nullptr);
    tap(*seeds);
    ASSERT_TRUE(waitUntil([sowing] { return sowing->step == 3; }));
    ASSERT_TRUE(waitUntil([] { return isOpen(UINAME::Guide); }));
    tap("panel_bg");
    step();
    useTool();
    EXPECT_EQ(contextGuides().runningGuide(lessons::kSeedGuide), nullptr);
    const std::optional<MapCell> sown = cropNearby();
    ASSERT_TRUE(sown);

    // The basin's lesson: the field's first waterings have drunk from the basin, so the lesson sends the player to
    // the pond, frames the basin and the tool button there, and ends once the seeds are watered.
    ASSERT_TRUE(waitUntil([] { return contextGuides().runningGuide(kBasinGuide) != nullptr; }));
    GuideNode* watering = contextGuides().runningGuide(kBasinGuide);
    EXPECT_LT(basinWater(), kFullBasin);
    ASSERT_TRUE(waitUntil([watering] { return watering->step == 2; }, 600));
    trackInJournal(*this, kBasinMission);
    ASSERT_TRUE(waitUntil([watering] { return watering->step == 3; }));
    ui::Text* destination = view<MainView>(UINAME::Main).taskNpcText();
    ASSERT_NE(destination, nullptr);
    EXPECT_EQ(destination->string(), "池塘边");
    snapshot("destination");
    tapTheDestination(*this, *destination);
    // The walk sets off towards the pond, and may end early at a resident on the way, whose talk the player taps
    // through; then the player steps up to the water and faces it.
    runFor(8);
    if (isOpen(UINAME::NewTalkToNpc)) {
        talking::talkThrough(*this);
    }
    approach(kPondWater);
    ASSERT_TRUE(waitUntil([watering] { return watering->step == 5; })) << "facing the pond";
    Node* basin = view<MainView>(UINAME::Main).getBagQuickItemByItemId("工具", kBasin).cell;
    ASSERT_NE(basin, nullptr);
    snapshot("basin");
    tap(*basin);
    ASSERT_TRUE(waitUntil([watering] { return watering->step == 7; }));
    snapshot("fill");
    useTool();
    ASSERT_TRUE(waitUntil([watering] { return watering->step == 11; }));
    EXPECT_EQ(basinWater(), kFullBasin);
    snapshot("way-back");
    selectTool(kBasin).useOn(*sown);
    EXPECT_LT(basinWater(), kFullBasin);
    EXPECT_EQ(watering->step, 12);
    ASSERT_TRUE(waitUntil([] { return contextGuides().runningGuide(kBasinGuide) == nullptr; }, 600));

    EXPECT_TRUE(startAgain("again"));
}

}  // namespace
}  // namespace kyv
