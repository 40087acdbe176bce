#include <gmock/gmock.h>

#include "actors/cutscenes/MovieShowMgr.h"
#include "engine/scene/Stage.h"
#include "engine/ui/ScrollView.h"
#include "foundation/labels/PLabel.h"
#include "server/core/Request.h"
#include "server/rules/progress/Records.h"
#include "systems/collection/CollectionSystem.h"
#include "systems/game/GameHooks.h"
#include "tests/journeys/Talking.h"
#include "views/guides/GuideNode.h"
#include "views/guides/GuideSystemController.h"
#include "views/guides/LiCheng_Main.h"
#include "views/guides/NewGuideView.h"
#include "views/hud/MainView.h"
#include "world/GameMap.h"

namespace kyv {
namespace {

using testing::Contains;

/// The first talk to a resident puts the page of the townsfolk on the HUD.
constexpr int kTalkTip = 4;
constexpr int kNewAccountJade = 200;
constexpr Vec2 kBesideTheBook{30, 30};
constexpr int kSeedGuide = 50;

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

/// Taps through the talks of the shows that the chief's welcome plays, until none runs.
void watchTheWelcome(Journey& journey) {
    for (int frame = 0; frame < 600 && MovieShowMgr::getInstance()->getCurShowId() != 0; ++frame) {
        if (Journey::isOpen(UINAME::NewTalkToNpc)) {
            journey.tap(Vec2{960, 1000});
        }
        journey.runFor(0.25f);
    }
    ASSERT_EQ(MovieShowMgr::getInstance()->getCurShowId(), 0);
}

GuideSystemController& contextGuides() { return *GuideSystemController::getInstance(); }

// The chief's welcome ends with the joystick's guide; touching the joystick opens the farming lessons, whose first
// frames the hoe, goes back when another tool is picked and ends at the tool button.
TEST_F(Journey, ContextGuides) {
    if (startName() == "again") {
        enterFarm();
        step(3);
        for (const int id : {1, 2}) {
            EXPECT_EQ(contextGuides().runningGuide(id), nullptr) << id;
        }
        EXPECT_NE(contextGuides().runningGuide(kSeedGuide), nullptr) << "running at the logout, it starts again";
        return;
    }
    server().act(kAccount, [](server::Request& request) {
        server::MissionLog& log = request.edit<server::MissionLog>();
        log.ongoing.clear();
        log.finished = {1001, 1002, 1003};
    });
    talking::startInTheMeadow(*this);
    talking::talkTo(*this, talking::tian());
    talking::choose(*this, "聊天");
    talking::choose(*this, "进入任务");
    talking::choose(*this, "去镇口看看");
    tap(Vec2{960, 1000});
    runFor(0.5f);
    talking::choose(*this, "这就去");
    watchTheWelcome(*this);
    ASSERT_TRUE(waitUntil([] { return contextGuides().runningGuide(1) != nullptr; }));
    runFor(1.5f);
    snapshot("joystick");

    const Vec2 stick = screenCenter(showing("Image_yaogan"));
    touchDown(stick);
    touchMove(stick + Vec2{0, 60});
    runFor(0.3f);
    touchUp(stick + Vec2{0, 60});
    step(2);
    EXPECT_EQ(contextGuides().runningGuide(1), nullptr);
    GuideNode* hoe = contextGuides().runningGuide(2);
    ASSERT_NE(hoe, nullptr) << "the first farming lesson";
    ASSERT_TRUE(waitUntil([hoe] { return hoe->step == 3; }));

    // Another tool takes the text and the frame away; the hoe in the tab on show is framed again.
    Node* other = view<MainView>(UINAME::Main).scrolltoQuickBagByItemType("工具", 3001, false, true).cell;
    ASSERT_NE(other, nullptr);
    tap(*other);
    EXPECT_TRUE(hoe->backtracked);
    EXPECT_EQ(hoe->textBubble.get(), nullptr);
    Node* hoeCell = view<MainView>(UINAME::Main).scrolltoQuickBagByItemType("工具", 2001, true, false).cell;
    ASSERT_NE(hoeCell, nullptr);
    tap(*hoeCell);
    ASSERT_TRUE(waitUntil([hoe] { return hoe->step == 7; }));
    EXPECT_NE(game().getMapById(5)->findDescendant("kuang"), nullptr) << "the field is framed";
    snapshot("tool-button");
    hold("Image_gongjubg", 0.5f);
    settle();
    EXPECT_EQ(contextGuides().runningGuide(2), nullptr);
    EXPECT_NE(showing("guideIconNode").childByTag(1), nullptr);
    // The field is turned: the next lesson, on seeds, begins.
    ASSERT_TRUE(waitUntil([] { return contextGuides().runningGuide(kSeedGuide) != nullptr; }));
    EXPECT_TRUE(startAgain("again"));
}

}  // namespace
}  // namespace kyv
