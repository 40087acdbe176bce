/*
 * Builds the single controller on first use and hands out its address.
 */
#include "actors/npc/BehaviorController.h"

namespace kyv {

BehaviorController* BehaviorController::getInstance() {
    static BehaviorController instance;
    return &instance;
}

}  // namespace kyv
