#include "actors/npc/NPCBehavior.h"

namespace kyv {

void NPCBehavior::add(const NPCBehaviorTarget&) { NOT_BUILT("townsfolk"); }

void NPCBehavior::clean() { NOT_BUILT("townsfolk"); }

bool NPCBehavior::isInside(int) const {
    NOT_BUILT("townsfolk");
    return false;
}

}  // namespace kyv
