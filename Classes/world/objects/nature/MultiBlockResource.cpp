#include "world/objects/nature/MultiBlockResource.h"

#include "systems/visits/VisitSystem.h"
#include "world/GameMap.h"

namespace kyv {

void MultiBlockResource::loadDamageSpine(const std::string& folder) {
    loadSpine(fmt::format("spine/{}/{}", folder, resItemId), [this] { playSpine("level0", false); });
}

void MultiBlockResource::update(float dt) {
    constexpr float kCrumbleSeconds = 0.6f;
    if (!isInScene()) {
        return;
    }
    if (resState <= State::Hurt && takeDeathReport()) {
        resState = State::Broken;
    }
    switch (resState) {
        case State::Whole: break;
        case State::Hurt:
            animTimer -= dt;
            if (animTimer < 0) {
                resState = State::Whole;
            }
            break;
        case State::Broken:
            animTimer = 0;
            resState = State::Crumbling;
            afterPass([this] {
                playSpine("level2", false);
                if (parentMap) {
                    parentMap->removeMultiBlockResource(mapCol, mapRow);
                }
                if (!diedByOther) {
                    reportCleared(VisitSystem::instance->isGuest());
                }
            });
            break;
        case State::Crumbling:
            animTimer += dt;
            if (animTimer >= kCrumbleSeconds) {
                resState = State::Gone;
            }
            break;
        case State::Gone: afterPass([this] { destroy(); }); break;
    }
}

}  // namespace kyv
