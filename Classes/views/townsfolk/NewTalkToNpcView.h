#pragma once

#include "foundation/ui/BaseView.h"

namespace kyv {

/// A talk with an NPC. Main thread.
class NewTalkToNpcView : public BaseView {
public:
    void startTalkToNpc(int npcId);
    void loadScript(int scriptId);
};

}  // namespace kyv
