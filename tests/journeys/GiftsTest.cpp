#include "actors/npc/Npc.h"
#include "actors/player/Reach.h"
#include "engine/scene/Stage.h"
#include "tests/journeys/Talking.h"
#include "tests/support/game/Journey.h"
#include "views/townsfolk/FindWayView.h"
#include "views/townsfolk/SendNpcGiftView.h"

namespace kyv {
namespace {

using namespace talking;

using testing::Contains;
using testing::ElementsAre;

// She likes strawberry cake and not clay; two loaves are her first reward, at 100.
constexpr int kCake = 14004;
constexpr int kClay = 12004;
constexpr int kBread = 14003;

/// Starts in the meadow, a few steps below the seed seller's door, with gifts in the backpack.
void start(Journey& journey) {
    startInTheMeadow(journey);
    journey.grant(kCake, 20);
    journey.grant(kClay, 2);
}

/// Goes up to her, until the take button offers a gift, and opens the picker with it.
void openPicker(Journey& journey) {
    for (int tries = 0; tries < 5 && !journey.isShowing("Panel_zhuaqu"); ++tries) {
        journey.approach(reach::cellAt(tian().mapPos));
        (void)journey.waitUntil([&journey] { return journey.isShowing("Panel_zhuaqu"); }, 30);
    }
    journey.tap("Panel_zhuaqu");
    ASSERT_TRUE(journey.waitUntil([] { return Journey::isOpen(UINAME::SendNpcGift); }));
    journey.waitForTouches();
}

/// Chooses the item's cell and gives one; the reaction talk is tapped through.
void give(Journey& journey, int itemId) {
    const std::vector<Item*> giftable = Backpack::instance->getItemListByPresentable();
    const auto index = std::ranges::find(giftable, itemId, &Item::itemId) - giftable.begin();
    ASSERT_LT(index, std::ssize(giftable));
    auto& picker = Journey::view<SendNpcGiftView>(UINAME::SendNpcGift);
    std::vector<Node*> areas;
    for (const Ref<Node>& child : picker.widget("scroll").children()) {
        if (dynamic_cast<ui::Layout*>(child.get())) {
            areas.push_back(child.get());
        }
    }
    journey.tap(*areas.at(index));
    journey.tap(picker.widget("btn"));
    journey.runFor(0.5f);
    talkThrough(journey);
}

TEST_F(Journey, Gifts) {
    start(*this);
    openPicker(*this);
    snapshot("picker");
    give(*this, kCake);
    EXPECT_EQ(tian().favor, 24) << "liked counts twice";
    EXPECT_THAT(takeToasts(), Contains("好感度+24"));
    give(*this, kClay);
    EXPECT_EQ(tian().favor, 25) << "disliked counts half";
    EXPECT_THAT(takeToasts(), Contains("好感度+1"));
    for (int gift = 2; gift < 10; ++gift) {
        give(*this, kCake);
    }
    EXPECT_EQ(tian().favor, 25 + 8 * 24);
    takeToasts();
    give(*this, kCake);
    EXPECT_THAT(takeToasts(), ElementsAre("一直送礼显得太谄媚了，明天再来吧。"));
    EXPECT_EQ(inBackpack(kCake), 20 - 9);

    skipTime(std::chrono::hours(24));
    give(*this, kCake);
    EXPECT_EQ(tian().favor, 25 + 9 * 24) << "a new UTC day takes gifts again";
    EXPECT_EQ(tian().giftCount, 1);
    tap(Vec2{40, 40});
    ASSERT_FALSE(isOpen(UINAME::SendNpcGift));

    // Past 100 her talk hands out the reward.
    EXPECT_TRUE(tian().isGiftReady());
    talkTo(*this, tian());
    tap("favor");
    ASSERT_TRUE(waitUntil([] { return isOpen(UINAME::FriendShow); }));
    snapshot("friendship");
    EXPECT_EQ(showing<ui::Image>("bg_200").frame()->name, "ui/newTalktoNpc/friend_yes.png");
    EXPECT_NE(showing<ui::Image>("bg_300").frame()->name, "ui/newTalktoNpc/friend_yes.png");
    tap(Vec2{40, 40});
    EXPECT_FALSE(isOpen(UINAME::FriendShow));
    choose(*this, "聊天");
    choose(*this, "闲聊几句");
    talkThrough(*this);
    EXPECT_EQ(inBackpack(kBread), 2);
    EXPECT_EQ(tian().approveGiftIndex, 1);
    EXPECT_FALSE(tian().isGiftReady()) << "the next wants 300";

    logInAgain();
    EXPECT_EQ(tian().favor, 25 + 9 * 24);
    EXPECT_EQ(tian().giftCount, 1);
    EXPECT_EQ(tian().approveGiftIndex, 1);
    EXPECT_EQ(inBackpack(kBread), 2);
}

/// The screens of the townsfolk's corner, as the wider phones show them too.
class GiftsInAWindow : public Journey, public testing::WithParamInterface<Size> {};

TEST_P(GiftsInAWindow, ShowTheListTheLevelsThePickerAndTheFriendship) {
    Stage::get().setFrameSize(GetParam());
    start(*this);
    tap("findWayBtn");
    ASSERT_TRUE(waitUntil([] { return isOpen(UINAME::FindWay); }));
    waitForTouches();
    tap(*showing("Panel_scrollother").children().at(0));
    snapshot("navigation");
    EXPECT_EQ(view<FindWayView>(UINAME::FindWay).selected(), 0);
    tap(Vec2{40, 40});
    ASSERT_FALSE(isOpen(UINAME::FindWay));

    tap("favorBtn");
    ASSERT_TRUE(waitUntil([] { return isOpen(UINAME::NpcApprove); }));
    waitForTouches();
    snapshot("levels");
    tap(Vec2{40, 40});
    ASSERT_FALSE(isOpen(UINAME::NpcApprove));

    openPicker(*this);
    snapshot("picker");
    give(*this, kCake);
    tap(Vec2{40, 40});
    talkTo(*this, tian());
    tap("favor");
    ASSERT_TRUE(waitUntil([] { return isOpen(UINAME::FriendShow); }));
    snapshot("friendship");
}

INSTANTIATE_TEST_SUITE_P(Aspects, GiftsInAWindow, testing::Values(Size{1920, 1080}, Size{2400, 1080}),
                         [](const testing::TestParamInfo<Size>& info) {
                             return fmt::format("{}x{}", info.param.width, info.param.height);
                         });

}  // namespace
}  // namespace kyv
