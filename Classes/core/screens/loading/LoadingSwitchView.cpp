#include "core/screens/loading/LoadingSwitchView.h"

#include "engine/core/Random.h"
#include "foundation/labels/PLabel.h"

namespace kyv {

Ref<LoadingSwitchView> LoadingSwitchView::create() {
    return createView<LoadingSwitchView>("game/login/LoadingSwitch.csb");
}

void LoadingSwitchView::initUI() {
    LoadingScreen::initUI();
    PLabel& tip = addTip();
    tip.runAction(act::sequence({act::delay(3), act::call([&tip] { tip.setString(randomTip()); })}));
    // The second illustration is the one that the game starts on.
    const int number = Random::shared().between(1, 3);
    showIllustration(number == 2 ? 1 : number);
}

}  // namespace kyv
