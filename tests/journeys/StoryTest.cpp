#include <gmock/gmock.h>

#include "engine/ui/Image.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Widget.h"
#include "foundation/ui/UIViewMgr.h"
#include "server/core/Request.h"
#include "server/rules/progress/Records.h"
#include "systems/missions/MissionSystem.h"
#include "tests/support/game/Journey.h"
#include "views/guides/LiCheng_Main.h"
#include "world/GameMap.h"

namespace kyv {
namespace {

using namespace std::chrono_literals;
using testing::Contains;
using testing::ElementsAre;
using testing::IsEmpty;

constexpr int kPickaxe = 1001;
constexpr int kHoe = 2001;
constexpr int kAxe = 3001;
constexpr int kCan = 4001;
constexpr int kSickle = 7001;
constexpr int kCarrotSeed = 8006;
constexpr std::array<MapCell, 3> kField{{{56, 17}, {57, 17}, {58, 17}}};
constexpr MapCell kTeleportCircle{53, 28};
/// Where the milestone map draws the stage of the first harvest.
constexpr Vec2 kFirstHarvestStage{520, 260};

/// Where each toast on screen passes: its plate now, stretched up over the rest of its rise of 180.
std::vector<Rect> toastPaths() {
    constexpr float kRise = 180;
    std::vector<Rect> paths;
    for (const Ref<Node>& child : UIViewMgr::getInstance()->getUIUPLayer()->children()) {
        const auto* plate = dynamic_cast<const ui::Image*>(child.get());
        if (plate && plate->frame() && plate->frame()->name == "common/bg_Msg.png") {
            const Rect box = plate->worldBox();
            paths.emplace_back(box.origin(), Size{box.width, box.height + kRise});
        }
    }
    return paths;
}

TileType occupantOf(MapCell cell) { return Journey::game().currentMap->getMapBlock(cell.col, cell.row)->tileType; }

/// The ongoing missions, once their counters have been compared with the server's.
std::vector<int> agreedMissions(Journey& journey) {
    journey.settle();
    std::vector<int> ids;
    journey.server().act(Journey::kAccount, [&](server::Request& request) {
        const auto& theirs = request.read<server::MissionLog>().ongoing;
        for (const Mission* mission : MissionSystem::instance->getActiveList()) {
            ids.push_back(mission->missionId);
            ASSERT_TRUE(theirs.contains(mission->missionId)) << mission->title;
            for (int index = 0; const MissionObjective& objective : mission->objectives) {
                const std::int64_t counted = theirs.at(mission->missionId).progressOf(index++);
                EXPECT_EQ(objective.done ? objective.amount : objective.progress, std::min(counted, objective.amount))
                    << objective.text;
            }
        }
        EXPECT_EQ(theirs.size(), ids.size());
    });
    return ids;
}

/// The node that the milestone map draws at that place of the selected group.
ui::Widget* milestoneAt(Vec2 at) {
    for (const Ref<Node>& child :
         Journey::view<LiCheng_Main>(UINAME::LiChengMain).widget<ui::ScrollView>("rightScroll").inner().children()) {
        if (auto* node = dynamic_cast<ui::Widget*>(child.get()); node && node->position() == at) {
            return node;
        }
    }
    return nullptr;
}

ui::Widget* buttonOnTheMap() {
    for (Node* child : Journey::game().currentMap->children()) {
        if (auto* widget = dynamic_cast<ui::Widget*>(child); widget && widget->isTouchEnabled()) {
            return widget;
        }
    }
    return nullptr;
}

TEST_F(Journey, TheFirstMissionsArePlayedThrough) {
    const auto clear = [this](int tool, MapCell cell) {
        const TileType before = occupantOf(cell);
        for (int blows = 0; blows < 10 && occupantOf(cell) == before; ++blows) {
            selectTool(tool).useOn(cell);
        }
        runFor(2);
    };
    const auto workTheField = [this](int tool) {
        for (const MapCell cell : kField) {
            walkTo({cell.col, cell.row - 1});
            face(Direction::Down);
            selectTool(tool).useTool();
        }
    };
    enterFarm();

    clear(kAxe, {55, 22});
    clear(kPickaxe, {53, 20});
    clear(kSickle, {53, 19});
    logInAgain();
    EXPECT_THAT(agreedMissions(*this), ElementsAre(1001));
    clear(kSickle, {53, 18});
    clear(kSickle, {54, 18});

    workTheField(kHoe);
    workTheField(kCarrotSeed);
    ASSERT_THAT(agreedMissions(*this), ElementsAre(1002));
    for (int stage = 0; stage < 3; ++stage) {
        workTheField(kCan);
        skipTime(30s);
    }
    ASSERT_THAT(agreedMissions(*this), ElementsAre(1003));
    for (const MapCell cell : kField) {
        take(cell);
    }

    // The harvest's reward brings the second level, and with it a side line.
    ASSERT_THAT(agreedMissions(*this), ElementsAre(1004, 524, 526, 901));
    ASSERT_TRUE(isOpen(UINAME::PlayerUpgrade));
    snapshot("level");
    // The new chapter's banner, which comes with the level, keeps clear of the level-up's window and its badge.
    const Node* window = showing("levelT").parent();
    ASSERT_NE(window, nullptr);
    for (const Ref<Node>& part : showing("stageText").children()) {
        const Rect box = part->worldBox();
        EXPECT_FALSE(box.intersects(window->worldBox())) << "the banner's " << part->name();
        for (const Ref<Node>& inWindow : window->children()) {
            EXPECT_FALSE(box.intersects(inWindow->worldBox()))
                << "the banner's " << part->name() << " and the window's " << inWindow->name();
        }
    }
    // The toast of the mission that brought the level rises clear of the window's title and badge.
    const std::vector<Rect> toasts = toastPaths();
    EXPECT_FALSE(toasts.empty()) << "the mission's toast";
    for (const Rect& path : toasts) {
        for (const Ref<Node>& inWindow : window->children()) {
            EXPECT_FALSE(inWindow->isVisible() && path.intersects(inWindow->worldBox()))
                << "a toast and the window's " << inWindow->name() << " at " << inWindow->worldBox();
        }
    }
    tap(Vec2{100, 500});

    // The first harvest is a stage of the story: the milestone map now opens its look back, once the mission's banner
    // has gone.
    runFor(4);
    tap("townBtn");
    ASSERT_TRUE(isOpen(UINAME::PlayerInfo));
    waitForTouches();
    tap("Image_licheng");
    ASSERT_TRUE(isOpen(UINAME::LiChengMain));
    waitForTouches();
    ASSERT_NE(milestoneAt(kFirstHarvestStage), nullptr);
    tap(*milestoneAt(kFirstHarvestStage));
    settle();
    ASSERT_TRUE(isOpen(UINAME::CommonPopLicheng));
    EXPECT_TRUE(isShowing("enter"));
    EXPECT_TRUE(isShowing("cancel"));
    snapshot("milestone");
    takeToasts();
    tap("enter");
    EXPECT_FALSE(isOpen(UINAME::CommonPopLicheng));
    EXPECT_THAT(takeToasts(), Contains("暂未开放。"));
    tap(Vec2{20, 20});
    settle();
    ASSERT_FALSE(isOpen(UINAME::LiChengMain));
    tap("closeBtn");
    settle();
    ASSERT_FALSE(isOpen(UINAME::PlayerInfo));

    clear(kPickaxe, {57, 22});
    approach(kTeleportCircle);
    runFor(1);
    snapshot("circle");
    ASSERT_TRUE(buttonOnTheMap());
    tap(*buttonOnTheMap());
    tap("enter");
    EXPECT_THAT(agreedMissions(*this), ElementsAre(1004, 526, 901));

    const int money = game().money;
    logInAgain();
    EXPECT_THAT(agreedMissions(*this), ElementsAre(1004, 526, 901));
    EXPECT_EQ(game().money, money);
    EXPECT_THAT(server().refusals(), IsEmpty());
}

}  // namespace
}  // namespace kyv
