/*
 * Feeds small JSON documents to the cut-scene manager and checks which triggers arm or start them,
 * how their steps run, and when a show waits or ends. A document is a list of steps, each an
 * opcode followed by its arguments; steps run straight on until one has to wait, such as a delay
 * or an actor's walk, and goNextStep or the arrival resumes them. The manager is a singleton that
 * outlives each test, so the fixture cleans it before and after. Tests with walking actors drive
 * the map through frames that also deliver the posted events.
 */
#include "actors/cutscenes/MovieShowMgr.h"
#include "actors/cutscenes/UnrealNpc.h"
#include "actors/player/Player.h"
#include "core/MainGame.h"
#include "engine/core/Clock.h"
#include "engine/io/Json.h"
#include "engine/scene/Stage.h"
#include "systems/missions/MissionSystem.h"
#include "tests/support/game/MapTest.h"

namespace kyv {
namespace {

using testing::SizeIs;

// The manager reports the running show as a plain int, with 0 for none, so the enum value is cast
// once here.
constexpr int kDocument = static_cast<int>(MovieShowType::Document);

/// A map of open grass with the avatar on it, and the documents of each test.
class CutScenes : public test::MapTest {
public:
    // The members below are initialised before this body runs, in their declared order. The
    // manager may still hold documents from an earlier test, hence the clean before anything is
    // loaded.
    CutScenes() {
        map.setVisible(true);
        game().currentMap = &map;
        player->setMap(&map);
        player->setPos({64, 64});
        shows.clean();
        player->getMovieShowTriggerInfos().clear();
    }
    // The shows go first, while the avatar is still on its map; what stayed in the singleton would
    // otherwise reach the next test.
    ~CutScenes() override {
        shows.clean();
        player->setMap(nullptr);
    }

    void load(std::string_view documents) { shows.initRunDocData(engine::Json::parse(documents)); }

    /// Frames of the map and its actors, with the events that they post. A walk's search runs on a thread of its
    /// own, which each frame waits for.
    void play(int frames) {
        // The order matters: a search begun in one frame is finished before the next step, and
        // events posted during a step are delivered before another begins. Frame counts therefore
        // do not depend on thread speed.
        for (; frames > 0; --frames) {
            await("the actors' searches", [] { return AutoMover::searchesRunning() == 0; });
            stepMap(map);
            deliverEvents();
        }
    }

    MovieShowMgr& shows = *MovieShowMgr::getInstance();
    GameMap& map = addMap(40, 12, 8);
    const Ref<Player> player = [] {
        Ref<Player> made = make<Player>();
        made->init();
        made->setSpriteSet("chr1");
        return made;
    }();
};

TEST_F(CutScenes, TheFileIndexesEachTriggerAndADocumentHoldsAtMost127Steps) {
    std::string steps = "[1]";
    // One step is already in the string and the loop adds 129, which makes 130. The manager logs
    // that number and keeps the first 127.
    for (int i = 1; i < 130; ++i) {
        steps += ",[19]";
    }
    expectLog("cut-scene document 4 has 130 steps");
    load(fmt::format(R"([
        {{"_id": 1, "triggerType": 1, "missionId": 500, "content": [[16]]}},
        {{"_id": 2, "triggerType": 3, "missionId": 501, "triggerParam": [40, 10, 20, 30, 40], "content": [[16]]}},
        {{"_id": 3, "triggerType": 5, "missionId": 502, "npcId": 7, "friendship": 50, "lvl": 9,
          "triggerParam": [40, 0, 100, 0, 100], "content": [[16]]}},
        {{"_id": 4, "triggerType": 4, "missionId": 503, "content": [{}]}}])",
                     steps));
    EXPECT_EQ(shows.getDocInfobyId(4)->content.size(), 127u);
    EXPECT_EQ(shows.getDocInfobyId(3)->friendship, 50);
    EXPECT_EQ(shows.getDocInfobyId(3)->lvl, 0) << "read only for its own trigger";
    EXPECT_EQ(shows.getDocInfobyId(9), nullptr);

