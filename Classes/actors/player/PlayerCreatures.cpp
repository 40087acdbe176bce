// The avatar's dealings with fish, game, farm animals and the mines.

#include "actors/animals/PetObj.h"
#include "actors/player/Player.h"
#include "systems/items/Item.h"
#include "world/objects/animals/Animal.h"

namespace kyv {

void Player::crabcage(Item*) { NOT_BUILT("animals"); }
void Player::putHuntingTrap(Item*) { NOT_BUILT("animals"); }
void Player::cageRetrieveCallback() { NOT_BUILT("animals"); }
void Player::huntingtrapRetrieveCallback() { NOT_BUILT("animals"); }
void Player::harvestTool(int) { NOT_BUILT("animals"); }
void Player::knockAnimal() { NOT_BUILT("animals"); }

void Player::fire(Item*) { NOT_BUILT("mines"); }

bool Player::minePortalHandler() {
    NOT_BUILT("mines");
    return false;
}

}  // namespace kyv
