/*
 * Sets up a team home map with a few buildings and checks what the social system places on it:
 * house marks, member portraits and party icons. It also checks the requests sent when the player
 * stands at the doorway or the exit, and the mailbox entry that depends on a standing order board.
 * The system finds buildings and figures through the objects registered on the map, so each test
 * registers them before it refreshes.
 */
#include "actors/npc/Npc.h"
#include "actors/player/Player.h"
#include "engine/core/Clock.h"
#include "engine/render/SpriteFrame.h"
#include "foundation/Tables.h"
#include "systems/mailbox/MailBoxSystem.h"
#include "systems/team/SocializeSystem.h"
#include "tests/support/game/MapTest.h"
#include "world/objects/buildings/GatheringPlace.h"

namespace kyv {
namespace {

class TeamHome : public test::MapTest {
protected:
    TeamHome() {
        // The four picture names share one existing frame, since the tests look at positions and
        // visibility, not at the pictures.
        for (const char* name : {"baifanghaoyou", "jiantoupiao", "ruzhudnegji", "touxiangk"}) {
            frames::add(fmt::format("ui/socializeSystem/{}.png", name), frames::get("item_12001"));
        }
    }

    Building& put(int id, int itemId) {
        const Ref<Building> building = Building::create();
        building->setId(id);
        building->buildingId = itemId;
        // All expected positions below are offsets from this point; the arrow at (1128, -1683),
        // for example, is 128 to the right and 317 up.
        building->setPosition({1000, -2000});
        home.registerObject(MapObjectKind::Building, id, building);
        return *building;
    }

