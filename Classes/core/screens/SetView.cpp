/*
 * Shows the volume sliders and the log-out button. Both sliders go through setUpSlider, which
 * reads a gain from SoundSystem, shows it as a percentage and writes a changed one back through
 * the setter it was given.
 */
#include "core/screens/SetView.h"

#include "core/MainGame.h"
#include "engine/ui/Controls.h"
#include "foundation/SoundSystem.h"

namespace kyv {

Ref<SetView> SetView::create() { return createView<SetView>("game/set/SetView.csb"); }

void SetView::initUI() {
    adaptiveMaskLayer("panel_bg");
    setUpSlider("music", SoundSystem::instance->getBgmVolume(), &SoundSystem::setBgmVolume);
    setUpSlider("effect", SoundSystem::instance->getSeVolume(), &SoundSystem::setSeVolume);
}

void SetView::bindEvents() {
    onRelease("panel_bg", [this] { close(); });
    onTap("closeBtn", [this] { close(); });
    onTap("Image_exit", [] { MainGame::instance->loginOut(); });
}

void SetView::setUpSlider(const std::string& kind, float volume, void (SoundSystem::*setVolume)(float, bool)) {
    ui::Slider& slider = widget<ui::Slider>("Slider_" + kind);
    // Captured by value in onChanged below, since this local is gone by the time the slider moves.
    const auto show = [this, kind](float percent) { setText("Text_" + kind, fmt::format("{:.0f}", percent)); };
    // The margin keeps a stored 53 % from reading as 52 after its way through the gain's square.
    slider.setPercent(std::floor(volume * 100 + 0.001f));
    show(slider.percent());
    // A slider at 52.6 stores 0.53 and shows 53, so the label and the stored volume agree.
    slider.onChanged = [show, setVolume](float percent) {
        (SoundSystem::instance->*setVolume)(std::round(percent) / 100, true);
        show(std::round(percent));
    };
}

}  // namespace kyv
