#pragma once

#include "foundation/ui/BaseView.h"

namespace kyv {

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
