/*
 * Runs the fishing bar from bite to result, along with the casts that never get that far. The
 * FishingBar fixture puts a rod in hand and opens the bar directly, so tests need not wait for a
 * real bite. From then on taps raise the bar, passing frames drain it, and reaching either end
 * sends RESTART_FISH. A test that opens the bar closes it again, waits for the result to go and
 * sets the avatar back to IDLE. The last two tests cover the older ring indicator and the parsing
 * of the fish table.
 */
#include <mutex>

#include "actors/player/Reach.h"
#include "engine/scene/Stage.h"
#include "engine/ui/Controls.h"
#include "foundation/Utilities.h"
#include "foundation/events/EventMgr.h"
#include "server/LocalServer.h"
#include "systems/items/ItemProvider.h"
#include "tests/Classes/views/hud/Hud.h"
#include "world/GameMap.h"

namespace kyv {
namespace {

constexpr int kCarp = 16001;
constexpr int kCroaker = 16002;
constexpr int kCrab = 17001;
constexpr int kWorm = 46001;
// The width a bar keeps when its fish gives none. The carp's bar is equally wide, which is why the
// rod test divides by 400.
constexpr float kSceneWidth = 400;
constexpr MapCell kPond{48, 19};

class FishingBar : public Hud {
protected:
    void holdItem(int itemId) {
        grant(itemId);
        // Equipping goes by unique id, so the item must be in the backpack first. A failed ASSERT
        // leaves just this helper, and the calling test carries on.
        Backpack::instance->equip(Backpack::instance->getItemListByItemId(itemId).at(0)->uniqueId);
        ASSERT_EQ(heldId(), itemId);
    }

    /// As the avatar opens it when a fish has bitten.
    void open(int fishId) {
        // The fish has to be set before the bar opens, because the bar's width depends on it.
        Player::instance->fishItemId = fishId;
        Player::instance->setState(Player::PlayerState::FISHING_PROGRESS);
        hud().setFinishUIActive(true, false);
    }

