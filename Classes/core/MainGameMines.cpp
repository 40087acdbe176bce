/*
 * Forwards the hit colour to the player, if there is one, and mine notices to the free function.
 */
#include "actors/player/MineNotice.h"
#include "actors/player/Player.h"
#include "core/MainGame.h"

namespace kyv {

void MainGame::playerHitColor() {
    if (Player::instance) {
        Player::instance->playerHitColor();
    }
}

// Without the kyv:: the member would call itself.
void MainGame::showMineNotice(const std::string& text) { kyv::showMineNotice(text); }

}  // namespace kyv
