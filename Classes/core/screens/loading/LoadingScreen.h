#pragma once

#include "foundation/ui/BaseView.h"

namespace kyv {

class PLabel;

/// What the two loading screens share: the bar with its rider, the illustration and the tip. Main thread.
class LoadingScreen : public BaseView {
public:
    /// `track` names the widget along whose width the rider travels.
    explicit LoadingScreen(std::string track) : track_(std::move(track)) {}

    /// The width that the full-screen pictures are drawn for, and what makes them fill a window that is wider.
    static constexpr float kBackdropWidth = 2340;
    static float backdropScale();

    /// Lays out the glyphs of every tip ahead, once, so that the screen's first frame need not.
    static void layOutTipsAhead();

    void setPercentValue(float percent, const std::string& text);
    void setPercentValue(int done, int total);

protected:
    void initUI() override;
    void bindEvents() override;

    static std::string randomTip();
    PLabel& addTip();
    /// `number` is 1 to 3.
    void showIllustration(int number);

private:
    std::string track_;
};

}  // namespace kyv
