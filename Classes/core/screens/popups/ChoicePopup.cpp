/*
 * Hides all three buttons at first and links them to their stored answers, leaving it to a
 * subclass to show the ones it needs.
 */
#include "core/screens/popups/ChoicePopup.h"

namespace kyv {

void ChoicePopup::initUI() {
    adaptiveMaskLayer("panel_bg");
    setShown("oneBtn", false);
    showTwoButtons(false);
}

void ChoicePopup::bindEvents() {
    bindButton("enter", ok_);
    bindButton("cancel", no_);
    bindButton("oneBtn", one_);
    onRelease("panel_bg", [this] { answer({}); });
}

void ChoicePopup::showTwoButtons(bool shown) {
    setShown("enter", shown);
    setShown("cancel", shown);
}

}  // namespace kyv
