#pragma once

#include <map>
#include <mutex>

#include "foundation/Common.h"

namespace kyv {

struct NPCBehaviorTarget {
    int npcId = 0;
    int mapId = 0;
    int x = 0;  ///< The target cell's column.
    int y = 0;  ///< Its row.
};

/// The moves to new buildings that NPCs have yet to finish. The main thread and an NPC's step on an object worker
/// read it, under its own lock; the NPC is placed on its new map on the main thread.
class NPCBehavior {
public:
    /// Replaces a move of the same NPC that is pending.
    void add(const NPCBehaviorTarget& target);
    /// Whether the NPC has a move to another map yet to finish.
    bool isInside(int npcId) const;
    /// Puts the NPC at its target and forgets the move.
    void reachPos(int npcId);
    /// Puts the NPC at its target and keeps the move.
    void reachPosNoDelete(int npcId);
    /// Puts every NPC at its target at once, by ascending id, and forgets every move.
    void clean();

private:
    mutable std::mutex mutex_;
    std::map<int, NPCBehaviorTarget> targets_;
};

}  // namespace kyv
