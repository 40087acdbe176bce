#include "actors/animals/HuntingTrap.h"
#include "actors/player/Player.h"
#include "engine/io/Settings.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Shapes.h"
#include "engine/scene/Stage.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "foundation/labels/PLabel.h"
#include "systems/items/Backpack.h"
#include "tests/journeys/Errands.h"
#include "tests/journeys/Lessons.h"
#include "tests/journeys/Tips.h"
#include "tests/support/game/Journey.h"
#include "views/album/SuccessView.h"
#include "views/animals/AnimalSelectFood.h"
#include "views/bag/BagItemPop.h"
#include "views/bag/BagView.h"
#include "views/guides/NoviceGuideMgr.h"
#include "views/hud/MainView.h"
#include "world/GameMap.h"

namespace kyv {
namespace {

NoviceGuideMgr& tutorials() { return *NoviceGuideMgr::getInstance(); }

/// Picks a tutorial on the debug panel, as a developer would. The filled panel is snapshot under `shot`, if one is
/// given.
void pickOnDebugPanel(Journey& journey, int tutorialId, std::string_view shot = {}) {
    journey.views().showView(UINAME::DebugLayer);
    for (const auto& [field, text] : {std::pair{"TextField_guideid", std::to_string(tutorialId)},
                                      std::pair{"TextField_guideindex", std::string("0")}}) {
        journey.tap(field);
        journey.type(text);
    }
    if (!shot.empty()) {
        journey.snapshot(shot);
    }
    journey.tap("Text_guide");
    journey.step();
}

/// Picks a tutorial on the debug panel and confirms its first hint.
void selectOnDebugPanel(Journey& journey, int tutorialId, std::string_view shot = {}) {
    pickOnDebugPanel(journey, tutorialId, shot);
    ASSERT_TRUE(journey.isOpen(UINAME::Guide));
    journey.tap("panel_bg");
    journey.step();
}

constexpr int kToolTutorial = 1;

/// The boxes of the guides' bubbles that show under `node`.
std::vector<Rect> shownGuideBubbles(const Node& node) {
    std::vector<Rect> shown;
    for (const Ref<Node>& child : node.children()) {
        if (!child->isVisible()) {
            continue;
        }
        const auto* bubble = dynamic_cast<const ui::Image*>(child.get());
        if (bubble && bubble->frame() && bubble->frame()->name == "guide/tishi_suo.png") {
            shown.push_back(bubble->worldBox());
        }
        const std::vector<Rect> below = shownGuideBubbles(*child);
        shown.insert(shown.end(), below.begin(), below.end());
    }
    return shown;
}

void confirmTip(Journey& journey) {
    ASSERT_TRUE(Journey::isOpen(UINAME::Guide));
    journey.tap("panel_bg");
    journey.step();
}

// The town's scripts select the tool tutorial once the hoe's lesson has ended; it is done for good. The seeds'
// lesson, which follows the hoe's at once, has turned the quick bag to the tab of the seeds: no sickle is on show,
// so the tutorial frames the strip alone, in which the seeds' lesson frames the seeds.
TEST_F(Journey, FirstTutorial) {
    if (startName() == "again") {
        enterFarm();
        runFor(2);
        EXPECT_EQ(settings::getInt("guidingStage_1"), 1);
        EXPECT_FALSE(isOpen(UINAME::Guide));
        EXPECT_EQ(tutorials().maskCount(), 0);
        tap("btn_beibao");
        EXPECT_TRUE(isOpen(UINAME::Bag));
        return;
    }
    Stage::get().setFrameSize({2400, 1080});
    lessons::reachTheJoystickGuide(*this);
    lessons::useTheJoystick(*this);
    lessons::takeTheHoe(*this);
    lessons::turnTheField(*this);
    ASSERT_TRUE(waitUntil([] { return Journey::isOpen(UINAME::Guide); }, 120));
    EXPECT_EQ(tutorials().tutorialId(), kToolTutorial);
    EXPECT_EQ(textOf("Text_word"), "拖动画面下方的包袱栏可以将其左右滚动，点击图标即可选中相应的工具或物品。");
    snapshot("hint");
    confirmTip(*this);
    ASSERT_EQ(tutorials().maskCount(), 1) << "the strip alone";
    EXPECT_EQ(view<MainView>(UINAME::Main).scrolltoQuickBagByItemType(ItemType::Sickle).cell, nullptr);
    // The seeds' guide frames a cell inside the strip, not the strip, and keeps its bubble.
    EXPECT_THAT(shownGuideBubbles(view<MainView>(UINAME::Main)), testing::SizeIs(1));
    snapshot("quick-bag");

    // Outside the cut-out nothing moves: the joystick is covered, and so is the backpack's button.
    const Vec2 origin = Player::instance->pos;
    const Vec2 stick = screenCenter(showing("Image_yaogan"));
    touchDown(stick);
    touchMove(stick + Vec2{0, 120});
    runFor(0.5f);
    touchUp(stick + Vec2{0, 120});
    EXPECT_EQ(Player::instance->pos, origin);
    tap("btn_beibao");
    EXPECT_FALSE(isOpen(UINAME::Bag));
    EXPECT_EQ(tutorials().step(), 1);

    Node* seeds =
        view<MainView>(UINAME::Main).scrolltoQuickBagByItemType("道具", lessons::kWheatSeeds, true, false).cell;
    ASSERT_NE(seeds, nullptr);
    tap(*seeds);
    step();
    ASSERT_NE(Backpack::instance->heldItem(), nullptr);
    EXPECT_EQ(Backpack::instance->heldItem()->itemId, lessons::kWheatSeeds);
    EXPECT_EQ(textOf("Text_word"),
              "选中的工具会在右侧的“工具”按键当中显示，此时点击“工具”按键便会使用该工具进行劳作。");
    confirmTip(*this);
    ASSERT_EQ(tutorials().maskCount(), 1);
    // The sowing guide frames the same button; its frame and bubble wait while the tutorial's arrow and caption
    // point there.
    const Weak<Node> sowingFrame = showing("Image_gongjubg").findDescendant("kuang");
    ASSERT_NE(sowingFrame.get(), nullptr) << "the sowing guide's frame on the tool button";
    EXPECT_FALSE(sowingFrame->isShowing());
    EXPECT_THAT(shownGuideBubbles(view<MainView>(UINAME::Main)), testing::IsEmpty());
    snapshot("tool-button");

    // The touch goes on to the button beneath, and the mask that it ends leaves the guide's frame and bubble in view
    // while the button is held.
    const Vec2 toolButton = screenCenter(showing("Image_gongjubg"));
    touchDown(toolButton);
    EXPECT_TRUE(view<MainView>(UINAME::Main).toolButtonPressed);
    step();
    EXPECT_EQ(tutorials().maskCount(), 0);
    ASSERT_NE(sowingFrame.get(), nullptr);
    EXPECT_TRUE(sowingFrame->isShowing());
    EXPECT_THAT(shownGuideBubbles(view<MainView>(UINAME::Main)), testing::SizeIs(1));
    touchUp(toolButton);
    settle();
    EXPECT_EQ(tutorials().maskCount(), 0);
    EXPECT_EQ(settings::getInt("guidingStage_1"), 1);
    tap("btn_beibao");
    EXPECT_TRUE(isOpen(UINAME::Bag));
    EXPECT_TRUE(startAgain("again"));
}

constexpr int kSquadTutorial = 8;
constexpr int kAchievementsTutorial = 21;

// A mask over a button that opens its screen without a tutorial callback ends its wait when the button is used.
TEST_F(Journey, TutorialsLetGo) {
    if (startName() == "again") {
        enterFarm();
        step(3);
        EXPECT_FALSE(tutorials().isGuideIdHasOk(kSquadTutorial, 0));
        EXPECT_TRUE(tutorials().isGuideIdHasOk(kAchievementsTutorial, 0));
        EXPECT_EQ(tutorials().maskCount(), 0);
        EXPECT_FALSE(isOpen(UINAME::Guide));
        tap("btn_beibao");
        EXPECT_TRUE(isOpen(UINAME::Bag));
        return;
    }
    Stage::get().setFrameSize({2400, 1080});
    enterFarm();
    selectOnDebugPanel(*this, kSquadTutorial, "debug-panel");
    tap("townBtn");
    EXPECT_EQ(tutorials().step(), 3);
    ASSERT_EQ(tutorials().maskCount(), 1);
    snapshot("squad-button");
    tap("Image_duiwu");
    step(3);
    EXPECT_EQ(tutorials().step(), 4);
    EXPECT_EQ(tutorials().maskCount(), 0);
    ASSERT_TRUE(isOpen(UINAME::NewSquad));
    tap(Vec2{30, 30});
    tap("btn_beibao");
    EXPECT_TRUE(isOpen(UINAME::Bag));
    tap("closeBtn");

    selectOnDebugPanel(*this, kAchievementsTutorial);
    ASSERT_EQ(tutorials().maskCount(), 1);
    snapshot("town-button");
    tap("btn_beibao");
    EXPECT_FALSE(isOpen(UINAME::Bag));

    tap("townBtn");
    ASSERT_TRUE(isOpen(UINAME::PlayerInfo));
    EXPECT_EQ(tutorials().step(), 3);
    ASSERT_EQ(tutorials().maskCount(), 1);
    EXPECT_TRUE(isShowing("arrows"));
    snapshot("achievements-button");
    // The achievements button calls the tutorial back; on the achievements screen its last hint closes it.
    tap("Image_chengjiu");
    EXPECT_EQ(tutorials().maskCount(), 0);
    step(3);
    ASSERT_TRUE(isOpen(UINAME::Success));
    // The hint waits for the first listed achievement, whose claim button is the one the tutorial found.
    auto& listed = view<SuccessView>(UINAME::Success);
    ASSERT_FALSE(listed.claimButtons().empty());
    EXPECT_EQ(listed.getBtnByGuide(), listed.claimButtons().front());
    ASSERT_TRUE(isOpen(UINAME::Guide));
    EXPECT_EQ(textOf("Text_word"), "完成成就可以获得宝玉奖励，不知道该做什么的时候就来看看吧。");
    EXPECT_FALSE(tutorials().isGuideIdHasOk(kAchievementsTutorial, 0));
    snapshot("achievements-hint");
    confirmTip(*this);
    EXPECT_TRUE(tutorials().isGuideIdHasOk(kAchievementsTutorial, 0));
    EXPECT_EQ(tutorials().maskCount(), 0);
    EXPECT_TRUE(isOpen(UINAME::Success));
    EXPECT_TRUE(startAgain("again"));
}

constexpr int kPetTutorial = 19;

/// The tutorial's masks on screen, found by their dark layer.
void collectMasks(Node& node, std::vector<Node*>& masks) {
    if (!node.isShowing()) {
        return;
    }
    if (dynamic_cast<StencilClip*>(&node) && std::ranges::any_of(node.children(), [](const Ref<Node>& child) {
            return dynamic_cast<ColorLayer*>(child.get());
        })) {
        masks.push_back(&node);
    }
    for (const Ref<Node>& child : node.children()) {
        collectMasks(*child, masks);
    }
}

/// The boxes of the words that show under `node`, but for those of the masks.
void collectWords(const Node& node, std::vector<std::pair<std::string, Rect>>& words) {
    for (const Ref<Node>& child : node.children()) {
        if (!child->isShowing() || dynamic_cast<const StencilClip*>(child.get())) {
            continue;
        }
        if (const auto* text = dynamic_cast<const ui::Text*>(child.get())) {
            words.emplace_back(text->string(), child->worldBox());
        } else if (const auto* label = dynamic_cast<const PLabel*>(child.get())) {
            words.emplace_back(label->getString(), child->worldBox());
        }
        collectWords(*child, words);
    }
}

/// The step's masks say `captions` beside their arrows, in any order, darken the whole window around their cut-outs
/// and keep their arrows and captions in it, clear of the words of the screens; the step is snapshot as `shot`.
void expectMasks(Journey& journey, std::string_view shot, std::vector<std::string> captions) {
    std::vector<std::pair<std::string, Rect>> words;
    for (const Node* screen : journey.views().shownViews()) {
        collectWords(*screen, words);
    }
    std::vector<Node*> masks;
    collectMasks(journey.scene(), masks);
    EXPECT_EQ(static_cast<int>(masks.size()), tutorials().maskCount()) << shot;
    EXPECT_FALSE(masks.empty()) << shot;
    const Rect window{{}, windowSize()};
    const auto within = [](const Rect& inner, const Rect& outer) {
        return inner.x >= outer.x && inner.y >= outer.y && inner.maxX() <= outer.maxX() && inner.maxY() <= outer.maxY();
    };
    std::vector<std::string> said;
    for (Node* mask : masks) {
        for (const Ref<Node>& child : mask->children()) {
            const Rect box = child->worldBox();
            if (const auto* caption = dynamic_cast<const PLabel*>(child.get())) {
                said.push_back(caption->getString());
                for (const auto& [text, place] : words) {
                    EXPECT_FALSE(place.intersects(box)) << shot << ": the caption and " << text;
                }
            }
            if (dynamic_cast<ColorLayer*>(child.get())) {
                EXPECT_TRUE(within(window, box)) << shot << ": the dark layer at " << box;
            } else if (child->isShowing() && box.width > 0 && box.width < window.width) {
                EXPECT_TRUE(within(box, window)) << shot << ": " << child->name() << " at " << box;
            }
        }
    }
    std::ranges::sort(said);
    std::ranges::sort(captions);
    EXPECT_EQ(said, captions) << shot;
    journey.snapshot(shot);
}

/// Waits for the tutorial's next hint, checks its words and confirms it.
void confirmHint(Journey& journey, std::string_view words) {
    ASSERT_TRUE(journey.waitUntil([] { return Journey::isOpen(UINAME::Guide); }));
    EXPECT_EQ(journey.textOf("Text_word"), words);
    confirmTip(journey);
}

// The pet tutorial walks to the farm's cat house, has it opened, the cat that follows the avatar housed and fed from
// its card, and ends on its name. The cat is bought in town and its fish caught in the farm's pond.
TEST_F(Journey, PetTutorial) {
    if (startName() == "again") {
        enterFarm();
        step(3);
        EXPECT_EQ(settings::getInt("guidingStage_19"), 1);
        EXPECT_EQ(tutorials().maskCount(), 0);
        EXPECT_FALSE(isOpen(UINAME::Guide));
        tap("btn_beibao");
        EXPECT_TRUE(isOpen(UINAME::Bag));
        return;
    }
    constexpr int kWorms = 4;
    enterFarm();
    walkTo(errands::kTownGate);
    errands::buyAt(*this, errands::kSmithCounter, errands::kRod, 1);
    errands::buyAt(*this, errands::kSeedCounter, errands::kWorm, kWorms);
    ASSERT_NO_FATAL_FAILURE(errands::buyTheCat(*this));
    walkTo(errands::kFarmGate);
    settle();
    errands::baitTheRod(*this);
    selectTool(errands::kRod);
    approach(errands::kPond);
    bool landed = false;
    for (int cast = 0; cast < kWorms && !landed; ++cast) {
        landed = errands::landAFish(*this);
    }
    ASSERT_TRUE(landed);

    pickOnDebugPanel(*this, kPetTutorial);
    ASSERT_TRUE(waitUntil([] { return isOpen(UINAME::Guide); }, 1200)) << "the walk to the cat house";
    snapshot("pet-house");
    confirmHint(*this, "对着宠物屋点击“交互”按键即可打开宠物屋界面。");
    ASSERT_EQ(tutorials().maskCount(), 1);
    expectMasks(*this, "pet-interact", {"点击交互"});
    tap("btn_caiji");
    ASSERT_TRUE(waitUntil([] { return isOpen(UINAME::AnimalHouse); }));
    confirmHint(*this, "放置宠物到宠物屋。");
    // The context guide's tip of the buildings, said as the avatar came by, waits hidden under the screen and the mask.
    EXPECT_EQ(floatingGuideTip(), nullptr);
    expectMasks(*this, "pet-place", {"放置宠物"});
    tap("Image_addmao");
    settle();
    EXPECT_TRUE(Player::instance->followPets.empty()) << "the cat is housed";
    confirmHint(*this, "宠物也是需要吃饭的，给它们投喂一些食物。");
    expectMasks(*this, "pet-card", {"点击打开界面"});
    tap("Panel_xingxiang");
    ASSERT_TRUE(waitUntil([] { return isOpen(UINAME::AnimalInfo) && tutorials().maskCount() > 0; }));
    expectMasks(*this, "pet-feed", {"点击投喂按钮"});
    tap("Image_touwei");
    ASSERT_TRUE(waitUntil([] { return isOpen(UINAME::AnimalSelectFood) && tutorials().maskCount() > 0; }));
    waitForTouches();
    expectMasks(*this, "pet-food", {});
    Node* fish = view<AnimalSelectFood>(UINAME::AnimalSelectFood).scrolltoQuickBagByItem();
    ASSERT_NE(fish, nullptr);
    tap(*fish);
    settle();
    confirmHint(*this, "需要给你的宠物改名字么？取个喜欢的名字吧。");
    EXPECT_FALSE(isOpen(UINAME::AnimalSelectFood));
    EXPECT_FALSE(isOpen(UINAME::AnimalInfo));
    ASSERT_TRUE(isOpen(UINAME::AnimalHouse));
    ASSERT_EQ(tutorials().maskCount(), 1);
    expectMasks(*this, "pet-name", {"点击下方区域"});
    tap("TextField_petName");
    step(2);
    EXPECT_EQ(tutorials().maskCount(), 0);
    EXPECT_EQ(settings::getInt("guidingStage_19"), 1);
    EXPECT_TRUE(startAgain("again"));
}

constexpr int kHuntingTutorial = 22;
constexpr int kTrap = 65001;
constexpr int kNuts = 66001;
constexpr int kHuntingMapId = 3;
constexpr MapCell kHuntingSpot{18, 36};

// The hunting tutorial walks from the farm through the woods to the hunting ground, has the bait put on the trap
// from the backpack and the trap set from the quick bag there.
TEST_F(Journey, HuntingTutorial) {
    if (startName() == "again") {
        // The player comes back where the trap was set, in a wide window.
        Stage::get().setFrameSize({2400, 1080});
        enterFarm();
        step(3);
        EXPECT_EQ(game().getCurrentMapId(), kHuntingMapId);
        // The traps' guide speaks again over the world, high up: off the avatar, the trap set before it with its
        // countdown, and the HUD.
        const HuntingTrap* trap = nullptr;
        for (const Ref<Node>& object : game().currentMap->children()) {
            trap = trap ? trap : dynamic_cast<const HuntingTrap*>(object.get());
        }
        ASSERT_NE(trap, nullptr);
        ASSERT_TRUE(waitUntil([] { return floatingGuideTip() != nullptr; }));
        expectTheFloatingTipOverTheWorldClear(
            {{"the trap", trap}, {"its countdown", trap->frameSprite.get()}, {"its time", trap->label.get()}});
        snapshot("hunt-ground");
        EXPECT_EQ(settings::getInt("guidingStage_22"), 1);
        EXPECT_EQ(tutorials().maskCount(), 0);
        EXPECT_FALSE(isOpen(UINAME::Guide));
        return;
    }
    enterFarm();
    walkTo(errands::kTownGate);
    errands::buyAt(*this, errands::kSmithCounter, kTrap, 1);
    errands::buyAt(*this, errands::kSeedCounter, kNuts, 2);
    walkTo(errands::kFarmGate);
    settle();

    pickOnDebugPanel(*this, kHuntingTutorial);
    ASSERT_TRUE(waitUntil([] { return isOpen(UINAME::Guide); }, 60 * 90)) << "the walk to the hunting ground";
    EXPECT_EQ(game().getCurrentMapId(), kHuntingMapId);
    EXPECT_EQ(playerCell().col, kHuntingSpot.col);
    EXPECT_EQ(playerCell().row, kHuntingSpot.row);
    snapshot("hunt-arrival");
    confirmHint(*this, "在进行捕猎前，需要先将诱饵安装到捕兽夹上");
    expectMasks(*this, "hunt-backpack-button", {"打开包袱"});
    tap("btn_beibao");
    ASSERT_TRUE(isOpen(UINAME::Bag));
    confirmHint(*this, "点击蔬菜诱饵。");
    expectMasks(*this, "hunt-bait", {});
    ui::Widget* nuts = view<BagView>(UINAME::Bag).scrolltoQuickBagByItemType(ItemType::HuntingBait);
    ASSERT_NE(nuts, nullptr);
    tap(*nuts);
    confirmHint(*this, "点击“使用”，再选中右方的捕兽夹，便可将诱饵装备在捕兽夹上");
    expectMasks(*this, "hunt-use", {"点击使用"});
    tap("Image_use");
    ASSERT_TRUE(waitUntil([] { return tutorials().maskCount() > 0; }));
    expectMasks(*this, "hunt-trap-list", {"选择铜捕兽夹"});
    ui::Widget* trapCell = nullptr;
    for (const UINAME pop : {UINAME::BagItemPop, UINAME::BagItemPop2}) {
        if (isOpen(pop) && !trapCell) {
            trapCell = view<BagItemPop>(pop).scrolltoQuickBagByItemType(ItemType::HuntingTrap);
        }
    }
    ASSERT_NE(trapCell, nullptr);
    tap(*trapCell);
    ASSERT_NE(Backpack::instance->getItemListByItemId(kTrap).at(0)->attachedItem, nullptr) << "the trap is baited";
    confirmHint(*this, "一些区域会有野生动物出没，在这些区域使用装有诱饵的捕兽夹即可捕猎动物。");
    EXPECT_FALSE(isOpen(UINAME::Bag));
    expectMasks(*this, "hunt-quick-bag", {});
    Node* trapInTheBag = view<MainView>(UINAME::Main).scrolltoQuickBagByItemType(ItemType::HuntingTrap).cell;
    ASSERT_NE(trapInTheBag, nullptr);
    tap(*trapInTheBag);
    confirmHint(
        *this,
        "此时点击“工具”按键即可放下捕兽夹，等待一段时间后返回对放下的捕兽夹点击“交互”按键即可收取已经捕获到的动物。");
    expectMasks(*this, "hunt-tool-button", {"放下捕兽夹"});
    errands::pressTool(*this);
    EXPECT_EQ(inBackpack(kTrap), 0) << "the trap is set";
    confirmHint(*this, "打开包袱，可以查看捕兽夹的使用状态。");
    step(2);
    EXPECT_EQ(settings::getInt("guidingStage_22"), 1);
    EXPECT_EQ(tutorials().maskCount(), 0);
    EXPECT_TRUE(startAgain("again"));
}

}  // namespace
}  // namespace kyv
