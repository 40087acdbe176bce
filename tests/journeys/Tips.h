#pragma once

#include "engine/scene/Stage.h"
#include "engine/ui/Image.h"
#include "foundation/ui/UIViewMgr.h"
#include "tests/support/game/Journey.h"

namespace kyv {

/// The floating tip that a context guide says, on the upper layer, or null while none shows.
inline const Node* floatingGuideTip() {
    for (const Ref<Node>& child : UIViewMgr::getInstance()->getUIUPLayer()->children()) {
        const auto* bubble = dynamic_cast<const ui::Image*>(child.get());
        if (bubble && bubble->isVisible() && bubble->frame() && bubble->frame()->name == "guide/tishi_suo.png") {
            return bubble;
        }
    }
    return nullptr;
}

/// The guide's floating tip shows, and lies neither on the HUD's quick bag nor on what the top screen shows: its
/// window, the title on it and the window's parts.
inline void expectTheFloatingTipClear(Journey& journey) {
    const Node* tip = floatingGuideTip();
    ASSERT_NE(tip, nullptr) << "the guide's tip";
    const Rect box = tip->worldBox();
    EXPECT_FALSE(box.intersects(journey.showing("ScrollView_bag").worldBox())) << "the tip and the quick bag";
    const Node* screen = UIViewMgr::getInstance()->topView();
    ASSERT_NE(screen, nullptr);
    const Size window = windowSize();
    const auto expectApart = [&](const Node& part) {
        const Rect shown = part.worldBox();
        if (part.isVisible() && shown.width < window.width && shown.height < window.height) {
            EXPECT_FALSE(box.intersects(shown)) << "the tip at " << box << " and the screen's " << part.name();
        }
    };
    for (const Ref<Node>& part : screen->children()) {
        expectApart(*part);
        if (!part->isVisible()) {
            continue;
        }
        for (const Ref<Node>& inPart : part->children()) {
            expectApart(*inPart);
        }
    }
}

}  // namespace kyv
