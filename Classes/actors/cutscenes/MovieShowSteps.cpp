/*
 * Interprets cut-scene documents and implements the operations their steps name, several of which
 * the built-in sequences use too. runStepByDoc reads the step at stepIndex_ of document docId_,
 * finds its function in kSteps by opcode and obeys the Flow it returns: loop on, stop until
 * something calls goNextStep, or leave because another document has started. Scripted actors are
 * kept in two lists, one emptied by removeActors and one whose actors are removed by id. An opcode
 * is a position in kSteps, so inserting or reordering entries would change the meaning of existing
 * documents.
 */
#include <algorithm>
#include <array>

#include "actors/cutscenes/MovieShowMgr.h"
#include "actors/cutscenes/UnrealNpc.h"
#include "actors/player/Player.h"
#include "foundation/ui/MsgMgr.h"
#include "foundation/ui/UIViewMgr.h"
#include "systems/cards/CharacterCard.h"
#include "systems/cards/CharacterSystem.h"
#include "systems/game/GameHooks.h"
#include "systems/game/RequestHooks.h"
#include "systems/missions/MissionSystem.h"
#include "views/townsfolk/NewTalkToNpcView.h"
#include "world/GameMap.h"
#include "world/objects/buildings/Building.h"

namespace kyv {
namespace {

/// What the interpreter does after a step: go on, wait for an actor, timer or talk, or leave the document.
enum class Flow { Next, Wait, Left };

struct StepArgs {
    int a1 = 0;
    int a2 = 0;
    int a3 = 0;
    int a4 = 0;
};

using Step = Flow (*)(MovieShowMgr&, const StepArgs&);

/// Hidden NPCs are put this far off, where no path, tap or collision meets them.
constexpr int kOutOfReach = 80'000'000;
// Tells a locked NPC from others: one at x 3000 is moved to -79,997,000, well below this limit,
// while ordinary and hidden ones lie above it.
constexpr int kLockedBelow = -70'000'000;
constexpr int kHomeMapId = 5;
constexpr int kOldHomeItemId = 50007;
constexpr int kRepairedHomeItemId = 22013;
constexpr int kRepairRecipe = 104;

// These templates turn a member function into a plain Step pointer, which lets the table be
// constexpr. The name chosen in the table settles both how many arguments are passed on and
// whether the show waits.
template <void (MovieShowMgr::*Operation)()>
Flow plain(MovieShowMgr& shows, const StepArgs&) {
    (shows.*Operation)();
    return Flow::Next;
}

template <void (MovieShowMgr::*Operation)()>
Flow waiting(MovieShowMgr& shows, const StepArgs&) {
    (shows.*Operation)();
    return Flow::Wait;
}

template <void (MovieShowMgr::*Operation)(int)>
Flow one(MovieShowMgr& shows, const StepArgs& args) {
    (shows.*Operation)(args.a1);
    return Flow::Next;
}

template <void (MovieShowMgr::*Operation)(int, int)>
Flow two(MovieShowMgr& shows, const StepArgs& args) {
    (shows.*Operation)(args.a1, args.a2);
    return Flow::Next;
}

// The second argument becomes a bool: 0 is false, and any other number is true.
template <void (MovieShowMgr::*Operation)(int, bool)>
Flow flag(MovieShowMgr& shows, const StepArgs& args) {
    (shows.*Operation)(args.a1, args.a2 != 0);
    return Flow::Next;
}

Flow leave(MovieShowMgr& shows, const StepArgs& args) {
    shows.startNextDocShow(args.a1);
    // Must not be Next or Wait: runStepByDoc would then advance stepIndex_, which by now belongs
    // to the document just started.
    return Flow::Left;
}

/// The steps by opcode; 0 and what lies past the table end the show.
constexpr std::array<Step, 40> kSteps{
    nullptr,
    plain<&MovieShowMgr::closeUIButtonLayer>,
    one<&MovieShowMgr::setPlayerMap>,
    two<&MovieShowMgr::setPlayerPos>,
    [](MovieShowMgr& shows, const StepArgs& args) {
        shows.playerSlowlyMoveTo(args.a1, args.a2);
        return Flow::Wait;
    },
    [](MovieShowMgr& shows, const StepArgs& args) {
        shows.openTalk(args.a1);
        return Flow::Wait;
    },
    two<&MovieShowMgr::talkNpcForMission>,
    [](MovieShowMgr& shows, const StepArgs& args) {
        shows.createUnrealNpc(args.a1, args.a2, args.a3);
        return Flow::Next;
    },
    [](MovieShowMgr& shows, const StepArgs& args) {
        // With no such actor nothing will arrive, so the document goes on instead of waiting for
        // good.
        return shows.UnrealNpcMoveTo(args.a1, args.a2, args.a3) ? Flow::Wait : Flow::Next;
    },
    waiting<&MovieShowMgr::blackAndWhiteFirstHalf>,
    waiting<&MovieShowMgr::blackAndWhiteSecondHalf>,
    waiting<&MovieShowMgr::blackAndWhite>,
    plain<&MovieShowMgr::cleanAllNpc>,
    one<&MovieShowMgr::cleanOneNpc>,
    leave,
    one<&MovieShowMgr::finishMission>,
    waiting<&MovieShowMgr::finishMovieShow>,
    one<&MovieShowMgr::forceFinishMission>,
    plain<&MovieShowMgr::sendPlayerPosForStay>,
    plain<&MovieShowMgr::dealCamera>,
    plain<&MovieShowMgr::openUIButtonLayer>,
    flag<&MovieShowMgr::setNpcVisible>,
    one<&MovieShowMgr::setPlayerFaceTo>,
    two<&MovieShowMgr::setNpcFaceTo>,
    leave,
    plain<&MovieShowMgr::ForXiufuzizhai>,
    [](MovieShowMgr& shows, const StepArgs& args) {
        shows.FinishReachPosMission(args.a1, args.a2, args.a3, args.a4);
        return Flow::Next;
    },
    [](MovieShowMgr& shows, const StepArgs& args) {
        shows.CameraScaleTo(args.a1, args.a2, args.a3);
        return Flow::Next;
    },
    [](MovieShowMgr& shows, const StepArgs& args) {
        shows.CameraMoveBy(args.a1, args.a2, args.a3, args.a4);
        // Has to agree with CameraMoveBy, which asks the camera to resume the show only when wait
        // is exactly 1.
        return args.a4 == 1 ? Flow::Wait : Flow::Next;
    },
    [](MovieShowMgr& shows, const StepArgs& args) {
        shows.DelayGoNext(args.a1);
        return Flow::Wait;
    },
    plain<&MovieShowMgr::PlayerFallDown>,
    one<&MovieShowMgr::NPCFallDown>,
    two<&MovieShowMgr::playerMoveToNoNext>,
    [](MovieShowMgr& shows, const StepArgs& args) {
        shows.UnrealNpcMoveToNoNext(args.a1, args.a2, args.a3);
        return Flow::Next;
    },
    [](MovieShowMgr& shows, const StepArgs& args) {
        shows.setPlayerVisible(args.a1 != 0);
        return Flow::Next;
    },
    plain<&MovieShowMgr::addJiangYueYaCard>,
    flag<&MovieShowMgr::setCardLeave>,
    flag<&MovieShowMgr::lockNpcSwitch>,
    [](MovieShowMgr& shows, const StepArgs& args) {
        shows.createUnrealNpcLong(args.a1, args.a2, args.a3, args.a4);
        return Flow::Next;
    },
    one<&MovieShowMgr::removeUnrealNpcLong>,
};

// Arguments a step leaves out count as 0: {8, 6, 3706} gives a1 = 6, a2 = 3706, a3 = 0 and a4 = 0.
StepArgs argsOf(const std::vector<int>& step) {
    const auto at = [&step](std::size_t index) { return index < step.size() ? step[index] : 0; };
    return {at(1), at(2), at(3), at(4)};
}

Player& player() { return *Player::instance; }
GameHooks& game() { return *GameHooks::instance; }

}  // namespace

void MovieShowMgr::runStepByDoc() {
    for (;;) {
        // Looked up again on every pass. An unknown document, an index past its end and an empty
        // step all yield opcode 0, which ends the show.
        const MovieShowDocInfo* document = getDocInfobyId(docId_);
        const int opcode = document && stepIndex_ >= 0 && stepIndex_ < std::ssize(document->content) &&
                                   !document->content[stepIndex_].empty()
                               ? document->content[stepIndex_][0]
                               : 0;
        // Without an avatar, as in a test of the models alone, there is nobody to show anything to.
        if (opcode < 1 || opcode >= std::ssize(kSteps) || !Player::instance) {
            // Only the state is cleared here. The avatar's clothes and the HUD are left as they
            // are; a document restores them with its own steps, finishMovieShow and
            // openUIButtonLayer.
            showType_ = 0;
            docId_ = 0;
            return;
        }
        const Flow flow = kSteps[opcode](*this, argsOf(document->content[stepIndex_]));
        if (flow == Flow::Left) {
            return;
        }
        // Moves on before returning for a wait, so the index already names the step to resume
        // with. During the step itself it still names that step, so an operation must not resume
        // the show from within its own call. A document of 127 steps ends at index 127, which a
        // signed byte just holds.
        stepIndex_ = static_cast<std::int8_t>(stepIndex_ + 1);
        if (flow == Flow::Wait) {
            return;
        }
    }
}

// The avatar and the camera

void MovieShowMgr::closeUIButtonLayer() {
    UIViewMgr::getInstance()->hideView(UINAME::Main, false);
    UIViewMgr::getInstance()->hideOtherView();
}

void MovieShowMgr::openUIButtonLayer() { UIViewMgr::getInstance()->showView(UINAME::Main); }

void MovieShowMgr::setPlayerMap(int mapId) {
    // Must precede the avatar's setMap, which reads currentMap. Neither the avatar's position nor
    // the camera is dealt with here; setPlayerPos does both.
    game().setCurrentMap(mapId);
    player().setMap(game().currentMap);
    player().setSpriteSet("chr1");
}

void MovieShowMgr::setPlayerPos(int x, int y) {
    player().setPos({static_cast<float>(x), static_cast<float>(y)});
    game().updateCamera();
}

void MovieShowMgr::playerSlowlyMoveTo(int x, int y) {
    player().moveToPositionSlowly(static_cast<float>(x), static_cast<float>(y));
}

void MovieShowMgr::playerMoveToNoNext(int x, int y) {
    // Unlike playerSlowlyMoveTo, this walk must not resume the show, since its opcode goes on at
    // once.
    player().moveToPositionSlowlyAsyn(static_cast<float>(x), static_cast<float>(y));
}

void MovieShowMgr::setPlayerFaceTo(int direction) { player().setPlayerFaceTo(direction); }

void MovieShowMgr::setPlayerVisible(bool visible) { player().setVisible(visible); }

void MovieShowMgr::PlayerFallDown() { player().setState(Player::PlayerState::FALL_DOWN); }

void MovieShowMgr::dealCamera() { game().updateCamera(); }

void MovieShowMgr::CameraScaleTo(int from, int to, int time) {
    // Scales and time are in hundredths: 100, 150, 200 means from 1.0 to 1.5 with a time of 2.0.
    game().initCameraScaleAction(static_cast<float>(from) / 100, static_cast<float>(to) / 100,
                                 static_cast<float>(time) / 100);
}

void MovieShowMgr::CameraMoveBy(int dx, int dy, int time, int wait) {
    // The time is passed on undivided, unlike in CameraScaleTo and DelayGoNext, where 150 stands
    // for 1.5.
    game().initMoveCamera(static_cast<float>(dx), static_cast<float>(dy), static_cast<float>(time), wait == 1);
}

void MovieShowMgr::DelayGoNext(int time) { game().MovieShowGoNext(static_cast<float>(time) * 0.01f); }

// Talks

void MovieShowMgr::openTalk(int scriptId) {
    // The view opens later, so docId_ is copied now; by then another document may be running. The
    // id is set on the view before the script is loaded.
    UIViewMgr::getInstance()->showViewFromThread(UINAME::NewTalkToNpc, [scriptId, docId = docId_](Node* view) {
        if (auto* talk = dynamic_cast<NewTalkToNpcView*>(view)) {
            talk->setMovieShowId(docId);
            talk->loadScript(scriptId);
        }
    });
}

// Scripted NPCs

namespace {

// Null without a map. The update list is given a bare pointer, so the actor has to go through
// removeActor before its last reference is dropped.
Ref<UnrealNpc> spawnActor(GameMap* map, int npcId, int x, int y) {
    if (!map) {
        return nullptr;
    }
    Ref<UnrealNpc> actor = UnrealNpc::create();
    map->addChild(actor);
    actor->setParentMap(map);
    GameHooks::instance->addUpdate(actor.get());
    actor->setNpcId(npcId);
    actor->setCameraMask(map->cameraMask());
    actor->placeAt({static_cast<float>(x), static_cast<float>(y)});
    return actor;
}

}  // namespace

UnrealNpc* MovieShowMgr::createUnrealNpc(int npcId, int x, int y) {
    // Comes before the actor exists, so that no arrival it posts can be missed.
    listenForWorkers();
    const Ref<UnrealNpc> actor = spawnActor(game().currentMap, npcId, x, y);
    if (actor) {
        unrealNpcs_.push_back(actor);
    }
    // The list holds the actor; the pointer is good only until the actor is removed. A second
    // actor with the same NPC id is allowed, and lookups by id then find the first.
    return actor.get();
}

// Stands on the given map, which need not be the current one, and goes into the long list.
// cleanAllNpc and the end of a sequence leave it there, so it can outlast the show until
// removeUnrealNpcLong.
UnrealNpc* MovieShowMgr::createUnrealNpcLong(int npcId, int x, int y, int mapId) {
    listenForWorkers();
    const Ref<UnrealNpc> actor = spawnActor(game().getMapById(mapId), npcId, x, y);
    if (actor) {
        longUnrealNpcs_.push_back(actor);
    }
    return actor.get();
}

bool MovieShowMgr::UnrealNpcMoveTo(int npcId, int x, int y) {
    UnrealNpc* actor = findUnrealNpc(npcId);
    if (actor) {
        actor->moveToPos(static_cast<float>(x), static_cast<float>(y));
    }
    return actor != nullptr;
}

void MovieShowMgr::UnrealNpcMoveToNoNext(int npcId, int x, int y) {
    if (UnrealNpc* actor = findUnrealNpc(npcId)) {
        actor->moveToPosAsyn(static_cast<float>(x), static_cast<float>(y));
    }
}

void MovieShowMgr::setNpcFaceTo(int npcId, int direction) {
    // Indexed by direction: 0 faces smaller y, 1 larger x, 2 larger y and 3 smaller x. Other
    // numbers give (0, 0).
    static constexpr std::array<std::array<int, 2>, 4> kVectors{{{0, -1}, {1, 0}, {0, 1}, {-1, 0}}};
    if (UnrealNpc* actor = findUnrealNpc(npcId)) {
        const std::array<int, 2> vector = direction >= 0 && direction < 4 ? kVectors[direction] : std::array{0, 0};
        actor->setDirection(vector[0], vector[1]);
    }
}

void MovieShowMgr::NPCFallDown(int npcId) {
    if (UnrealNpc* actor = findUnrealNpc(npcId)) {
        actor->initLieDownSpr();
        actor->setMoverState(AutoMover::MoverState::Lie);
    }
}

namespace {

// Stops the path search and takes the actor off the update list before detaching it. The caller
// must still hold a reference throughout.
void removeActor(UnrealNpc& actor, bool cleanup) {
    actor.stopSearch();
    GameHooks::instance->removeUpdate(&actor);
    actor.removeFromParent(cleanup);
}

void removeFirst(std::vector<Ref<UnrealNpc>>& actors, int npcId) {
    const auto found = std::ranges::find_if(actors, [npcId](const auto& actor) { return actor->npcId == npcId; });
    if (found != actors.end()) {
        // Before the erase, which drops the list's reference to the actor.
        removeActor(**found, true);
        actors.erase(found);
    }
}

}  // namespace

void MovieShowMgr::removeActors(bool cleanup) {
    // The list is emptied first, so code that looks at it during the removal finds no half-removed
    // actors; the exchanged copy keeps them alive until the loop ends.
    for (const Ref<UnrealNpc>& actor : std::exchange(unrealNpcs_, {})) {
        removeActor(*actor, cleanup);
    }
}

void MovieShowMgr::cleanAllNpc() { removeActors(true); }

void MovieShowMgr::cleanOneNpc(int npcId) { removeFirst(unrealNpcs_, npcId); }

void MovieShowMgr::removeUnrealNpcLong(int npcId) { removeFirst(longUnrealNpcs_, npcId); }

// Map NPCs: out of reach while hidden or locked

void MovieShowMgr::setNpcVisible(int npcId, bool visible) {
    GameMap* map = game().currentMap;
    Npc* npc = map ? map->getNpc(npcId) : nullptr;
    if (!npc) {
        return;
    }
    npc->setVisible(visible);
    // The shift happens once however often the call is repeated: hiding at x 3000 gives
    // 80,003,000, a second hide changes nothing, and showing returns it to 3000. A locked NPC has
    // a negative x, so neither branch moves it.
    const double x = npc->shiftedX();
    // One that stands at x 0 goes exactly that far off, and comes back from there.
    if (!visible && x >= 0 && x < kOutOfReach) {
        npc->shiftOutOfReach(kOutOfReach);
    } else if (visible && x >= kOutOfReach) {
        npc->shiftOutOfReach(-kOutOfReach);
    }
}

// Shifts to the negative side, opposite to setNpcVisible, so the two states can be told apart by
// position. The limit makes a repeated lock or unlock do nothing. The NPC is sought in getNpcList,
// not just on the current map.
void MovieShowMgr::lockNpcSwitch(int npcId, bool lock) {
    const std::vector<Npc*> npcs = game().getNpcList();
    const auto found = std::ranges::find_if(npcs, [npcId](const Npc* npc) { return npc->npcId == npcId; });
    if (found == npcs.end()) {
        return;
    }
    Npc& npc = **found;
    if (lock && npc.shiftedX() > kLockedBelow) {
        npc.shiftOutOfReach(-kOutOfReach);
        npc.setVisible(false);
    } else if (!lock && npc.shiftedX() < kLockedBelow) {
        npc.shiftOutOfReach(kOutOfReach);
        npc.setVisible(true);
    }
}

// Missions, cards and the server

void MovieShowMgr::talkNpcForMission(int npcId, int missionId) {
    RequestHooks::instance->taskDialogue(1, npcId, missionId);
    MissionSystem::getInstance()->forceCheckComplete(missionId);
}

void MovieShowMgr::finishMission(int missionId) {
    MissionSystem& missions = *MissionSystem::getInstance();
    // The mission is marked for the show only on success. On failure the player is told that the
    // bag lacks space, and the document carries on either way.
    if (missions.completeMission(missionId)) {
        missions.markMissionFinishForShow(missionId);
    } else {
        MsgMgr::getInstance()->showMsg("你的包袱空间不足。");
    }
}

void MovieShowMgr::forceFinishMission(int missionId) {
    MissionSystem::getInstance()->forceCheckComplete(missionId);
    finishMission(missionId);
}

void MovieShowMgr::reportPosition(int mapId) {
    // Fractions are cut off, so 3706.8 is sent as 3706.
    const int x = static_cast<int>(player().pos.x);
    const int y = static_cast<int>(player().pos.y);
    RequestHooks::instance->request(WSCommand::FORCE_POS, mapId, x, y, 1);
    RequestHooks::instance->request(WSCommand::MOVE, x, y);
}

void MovieShowMgr::sendPlayerPosForStay() { reportPosition(game().getCurrentMapId()); }

void MovieShowMgr::FinishReachPosMission(int missionId, int x, int y, int mapId) {
    // The position goes out before the arrival that depends on it. It is the one given in the
    // step, not the avatar's own.
    RequestHooks::instance->request(WSCommand::FORCE_POS, mapId, x, y, 1);
    RequestHooks::instance->request(WSCommand::ARRIVE_MISSION_PLACE, missionId);
    MissionSystem::getInstance()->arrivePlace(missionId);
}

void MovieShowMgr::addJiangYueYaCard() {
    RequestHooks::instance->send(formatRequest(WSCommand::ADD_RESIDENT_CARD));
    CharacterSystem::instance->unLockJiangYueYa();
}

void MovieShowMgr::setCardLeave(int cardId, bool leave) {
    if (CharacterCard* card = CharacterSystem::instance->getById(cardId)) {
        card->setCardLeaveSquad(leave);
    }
}

// Replaces the first old home building found and tells the server about the upgrade and its
// finish, in that order. Without such a building nothing is sent, so a repeat after the only one
// has been replaced does nothing.
void MovieShowMgr::ForXiufuzizhai() {
    GameMap* home = game().getMapById(kHomeMapId);
    if (!home) {
        return;
    }
    for (const auto& [id, object] : home->objectsOf(MapObjectKind::Building)) {
        auto* building = dynamic_cast<Building*>(object.get());
        if (building && building->buildingId == kOldHomeItemId) {
            building->setBuildingId(kRepairedHomeItemId);
            building->setPos(building->mapPos, true);
            RequestHooks::instance->request(WSCommand::UPGRADE_BUILDING, -1, kRepairRecipe, kHomeMapId, id, 0);
            RequestHooks::instance->request(WSCommand::UPGRADE_BUILDING_FINISH, 1);
            return;
        }
    }
}

// The end

void MovieShowMgr::setSpriteSetOfCard() {
    const CharacterCard* card = CharacterSystem::instance->getCurrentCard();
    // Card 12 gives "chr12"; with no active card the avatar gets "chr1".
    player().setSpriteSet(fmt::format("chr{}", card ? card->id : 1));
}

void MovieShowMgr::finishMovieShow() {
    setSpriteSetOfCard();
    // This and the tutorial's notice run while showType_ still names the show; it is cleared only
    // afterwards.
    player().onFinishMovieShow();
    guideMovieStopHandle();
    player().stopAutoActions();
    showType_ = 0;
    stepIndex_ = 1;
}

// The fades

void MovieShowMgr::fade(std::vector<Action> layerActions, float timer) {
    // Without a colour layer nothing is seen, but the timer below still runs and the show
    // continues.
    if (ColorLayer* layer = game().getLayerColor()) {
        layer->runAction(act::sequence(std::move(layerActions)));
    }
    // The timer runs on the map, so that a reset that drops the map drops the timer too.
    if (GameMap* map = game().currentMap) {
        map->scheduleOnce("movieShowFade", timer, [this] { goNextStep(); });
    }
}

// The screen is dark after 1.5 s and the timer fires at 2.01 s, so the next step can change the
// scene unseen.
void MovieShowMgr::blackAndWhiteFirstHalf() { fade({act::fadeIn(1.5f), act::delay(1)}, 2.01f); }

void MovieShowMgr::blackAndWhiteSecondHalf() { fade({act::fadeOut(1), act::delay(0.6f)}, 1.6f); }

void MovieShowMgr::blackAndWhite() {
    // The actions take 1.5 + 0.75 + 1 + 0.5 = 3.75 s; the timer resumes the show 0.26 s after they
    // end.
    fade({act::fadeIn(1.5f), act::delay(0.75f), act::fadeOut(1), act::delay(0.5f)}, 4.01f);
}

}  // namespace kyv
