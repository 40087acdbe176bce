/*
 * Plays the built-in cut-scenes from tables of step functions that share showType_ and stepIndex_,
 * which counts from 1 here. runBuiltIn picks the sequence by showType_, and the sequence hands its
 * table to runSequence, which runs the one step that stepIndex_ names. A typical scene darkens the
 * screen, places the avatar and the actors in the dark, lightens, talks and walks, then darkens
 * again to clear up. The last step resets both fields, except where one show hands over to
 * another: the opening leads into JiuZhuZhuangQi, and that into document 1.
 */
#include "actors/cutscenes/MovieShowMgr.h"
#include "actors/cutscenes/UnrealNpc.h"
#include "actors/player/Player.h"
#include "foundation/ui/UIViewMgr.h"
#include "systems/game/GameHooks.h"
#include "systems/game/RequestHooks.h"
#include "systems/missions/MissionSystem.h"
#include "views/townsfolk/NewTalkToNpcView.h"
#include "world/GameMap.h"

// The hand-written cut-scenes. Each step acts and returns whether the sequence goes on at once; otherwise a fade's
// timer, a talk's end or an arrival resumes it.

namespace kyv {
namespace {

constexpr float kLyingDepth = 2;
constexpr int kLyingOrder = 708;
// How long the actor of YueYaLiKai is seen walking off. This timer, not the actor's arrival,
// resumes that sequence.
constexpr float kLeaveSeconds = 1.8f;

// Requires Player::instance to be set; the built-in steps use the avatar without a check of their
// own.
Player& player() { return *Player::instance; }

void hudOff() { UIViewMgr::getInstance()->hideView(UINAME::Main, false); }

void completeMission(int missionId) { MissionSystem::getInstance()->completeMission(missionId); }

}  // namespace

// False for None and Document: a document is run by runStepByDoc, which counts its steps from 0.
bool MovieShowMgr::runBuiltIn() {
    switch (static_cast<MovieShowType>(showType_.load())) {
        case MovieShowType::ChuDaoChangLeZhen: ChuDaoChangLeZhen(); return true;
        case MovieShowType::JiuZhuZhuangQi: JiuZhuZhuangQi(); return true;
        case MovieShowType::SiLiaoFang: SiLiaoFang(); return true;
        case MovieShowType::HuoDeZhuangYuan: HuoDeZhuangYuan(); return true;
        case MovieShowType::XiuZhengZiZhai: XiuZhengZiZhai(); return true;
        case MovieShowType::BuyPet: BuyPet(); return true;
        case MovieShowType::QingChengDiTu: QingChengDiTu(); return true;
        case MovieShowType::YueYaLiKai: YueYaLiKai(); return true;
        default: return false;
    }
}

// Runs a single step. With stepIndex_ 3 it calls steps[2]; an index of 0 or past the end does
// nothing. A step that returns true goes straight on through goNextStep, so a step that has
// already started another show must return false, or the new show would be moved on as well.
void MovieShowMgr::runSequence(const std::vector<SequenceStep>& steps) {
    if (stepIndex_ >= 1 && stepIndex_ <= std::ssize(steps) && steps[stepIndex_ - 1](*this)) {
        goNextStep();
    }
}

// What the sequences share

MovieShowMgr::SequenceStep MovieShowMgr::talks(int scriptId, bool queued) {
    return [scriptId, queued](MovieShowMgr& shows) {
        shows.talk(scriptId, queued);
        return false;
    };
}

MovieShowMgr::SequenceStep MovieShowMgr::waits(void (MovieShowMgr::*operation)()) {
    return [operation](MovieShowMgr& shows) {
        (shows.*operation)();
        return false;
    };
}

// The scene must not change before the fade's timer resumes the show, which is why this step only
// waits and setsScene comes as a step of its own.
MovieShowMgr::SequenceStep MovieShowMgr::fadesOut() {
    return [](MovieShowMgr& shows) {
        hudOff();
        shows.blackAndWhiteFirstHalf();
        return false;
    };
}

MovieShowMgr::SequenceStep MovieShowMgr::setsScene(ScenePlace scene) {
    return [scene = std::move(scene)](MovieShowMgr& shows) {
        // Comes first because createUnrealNpc and setNpcVisible both work on the current map;
        // before this call they would act on the map the avatar is leaving.
        shows.putPlayerOn(scene.mapId, scene.x, scene.y);
        for (const ActorPlace& actor : scene.actors) {
            shows.addActor(actor.npcId, actor.x, actor.y, actor.dx, actor.dy);
        }
        if (scene.hidesNpcs) {
            for (const ActorPlace& actor : scene.actors) {
                shows.setNpcVisible(actor.npcId, false);
            }
        }
        player().setSpriteSet("chr1");
        shows.blackAndWhiteSecondHalf();
        return false;
    };
}

// Returns true without lightening the screen, so the sequence needs a blackAndWhiteSecondHalf step
// right after it.
MovieShowMgr::SequenceStep MovieShowMgr::clearsScene(bool showsNpcs) {
    return [showsNpcs](MovieShowMgr& shows) {
        if (showsNpcs) {
            shows.removeActorsAndShowNpcs();
        } else {
            shows.removeActors(true);
        }
        shows.setSpriteSetOfCard();
        return true;
    };
}

// The queued form opens the view later, so the script is loaded in its callback, which holds its
// own copy of scriptId. The direct form has the view at hand and loads the script at once.
void MovieShowMgr::talk(int scriptId, bool queued) {
    UIViewMgr& views = *UIViewMgr::getInstance();
    if (queued) {
        return views.showViewFromThread(UINAME::NewTalkToNpc, [scriptId](Node* view) {
            if (auto* talk = dynamic_cast<NewTalkToNpcView*>(view)) {
                talk->loadScript(scriptId);
            }
        });
    }
    if (auto* view = views.showView<NewTalkToNpcView>(UINAME::NewTalkToNpc)) {
        view->loadScript(scriptId);
    }
}

void MovieShowMgr::putPlayerOn(int mapId, int x, int y) {
    GameHooks& game = *GameHooks::instance;
    // The map is switched before game.currentMap is read for the avatar, and the camera is updated
    // last, once the avatar has its new place.
    game.setCurrentMap(mapId);
    player().setMap(game.currentMap);
    player().setPos({static_cast<float>(x), static_cast<float>(y)});
    game.updateCamera();
}

// Null when no actor could be made; setsScene then simply plays on without it.
UnrealNpc* MovieShowMgr::addActor(int npcId, int x, int y, int dx, int dy) {
    UnrealNpc* actor = createUnrealNpc(npcId, x, y);
    if (actor) {
        actor->setDirection(dx, dy);
    }
    return actor;
}

void MovieShowMgr::removeActorsAndShowNpcs() {
    // The NPC ids are read from the actors themselves, so the map's NPCs have to be shown before
    // removeActors empties the list.
    for (const Ref<UnrealNpc>& actor : unrealNpcs_) {
        setNpcVisible(actor->npcId, true);
    }
    removeActors(true);
}

// Pass 0 when the avatar has not been moved to another place, as YueYaLiKai does; nothing is then
// reported. The show type is cleared before the position is sent and the HUD returns.
void MovieShowMgr::endSequence(int mapId) {
    player().stopAutoActions();
    showType_ = 0;
    stepIndex_ = 1;
    if (mapId != 0) {
        reportPosition(mapId);
    }
    openUIButtonLayer();
}

/// Walks the first scripted NPC, facing that way, and waits for it; an empty list waits for nothing.
bool MovieShowMgr::walkFirstActor(int dx, int dy, int x, int y) {
    // With no actor nobody would arrive to resume the show, so the caller's step has to go on at
    // once.
    if (unrealNpcs_.empty()) {
        return true;
    }
    unrealNpcs_.front()->setDirection(dx, dy);
    unrealNpcs_.front()->moveToPos(static_cast<float>(x), static_cast<float>(y));
    return false;
}

// The opening: the avatar comes to on the meadow, and wakes in the rescuers' hut

void MovieShowMgr::ChuDaoChangLeZhen() {
    static const std::vector<SequenceStep> kSteps{
        [](MovieShowMgr&) {
            hudOff();
            GameHooks::instance->setCurrentMap(6);
            player().setMap(GameHooks::instance->currentMap);
            player().setPos({3100, 5060});
            // The avatar walks from x 3100 to 3706 and its arrival resumes the show. The chief
            // later appears at the same x and walks from y 4555 to 4870, stopping 190 short of the
            // avatar at y 5060.
            player().moveToPositionSlowly(3706, 5060);
            return false;
        },
        talks(777),
        [](MovieShowMgr&) {
            player().fallDownMovieShow();
            return false;
        },
        [](MovieShowMgr& shows) {
            if (UnrealNpc* chief = shows.createUnrealNpc(6, 3706, 4555)) {
                chief->moveToPos(3706, 4870);
                return false;
            }
            // Without the chief there is no arrival to wait for.
            return true;
        },
        talks(778, true),
        waits(&MovieShowMgr::blackAndWhiteFirstHalf),
        [](MovieShowMgr& shows) {
            shows.removeActors(false);
            player().stopAutoActions();
            // Type and index are both set before the call, because JiuZhuZhuangQi runs the step
            // that stepIndex_ names. The result is false so that the outer runSequence does not
            // advance the sequence just begun.
            shows.showType_ = static_cast<int>(MovieShowType::JiuZhuZhuangQi);
            shows.stepIndex_ = 1;
            shows.JiuZhuZhuangQi();
            return false;
        },
    };
    runSequence(kSteps);
}

// Has no opening fade of its own: when it follows the opening, the screen is already dark and step
// 1 only lightens it. An index above 4 is brought back to 4, so 6 runs the handover.
void MovieShowMgr::JiuZhuZhuangQi() {
    static const std::vector<SequenceStep> kSteps{
        [](MovieShowMgr& shows) {
            shows.putPlayerOn(116, 2066, 538);
            player().setZ(kLyingDepth);
            player().setState(Player::PlayerState::LIE_EYE);
            player().setLocalOrder(kLyingOrder);
            shows.addActor(9, 1595, 602, 1, 0);
            // Only NPC 9 is hidden on the map, so the last step brings back 9 alone and does not
            // use removeActorsAndShowNpcs, which would also touch 6 and 1.
            shows.setNpcVisible(9, false);
            shows.addActor(6, 1455, 714, 1, 0);
            shows.addActor(1, 1723, 728, 0, -1);
            shows.blackAndWhiteSecondHalf();
            return false;
        },
        talks(779, true),
        waits(&MovieShowMgr::blackAndWhiteFirstHalf),
        [](MovieShowMgr& shows) {
            // Undoes the lying state of step 1 before the document takes over the avatar.
            player().setState(Player::PlayerState::IDLE);
            shows.removeActors(true);
            shows.setNpcVisible(9, true);
            player().stopAutoActions();
            // Documents count from 0, unlike the sequences. Type, document and index must all be
            // in place before runStepByDoc, which starts on them immediately.
            shows.stepIndex_ = 0;
            shows.showType_ = static_cast<int>(MovieShowType::Document);
            shows.docId_ = 1;
            shows.runStepByDoc();
            return false;
        },
    };
    // Any step past the third hands over to the document.
    stepIndex_ = std::min<std::int8_t>(stepIndex_, 4);
    runSequence(kSteps);
}

// The feed shop on map 2

void MovieShowMgr::SiLiaoFang() {
    static const std::vector<SequenceStep> kSteps{
        fadesOut(),
        setsScene({2, 6595, 4304, {{15, 7100, 4700, 1, 0}}}),
        talks(788),
        [](MovieShowMgr& shows) { return shows.walkFirstActor(0, -1, 7100, 4400); },
        talks(789),
        waits(&MovieShowMgr::blackAndWhiteFirstHalf),
        clearsScene(false),
        waits(&MovieShowMgr::blackAndWhiteSecondHalf),
        [](MovieShowMgr& shows) {
            completeMission(197);
            shows.endSequence(2);
            return false;
        },
    };
    runSequence(kSteps);
}

// The sequences that no show type starts

void MovieShowMgr::HuoDeZhuangYuan() {
    // Step 1 sets the scene and plays only the lightening half of the fade, without hiding the
    // HUD, so it fits a screen that is dark already. The third step does nothing and lets the two
    // talks follow each other.
    static const std::vector<SequenceStep> kSteps{
        [](MovieShowMgr& shows) {
            shows.putPlayerOn(5, 6500, 4040);
            shows.addActor(1, 6800, 4060, -1, 0);
            shows.blackAndWhiteSecondHalf();
            return false;
        },
        talks(780),
        [](MovieShowMgr&) { return true; },
        talks(781),
        waits(&MovieShowMgr::blackAndWhiteFirstHalf),
        [](MovieShowMgr& shows) {
            shows.removeActors(true);
            return true;
        },
        waits(&MovieShowMgr::blackAndWhiteSecondHalf),
        [](MovieShowMgr& shows) {
            completeMission(213);
            shows.endSequence(5);
            return false;
        },
    };
    runSequence(kSteps);
}

// The full fade between talks 783 and 784 changes nothing in the scene; it only separates the two
// talks.
void MovieShowMgr::XiuZhengZiZhai() {
    static const std::vector<SequenceStep> kSteps{
        fadesOut(),
        setsScene({2, 6595, 4304, {{2, 6912, 4324, -1, 0}}}),
        talks(782),
        [](MovieShowMgr& shows) { return shows.walkFirstActor(0, -1, 6912, 4224); },
        talks(783),
        waits(&MovieShowMgr::blackAndWhite),
        talks(784),
        waits(&MovieShowMgr::blackAndWhiteFirstHalf),
        clearsScene(false),
        waits(&MovieShowMgr::blackAndWhiteSecondHalf),
        [](MovieShowMgr& shows) {
            // Does the work of endSequence by hand because the mission is completed between
            // clearing showType_ and reporting the position. In SiLiaoFang completeMission runs
            // while the show type is still set.
            player().stopAutoActions();
            shows.showType_ = 0;
            shows.stepIndex_ = 1;
            completeMission(2);
            shows.reportPosition(2);
            shows.openUIButtonLayer();
            return false;
        },
    };
    runSequence(kSteps);
}

// Both walks move the first actor, NPC 15 if it could be made: from x 8133 to 7600 and then back
// to 7900. The order of the actors in setsScene therefore matters.
void MovieShowMgr::BuyPet() {
    static const std::vector<SequenceStep> kSteps{
        fadesOut(),
        setsScene({3, 8540, 3253, {{15, 8133, 3406, 1, 0}, {16, 8400, 3406, -1, 0}}, true}),
        talks(785),
        [](MovieShowMgr& shows) { return shows.walkFirstActor(-1, 0, 7600, 3406); },
        talks(786),
        [](MovieShowMgr& shows) { return shows.walkFirstActor(1, 0, 7900, 3406); },
        talks(787),
        waits(&MovieShowMgr::blackAndWhiteFirstHalf),
        clearsScene(true),
        waits(&MovieShowMgr::blackAndWhiteSecondHalf),
        [](MovieShowMgr& shows) {
            shows.endSequence(3);
            return false;
        },
    };
    runSequence(kSteps);
}

void MovieShowMgr::QingChengDiTu() {
    static const std::vector<SequenceStep> kSteps{
        fadesOut(),
        setsScene({106, 1550, 2800, {{3, 1408, 2350, 1, 0}}, true}),
        [](MovieShowMgr&) {
            player().moveToPositionSlowly(1550, 2432);
            return false;
        },
        talks(790),
        [](MovieShowMgr& shows) {
            shows.addActor(18, 1828, 2800, 1, 0);
            // The newcomer is expected at index 1, behind the actor that setsScene added. If
            // either could not be made there are fewer than two, and the step goes on without a
            // walk.
            if (shows.unrealNpcs_.size() < 2) {
                return true;
            }
            shows.unrealNpcs_[1]->setDirection(0, -1);
            shows.unrealNpcs_[1]->moveToPos(1828, 2432);
            return false;
        },
        talks(791),
        waits(&MovieShowMgr::blackAndWhiteFirstHalf),
        [](MovieShowMgr& shows) {
            shows.removeActors(true);
            // Only NPC 3 was hidden by setsScene. Actor 18 joined later without hiding anything,
            // so removeActorsAndShowNpcs would reach an NPC that this show never hid.
            shows.setNpcVisible(3, true);
            shows.setSpriteSetOfCard();
            return true;
        },
        waits(&MovieShowMgr::blackAndWhiteSecondHalf),
        [](MovieShowMgr& shows) {
            constexpr int kMission = 232;
            RequestHooks::instance->taskDialogue(1, 3, kMission);
            MissionSystem::getInstance()->forceCheckComplete(kMission);
            completeMission(kMission);
            shows.endSequence(106);
            return false;
        },
    };
    runSequence(kSteps);
}

void MovieShowMgr::YueYaLiKai() {
    static const std::vector<SequenceStep> kSteps{
        [](MovieShowMgr& shows) {
            hudOff();
            shows.blackAndWhite();
            return false;
        },
        [](MovieShowMgr& shows) {
            GameHooks::instance->updateCamera();
            // The actor appears beside the avatar wherever that stands: at (1000, 2000) it would
            // come on at (1158, 2020). The avatar is not moved in this sequence.
            const Vec2 at = player().pos + Vec2{158, 20};
            shows.createUnrealNpc(18, static_cast<int>(at.x), static_cast<int>(at.y));
            shows.setNpcVisible(18, false);
            player().setSpriteSet("chr1");
            return true;
        },
        talks(792),
        [](MovieShowMgr& shows) {
            GameMap* map = GameHooks::instance->currentMap;
            if (shows.unrealNpcs_.empty() || !map) {
                return true;
            }
            UnrealNpc& actor = *shows.unrealNpcs_.front();
            actor.setDirection(1, 0);
            // Walks without resuming the show on arrival; the timer below does that, so the two
            // cannot both advance it.
            actor.moveToPosAsyn(actor.mapPos.x + 500, actor.mapPos.y);
            map->scheduleOnce("movieShowLeave", kLeaveSeconds, [&shows] {
                if (!shows.unrealNpcs_.empty()) {
                    shows.unrealNpcs_.front()->setVisible(false);
                }
                // Runs before goNextStep, so that the actor is gone and the map's NPC 18 is back
                // when the last talk opens.
                shows.removeActorsAndShowNpcs();
                shows.goNextStep();
            });
            return false;
        },
        [](MovieShowMgr& shows) {
            shows.setSpriteSetOfCard();
            shows.talk(793, false);
            return false;
        },
        [](MovieShowMgr& shows) {
            shows.endSequence(0);
            return false;
        },
    };
    runSequence(kSteps);
}

}  // namespace kyv
