#pragma once

#include "foundation/ui/BaseView.h"

namespace kyv {

/// An NPC's five stages of friendship, one for each 100 of favour: each with its title and number, and those reached
/// marked, with their play button. Opened from the favour badge of the talk screen. Main thread.
class FriendShowView : public BaseView {
public:
    static constexpr int kStages = 5;
    static constexpr int kStagePoints = 100;

    static Ref<FriendShowView> create();

    /// Closes the view for NPC 0.
    void initData(int npcId);

protected:
    void initUI() override;
    void bindEvents() override;
};

}  // namespace kyv
