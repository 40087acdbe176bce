/*
 * Runs a tuft of grass from rustling to its removal. `reap` or a death report moves it to Cut, and
 * `update` then carries it through Crumbling to Gone. Map changes, sounds and destruction are
 * handed to `afterPass` instead of being run inside the state switch. The comparisons with Swaying
 * rely on the order of the states.
 */
#include "world/objects/nature/Grass.h"

#include "foundation/SoundSystem.h"
#include "systems/game/GameHooks.h"
#include "systems/missions/MissionSystem.h"
#include "systems/visits/VisitSystem.h"
#include "world/GameMap.h"

namespace kyv {

Ref<Grass> Grass::create() {
    Ref<Grass> grass = make<Grass>();
    GameHooks::instance->addUpdate(grass);
    return grass;
}

void Grass::setSize(int size) {
    grassSize = size;
    showFrame(fmt::format("grass_{}", size + 1));
}

// True means that the sickle is strong enough, not that the tuft fell: `hp` is read here but not
// lowered.
bool Grass::reap(float power) {
    if (def > power) {
        return false;
    }
    if (hp <= 0 && grassState <= State::Swaying) {
        grassState = State::Cut;
    }
    return true;
}

void Grass::update(float dt) {
    constexpr int kCutFrames = 4;
    if (!isInScene()) {
        return;
    }
    if (grassState <= State::Swaying && takeDeathReport()) {
        grassState = State::Cut;
    }
    switch (grassState) {
        case State::Idle:
            if (isPlayerMoving() && distanceToPlayer() < kTileSize &&
                mapId() == GameHooks::instance->getCurrentMapId()) {
                animTimer = 0;
                grassState = State::Swaying;
                afterPass([] { SoundSystem::instance->grassWalk(); });
            }
            break;
        case State::Swaying:
            animTimer += dt;
            setRotation(swayAngle(4.5f));
            // Waiting for an almost upright angle keeps the tuft from jerking when the rotation is
            // set to 0.
            if (animTimer > kSwaySeconds && std::abs(rotation()) < 0.5f) {
                setRotation(0);
                grassState = State::Idle;
            }
            break;
        case State::Cut:
            animTimer = 0;
            // Leaving Cut in the same update makes sure that `cut` is queued once.
            grassState = State::Crumbling;
            afterPass([this] { cut(); });
            break;
        case State::Crumbling:
            animTimer += dt;
            // Eight pictures a second: at 0.3 s the index is 2, so a tuft of size 0 shows
            // "grass_1_3". After half a second the four are used up.
            if (const int index = static_cast<int>(animTimer * 8); index < kCutFrames) {
                showFrame(fmt::format("grass_{}_{}", grassSize + 1, index + 1));
            } else {
                grassState = State::Gone;
            }
            break;
        case State::Gone: afterPass([this] { destroy(); }); break;
    }
}

void Grass::cut() {
    if (GameMap* map = parentMap) {
        const auto lock = map->lock();
        map->unregisterObject(MapObjectKind::Grass, objectId);
        if (MAPBLOCK* cell = map->getMapBlock(mapCol, mapRow)) {
            cell->clearOccupant();
        }
    }
    // A tuft felled by someone else earns no mission credit, but it still leaves the map and makes
    // its sound.
    if (!diedByOther) {
        if (VisitSystem::instance->isGuest()) {
            MissionSystem::getInstance()->guestReap(1);
        } else {
            MissionSystem::getInstance()->reap(1);
        }
    }
    SoundSystem::instance->grassDie();
}

}  // namespace kyv
