/*
 * Fishes from the farm's pond and checks the avatar's state, the bar, the bait and the catch at
 * each stage. A press of the tool button casts, and the next one either reels in too early or,
 * after the bite, starts the bar, which taps on the fish button fill. One journey covers the ways
 * a cast can end, a second shows the bar at two window sizes, and a third watches another player's
 * line. That player is a bare socket that sends numbered commands, so its effects are judged by
 * the figure in the first player's game and by the server's data.
 */
#include "actors/npc/Npc.h"
#include "actors/player/Player.h"
#include "core/MainGame.h"
#include "engine/net/WebSocket.h"
#include "engine/scene/Stage.h"
#include "engine/ui/Controls.h"
#include "server/core/Request.h"
#include "server/rules/belongings/Belongings.h"
#include "systems/items/Backpack.h"
#include "systems/items/Item.h"
#include "tests/journeys/Errands.h"
#include "views/hud/MainView.h"

namespace kyv {
namespace {

using namespace std::chrono_literals;
using testing::Contains;
using testing::IsEmpty;
using enum Player::PlayerState;
using namespace errands;

constexpr int kCarp = 16001;
constexpr int kWormsBought = 3;

Player& avatar() { return *Player::instance; }

const Item* rod() {
    const std::vector<Item*> rods = Backpack::instance->getItemListByItemId(kRod);
    return rods.empty() ? nullptr : rods.front();
}

// Gives 0 both without a rod and with a rod that has no bait, so tests that expect 0 and need the
// rod check for it separately.
int baitOnRod() { return rod() && rod()->attachedItem ? rod()->attachedItem->amount : 0; }

float barPercent(Journey& journey) { return journey.showing<ui::LoadingBar>("fishBar").percent(); }

TEST_F(Journey, Fishing) {
    enterFarm();
    walkTo(kTownGate);
    ASSERT_EQ(game().getCurrentMapId(), kTownMapId);
    buyAt(*this, kSmithCounter, kRod, 1);
    buyAt(*this, kSeedCounter, kWorm, kWormsBought);
    walkTo(kFarmGate);
    ASSERT_EQ(game().getCurrentMapId(), kHomeFarmMapId);
    EXPECT_EQ(inBackpack(kWorm), kWormsBought);
    baitTheRod(*this);
    EXPECT_EQ(baitOnRod(), kWormsBought);
    EXPECT_EQ(inBackpack(kWorm), 0);

    selectTool(kRod);
    approach(kPond);
    // Turns away from the water, so that the cast is refused. The refusal must not cost a worm,
    // and the second approach turns the avatar back.
    face(Direction::Right);
    takeToasts();
    pressTool(*this);
    EXPECT_THAT(takeToasts(), Contains("没法在陆地上钓鱼！"));
    EXPECT_EQ(baitOnRod(), kWormsBought);
    approach(kPond);

    // Cast, wait for the exclamation mark, reel in and work the bar until it is full.
    castAndWaitForTheBite(*this);
    snapshot("bite");
    pressTool(*this);
    ASSERT_EQ(avatar().state, FISHING_PROGRESS);
    EXPECT_TRUE(isShowing("fishBar/fishImage"));
    // The press has already let some frames pass, so the bar is a little under its start; the
    // lower limit shows that it has not drained far.
    EXPECT_LT(barPercent(*this), 30) << "it drains from 30 %";
    EXPECT_GT(barPercent(*this), 25);
    // Ends as soon as the state changes; the limit of 40 taps keeps a bar that never fills from
    // hanging the test.
    for (int taps = 0; taps < 40 && avatar().state == FISHING_PROGRESS; ++taps) {
        tap("fishIcon");
    }
    EXPECT_TRUE(isShowing("fishBar/fishResult"));
    EXPECT_EQ(showing<ui::Image>("fishBar/fishResult").frame()->name, "mainUI/success.png");
    snapshot("landed");
    runFor(1.5f);
    settle();
    EXPECT_FALSE(isShowing("fishBar"));
    EXPECT_EQ(inBackpack(kCarp), 1);
    EXPECT_EQ(baitOnRod(), kWormsBought - 1);
    EXPECT_EQ(avatar().state, IDLE);

    // Reeling in before the bite lets the line go without a word.
    pressTool(*this);
    ASSERT_EQ(avatar().state, FISHING);
    takeToasts();
    pressTool(*this);
    EXPECT_EQ(avatar().state, IDLE);
    EXPECT_THAT(takeToasts(), IsEmpty());
    // A cast costs its worm even when nothing is caught: one went on the carp and one here, which
    // leaves one for the next cast.
    EXPECT_EQ(baitOnRod(), kWormsBought - 2);

    // Walking away while the bar runs loses the fish; the quick bag stays shut meanwhile.
    castAndWaitForTheBite(*this);
    pressTool(*this);
    ASSERT_EQ(avatar().state, FISHING_PROGRESS);
    // The fish button covers the tool button while the bar runs, and the quick bag keeps the rod in hand.
    takeToasts();
    tap(*MainGame::hud()->getBagQuickItemByItemId("工具", kRod).cell);
    EXPECT_THAT(takeToasts(), Contains("还在钓鱼！"));
    pressKey(Key::Down, 10);
    EXPECT_EQ(showing<ui::Image>("fishBar/fishResult").frame()->name, "mainUI/dfall.png");
    snapshot("lost");
    runFor(1.1f);
    EXPECT_FALSE(isShowing("fishBar"));
    settle();
    EXPECT_EQ(inBackpack(kCarp), 1);
    // The third worm went with the lost fish, so the cast below finds the rod bare.
    EXPECT_EQ(baitOnRod(), 0);

    approach(kPond);
    selectTool(kRod);
    takeToasts();
    pressTool(*this);
    EXPECT_THAT(takeToasts(), Contains("没有鱼饵！"));

    logInAgain();
    EXPECT_EQ(inBackpack(kCarp), 1);
    EXPECT_EQ(baitOnRod(), 0);
    ASSERT_TRUE(rod());
    EXPECT_THAT(server().refusals(), IsEmpty());
}

/// The bar at both of its ends, as the wider phones show it too.
class FishingInAWindow : public Journey, public testing::WithParamInterface<Size> {};

TEST_P(FishingInAWindow, ShowsTheBarLandedAndLost) {
    // Set before the farm is entered, so that its screens are laid out for this size from the
    // start.
    Stage::get().setFrameSize(GetParam());
    enterFarm();
    grant(kRod);
    grant(kWorm, 2);
    baitTheRod(*this);
    selectTool(kRod);
    approach(kPond);
    // Two worms for two casts: the first is landed and the second lost by walking off. That walk
    // is why the pond is approached again at the end of a round.
    for (const bool landing : {true, false}) {
        castAndWaitForTheBite(*this);
        pressTool(*this);
        ASSERT_EQ(avatar().state, FISHING_PROGRESS);
        snapshot(landing ? "reeling" : "reeling again");
        if (landing) {
            for (int taps = 0; taps < 40 && avatar().state == FISHING_PROGRESS; ++taps) {
                tap("fishIcon");
            }
        } else {
            pressKey(Key::Down, 3);
        }
        snapshot(landing ? "landed" : "lost");
        runFor(1.5f);
        settle();
        approach(kPond);
    }
    EXPECT_EQ(inBackpack(kCarp), 1);
}

INSTANTIATE_TEST_SUITE_P(Aspects, FishingInAWindow, testing::Values(Size{1920, 1080}, Size{2400, 1080}),
                         [](const testing::TestParamInfo<Size>& info) {
                             // Gives names such as 1920x1080. A test name may hold only letters,
                             // digits and underscores, so sizes have to be whole numbers.
                             return fmt::format("{}x{}", info.param.width, info.param.height);
                         });

/// Another player on the same map, over a bare connection, with a baited rod.
class Angler : net::WebSocket::Delegate {
public:
    static constexpr const char* kAccount = "13800000002";

