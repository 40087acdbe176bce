/*
 * Keeps at most one pending move per NPC, keyed by id, and carries it out by spawning the NPC on
 * its target map. Lookups and changes take the lock, while placement works on copies after the
 * lock is released.
 */
#include "actors/npc/NPCBehavior.h"

#include <optional>
#include <vector>

#include "foundation/Tables.h"
#include "systems/game/GameHooks.h"
#include "world/GameMap.h"

namespace kyv {
namespace {

void place(const NPCBehaviorTarget& target) {
    GameMap* map = GameHooks::instance->getMapById(target.mapId);
    if (!map) {
        return log::warning("NPC {} stays where it is: its new map {} is not loaded", target.npcId, target.mapId);
    }
    map->spawnNpc(target.npcId, target.x, target.y);
}

}  // namespace

void NPCBehavior::add(const NPCBehaviorTarget& target) {
    const std::lock_guard lock(mutex_);
    targets_[target.npcId] = target;
}

bool NPCBehavior::isInside(int npcId) const {
    const std::lock_guard lock(mutex_);
    return targets_.contains(npcId);
}

void NPCBehavior::reachPosNoDelete(int npcId) {
    std::optional<NPCBehaviorTarget> target;
    {
        const std::lock_guard lock(mutex_);
        if (const NPCBehaviorTarget* pending = findValue(targets_, npcId)) {
            target = *pending;
        }
    }
    // Placing the NPC changes maps and registries: not under the lock that the NPCs' steps take.
    if (target) {
        place(*target);
    }
}

// The move stays listed until the placement is over, and is then forgotten even if the map was not
// loaded. The inner call locks the same non-recursive mutex, so the lock is taken only after it
// returns.
void NPCBehavior::reachPos(int npcId) {
    reachPosNoDelete(npcId);
    const std::lock_guard lock(mutex_);
    targets_.erase(npcId);
}

void NPCBehavior::clean() {
    std::vector<NPCBehaviorTarget> pending;
    {
        const std::lock_guard lock(mutex_);
        // Emptying the map in the same locked step that copies it leaves a move added during the
        // placements below pending.
        for (const auto& [id, target] : std::exchange(targets_, {})) {
            pending.push_back(target);
        }
    }
    for (const NPCBehaviorTarget& target : pending) {
        place(target);
    }
}

}  // namespace kyv
