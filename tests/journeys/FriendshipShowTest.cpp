/*
 * Raises the smith's favour with a gift, logs in again, and steps up to the bench, where a show
 * with a talk starts by itself. The test follows the talk to its end, then checks that neither
 * another approach nor another login starts it again. The order matters: the gift must bring the
 * favour to 20 before the login, and the avatar must enter the place from below.
 */
#include "actors/cutscenes/MovieShowMgr.h"
#include "actors/npc/Npc.h"
#include "actors/player/Reach.h"
#include "systems/items/Backpack.h"
#include "systems/missions/MissionSystem.h"
#include "tests/journeys/Talking.h"
#include "tests/support/game/Journey.h"
#include "views/townsfolk/SendNpcGiftView.h"

namespace kyv {
namespace {

using namespace talking;

/// The smith, who takes to the player once it has brought him a roast potato, which he likes.
constexpr int kSmith = 2;
constexpr int kPotato = 14001;
constexpr int kSmithsDialogue = 2202;
/// Below the bench, where the smith waits once he is fond enough of the player.
constexpr MapCell kBelowTheBench{20, 25};

Npc& smith() { return *Journey::game().getNpcById(kSmith); }

int showNow() { return MovieShowMgr::getInstance()->getCurShowId(); }

void givePotato(Journey& journey) {
    // The smith's position is read afresh on each of at most five tries, so a smith who has moved
    // is followed.
    for (int tries = 0; tries < 5 && !journey.isShowing("Panel_zhuaqu"); ++tries) {
        journey.approach(reach::cellAt(smith().mapPos));
        (void)journey.waitUntil([&journey] { return journey.isShowing("Panel_zhuaqu"); }, 30);
    }
    journey.tap("Panel_zhuaqu");
    // A failed assertion leaves only this function; the test itself goes on to its own check of
    // the favour.
    ASSERT_TRUE(journey.waitUntil([] { return Journey::isOpen(UINAME::SendNpcGift); }));
    journey.waitForTouches();
    const std::vector<Item*> giftable = Backpack::instance->getItemListByPresentable();
    // Without a potato the search yields the list's size, an index one past its last item.
    const auto index = std::ranges::find(giftable, kPotato, &Item::itemId) - giftable.begin();
    auto& picker = Journey::view<SendNpcGiftView>(UINAME::SendNpcGift);
    std::vector<Node*> areas;
    for (const Ref<Node>& child : picker.widget("scroll").children()) {
        // The scroll's children can be of other kinds; only the layouts are counted, so that the
        // index in the gift list also picks the cell.
        if (dynamic_cast<ui::Layout*>(child.get())) {
            areas.push_back(child.get());
        }
    }
    journey.tap(*areas.at(index));
    journey.tap(picker.widget("btn"));
    journey.runFor(0.5f);
    talkThrough(journey);
}

/// Steps up from below the bench into the place where the smith's talk waits.
void stepUpToTheBench(Journey& journey) {
    journey.walkTo(kBelowTheBench);
    journey.pressKey(Key::Up, 40);
    journey.runFor(0.5f);
}

TEST_F(Journey, FriendshipShow) {
    startInTheMeadow(*this);
    grant(kPotato, 2);
    const int before = smith().favor;
    givePotato(*this);
    ASSERT_GE(smith().favor, 20);
    // The favour that the residents' list brings arms the place.
    logInAgain();
    EXPECT_TRUE(MissionSystem::instance->isInOngoingList(kSmithsDialogue));
    // Drops the toasts so far, so that the one found after the talk comes from the talk.
    takeToasts();

    stepUpToTheBench(*this);
    ASSERT_EQ(showNow(), static_cast<int>(MovieShowType::Document));
    ASSERT_TRUE(waitUntil([] { return Journey::isOpen(UINAME::NewTalkToNpc); }));
    waitForTouches();
    runFor(0.6f);
    snapshot("choice");
    // Read after the login and before the choice, so the 5 points checked below are the talk's
    // alone.
    const int raised = smith().favor;
    choose(*this, "好锋利！");
    talkThrough(*this);
    EXPECT_GE(logCount("SEND DIALOGUE_APPROVE 2202,0"), 1);
    ASSERT_TRUE(waitUntil([] { return showNow() == 0; }));
    settle();
    EXPECT_EQ(smith().favor, raised + 5);
    EXPECT_THAT(takeToasts(), testing::Contains("好感度+5"));
    EXPECT_TRUE(MissionSystem::instance->isMissionFinish(kSmithsDialogue));
    EXPECT_TRUE(isOpen(UINAME::Main));

    // Moves two cells down first, so that the next step up enters the place anew.
    walkTo({20, 27});
    stepUpToTheBench(*this);
    EXPECT_EQ(showNow(), 0) << "it does not play again";

    logInAgain();
    EXPECT_EQ(smith().favor, raised + 5);
    EXPECT_GT(raised, before);
    EXPECT_FALSE(MissionSystem::instance->isInOngoingList(kSmithsDialogue));
    stepUpToTheBench(*this);
    EXPECT_EQ(showNow(), 0);
}

}  // namespace
}  // namespace kyv
