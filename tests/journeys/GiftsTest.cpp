#include "actors/npc/Npc.h"
#include "actors/npc/ScriptSystem.h"
#include "actors/player/Reach.h"
#include "engine/scene/Stage.h"
#include "tests/journeys/Talking.h"
#include "tests/support/game/Journey.h"
#include "views/townsfolk/FindWayView.h"
#include "views/townsfolk/NewTalkToNpcView.h"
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
// Her reactions at the first stages.
constexpr int kLikedReaction = 102;
constexpr int kDislikedReaction = 104;
constexpr int kNoReaction = 0;

/// Starts in the meadow, a few steps below the seed seller's door, with gifts in the backpack.
void start(Journey& journey) {
    startInTheMeadow(journey);
    journey.grant(kCake, 20);
    journey.grant(kClay, 2);
}

/// The picker's children of that kind, in the order of its cells.
template <class Child>
std::vector<Child*> pickerChildren() {
    std::vector<Child*> found;
    for (const Ref<Node>& child : Journey::view<SendNpcGiftView>(UINAME::SendNpcGift).widget("scroll").children()) {
        if (auto* each = dynamic_cast<Child*>(child.get())) {
            found.push_back(each);
        }
    }
    return found;
}

std::ptrdiff_t cellIndexOf(int itemId) {
    const std::vector<Item*> giftable = Backpack::instance->getItemListByPresentable();
    return std::ranges::find(giftable, itemId, &Item::itemId) - giftable.begin();
}

/// The heart that the item's cell shows, or nothing when it shows none.
std::string heartOf(int itemId) {
    const auto& heart = pickerChildren<GiftItemNode>().at(cellIndexOf(itemId))->widget<ui::Image>("heartImg");
    return heart.isVisible() && heart.frame() ? heart.frame()->name : std::string();
}

/// The first guide's bubble below the node, or null.
const Node* guideBubbleIn(const Node& node) {
    for (const Ref<Node>& child : node.children()) {
        const auto* bubble = dynamic_cast<const ui::Image*>(child.get());
        if (bubble && bubble->frame() && bubble->frame()->name == "guide/tishi_suo.png") {
            return bubble;
        }
        if (const Node* below = guideBubbleIn(*child)) {
            return below;
        }
    }
    return nullptr;
}

/// Chooses the item's cell and gives one. A gift that she takes opens that reaction, which is tapped through.
void give(Journey& journey, int itemId, int reaction = kLikedReaction, std::string_view shot = {}) {
    const auto index = cellIndexOf(itemId);
    const std::vector<ui::Layout*> areas = pickerChildren<ui::Layout>();
    ASSERT_LT(index, std::ssize(areas));
    journey.tap(*areas.at(index));
    journey.tap(Journey::view<SendNpcGiftView>(UINAME::SendNpcGift).widget("btn"));
    journey.runFor(0.5f);
    if (!shot.empty()) {
        journey.snapshot(shot);
    }
    if (reaction != kNoReaction) {
        ASSERT_TRUE(Journey::isOpen(UINAME::NewTalkToNpc)) << "her reaction";
        const ScriptEntry* playing = Journey::view<NewTalkToNpcView>(UINAME::NewTalkToNpc).script();
        ASSERT_NE(playing, nullptr);
        EXPECT_EQ(playing->scriptId, reaction);
    }
    talkThrough(journey);
}

TEST_F(Journey, Gifts) {
    start(*this);
    openGiftPicker(*this, tian());
    snapshot("picker");
    EXPECT_EQ(heartOf(kCake), "mainUI/heart.png");
    EXPECT_EQ(heartOf(kClay), "mainUI/spiltHeart.png");
    give(*this, kCake);
    EXPECT_EQ(tian().favor, 24) << "liked counts twice";
    EXPECT_THAT(takeToasts(), Contains("好感度+24"));
    give(*this, kClay, kDislikedReaction);
    EXPECT_EQ(tian().favor, 25) << "disliked counts half";
    EXPECT_THAT(takeToasts(), Contains("好感度+1"));
    for (int gift = 2; gift < 10; ++gift) {
        give(*this, kCake);
    }
    EXPECT_EQ(tian().favor, 25 + 8 * 24);
    takeToasts();
    give(*this, kCake, kNoReaction);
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
    const Node& home = *showing("Panel_scrollother").children().back();
    EXPECT_TRUE(showing("ScrollView_bg").worldBox().contains(home.worldBox().center())) << "the home shows unscrolled";
    tap(*showing("Panel_scrollother").children().at(0));
    snapshot("navigation");
    EXPECT_EQ(view<FindWayView>(UINAME::FindWay).selected(), 0);
    tap("closeBtn");
    ASSERT_FALSE(isOpen(UINAME::FindWay));

    tap("favorBtn");
    ASSERT_TRUE(waitUntil([] { return isOpen(UINAME::NpcApprove); }));
    waitForTouches();
    snapshot("levels");
    tap(Vec2{40, 40});
    ASSERT_FALSE(isOpen(UINAME::NpcApprove));

    openGiftPicker(*this, tian());
    // The gift guide, which has begun by now in the narrower window, hangs its bubble under 赠送, inside the picker's
    // window.
    auto& picker = view<SendNpcGiftView>(UINAME::SendNpcGift);
    const Node* bubble = guideBubbleIn(picker.widget("btn"));
    EXPECT_TRUE(bubble || GetParam().width > 1920) << "the gift guide's bubble";
    if (bubble) {
        const Rect window = picker.widget("frame").worldBox();
        const Rect box = bubble->worldBox();
        EXPECT_TRUE(window.contains(box.origin()) && window.contains({box.maxX(), box.maxY()}))
            << box << " in " << window;
    }
    snapshot("picker");
    give(*this, kCake, kLikedReaction, "reaction");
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