    EXPECT_FALSE(shows.checkShowWhenGetMission(999));
    EXPECT_TRUE(shows.checkShowWhenGetMission(501));
    EXPECT_TRUE(shows.checkShowWhenGetMission(501));
    ASSERT_THAT(player->getMovieShowTriggerInfos(), SizeIs(1)) << "accepted twice, armed once";
    const MovieShowTriggerInfo& area = player->getMovieShowTriggerInfos()[0];
    // triggerParam reads map, minX, maxX, minY, maxY: [40, 10, 20, 30, 40] gives x from 10 to 20
    // and y from 30 to 40. The tie names each maximum before its minimum.
    EXPECT_EQ(std::tie(area.docId, area.missionId, area.mapId, area.maxX, area.minX, area.maxY, area.minY),
              std::tuple(2, 501, 40, 20, 10, 40, 30));
    EXPECT_EQ(shows.getCurShowId(), 0) << "an area only waits";

    EXPECT_TRUE(shows.checkShowWhenGetMission(500));
    EXPECT_EQ(shows.getCurShowId(), 0) << "the document played at once, to its end";
    // The id of a document that ran to its end stays readable after the show is over, whereas
    // opcode 0 resets it to 0.
    EXPECT_EQ(shows.getDocId(), 1);
}

TEST_F(CutScenes, AFavourDocumentIsArmedOnceAndStillStartsItsMission) {
    load(R"([{"_id": 3, "triggerType": 5, "missionId": 2202, "npcId": 7, "friendship": 50,
               "triggerParam": [40, 0, 100, 0, 100], "content": [[16]]}])");
    // The threshold of 50 is inclusive: 49 is refused and 50 arms the area. At 60 the check
    // succeeds again but adds no second entry.
    EXPECT_FALSE(shows.checkShowByNpcFriendship(7, 49));
    EXPECT_TRUE(shows.checkShowByNpcFriendship(7, 50));
    EXPECT_TRUE(shows.checkShowByNpcFriendship(7, 60));
    EXPECT_THAT(player->getMovieShowTriggerInfos(), SizeIs(1));
    EXPECT_TRUE(MissionSystem::instance->isInOngoingList(2202));
    EXPECT_FALSE(shows.checkShowByNpcFriendship(8, 900));
}

TEST_F(CutScenes, ADocumentHidesTheHudPlacesTheAvatarAndWaitsForItsDelay) {
    load(R"([{"_id": 7, "triggerType": 4, "content": [[1], [3, 100, 200], [29, 150], [16]]},
             {"_id": 8, "triggerType": 4, "content": [[19], [0], [16]]}])");
    shows.startDocShow(7);
    EXPECT_EQ(shows.getCurShowId(), kDocument);
    EXPECT_EQ(player->pos, Vec2(100, 200));
    // Steps count from 0 and the index moves on before the wait: the delay is step 2, so the show
    // rests at 3. No frames run here, so goNextStep takes the place of the delay running out.
    EXPECT_EQ(shows.getStepIndex(), 3) << "waits after the delay";
    shows.goNextStep();
    EXPECT_EQ(shows.getCurShowId(), 0);

    shows.startDocShow(8);
    EXPECT_EQ(shows.getCurShowId(), 0) << "opcode 0 ends the show";
    EXPECT_EQ(shows.getDocId(), 0);
    shows.startDocShow(99);
    EXPECT_EQ(shows.getCurShowId(), 0);
}

TEST_F(CutScenes, AStepThatStartsAnotherDocumentLeavesTheFirst) {
    // Step 14 switches to document 2 in the middle of document 1. Had the first one carried on,
    // its next step would have put the avatar at (300, 300).
    load(R"([{"_id": 1, "triggerType": 4, "content": [[14, 2], [3, 300, 300], [16]]},
             {"_id": 2, "triggerType": 4, "content": [[3, 200, 200], [29, 100]]}])");
    shows.startDocShow(1);
    EXPECT_EQ(shows.getDocId(), 2);
    EXPECT_EQ(player->pos, Vec2(200, 200));
    shows.goNextStep();
    EXPECT_EQ(shows.getCurShowId(), 0) << "the second ran out of steps";
    EXPECT_EQ(player->pos, Vec2(200, 200));
}

