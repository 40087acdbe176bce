#pragma once

#include "actors/npc/NPCBehavior.h"
#include "foundation/Common.h"

namespace kyv {

/// Owns the NPCs' pending moves. Main thread.
class BehaviorController {
public:
    static BehaviorController* getInstance();

    NPCBehavior* getNPCBehavior() { return &behavior_; }
    void clean() { behavior_.clean(); }

private:
    NPCBehavior behavior_;
};

}  // namespace kyv
