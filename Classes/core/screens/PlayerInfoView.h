#pragma once

#include "foundation/ui/BaseView.h"

namespace kyv {

/// Opens the squad screen, or toasts why it cannot open now (no home yet, fishing, in a mine). Returns whether it
/// opened. The player's panel and the town panel's "btn_duiwu" both open it so. Main thread.
bool openSquadScreen();

/// The player's panel, behind the HUD's town button. Main thread.
class PlayerInfoView : public BaseView {
public:
    static Ref<PlayerInfoView> create();

    void initData();
    /// Copies the HUD's red points.
    void updateRedPoint();
    /// Passes the friend coins' red point on to the friends view, when that is open.
    void subRedPointHandle();
    void update(float dt) override;

    // Tutorials fill these. Each runs once, with its button.
    std::function<void()> collectionGuideCallBack;
    std::function<void()> squadGuideCallBack;
    std::function<void()> achievementGuideCallBack;

protected:
    void initUI() override;
    void bindEvents() override;

private:
    void bindButtons();
    void openSquads();
    void updateData();
};

}  // namespace kyv