    explicit Angler(Journey& journey) {
        socket_.init(*this, journey.server().clientSettings()["server"].asString());
        // The socket opens in real time, not in the game's stepped time, and the login can go out
        // only once it is open.
        EXPECT_TRUE(journey.waitInRealTime([this] { return socket_.state() == net::WebSocket::State::Open; }));
        socket_.send("1000 " + journey.server().tokenFor(kAccount));
        journey.server().act(kAccount, [this](server::Request& request) {
            userId = request.userId();
            server::give(request, kRod, 1);
            server::Backpack& backpack = request.edit<server::Backpack>();
            // Searches for the slot that the rod was put into. The loop has no other end, so the
            // rod must be given first.
            for (rodSlot_ = 0; !backpack.at(rodSlot_) || backpack.at(rodSlot_)->itemId != kRod; ++rodSlot_) {
            }
            backpack.at(rodSlot_)->bait = server::Stack::Bait{kWorm, 5, 1};
        });
    }

    // The command counts slots from 1 while rodSlot_ counts from 0, so a rod in slot 0 is sent as
    // 1.
    void cast() { socket_.send(fmt::format("0003 {},{},{},2", rodSlot_ + 1, kPond.col, kPond.row)); }
    void land(int line) { socket_.send(fmt::format("0011 {}", line)); }
    void letGo() { socket_.send("0110 1"); }

    int userId = 0;

private:
    // Replies are ignored.
    void onOpen(net::WebSocket&) override {}
    void onMessage(net::WebSocket&, std::string_view) override {}
    void onClose(net::WebSocket&) override {}
    void onError(net::WebSocket&, std::string_view) override {}

    net::WebSocket socket_;
    int rodSlot_ = 0;
};

TEST_F(Journey, AnotherPlayersLineIsCastLetGoAndLanded) {
    enterFarm();
    Angler angler(*this);
    // Steps the game at every poll, because the other player's commands arrive in real time but
    // show only when the game runs on.
    const auto showsUntil = [&](const std::function<bool()>& condition) {
        return waitInRealTime([&] {
            step();
            return condition();
        });
    };
    const auto figure = [&] { return game().getOtherPlayer(angler.userId); };
    // Looks the figure up afresh each time; while there is none, it counts as not moving.
    const auto moving = [&] { return figure() && figure()->moverState == AutoMover::MoverState::Animation; };
    ASSERT_TRUE(showsUntil([&] { return figure() != nullptr; }));

    angler.cast();
    EXPECT_TRUE(showsUntil(moving)) << "the cast, and the wait that it turns into";
    angler.letGo();
    EXPECT_TRUE(showsUntil([&] { return !moving(); }));

    angler.cast();
    EXPECT_TRUE(showsUntil(moving));
    skipTime(7s);
    angler.land(2);
    EXPECT_TRUE(showsUntil([&] { return !moving(); })) << "the catch plays once, where the wait went on";
    int carp = 0;
    // Counted in the server's own data, as this player has no game to look into. The line that was
    // let go adds nothing, so one carp is expected.
    server().act(Angler::kAccount,
                 [&](server::Request& request) { carp = request.read<server::Backpack>().count(kCarp); });
    EXPECT_EQ(carp, 1);
}

}  // namespace
}  // namespace kyv
