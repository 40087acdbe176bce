/*
 * Sends the server's frames for the team home and checks where the other members' avatars end up.
 * 0275 brings a list that places members, 0274 a single member who walks there or is spawned, 0273
 * and 0276 the player's own entering and leaving. An avatar is looked up in two ways: through
 * MainGame by user id, whatever map it is on, and in the home map's object table. The party state
 * in SocializeSystem decides whether it wears the party icon.
 */
#include <fmt/format.h>

#include "actors/npc/Npc.h"
#include "actors/player/Player.h"
#include "core/MainGame.h"
#include "systems/team/SocializeSystem.h"
#include "tests/support/game/MapTest.h"
#include "world/objects/buildings/GatheringPlace.h"

namespace kyv {
namespace {

using Mover = AutoMover::MoverState;

/// The town (map 7) with its gathering place and the team home, with the game running.
class TeamHomePresence : public test::MapTest {
protected:
    // The members below are made before this body runs, so the town and the gathering place exist
    // when the one is registered with the other. The game must be Running, since entering the home
    // is ignored before that.
    TeamHomePresence() {
        game().bootState = BootState::Running;
        gathering->setId(9);
        gathering->buildingId = GatheringPlace::kItemId;
        town.registerObject(MapObjectKind::Building, 9, gathering);
    }
    // The party state is reached through a static instance; it is reset so that a party set by one
    // test does not outlast it.
    ~TeamHomePresence() override {
        SocializeSystem::instance->parties.clear();
        SocializeSystem::instance->partying = false;
    }

    // Builds one member's record as the frames carry it; the doubled braces are fmt's way of
    // writing a single one. Callers put it in brackets for a list or send it bare for a push.
    static std::string member(int userId, int mapId, double x, double y, int cardId = 1) {
        return fmt::format(R"({{"uid": {}, "cardId": {}, "mapIndex": {}, "position": {{"x": {}, "y": {}}}}})", userId,
                           cardId, mapId, x, y);
    }
    static Npc* avatar(int userId) { return MainGame::instance->getOtherPlayer(userId); }
    // The table's keys are offset: user 12 is filed under kOtherPlayerIdBase + 12, not under 12.
    bool inHomeTable(int userId) const {
        return home.objectsOf(MapObjectKind::Npc).contains(kOtherPlayerIdBase + userId);
    }

