/*
 * Starts a sway when the moving avatar's position meets the plant's view, then passes the skew on
 * to the part sprites until it settles.
 */
#include "world/objects/buildings/Bushdecor.h"

#include "actors/player/Player.h"

namespace kyv {

void Bushdecor::update(float dt) {
    Building::update(dt);
    if (!swaying_) {
        if (isPlayerMoving()) {
            const Vec2 player = Player::instance->pos;
            swaying_ = meetsView(player.x, player.x, player.y, player.y);
            animTimer = 0;
        }
        return;
    }
    animTimer += dt;
    const float angle = swayAngle(3);
    // Past kSwaySeconds the sway lasts until the angle falls below 0.5, which avoids a visible
    // snap.
    swaying_ = animTimer <= kSwaySeconds || std::abs(angle) >= 0.5f;
    setSkew({swaying_ ? angle : 0, 0});
    // The building's own node draws nothing.
    for (const Ref<Sprite>& part : getPartSprites()) {
        part->setSkew(skew());
    }
}

}  // namespace kyv
