#pragma once

#include "foundation/ui/BaseView.h"

namespace kyv {

/// The side panel with the town's level and age. It slides in from the left. Main thread.
class CityInfoView : public BaseView {
public:
    static Ref<CityInfoView> create();

    void update(float dt) override;
    void closeAction();

protected:
    void initUI() override;
    void bindEvents() override;

private:
    static constexpr float kRefreshSeconds = 0.5f;

    void refresh();

    float refreshTime_ = kRefreshSeconds;
};

}  // namespace kyv
