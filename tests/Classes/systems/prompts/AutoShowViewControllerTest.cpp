/*
 * Walks the avatar over a building on the home farm and checks which prompt appears: a popup for
 * the friends' exit, a button on the map for the mailbox and the teleport circle. The fixture sets
 * up the farm, the avatar and two missions on which the buttons depend. Every step moves the
 * avatar and runs the controller's update once, so guest state and missions must be set before the
 * step that should notice them.
 */
#include "systems/prompts/AutoShowViewController.h"

#include "actors/player/Player.h"
#include "engine/ui/Widget.h"
#include "systems/missions/MissionSystem.h"
#include "systems/team/SocializeSystem.h"
#include "tests/Classes/systems/Holdings.h"

namespace kyv {
namespace {

class Prompts : public Holdings {
protected:
    static constexpr int kFriendsExit = 22065;
    static constexpr int kMailbox = 22079;
    static constexpr int kTeleportCircle = 26388;

    Prompts() {
        // The player is declared further down, but default member values are set before this body
        // runs, so it already exists.
        Player::instance = player;
        // Both missions start out unfinished and not running, and their objective keeps them so
        // until a test forces them.
        MissionSystem::instance->setData(Json::parse(R"([
            {"missionId": 524, "objectives": [{"completeType": 1, "amount": 1}]},
            {"missionId": 526, "objectives": [{"completeType": 1, "amount": 1}]}])"));
        MissionSystem::instance->loadJson();
    }

    /// Puts the building under the avatar, whose foot is at (640, 1280).
    void standOn(int itemId) {
        // One layout serves all three buildings: a mailbox is built under the id 3 and then given
        // the wanted buildingId.
        build(kMailbox, 3).buildingId = itemId;
        game().currentMap = player->currentMap = &farm();
        farm().getMapBlock(5, 9)->setOccupant(TileType::Building, 3);
        // Comes last, because the update it runs needs the map and the occupied block.
        walkTo(kOnIt);
    }

    void walkTo(Vec2 position) {
        player->setPos(position);
        AutoShowViewController::getInstance()->update();
    }

    static GameMap& farm() { return *game().getMapById(kHomeFarmMapId); }

    static ui::Widget* button() {
        // Takes the first touchable widget among the map's children, or null if there is none. The
        // result is looked up anew at each call, so it also shows that a button is gone.
        for (Node* child : farm().children()) {
            if (auto* widget = dynamic_cast<ui::Widget*>(child); widget && widget->isTouchEnabled()) {
                return widget;
            }
        }
        return nullptr;
    }

    // The foot is at this position with 60 less in x and 80 more in y.
    static constexpr Vec2 kOnIt{700, 1200};
    Ref<Player> player = make<Player>();
};

TEST_F(Prompts, APromptComesOnceUntilTheAvatarHasGoneWestOrSouth) {
    standOn(kFriendsExit);
    EXPECT_FALSE(isOpen(UINAME::CommomPop)) << "only a guest can leave";
    SocializeSystem::instance->guest = true;

    const auto promptsAfter = [this](Vec2 away) {
        views().hideView(UINAME::CommomPop, true);
        walkTo(away);
        walkTo(kOnIt);
        return isOpen(UINAME::CommomPop);
    };
    // Staying in place is enough here, since no prompt has been shown yet: the first visit was not
    // a guest's.
    EXPECT_TRUE(promptsAfter(kOnIt));
    // East and north do not count, however far. To the west x must come down to 504, to the south
    // y must go up to 1481; one step less on both axes at once still gives no prompt.
    EXPECT_FALSE(promptsAfter({2000, 200}));
    EXPECT_FALSE(promptsAfter({505, 1480}));
    EXPECT_TRUE(promptsAfter({504, 1200}));
    EXPECT_TRUE(promptsAfter({700, 1481}));

    // A new controller has no memory of earlier prompts, so the arrival position alone holds this
    // one back.
    AutoShowViewController::clear();
    AutoShowViewController::getInstance()->arrivalPos = kOnIt;
    EXPECT_FALSE(promptsAfter(kOnIt)) << "a fade has just put the avatar here";
    // Going 201 south of the arrival position is enough, less than the 281 needed above.
    EXPECT_TRUE(promptsAfter({700, 1401}));
}

TEST_F(Prompts, TheMailboxButtonNeedsItsMissionRunningAndOutlivesNoWalk) {
    standOn(kMailbox);
    EXPECT_FALSE(button());
    MissionSystem::instance->forceMissionStart(526);
    walkTo(kOnIt);
    ASSERT_TRUE(button());
    EXPECT_EQ(button()->position(), (Vec2{1140, -1180}));

    // Mission 526 is now finished instead of running. The walk to x 100 is far enough west for a
    // new prompt, so the mission's state must be what keeps the button away.
    MissionSystem::instance->reset();
    MissionSystem::instance->forceMissionComplete(526);
    walkTo({100, 1200});
    walkTo(kOnIt);
    EXPECT_FALSE(button());
}

TEST_F(Prompts, AgreeingUnlocksTheTeleportCircleForGood) {
    // Has to come before standOn(), which already runs the update that looks at the mission.
    MissionSystem::instance->forceMissionComplete(524);
    standOn(kTeleportCircle);
    ASSERT_TRUE(button());
    // There is no world camera here, so the button comes to the window.
    button()->setCameraMask(1);
    button()->setPosition({500, 500});
    tap(*button());
    tap("enter");
    // The frame carries 3, the id the building was placed under, not its buildingId. No answer is
    // played back, so the button goes away without waiting for one.
    EXPECT_EQ(sent(), Frames{"0330 3"});
    EXPECT_FALSE(button());

    // Leaving and returning would bring back an ordinary prompt, so this shows that the circle
    // itself counts as unlocked.
    walkTo({100, 1200});
    walkTo(kOnIt);
    EXPECT_FALSE(button());
}

}  // namespace
}  // namespace kyv
