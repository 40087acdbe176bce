#include "actors/npc/Npc.h"
#include "actors/player/Reach.h"
#include "engine/scene/Stage.h"
#include "server/rules/world/World.h"
#include "tests/support/game/Journey.h"
#include "views/townsfolk/FindWayView.h"
#include "views/townsfolk/SendNpcGiftView.h"

namespace kyv {
namespace {

using testing::Contains;
using testing::ElementsAre;

constexpr int kMeadow = 6;
constexpr int kTian = 1;
// She likes strawberry cake and not clay; two loaves are her first reward, at 100.
constexpr int kCake = 14004;
constexpr int kClay = 12004;
constexpr int kBread = 14003;

Npc& tian() {
    Npc* npc = Journey::game().getNpcById(kTian);
    if (!npc) {
        throw std::runtime_error("the seed seller is not on the map");
    }
    return *npc;
}

class Gifts : public Journey {
protected:
    /// Starts in the meadow, a few steps below the seed seller's door, with gifts in the backpack.
    void start() {
        server().act(kAccount, [](server::Request& request) {
            static_cast<server::Point&>(request.edit<server::Whereabouts>()) =
                server::Point::centreOf(kMeadow, {.col = 20, .row = 24});
        });
        enterFarm();
        ASSERT_EQ(game().getCurrentMapId(), kMeadow);
        grant(kCake, 20);
        grant(kClay, 2);
    }

    void talkToTian() {
        approach(reach::cellAt(tian().mapPos));
        ASSERT_TRUE(waitUntil([this] { return isShowing("btn_caiji"); }));
        tap("btn_caiji");
        ASSERT_TRUE(waitUntil([] { return isOpen(UINAME::NewTalkToNpc); }));
        waitForTouches();
    }
    /// Goes up to her, until the take button offers a gift, and opens the picker with it.
    void openPicker() {
        for (int tries = 0; tries < 5 && !isShowing("Panel_zhuaqu"); ++tries) {
            approach(reach::cellAt(tian().mapPos));
            (void)waitUntil([this] { return isShowing("Panel_zhuaqu"); }, 30);
        }
        tap("Panel_zhuaqu");
        ASSERT_TRUE(waitUntil([] { return isOpen(UINAME::SendNpcGift); }));
        waitForTouches();
    }
    SendNpcGiftView& picker() { return view<SendNpcGiftView>(UINAME::SendNpcGift); }

    /// Chooses the item's cell and gives one; the reaction talk is tapped through.
    void give(int itemId) {
        const std::vector<Item*> giftable = Backpack::instance->getItemListByPresentable();
        const auto index = std::ranges::find(giftable, itemId, &Item::itemId) - giftable.begin();
        ASSERT_LT(index, std::ssize(giftable));
        std::vector<Node*> areas;
        for (const Ref<Node>& child : picker().widget("scroll").children()) {
            if (dynamic_cast<ui::Layout*>(child.get())) {
                areas.push_back(child.get());
            }
        }
        tap(*areas.at(index));
        tap(picker().widget("btn"));
        runFor(0.5f);
        talkThrough();
    }
    void talkThrough() {
        for (int taps = 0; taps < 10 && isOpen(UINAME::NewTalkToNpc); ++taps) {
            tap(Vec2{960, 1000});
            runFor(0.4f);
        }
        EXPECT_FALSE(isOpen(UINAME::NewTalkToNpc));
        settle();
    }
    /// Taps the talk screen's choice that reads so.
    void choose(std::string_view caption) {
        Node* found = nullptr;
        const std::function<void(Node&)> search = [&](Node& node) {
            for (const Ref<Node>& child : node.children()) {
                if (const auto* text = dynamic_cast<const ui::Text*>(child.get());
                    text && text->string() == caption && text->isVisible() && child->parent()->isVisible()) {
                    found = child.get();
                }
                search(*child);
            }
        };
        search(view<Node>(UINAME::NewTalkToNpc));
        ASSERT_NE(found, nullptr) << caption;
        tap(*found);
        runFor(0.5f);
    }
};

TEST_F(Gifts, LikedDislikedTheDaysLimitAndARewardLastPastALogin) {
    start();
    openPicker();
    snapshot("picker");
    give(kCake);
    EXPECT_EQ(tian().favor, 24) << "liked counts twice";
    EXPECT_THAT(takeToasts(), Contains("好感度+24"));
    give(kClay);
    EXPECT_EQ(tian().favor, 25) << "disliked counts half";
    EXPECT_THAT(takeToasts(), Contains("好感度+1"));
    for (int gift = 2; gift < 10; ++gift) {
        give(kCake);
    }
    EXPECT_EQ(tian().favor, 25 + 8 * 24);
    takeToasts();
    give(kCake);
    EXPECT_THAT(takeToasts(), ElementsAre("一直送礼显得太谄媚了，明天再来吧。"));
    EXPECT_EQ(inBackpack(kCake), 20 - 9);

    skipTime(std::chrono::hours(24));
    give(kCake);
    EXPECT_EQ(tian().favor, 25 + 9 * 24) << "a new UTC day takes gifts again";
    EXPECT_EQ(tian().giftCount, 1);
    tap(Vec2{40, 40});
    ASSERT_FALSE(isOpen(UINAME::SendNpcGift));

    // Past 100 her talk hands out the reward.
    EXPECT_TRUE(tian().isGiftReady());
    talkToTian();
    tap("favor");
    ASSERT_TRUE(waitUntil([] { return isOpen(UINAME::FriendShow); }));
    snapshot("friendship");
    EXPECT_EQ(showing<ui::Image>("bg_200").frame()->name, "ui/newTalktoNpc/friend_yes.png");
    EXPECT_NE(showing<ui::Image>("bg_300").frame()->name, "ui/newTalktoNpc/friend_yes.png");
    tap(Vec2{40, 40});
    EXPECT_FALSE(isOpen(UINAME::FriendShow));
    choose("聊天");
    choose("闲聊几句");
    talkThrough();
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
class GiftsInAWindow : public Gifts, public testing::WithParamInterface<Size> {};

TEST_P(GiftsInAWindow, ShowTheListTheLevelsThePickerAndTheFriendship) {
    Stage::get().setFrameSize(GetParam());
    start();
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

    openPicker();
    snapshot("picker");
    give(kCake);
    tap(Vec2{40, 40});
    talkToTian();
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
