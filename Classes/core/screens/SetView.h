/*
 * Declares the settings screen, whose sliders share one helper that takes the SoundSystem setter
 * as a member pointer.
 */
#pragma once

#include "foundation/ui/BaseView.h"

namespace kyv {

class SoundSystem;

/// Volumes and log-out. Main thread.
class SetView : public BaseView {
public:
    static Ref<SetView> create();

protected:
    void initUI() override;
    void bindEvents() override;

private:
    void setUpSlider(const std::string& kind, float volume, void (SoundSystem::*setVolume)(float, bool));
};

}  // namespace kyv