TEST_F(CutScenes, AScriptedNpcWalksAndItsArrivalResumesTheShow) {
    // Step 7 places actor 6 and step 8 sends it walking. The avatar's jump to (500, 500) comes
    // after the walk, so it shows that the arrival resumed the document.
    load(R"([{"_id": 1, "triggerType": 4, "content": [[7, 6, 192, 320], [8, 6, 960, 320], [3, 500, 500], [16]]}])");
    shows.startDocShow(1);
    UnrealNpc* actor = shows.findUnrealNpc(6);
    ASSERT_NE(actor, nullptr);
    EXPECT_EQ(shows.getCurShowId(), kDocument);
    play(60);
    EXPECT_NEAR(actor->mapPos.x, 192 + 180, 12) << "180 pixels a second";
    EXPECT_EQ(shows.getCurShowId(), kDocument);
    // The way is 960 - 192 = 768 pixels, about 4.3 seconds or 256 frames at 180 pixels a second,
    // so 300 frames in total leave some to spare.
    play(240);
    // The flow ends on entering the target's cell, which ends the walk there.
    EXPECT_EQ(actor->mapCol, 7);
    // Cells are 128 pixels wide, so column 7 runs from 896 to 1024 and 64 is half a cell either
    // side of its middle.
    EXPECT_NEAR(actor->mapPos.x, 960, 64);
    EXPECT_EQ(shows.getCurShowId(), 0);
    EXPECT_EQ(player->pos, Vec2(500, 500));
}

TEST_F(CutScenes, AWalkToWhereTheActorStandsArrivesOnceAndOneWithoutCallbackTellsNobody) {
    load(R"([{"_id": 1, "triggerType": 4, "content": [[7, 8, 192, 320], [8, 8, 192, 320], [29, 100], [16]]}])");
    shows.startDocShow(1);
    play(3);
    EXPECT_EQ(shows.getStepIndex(), 3) << "arrived at once, and waits for the delay";
    UnrealNpc& actor = *shows.findUnrealNpc(8);
    // Started directly and not by a step, so no callback is attached: the actor reaches column 4
    // (576 / 128 = 4.5), yet the show must stay at its delay.
    actor.moveToPosAsyn(576, 320);
    play(300);
    EXPECT_EQ(actor.mapCol, 4);
    EXPECT_EQ(shows.getStepIndex(), 3);
    EXPECT_FALSE(actor.hasArrivalCallback());
}

TEST_F(CutScenes, AWalkThatFindsNoWayEndsItsStepEvenWhenTheActorFacesNowhere) {
    // The target lies off the map; step 23 with direction 9 turns the actor to face (0, 0).
    GameMap& field = addMap(41, 6, 5);
    game().currentMap = &field;
    load(R"([{"_id": 1, "triggerType": 4, "content": [[7, 6, 320, 320], [23, 6, 9], [8, 6, 5000, 320], [3, 500, 500],
             [16]]}])");
    shows.startDocShow(1);
    ASSERT_NE(shows.findUnrealNpc(6), nullptr);
    // The same frame order as play, which cannot serve here because it steps the fixture's map and
    // the actor walks on this one.
    for (int frame = 0; frame < 10; ++frame) {
        await("the actor's search", [] { return AutoMover::searchesRunning() == 0; });
        stepMap(field);
        deliverEvents();
    }
    EXPECT_EQ(shows.getCurShowId(), 0);
    EXPECT_EQ(player->pos, Vec2(500, 500));
}

TEST_F(CutScenes, AHiddenOrLockedNpcIsOutOfReachAndComesBackExactly) {
    Npc* npc = map.spawnNpc(7, 3, 2);
    ASSERT_NE(npc, nullptr);
    // The fractions make the check strict. Near 80 million a float moves in steps of 8, so adding
    // a shift and taking it off again would lose them; the comparisons below need the exact place
    // back.
    const Vec2 place = npc->mapPos + Vec2{0.3f, 0.7f};
    npc->setPos(place, true);
    shows.setNpcVisible(7, false);
    EXPECT_FALSE(npc->isVisible());
    EXPECT_GT(npc->mapPos.x, 79'000'000);
    EXPECT_EQ(std::tie(npc->mapCol, npc->mapRow), std::tuple(3, 2)) << "the cell indexes no grid off the map";
    shows.setNpcVisible(7, true);
    EXPECT_EQ(npc->mapPos, place);

    shows.lockNpcSwitch(7, true);
    shows.lockNpcSwitch(7, true);
    EXPECT_LT(npc->shiftedX(), -79'000'000);
    // A second shift would put it near -160 million, well outside these bounds.
    EXPECT_GT(npc->shiftedX(), -81'000'000) << "locking twice moves it once";
    shows.lockNpcSwitch(7, false);
    EXPECT_EQ(npc->mapPos, place);
    EXPECT_TRUE(npc->isVisible());

    const Vec2 edge{0, place.y};
    npc->setPos(edge, true);
    shows.setNpcVisible(7, false);
    shows.setNpcVisible(7, true);
    EXPECT_EQ(npc->mapPos, edge) << "from the map's very edge too";
}

