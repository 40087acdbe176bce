#include "engine/scene/Stage.h"
#include "engine/ui/ScrollView.h"
#include "server/rules/belongings/Roster.h"
#include "systems/cards/CharacterSystem.h"
#include "systems/cards/SleepManager.h"
#include "tests/journeys/Tips.h"
#include "tests/support/game/Journey.h"
#include "views/cards/BedRecoverView.h"
#include "views/cards/SquadCardAvatarNode.h"

namespace kyv {
namespace {

using namespace std::chrono_literals;

constexpr MapCell kHomeDoor{50, 14};
constexpr int kHome = 101;
constexpr MapCell kBed{5, 5};
/// The second of the squad, who lives in the home and is not the avatar.
constexpr int kTired = 2;
constexpr int kTiredStamina = 60;

/// Has the server tire the card, and logs in again so that the game knows it.
void tire(Journey& journey) {
    journey.server().act(Journey::kAccount, [](server::Request& request) {
        request.edit<server::Roster>().card(kTired).stamina = kTiredStamina;
    });
    journey.logInAgain();
}

void useBed(Journey& journey) {
    if (Journey::game().getCurrentMapId() != kHome) {
        journey.walkTo(kHomeDoor);
    }
    ASSERT_TRUE(journey.waitUntil([] { return Journey::game().getCurrentMapId() == kHome; }, 1200));
    journey.waitUntilLoaded();
    journey.take(kBed);
    ASSERT_TRUE(journey.waitUntil([] { return Journey::isOpen(UINAME::BedRecover); }));
    journey.waitForTouches();
}

const SquadCardAvatarNode& portraitOf(int cardId) {
    auto& bed = Journey::view<BedRecoverView>(UINAME::BedRecover);
    for (const Ref<Node>& child : bed.widget<ui::ScrollView>("scroll").inner().children()) {
        if (const auto* node = dynamic_cast<const SquadCardAvatarNode*>(child.get());
            node && node->avatarCardId == cardId) {
            return *node;
        }
    }
    throw std::runtime_error(fmt::format("the bed lists no card {}", cardId));
}

const CharacterCard& tired() { return *CharacterSystem::instance->getById(kTired); }

void putToBed(Journey& journey) {
    journey.tap(portraitOf(kTired));
    journey.tap("yes");
    journey.settle();
    ASSERT_EQ(tired().taskKind, CardTaskKind::Sleeping);
    EXPECT_EQ(journey.textOf("amountT"), "1/1");
}

/// Answers the wake-up question, and says how much stamina it brought.
int wakeUp(Journey& journey) {
    EXPECT_TRUE(journey.waitUntil([] { return Journey::isOpen(UINAME::BedWakeUp); }));
    journey.waitForTouches();
    const int before = tired().sp;
    journey.tap("yesBtn");
    journey.settle();
    EXPECT_FALSE(Journey::isOpen(UINAME::BedWakeUp));
    EXPECT_NE(tired().taskKind, CardTaskKind::Sleeping);
    return tired().sp - before;
}

TEST_F(Journey, Beds) {
    enterFarm();
    tire(*this);
    useBed(*this);
    EXPECT_EQ(textOf("recoverT"), "木床每10秒+10体力");
    EXPECT_EQ(textOf("amountT"), "0/1");
    putToBed(*this);
    EXPECT_TRUE(portraitOf(kTired).findDescendant("sleep")->isVisible());
    snapshot("asleep");

    skipTime(25s);
    tap(portraitOf(kTired));
    EXPECT_TRUE(isShowing("frame"));
    snapshot("question");
    EXPECT_EQ(wakeUp(*this), 20) << "two whole ticks of ten";
    EXPECT_EQ(textOf("amountT"), "0/1");

    putToBed(*this);
    tap(Vec2{12, 12});
    ASSERT_FALSE(isOpen(UINAME::BedRecover));
    skipTime(12s);
    tap("layout_card2");
    EXPECT_EQ(wakeUp(*this), 10);

    useBed(*this);
    putToBed(*this);
    skipTime(5s);
    const std::int64_t left = SleepManager::instance->getLeftWakeUp(kTired);
    const std::int64_t length = SleepManager::instance->getTimeData(kTired).value().duration;
    logInAgain();
    EXPECT_EQ(tired().taskKind, CardTaskKind::Sleeping);
    EXPECT_EQ(SleepManager::instance->getTimeData(kTired).value().duration, length);
    // Only the login's own time has passed.
    EXPECT_LE(SleepManager::instance->getLeftWakeUp(kTired), left);
    EXPECT_GT(SleepManager::instance->getLeftWakeUp(kTired), left - 10'000);
}

/// The context button opens the bed from every free cell beside it, when the avatar stops there facing it, and when
/// it goes on pushing against the bed.
TEST_F(Journey, TheBedAnswersFromEverySide) {
    constexpr std::array kArrows{Key::Up, Key::Right, Key::Down, Key::Left};
    constexpr int kPushFrames = 40;
    struct Side {
        MapCell stand;
        Direction facing;
    };
    // The bed fills columns 5 and 6 of rows 3 to 5; the wall lies above it and the wardrobe at 3,3.
    constexpr std::array kSides{Side{{5, 6}, Direction::Up},    Side{{6, 6}, Direction::Up},
                                Side{{4, 4}, Direction::Right}, Side{{4, 5}, Direction::Right},
                                Side{{7, 3}, Direction::Left},  Side{{7, 4}, Direction::Left},
                                Side{{7, 5}, Direction::Left}};
    enterFarm();
    walkTo(kHomeDoor);
    ASSERT_TRUE(waitUntil([] { return Journey::game().getCurrentMapId() == kHome; }, 1200));
    waitUntilLoaded();
    for (const Side& side : kSides) {
        for (const int push : {0, kPushFrames}) {
            walkTo(side.stand);
            face(side.facing);
            // Where the player stands in view, clear of what the HUD's left side holds.
            const Vec2 middle = cellOnScreen(side.stand.col, side.stand.row);
            const Rect stand{middle - Vec2{50, 50}, Size{100, 100}};
            for (const char* covering : {"minimap", "ScrollView_task", "taskIcon"}) {
                EXPECT_FALSE(showing(covering).worldBox().intersects(stand))
                    << side.stand << " lies under " << covering;
            }
            if (push != 0) {
                pressKey(kArrows[static_cast<std::size_t>(side.facing)], push);
            }
            waitForTouches();
            tap("btn_caiji");
            EXPECT_TRUE(waitUntil([] { return Journey::isOpen(UINAME::BedRecover); }, 60))
                << "from " << side.stand << (push != 0 ? ", pushing" : "");
            tap(Vec2{12, 12});
            settle();
        }
    }
}

/// The bed and the wake-up question, as the wider phones show them too.
class BedsInAWindow : public Journey, public testing::WithParamInterface<Size> {};

TEST_P(BedsInAWindow, ShowTheBedAndTheQuestion) {
    Stage::get().setFrameSize(GetParam());
    enterFarm();
    tire(*this);
    useBed(*this);
    putToBed(*this);
    expectTheFloatingTipClear(*this);
    snapshot("bed");
    tap(portraitOf(kTired));
    ASSERT_TRUE(waitUntil([] { return isOpen(UINAME::BedWakeUp); }));
    waitForTouches();
    expectTheFloatingTipClear(*this);
    snapshot("question");
    // The question's backdrop reaches the window's edges, so a touch there leaves the bed's list open beneath it.
    tap(Vec2{12, 540});
    EXPECT_TRUE(isOpen(UINAME::BedRecover));
    EXPECT_TRUE(isOpen(UINAME::BedWakeUp));
}

INSTANTIATE_TEST_SUITE_P(Aspects, BedsInAWindow, testing::Values(Size{1920, 1080}, Size{2400, 1080}),
                         [](const testing::TestParamInfo<Size>& info) {
                             return fmt::format("{}x{}", info.param.width, info.param.height);
                         });

}  // namespace
}  // namespace kyv
