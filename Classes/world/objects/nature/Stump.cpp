/*
 * Shows a stump and fades it out after its death report. It leaves the map when the fade begins,
 * while the object itself lives on until the fade is over.
 */
#include "world/objects/nature/Stump.h"

#include "world/GameMap.h"

namespace kyv {

void Stump::setType(int treeItemId, int /*hp*/, int stage, int def) {
    stumpType = treeItemId;
    stumpStage = stage;
    stumpDef = def;
    stumpState = State::Standing;
    showFrame(fmt::format("tree_{}_{}_stump", treeItemId, stage + 1));
}

void Stump::update(float dt) {
    constexpr float kFadeSeconds = 0.5f;
    if (!isAttached()) {
        return;
    }
    if (stumpState == State::Standing && takeDeathReport()) {
        stumpState = State::Fading;
        animTimer = 0;
        afterPass([this] {
            if (parentMap) {
                parentMap->removeStump(mapCol, mapRow);
            }
        });
    }
    // The update that starts the fade also counts towards it. At 0.25 s the opacity is 127; the
    // lower bound of 0 covers a late last step.
    if (stumpState == State::Fading) {
        animTimer += dt;
        setOpacity(static_cast<int>(std::max(1 - animTimer / kFadeSeconds, 0.f) * 255));
        if (animTimer >= kFadeSeconds) {
            stumpState = State::Gone;
        }
    } else if (stumpState == State::Gone) {
        afterPass([this] { destroy(); });
    }
}

}  // namespace kyv