    SocializeSystem& team = *SocializeSystem::instance;
    GameMap& home = addMap(kTeamHomeMapId, 4, 4);
};

TEST_F(TeamHome, EveryHouseButThePlayersOwnIsMarked) {
    const std::array houses{&put(1, 36375), &put(2, 36376), &put(3, 36378)};
    const auto marked = [&] {
        team.onPartyMapFresh();
        std::vector<bool> shown;
        for (const Building* house : houses) {
            shown.push_back(house->getPartyBuildingMark()->isVisible());
        }
        return shown;
    };
    EXPECT_EQ(marked(), (std::vector{false, true, true}));
    EXPECT_EQ(houses[0]->getPartyBuildingJiantou()->position(), Vec2(1128, -1683));
    const std::size_t nodes = home.children().size();

    // The player moves to the second seat, so the second house becomes the unmarked one. The node
    // count must not grow, as a refresh reuses the marks that are there.
    team.memberIds = team.seatOwners = {12, kUserId};
    EXPECT_EQ(marked(), (std::vector{true, false, true}));
    EXPECT_EQ(home.children().size(), nodes);
}

TEST_F(TeamHome, PortraitsFollowTheMembers) {
    put(1, SocializeSystem::kCheckInBuildingId);
    // With n members the rings take the tags 0 to n - 1 and the portraits n to 2n - 1. For 3
    // members tag 2 is the third ring and tag 3 the first portrait. Member i, from 1, stands 256 -
    // 128 / (n + 1) * i to the right: 256 - 32 * 3 = 160 and 256 - 32 = 224.
    team.members.assign(3, {12, 0, "", 1, false, "", 1});
    team.refreshMapByMember();
    EXPECT_EQ(home.childByTag(2)->position(), Vec2(1160, -1658));
    EXPECT_EQ(home.childByTag(3)->position(), Vec2(1224, -1632));

    // A single member has ring 0 and portrait 1, at 256 - 64 = 192.
    team.members.resize(1);
    team.refreshMapByMember();
    EXPECT_EQ(home.childByTag(1)->position(), Vec2(1192, -1632));
    EXPECT_EQ(home.childByTag(2), nullptr);
}

// A team holds six, more than the four seats whose tags the refresh clears by number.
TEST_F(TeamHome, AFullTeamHasEveryPortraitAndASmallerOneLeavesNoneBehind) {
    put(1, SocializeSystem::kCheckInBuildingId);
    const std::size_t nodes = home.children().size();
    team.members.assign(6, {12, 0, "", 1, false, "", 1});
    team.refreshMapByMember();
    // Each member adds two nodes, a ring and a portrait, so six add 12 with the tags 0 to 11.
    EXPECT_EQ(home.children().size(), nodes + 12);
    // The sixth: 256 - 128 / 7 * 6 to the right of the board.
    EXPECT_NEAR(home.childByTag(11)->position().x, 1146.29f, 0.01f);
    EXPECT_EQ(home.childByTag(5)->position().y, -1658);

    team.members.resize(2);
    team.refreshMapByMember();
    EXPECT_EQ(home.children().size(), nodes + 4);
    for (int tag = 4; tag < 12; ++tag) {
        EXPECT_EQ(home.childByTag(tag), nullptr) << tag;
    }
}

TEST_F(TeamHome, AnAvatarThatThePackageLacksLeavesItsRingEmpty) {
    put(1, SocializeSystem::kCheckInBuildingId);
    team.members.assign(2, {12, 0, "", 1, false, "", 1});
    // For two members the rings are 0 and 1 and the portraits 2 and 3, so the missing portrait of
    // the second is tag 3.
    team.members[1] = {13, 0, "", 9999, false, "", 1};
    expectLog("the team home shows no portrait of member 13, whose avatar is 9999");
    team.refreshMapByMember();
    EXPECT_NE(home.childByTag(1), nullptr) << "its ring";
    EXPECT_NE(home.childByTag(2), nullptr) << "the first member's portrait";
    EXPECT_EQ(home.childByTag(3), nullptr);
}

TEST_F(TeamHome, WhoDeclinedThePartyWearsNoIcon) {
    // No map is current, so the figures must be found through the team home itself.
    game().currentMap.reset();
    std::vector<Ref<Sprite>> icons;
    for (int userId : {12, 13}) {
        const Ref<Npc> figure = make<Npc>();
        icons.push_back(figure->partyIcon = make<Sprite>());
        // Other players' figures are registered under this base plus the user id, the key by which
        // the icon update can tell 12 from 13.
        home.registerObject(MapObjectKind::Npc, kOtherPlayerIdBase + userId, figure);
    }
    // The last field lists who declined, here 12.
    team.parties = {{1, 1, 0, 0, PartyState::Running, {12}}};
    team.partying = true;
    team.freshAllMemberPartyIcon();
    EXPECT_FALSE(icons[0]->isVisible());
    EXPECT_TRUE(icons[1]->isVisible());
}

TEST_F(TeamHome, TheDoorwayAndTheExitAskOnceInTwoSeconds) {
    const Ref<Player> player = make<Player>();
    Player::instance = player;
    GameMap& village = addMap(7, 4, 4);
    const Ref<GatheringPlace> place = GatheringPlace::create();
    place->setId(9);
    place->parentMap = &village;
    const auto standAt = [&](GameMap& map, Vec2 position) {
        game().currentMap = player->currentMap = &map;
        player->pos = position;
        step(3);
        test::Frames requests = sent();
        // Frames of 0001 also turn up while the map runs and would blur the comparison.
        std::erase_if(requests, [](const std::string& frame) { return frame.starts_with("0001"); });
        return requests;
    };
    using testing::ElementsAre;
    // The doorway begins at x = 4352 and reaches up to y = 3072. The first two positions miss it
    // by one unit, the third has the right place on the wrong map, and the corner itself counts
    // unless the player is a guest.
    EXPECT_THAT(standAt(village, {4351, 3000}), ElementsAre());
    EXPECT_THAT(standAt(village, {4400, 3073}), ElementsAre());
    EXPECT_THAT(standAt(home, {4400, 3000}), ElementsAre());
    team.guest = true;
    EXPECT_THAT(standAt(village, {4352, 3072}), ElementsAre());
    team.guest = false;
    // The request names the map 7 and the place 9. It goes out once although three steps run, and
    // the refusals before it did not start the wait.
    EXPECT_THAT(standAt(village, {4352, 3072}), ElementsAre("0273 7,9", "0275 "));

    // The exit shares its wait with the doorway: it stays silent right after that request and asks
    // once two seconds have passed.
    EXPECT_THAT(standAt(home, {3072, 6144}), ElementsAre());
    Clock::advance(std::chrono::seconds(2));
    EXPECT_THAT(standAt(home, {3072, 6144}), ElementsAre("0276 "));
}

TEST_F(TeamHome, TheMailboxListsTheOrderBoardWhileItStands) {
    MailBoxSystem& mailbox = *MailBoxSystem::instance;
    // The list holds the building ids that count as an order board, so 22001 does not add the
    // entry and 22777 does.
    dispatchitemCenterList = {22777};
    EXPECT_FALSE(mailbox.isDispathCenter());
    put(4, 22001);
    put(5, 22777);
    EXPECT_EQ(mailbox.getDispathCenterBuildId(), 5);
    EXPECT_TRUE(mailbox.isDispathCenter());
    EXPECT_EQ(mailbox.getTypeList().at(1).view, UINAME::DispatchCenter);
}

}  // namespace
}  // namespace kyv