    // Looked up afresh on each call, so no reference is carried over from one opening to the next.
    ui::LoadingBar& bar() { return showing<ui::LoadingBar>("fishBar"); }
};

TEST_F(FishingBar, EachRodPullsItsOwnWayAndAnythingElseNotAtAll) {
    // Each rod's pull is a distance along a bar 400 wide. Rod 5001 pulls 20, which is 5 percent,
    // so 30 becomes about 34.75 after the drain. Item 2001 is no rod, and the tap leaves only the
    // drain, about 29.75. Neighbouring rods differ by at least 1.25 percent, so a tolerance of 0.3
    // still tells them apart.
    for (const auto& [itemId, points] :
         {std::pair{5001, 20.f}, {5002, 25.f}, {5003, 30.f}, {5004, 40.f}, {5005, 50.f}, {2001, 0.f}}) {
        holdItem(itemId);
        open(kCarp);
        EXPECT_NEAR(bar().percent(), 30, 0.01f);
        const float before = bar().percent();
        tap("fishIcon");
        // The tap's two frames drain the bar four times.
        EXPECT_NEAR(bar().percent(), before + points * 100 / 400 - 4 * 0.062111802f, 0.3f) << itemId;
        // On a bar 400 wide, one percent is 4 units, so the arrow sits at the end of the filled
        // part.
        EXPECT_NEAR(showing("fishBar/fishArrow").x(), bar().percent() * 4, 0.5f) << itemId;
        hud().setFinishUIActive(false, false);
        // The result stays up for about a second. Waiting it out and going back to IDLE gives the
        // next item a fresh bar.
        runFor(1.1f);
        Player::instance->setState(Player::PlayerState::IDLE);
    }
}

TEST_F(FishingBar, TakesTheFishsWidthOrTheScenesWithoutOne) {
    holdItem(5001);
    open(kCroaker);
    EXPECT_EQ(bar().size().width, 320);
    EXPECT_EQ(showing("fishBarBg").size().width, 320);
    // The bar's position is its left edge, so half of 320 to the left of the middle centres it.
    EXPECT_NEAR(bar().position().x, windowSize().width / 2 - 160, 0.5f);
    EXPECT_EQ(showing("fishBar/fishImage").position(), Vec2(320 - 55, 12.24f));
    hud().setFinishUIActive(false, true);
    // The result sits 42 past the bar's right end, whereas the fish's picture sits 55 inside it.
    // Both follow the width of the bar.
    EXPECT_EQ(showing("fishBar/fishResult").position(), Vec2(320 + 42, 12.24f));
    EXPECT_EQ(showing<ui::Image>("fishBar/fishResult").frame()->name, "mainUI/success.png");
    runFor(1.1f);
    Player::instance->setState(Player::PlayerState::IDLE);

    // The expected message is announced before the bar opens, since opening is what logs it.
    expectLog("fish 17001 has no bar width");
    open(kCrab);
    EXPECT_EQ(bar().size().width, kSceneWidth);
    EXPECT_EQ(logCount("fish 17001 has no bar width"), 1);
    tap("fishIcon");
    // The fallback width also serves as the divisor for a tap: 30 plus 5, less the drain, stays
    // above 34.
    EXPECT_GT(bar().percent(), 34) << "no tap divides by nothing";
}

TEST_F(FishingBar, EndsOnceAtEitherEndAndClosesASecondAfterItsResult) {
    std::vector<int> ends;
    // An event without a value is recorded as -1, which matches neither result and so fails the
    // check.
    const Subscription listening = EventMgr::getInstance()->bindEvent(
        GameCustomEvent::RESTART_FISH, [&](const Event& event) { ends.push_back(event.valueOr(-1)); });
    holdItem(5001);
    Player::instance->removeEvent("fish");
    // 99.2 is close enough to the top to end as 1 without a tap. At two drains a frame, ten frames
    // take off about 1.24, enough to bring 1.05 to the bottom and end as 0.
    for (const auto& [start, landed] : {std::pair{99.2f, 1}, {1.05f, 0}}) {
        ends.clear();
        open(kCarp);
        bar().setPercent(start);
        step(10);
        // Comparing the whole list also catches a second event sent during the remaining frames.
        EXPECT_EQ(ends, std::vector{landed}) << start;
        hud().setFinishUIActive(false, landed != 0);
        // The button goes at once, but the bar stays to carry the result: still there after 0.9
        // seconds, gone after 1.1.
        EXPECT_FALSE(isShowing("fishIcon"));
        runFor(0.9f);
        EXPECT_TRUE(isShowing("fishBar/fishResult"));
        runFor(0.2f);
        EXPECT_FALSE(isShowing("fishBar"));
        EXPECT_FALSE(isShowing("fishBarBg"));
        EXPECT_EQ(findShowing("fishBar/fishImage"), nullptr);
        Player::instance->setState(Player::PlayerState::IDLE);
    }
}

TEST_F(FishingBar, TheRodInHandIsRefusedWhileTheBarRuns) {
    holdItem(5001);
    open(kCarp);
    // Drops toasts from the setup, so the exact comparison below sees the refusal alone.
    takeToasts();
    Backpack::instance->use(Backpack::instance->heldItem());
    EXPECT_EQ(takeToasts(), Texts{"正在钓鱼中！"});
    EXPECT_EQ(Player::instance->state, Player::PlayerState::FISHING_PROGRESS);
    hud().setFinishUIActive(false, false);
    runFor(1.1f);
    Player::instance->setState(Player::PlayerState::IDLE);
}

TEST_F(FishingBar, AReelInAfterTheBiteButBeforeItsMarkLetsTheFishGo) {
    holdItem(5001);
    Player& avatar = *Player::instance;
    avatar.setState(Player::PlayerState::FISHING);
    // The bite is due right now, but its mark is flagged as not shown. The failure below proves
    // that the mark decides the catch, not the time.
    avatar.setFishCallbackParam(currentTimeMillis(), kCarp, 1);
    avatar.fishBiteShown = false;
    takeToasts();
    // The bite's moment has come, and the frame that would show its mark has not.
    avatar.fishRod(Backpack::instance->heldItem());
    runFor(0.6f);
    EXPECT_EQ(takeToasts(), Texts{"失败"});
    EXPECT_EQ(avatar.state, Player::PlayerState::IDLE);
    EXPECT_FALSE(isShowing("fishBar"));
}

TEST_F(FishingBar, ACastThatIsRefusedSaysWhyAndSendsNothing) {
    // Guards the list of casts in case the observer is called from a thread other than the test's.
    std::mutex lock;
    Texts casts;
    server().observeRequests([&](std::string_view frame) {
        // The trailing space is part of each prefix, so a longer code that begins with the same
        // digits does not match.
        if (frame.starts_with("0003 ") || frame.starts_with("0110 ")) {
            const std::scoped_lock held(lock);
            casts.emplace_back(frame);
        }
        return false;
    });
    grant(5001);
    selectTool(5001);
    Item& rod = *Backpack::instance->heldItem();
    MAPBLOCK& pond = *Player::instance->currentMap->getMapBlock(kPond.col, kPond.row);
    // Kept so that the map can be put back after the last case has changed this tile.
    const TileType pondTile = pond.tileType;
    // Each case breaks one condition and meets the other two, so its toast can come from that
    // condition alone.
    const struct {
        std::string_view toast;
        bool baited;
        bool facingWater;
        TileType tile;
    } cases[] = {
        {"没有鱼饵！", false, true, pondTile},
        {"没法在陆地上钓鱼！", true, false, pondTile},
        {"该区域不许钓鱼！", true, true, TileType::Building},
    };
    for (const auto& refusal : cases) {
        rod.attachedItem = refusal.baited ? ItemProvider::instance->spawnItemWithAmount(kWorm, 2) : nullptr;
        pond.tileType = refusal.tile;
        approach(kPond);
        if (!refusal.facingWater) {
            const auto towards = getDirectionFromVecDiff(reach::centreOf(kPond), Player::instance->pos);
            // Directions are numbered so that opposites lie two apart: 1 becomes 3, and 3 becomes
            // 5 % 4 = 1. The avatar thus stands by the pond with its back to it.
            face(static_cast<Direction>((static_cast<int>(towards) + 2) % 4));
        }
        takeToasts();
        useTool();
        EXPECT_EQ(takeToasts(), Texts{std::string(refusal.toast)});
        EXPECT_EQ(Player::instance->state, Player::PlayerState::IDLE) << refusal.toast;
        // A refused cast must not use up bait: the two worms are still on the rod.
        EXPECT_EQ(rod.attachedItem ? rod.attachedItem->amount : 0, refusal.baited ? 2 : 0) << refusal.toast;
    }
    pond.tileType = pondTile;
    // The observer refers to locals of this test, so it is removed before they go. It also goes
    // before the list is read without the lock.
    server().observeRequests({});
    EXPECT_THAT(casts, testing::IsEmpty());
}

TEST_F(Hud, TheOlderIndicatorShowsItsRingsScalesThemAndFadesItsWord) {
    hud().setCircleActive(true);
    EXPECT_TRUE(isShowing("node_finish_circle") && isShowing("node_finish_circle_s"));
    // The small ring is inset from the large one by an amount that grows with the scale: 1.5 at
    // 0.2 and 3 at 0.4. For 0.2 that is (106.6 - 1.5) / 533, about 0.197.
    for (const auto& [scale, small] : {std::pair{0.2f, (533 * 0.2f - 1.5f) / 533}, {0.4f, (533 * 0.4f - 3) / 533}}) {
        hud().setFinishScale(scale);
        EXPECT_FLOAT_EQ(showing("node_finish_circle").scale().x, scale);
        EXPECT_FLOAT_EQ(showing("node_finish_circle_s").scale().x, small);
    }
    hud().setCircleActive(false);
    EXPECT_FALSE(isShowing("node_finish_circle") || isShowing("node_finish_circle_s"));

    // 1 of 4 gives 25, and 9 of 4 is held at 100. A total of 0 counts as finished instead of being
    // divided by.
    for (const auto& [done, total, percent] : {std::tuple{1, 4, 25.f}, {9, 4, 100.f}, {3, 0, 100.f}}) {
        hud().setFinishSilder(done, total);
        EXPECT_EQ(hud().finishSlider(), percent) << done << '/' << total;
    }

    for (const auto& [result, picture] :
         {std::pair{"一般", "mainUI/fish_2.png"}, {"完美", "mainUI/fish_3.png"}, {"失败", "mainUI/fish_1.png"}}) {
        hud().showFishResult(result);
        EXPECT_EQ(pictureOf("finish_icon/img_res"), picture);
        EXPECT_EQ(showing("finish_icon/img_res").position(), Vec2(130, 320));
        runFor(0.9f);
        EXPECT_FALSE(isShowing("finish_icon/img_res")) << result;
    }
}

// Five entries leave two fish. The bare 7 and the row whose width is text are dropped, the row
// with only an id is kept, and the second 16001 replaces the first, so its width is 300 rather
// than 400.
TEST(FishTable, KeepsTheRowsOfNumbersAndTheLastOfARepeatedFish) {
    const auto fish = Player::parseFishConfig(R"([
        {"fishId": 16001, "attenuationDt": 1, "barWidth": 400},
        7,
        {"fishId": 16003, "barWidth": "wide"},
        {"fishId": 16002},
        {"fishId": 16001, "attenuationDt": 3, "barWidth": 300}
    ])");
    ASSERT_EQ(fish.size(), 2);
    EXPECT_EQ(fish.at(16001).attenuationDt, 3);
    EXPECT_EQ(fish.at(16001).barWidth, 300);
    EXPECT_EQ(fish.at(16002).barWidth, 0) << "a missing member is 0";
    // A top level that is not an array yields an empty table rather than an error.
    EXPECT_TRUE(Player::parseFishConfig("{}").empty());
}

}  // namespace
}  // namespace kyv
