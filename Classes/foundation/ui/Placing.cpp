/*
 * Builds the labels and release handlers that screens make in code rather than load from a scene.
 */
#include "foundation/ui/Placing.h"

#include "foundation/labels/PLabel.h"

namespace kyv {

PLabel& addLabel(Node& parent, const std::string& text, float fontSize, Vec2 position, Vec2 anchor) {
    const Ref<PLabel> label = PLabel::create(text, fontSize);
    label->setTextColor(kBlack);
    label->setAnchor(anchor);
    label->setPosition(position);
    parent.addChild(label);
    // The parent holds the label from here on, so the reference is good only while it stays there.
    return *label;
}

void onReleaseOf(ui::Widget& widget, std::function<void()> action) {
    widget.setTouchEnabled(true);
    // Unlike the handlers of `BaseView`, this one checks no view: `action` must not outlive what
    // it captures.
    widget.setTouchHandler([action = std::move(action)](ui::Widget&, const Touch& touch) {
        if (touch.phase == TouchPhase::Ended) {
            action();
        }
    });
}

}  // namespace kyv
