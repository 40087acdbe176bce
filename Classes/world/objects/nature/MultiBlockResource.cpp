/*
 * Holds what rocks and trunks share: the damage animation and the breaking up, whose states are
 * stepped by `BreakingStep`.
 */
#include "world/objects/nature/MultiBlockResource.h"

#include "systems/visits/VisitSystem.h"
#include "world/GameMap.h"
#include "world/objects/BreakingStep.h"

namespace kyv {

void MultiBlockResource::loadDamageSpine(const std::string& folder) {
    // The first animation waits in the callback because it needs the loaded spine.
    loadSpine(fmt::format("spine/{}/{}", folder, resItemId), [this] { playSpine("level0", false); });
}

void MultiBlockResource::update(float dt) {
    constexpr float kCrumbleSeconds = 0.6f;
    BreakingStep<MultiBlockResource>::run(
        *this, resState, dt, [](float timer) { return timer >= kCrumbleSeconds; },
        [this] {
            playSpine("level2", false);
            if (parentMap) {
                parentMap->removeMultiBlockResource(mapCol, mapRow);
            }
            // Only the player's own work is reported, as guest or as owner.
            if (!diedByOther) {
                reportCleared(VisitSystem::instance->isGuest());
            }
        });
}

}  // namespace kyv
