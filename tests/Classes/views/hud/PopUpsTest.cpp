/*
 * Plays the pop-ups that cover the HUD in a running game: gains, new items, the map switch screen,
 * captions, the level-up view and the town panel. A test fills a queue of CollectionSystem, posts
 * an event, calls the HUD or lets the server grant something, then lets game time pass and reads
 * the node tree by path. The run times carry meaning, since they fall between the moments when a
 * node appears and when it goes. The last test needs no HUD and checks reward cells on their own.
 */
#include "engine/ui/Controls.h"
#include "engine/ui/ScrollView.h"
#include "foundation/events/EventMgr.h"
#include "foundation/labels/PLabel.h"
#include "server/core/Request.h"
#include "server/rules/belongings/Belongings.h"
#include "systems/collection/CollectionSystem.h"
#include "systems/items/ItemProvider.h"
#include "tests/Classes/views/hud/Hud.h"
#include "tests/support/game/ModelTest.h"
#include "views/common/RewardNode.h"
#include "views/hud/PlayerUpgradeView.h"

namespace kyv {
namespace {

using testing::ElementsAre;

// Gains share the feed, while new items are shown one at a time. The second batch comes 2 s after
// the first, so the two age apart and the feed can be caught with the old lines gone and the new
// one still there.
TEST_F(Hud, GainsAreFedAndNewItemsTakeTurns) {
    // Reads a line as its tag and the text of its last child, which must be a PLabel because the
    // cast is unchecked. Tags count on across batches: the first three lines have 0 to 2 and the
    // later one gets 3.
    const auto feed = [this] {
        Texts lines;
        for (const Node* line : showing("obtainNode").children()) {
            lines.push_back(
                fmt::format("{} {}", line->tag(), static_cast<PLabel&>(*line->children().back()).getString()));
        }
        return lines;
    };
    CollectionSystem& codex = *CollectionSystem::instance;
    codex.obtainQueue = {{12001, 3}, {CollectionSystem::kMoneyGain, 50}, {CollectionSystem::kFirstCardGain - 1, 2}};
    codex.newItemQueue = {10002, 12006};
    postEvent(GameCustomEvent::MAIN_OBTAIN);
    postEvent(GameCustomEvent::UPDATE_BACK_PACK);
    runFor(2);
    // The first three gains are nodes by now, so replacing the queue does not take them off the
    // feed. Asking for a new item node while 10002 is on show must leave it there, with 12006
    // still waiting.
    codex.obtainQueue = {{CollectionSystem::kTownExpGain, 20}};
    hud().creatObtainList();
    hud().createNewItemNode();
    EXPECT_THAT(feed(), ElementsAre("0 ×3", "1 ×50", "2 林小满获得×2", "3 ×20"));
    EXPECT_EQ(textOf("newItemNode/nameT"), ItemProvider::instance->getTemplate(10002)->name);
    snapshot("gains");

    // The first batch is now up to 3.5 s old and gone, the second 1.5 s old and still shown.
    runFor(1.5f);
    EXPECT_THAT(feed(), ElementsAre("3 ×20"));
    EXPECT_EQ(textOf("newItemNode/nameT"), ItemProvider::instance->getTemplate(12006)->name);
    runFor(3);
    EXPECT_THAT(feed(), ElementsAre());
    EXPECT_TRUE(showing("newItemNode").children().empty());
}

// The screen runs for about 5 s: after 2.5 s the bar is near 50, and after 5.1 s the view is
// closed. Meanwhile the avatar is put at savedPos, 64 to the right of where it stood.
TEST_F(Hud, TheMapSwitchScreenCountsDownAndHoldsTheAvatar) {
    Player& player = *Player::instance;
    player.savedPos = player.pos + Vec2{64, 0};
    hud().showSwitchMapBg(true);
    runFor(2.5f);
    EXPECT_NEAR(showing<ui::LoadingBar>("LoadingBar_res").percent(), 50, 1);
    EXPECT_EQ(player.pos, player.savedPos);
    runFor(2.6f);
    EXPECT_FALSE(isOpen(UINAME::LoadingSwitch));

    hud().showSwitchMapBg(true);
    hud().deleteSwitchMapBg();
    // The origin serves as a marker: if the deleted screen still held the avatar, the next second
    // would move it there.
    player.savedPos = {};
    runFor(1);
    EXPECT_FALSE(isOpen(UINAME::LoadingSwitch));
    EXPECT_NE(player.pos, Vec2());
}

TEST_F(Hud, CaptionsPassAndTheFloorLabelEndsWithTheHud) {
    // A stage without a caption must leave no empty node behind, so 1001 is tried before 213,
    // which has one.
    hud().showStageText(1001);
    EXPECT_FALSE(isShowing("stageText"));
    hud().showStageText(213);
    hud().isShowMineUI(true, 161);
    EXPECT_EQ(textOf("stageText/content"), "-viz: 苏醒-");
    EXPECT_EQ(textOf("mineFloor"), "第  12  层");
    snapshot("caption");
    runFor(3.1f);
    EXPECT_FALSE(isShowing("stageText"));
    // The caption passes by itself after about 3 s, but the floor label stays until the HUD is
    // built anew by the new login.
    logInAgain();
    EXPECT_FALSE(isShowing("mineFloor"));
}

TEST_F(Hud, ALevelUpWaitsForOtherViews) {
    tap("townBtn");
    server().act(kAccount, [](server::Request& request) { server::grant(request, {.townExp = 60}); });
    settle();
    // The view already exists at this point but is not open: it is held back until the town view
    // that covers the HUD is closed.
    ASSERT_TRUE(views().getView(UINAME::PlayerUpgrade));
    EXPECT_FALSE(isOpen(UINAME::PlayerUpgrade));
    tap("closeBtn");
    step();
    EXPECT_EQ(textOf("levelT"), "2");
    EXPECT_EQ(textOf("townExp"), "2");
    snapshot("level");

    // Fourteen prompts, twelve of them the same item, make the grid taller than its window, which
    // the scrolling and the position check below depend on.
    CollectionSystem::instance->levelPrompts = {
        {CollectionType::Item, std::vector(12, 14001)}, {CollectionType::Npc, {1}}, {CollectionType::Animal, {1}}};
    view<PlayerUpgradeView>(UINAME::PlayerUpgrade).initData(2);
    ui::ScrollView& grid = showing<ui::ScrollView>("scroll");
    EXPECT_EQ(grid.innerSize().height, 417);
    EXPECT_EQ(grid.children().back()->position(), Vec2(54, 109));
    // With popUps at 1 the tap goes to child 3 and opens a source. With popUps at 0 it goes to
    // child 1 and merely closes the open one, so child 1 needs another tap to open its own.
    for (const std::size_t popUps : {1, 0}) {
        tap(*grid.children().at(1 + 2 * popUps));
        EXPECT_EQ(showing("sourceNode").children().size(), popUps);
    }
    // The grid is taller than its window and stands at its top: the source opens at the cell, not above it.
    const Node& area = *grid.children().at(1);
    tap(area);
    const Node& source = showing("sourceNode");
    ASSERT_EQ(source.children().size(), 1U);
    EXPECT_LT(source.toWorld(source.children().front()->position()).distanceTo(grid.inner().toWorld(area.position())),
              0.01f);
    tap(area);
    grid.scrollToBottom();
    snapshot("animal");

    // A tap outside the content removes the view altogether: getView finds nothing, where a view
    // that was only waiting would still be found.
    tap(Vec2{100, 500});
    EXPECT_FALSE(views().getView(UINAME::PlayerUpgrade));
}

TEST_F(Hud, ALevelUpLeavesTheGainsAndTheCaptionInSight) {
    hud().showStageText(213);
    server().act(kAccount, [](server::Request& request) {
        server::grant(request, {.copper = 80, .townExp = 60, .items = {{8006, 3}, {12001, 2}}});
    });
    settle();
    ASSERT_TRUE(waitUntil([this] { return isShowing("levelT"); }, 30));
    // One line for the copper, one for the town experience and one for either item make four.
    ASSERT_THAT(showing("obtainNode").children(), testing::SizeIs(4));

    // These are plain pointers into the live tree, so no frame may run between collecting them and
    // comparing their boxes. Children are listed beside their parents because they may reach
    // beyond the parent's box.
    std::vector<const Node*> underneath{&showing("stageText")};
    std::ranges::copy(showing("stageText").children(), std::back_inserter(underneath));
    std::ranges::copy(showing("obtainNode").children(), std::back_inserter(underneath));
    const Node& popUp = *showing("levelT").parent();
    std::vector<const Node*> over{&popUp};
    std::ranges::copy(popUp.children(), std::back_inserter(over));
    for (const Node* below : underneath) {
        for (const Node* above : over) {
            const Rect a = below->worldBox();
            const Rect b = above->worldBox();
            // Two boxes overlap when their spans cross on both axes. The comparisons are strict,
            // so boxes that merely touch pass: spans of 0 to 10 and 10 to 20 do not cross.
            EXPECT_FALSE(a.x < b.maxX() && b.x < a.maxX() && a.y < b.maxY() && b.y < a.maxY())
                << a << " lies under " << b;
        }
    }
    snapshot("gains");
}

TEST_F(Hud, TheTownPanelTellsItsAgeAndResetsTheAccount) {
    using namespace std::chrono_literals;
    // Moves the start of the world back by 702,420,000 ms. Eight days split into one week and one
    // day, which gives the four parts of the text.
    game().worldStartTime -= std::chrono::milliseconds(8 * 24h + 3h + 7min).count();
    views().showView(UINAME::CityInfo);
    runFor(0.6f);
    EXPECT_EQ(textOf("txt_time"), "1星期1天3小时7分");
    EXPECT_EQ(textOf("txt_exp"), "0/60");
    snapshot("panel");
    tap("panel_bg");
    runFor(0.4f);
    EXPECT_FALSE(isOpen(UINAME::CityInfo));

    views().showView(UINAME::CityInfo);
    runFor(0.6f);
    tap("btn_duiwu");
    runFor(0.4f);
    EXPECT_FALSE(isOpen(UINAME::CityInfo));
    EXPECT_TRUE(isOpen(UINAME::NewSquad));
    views().hideView(UINAME::NewSquad);

    grant(12006, 7);
    views().showView(UINAME::CityInfo);
    runFor(0.6f);
    tap("btn_clear");
    // The boot state is awaited first, so that the loading awaited next is the one that follows
    // the reset.
    waitForState(BootState::PrepareConnect);
    waitUntilLoaded();
    EXPECT_EQ(inBackpack(12006), 0);
}

using RewardCell = test::ModelTest;

TEST_F(RewardCell, ShowsANameOrAnAmountInItsFrame) {
    loadSampleData();
    // A copy, so that raising the quality does not touch the shared template. Only setData sees
    // quality 2 and picks the "good" frame; setNewProduct takes the bare id and gets "itemFrame".
    Item fine = *ItemProvider::instance->getTemplate(10005);
    fine.quality = 2;
    struct Case {
        std::function<void(RewardNode&)> fill;
        std::string frame, icon, text;
    };
    const Case cases[] = {
        {[&](RewardNode& cell) { cell.setData(&fine); }, "good", "item_10005", fine.name},
        {[](RewardNode& cell) { cell.setNewProduct(10005); }, "itemFrame", "item_10005", fine.name},
        {[](RewardNode& cell) { cell.setReward(12001, 8); }, "ordinary", "item_12001", "8"},
        {[](RewardNode& cell) { cell.setMoney(1500); }, "ordinary", "iap_2", "1500"},
        {[](RewardNode& cell) { cell.setDiamond(20); }, "excellent", "iap_23", "20"},
    };
    for (const auto& [fill, frame, icon, text] : cases) {
        const Ref<RewardNode> cell = RewardNode::create();
        fill(*cell);
        cell->receiveState();
        const ui::Image& holder = cell->widget<ui::Image>("frame");
        EXPECT_EQ(holder.frame()->name, "ui/mailBox/" + frame + ".png");
        EXPECT_EQ(holder.childByTag<ui::Image>(1)->frame()->name, icon);
        // The icon is the frame's child with tag 1, and receiveState must have tinted it away from
        // white.
        EXPECT_NE(holder.childByTag(1)->color(), kWhite);
        // Exactly one of the two labels may be visible. Which one is read from the cell, and the
        // text is then compared in that label.
        const bool named = cell->widget("name").isVisible();
        EXPECT_NE(cell->widget("amount").isVisible(), named);
        EXPECT_EQ(cell->widget<ui::Text>(named ? "name" : "amount").string(), text);
    }
}

}  // namespace
}  // namespace kyv