TEST_F(CutScenes, StepsWithoutTheirActorDoNothingAndDoNotWait) {
    // No step has placed actor 6 or NPC 77. A walk normally waits for its arrival, which could
    // never come here, so the show must pass on to the avatar's step.
    load(R"([{"_id": 1, "triggerType": 4, "content": [[8, 6, 100, 100], [13, 6], [23, 6, 1], [21, 6, 0], [37, 6, 1],
             [31, 6], [39, 6], [36, 77, 1], [38, 6, 0, 0, 555], [3, 10, 20], [16]]}])");
    shows.startDocShow(1);
    EXPECT_EQ(shows.getCurShowId(), 0);
    EXPECT_EQ(player->pos, Vec2(10, 20));
}

TEST_F(CutScenes, StartShowTakesOnlyItsTypesAndASequenceNeedsItsMaps) {
    expectLog("needs map");
    for (const int type : {0, 3, 9, 11}) {
        shows.startShow(type);
        EXPECT_EQ(shows.getCurShowId(), 0) << type;
    }
    shows.startShow(static_cast<int>(MovieShowType::SiLiaoFang));
    EXPECT_EQ(shows.getCurShowId(), 0) << "map 2 is not loaded";
    EXPECT_GE(logCount("cut-scene 7 needs map 2"), 1);
}

TEST_F(CutScenes, TownAndActivityDocumentsPlaceAWaitingCopy) {
    // The activity window is given in seconds, not milliseconds.
    const std::int64_t now = engine::Clock::millis() / 1000;
    load(fmt::format(R"([
        {{"_id": 5, "triggerType": 6, "missionId": 601, "npcId": 7, "lvl": 2, "posx": 200, "posy": 300, "mapId": 40,
          "triggerParam": [40, 0, 50, 0, 50], "content": [[16]]}},
        {{"_id": 6, "triggerType": 6, "missionId": 601, "npcId": 7, "lvl": 3, "posx": 200, "posy": 300, "mapId": 40,
          "triggerParam": [40, 0, 50, 0, 50], "content": [[16]]}},
        {{"_id": 8, "triggerType": 7, "missionId": 602, "npcId": 9, "posx": 400, "posy": 300, "mapId": 40,
          "beginTime": {}, "endTime": {}, "triggerParam": [40, 0, 50, 0, 50], "content": [[16]]}}])",
                     now - 10, now));
    shows.checkShowByTownLv(1);
    EXPECT_THAT(player->getMovieShowTriggerInfos(), SizeIs(0));
    // Level 3 satisfies both town documents, which ask for 2 and 3. They share mission 601, so
    // document 5 is armed and 6 is not.
    shows.checkShowByTownLv(3);
    ASSERT_THAT(player->getMovieShowTriggerInfos(), SizeIs(1)) << "the second of one mission stops the check";
    EXPECT_EQ(player->getMovieShowTriggerInfos()[0].docId, 5);
    ASSERT_NE(shows.findLongUnrealNpc(7), nullptr);
    EXPECT_EQ(shows.findLongUnrealNpc(7)->mapPos, Vec2(200, 300));

    shows.checkShowByActivity();
    EXPECT_THAT(player->getMovieShowTriggerInfos(), SizeIs(2)) << "the window holds its end";
    EXPECT_NE(shows.findLongUnrealNpc(9), nullptr);
    shows.removeUnrealNpcLong(7);
    EXPECT_EQ(shows.findLongUnrealNpc(7), nullptr);
}

}  // namespace
}  // namespace kyv