    GameMap& town = addMap(GatheringPlace::kMapId, 20, 20);
    GameMap& home = addMap(kTeamHomeMapId, 20, 20);
    Ref<GatheringPlace> gathering = GatheringPlace::create();
};

TEST_F(TeamHomePresence, MembersAppearInTheHomesTableAndSnapToTheirPlaces) {
    receive(fmt::format("0275 [{}, {}, {}]", member(kUserId, 131, 100, 100), member(12, 131, 300, 400),
                        member(13, 131, 700, 500)));
    EXPECT_EQ(avatar(kUserId), nullptr) << "the player's own record";
    ASSERT_NE(avatar(12), nullptr);
    EXPECT_TRUE(inHomeTable(12));
    EXPECT_TRUE(inHomeTable(13));
    EXPECT_EQ(avatar(12)->parent(), &home);
    EXPECT_EQ(avatar(12)->cameraMask(), home.cameraMask());

    // The same member again, now with an avatar: it is moved at once, and its column and row
    // change along with its position.
    receive(fmt::format("0275 [{}]", member(12, 131, 900, 260)));
    EXPECT_EQ(avatar(12)->getPos(), Vec2(900, 260));
    EXPECT_EQ(std::pair(avatar(12)->mapCol, avatar(12)->mapRow), std::pair(7, 2));
    EXPECT_EQ(avatar(12)->moverState, Mover::Idle) << "a list places, it does not walk";

    receive("0274 " + member(12, 131, 1200, 260, 3));
    EXPECT_EQ(avatar(12)->cardId, 3) << "the new figure before the walk";
    EXPECT_EQ(avatar(12)->moverState, Mover::Travel);
    receive("0274 " + member(14, 131, 500, 500));
    EXPECT_TRUE(inHomeTable(14)) << "a push for a member without an avatar spawns one";
}

TEST_F(TeamHomePresence, OnlyThoseComingToTheRunningPartyWearItsIcon) {
    SocializeSystem& team = *SocializeSystem::instance;
    // Member 13 has refused this party and member 12 has not, so only 12 is expected to come.
    team.parties = {{.partyId = 1, .grade = 1, .state = PartyState::Running, .refuseMembers = {13}}};
    team.partying = true;
    receive(fmt::format("0275 [{}, {}]", member(12, 131, 300, 400), member(13, 131, 700, 500)));
    EXPECT_TRUE(avatar(12)->partyIcon->isVisible());
    EXPECT_NE(avatar(12)->partyIcon->frame(), nullptr) << "with its picture, whose sheet nothing had loaded before";
    EXPECT_FALSE(avatar(13)->partyIcon->isVisible());

    // The party is still in the list as Running; the flag alone is enough to keep the icon hidden.
    team.partying = false;
    receive("0274 " + member(14, 131, 500, 500));
    EXPECT_FALSE(avatar(14)->partyIcon->isVisible()) << "no party is under way";
}

// The game box shows a connected member from the login on, outside every map's table. Met in the team home, the
// avatar comes onto its node and into its table, so that the team can find it, clear it and dress it for a party.
TEST_F(TeamHomePresence, AnAvatarOfTheGameBoxEntersTheHomeWhenMetThere) {
    SocializeSystem::instance->parties = {{.partyId = 1, .state = PartyState::Running}};
    SocializeSystem::instance->partying = true;
    receive("0233 [" + member(12, 7, 300, 400) + "]");
    ASSERT_NE(avatar(12), nullptr);
    EXPECT_FALSE(inHomeTable(12));

    // The avatar from the login is reused: its parent node, its parentMap and the table entry must
    // all change to the home, or the clearing at the end of this test would miss it.
    receive("0274 " + member(12, 131, 600, 400));
    EXPECT_TRUE(inHomeTable(12));
    EXPECT_EQ(avatar(12)->parent(), &home);
    EXPECT_EQ(avatar(12)->parentMap.get(), &home);
    EXPECT_TRUE(avatar(12)->partyIcon->isVisible());

    // The same move, this time brought about by the list instead of the single push.
    receive("0233 [" + member(13, 7, 300, 400) + "]");
    receive("0275 [" + member(13, 131, 640, 640) + "]");
    EXPECT_TRUE(inHomeTable(13));
    EXPECT_EQ(avatar(13)->getPos(), Vec2(640, 640));

    // The home has to be the current map before the refresh, which then clears the avatars found
    // there.
    game().currentMap = &home;
    SocializeSystem::instance->refreshMemberPos();
    EXPECT_EQ(avatar(12), nullptr) << "the team clears what its table holds";
    EXPECT_EQ(avatar(13), nullptr);
}

TEST_F(TeamHomePresence, EnteringAndLeavingFlipTheSwitchAndMoveThePlayer) {
    const Ref<Player> player = make<Player>();
    Player::instance = player;
    game().currentMap = player->currentMap = &home;
    player->setPos({5000, 5000});
    player->setLastCheckPos(5000, 5000);

    game().bootState = BootState::WaitForWorld;
    receive(R"(0273 {"mapIndex": 131, "position": {"x": 640, "y": 1280}})");
    EXPECT_TRUE(gathering->open) << "dropped before the game runs";
    EXPECT_EQ(player->pos, Vec2(5000, 5000));

    game().bootState = BootState::Running;
    receive(R"(0273 {"mapIndex": 131, "position": {"x": 640, "y": 1280}})");
    EXPECT_FALSE(gathering->open);
    EXPECT_EQ(player->pos, Vec2(640, 1280));
    // The next frame names (700, 1280), only 60 away from this place, so the player stays put
    // while the gathering place still opens.
    player->setLastCheckPos(640, 1280);
    receive(R"(0276 {"mapIndex": 131, "position": {"x": 700, "y": 1280}})");
    EXPECT_TRUE(gathering->open);
    EXPECT_EQ(player->pos, Vec2(640, 1280)) << "near enough to the last reported place stays where it is";
    // The player belongs to this test, so the static pointer is cleared before it goes.
    Player::instance = nullptr;
}

TEST_F(TeamHomePresence, ARecordOfAnUnloadedMapOrAWrongPlaceIsLoggedAndChangesNothing) {
    expectLog("skips player 12");
    expectLog("does not move the player");
    // In order: a map that is not loaded, an x beyond the range of a float (about 3.4e38), a
    // negative x, an unknown card, and broken JSON.
    for (const std::string& frame :
         {"0275 [" + member(12, 99, 300, 400) + "]", "0274 " + member(12, 131, 1e39, 0),
          "0274 " + member(12, 131, -300, 0), "0275 [" + member(12, 131, 300, 400, 999) + "]", std::string("0275 {")}) {
        receive(frame);
        EXPECT_EQ(avatar(12), nullptr) << frame;
    }
    // Only the broken text is rejected as a whole; in the other frames just the record is skipped.
    EXPECT_EQ(logCount("rejected 0275"), 1) << "a list that is no list";
    receive("0275 [" + member(12, 131, 300, 400) + "]");
    // The whole push is dropped, not just its card: the avatar does not set off for x = 900
    // either.
    receive("0274 " + member(12, 131, 900, 400, 999));
    EXPECT_EQ(avatar(12)->cardId, 1) << "a figure that the game does not know is not put on";
    EXPECT_EQ(avatar(12)->moverState, Mover::Idle);
    receive(R"(0273 {"mapIndex": 99, "position": {"x": 640, "y": 1280}})");
    EXPECT_TRUE(gathering->open);
}

}  // namespace
}  // namespace kyv
