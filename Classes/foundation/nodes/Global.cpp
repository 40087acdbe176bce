/*
 * Saves a picture of the stage and, if that worked, lays it over the interface layer; a small
 * distance helper sits beside it.
 */
#include "foundation/nodes/Global.h"

#include "engine/scene/Sprite.h"
#include "engine/scene/Stage.h"
#include "foundation/ui/Placing.h"
#include "foundation/ui/UIViewMgr.h"

namespace kyv {

void Global::renderScreenShot() {
    Stage::get().captureToFile(
        "ScreenShot.png", [center = windowSize().center()](bool saved, const std::filesystem::path& file) {
            if (!saved) {
                return log::warning("Capture screen failed.");
            }
            // The cache would give the shot before this one.
            textures::drop(file.string());
            // The centre was worked out when the capture was asked for. At this scale a shot 1920
            // wide appears 576 wide.
            addAt<Sprite>(*UIViewMgr::getInstance()->getUILayer(), center, kCenter, file.string()).setScale(0.3f);
        });
}

float Global::getDistance(Vec2 a, Vec2 b) { return a.distanceTo(b); }

}  // namespace kyv
