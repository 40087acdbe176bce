/*
 * Creates the start-up loading screen but leaves its background and tip until showSpine is called.
 */
#include "core/screens/loading/LoadingView.h"

#include "engine/core/Random.h"

namespace kyv {

Ref<LoadingView> LoadingView::create() {
    return createView<LoadingView>("game/login/LoadingView.csb", {"plist/guide.plist"});
}

void LoadingView::setVisitPercentValue(float percent, const std::string& text) {
    setPercentValue(percent, text);
    for (const char* name : {"tarvelune_1", "Image_12", "Image_tips"}) {
        setShown(name, false);
    }
}

// The flag is cleared as it is read, so a repeated call adds no second tip.
void LoadingView::showSpine() {
    if (std::exchange(backgroundPending_, false)) {
        addTip();
        showIllustration(Random::shared().between(1, 3));
    }
}

}  // namespace kyv
