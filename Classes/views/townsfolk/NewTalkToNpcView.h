#pragma once

#include "foundation/ui/BaseView.h"

namespace kyv {

/// A talk with an NPC. Main thread.
class NewTalkToNpcView : public BaseView {
public:
    void startTalkToNpc(int npcId);
    void loadScript(int scriptId);
    /// Plays the NPC's reaction to a gift: 0 liked, 1 plain, 2 disliked.
    void startTalkToNpcAfterGift(int npcId, int reaction);
    /// Whether the screen listed the mission as one of the ongoing, rather than one to take.
    bool isListedOngoing(int missionId) const;
};

}  // namespace kyv
