#pragma once

#include "foundation/Common.h"

namespace kyv {

struct NPCBehaviorTarget {
    int npcId = 0;
    int mapId = 0;
    int x = 0;
    int y = 0;
};

/// The moves to new buildings that NPCs have yet to finish. Main thread.
class NPCBehavior {
public:
    void add(const NPCBehaviorTarget& target);
    /// Whether the NPC has a move to another map yet to finish.
    bool isInside(int npcId) const;
    /// Puts every NPC at its target at once.
    void clean();
};

}  // namespace kyv
