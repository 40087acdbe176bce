#pragma once

#include "engine/scene/Stage.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollView.h"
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

/// The HUD's controls that take touches and lie in `box`, by name, but for those that `covered` tells out of play.
inline void collectHudControls(const Node& node, const Rect& box, const std::function<bool(const Rect&)>& covered,
                               std::vector<std::string>& found) {
    for (const Ref<Node>& child : node.children()) {
        if (!child->isVisible()) {
            continue;
        }
        const auto* control = dynamic_cast<const ui::Widget*>(child.get());
        const Rect shown = child->worldBox();
        if (control && control->isTouchEnabled() && !shown.empty() && shown.width < windowSize().width &&
            shown.height < windowSize().height && shown.intersects(box) && !covered(shown)) {
            found.push_back(child->name());
        }
        if (!dynamic_cast<const ui::ScrollView*>(child.get())) {
            collectHudControls(*child, box, covered, found);
        }
    }
}

/// The guide's floating tip shows, and lies neither on the HUD's controls, the quick bag among them, nor on what any
/// open screen shows: its window, the title on it and the window's parts.
inline void expectTheFloatingTipClear(Journey& journey) {
    const Node* tip = floatingGuideTip();
    ASSERT_NE(tip, nullptr) << "the guide's tip";
    const Rect box = tip->worldBox();
    EXPECT_FALSE(box.intersects(journey.showing("ScrollView_bag").worldBox())) << "the tip and the quick bag";
    const std::vector<Node*> screens = UIViewMgr::getInstance()->shownViews();
    ASSERT_THAT(screens, testing::Not(testing::IsEmpty()));
    const Size window = windowSize();
    // A control that an open screen's window, its title or a part of it covers is out of play while it is open.
    const auto covers = [&](const Node& part, const Rect& control) {
        const Rect shown = part.worldBox();
        return part.isVisible() && !shown.empty() && shown.width < window.width && shown.height < window.height &&
               shown.intersects(control);
    };
    const std::function<bool(const Node&, const Rect&)> coveredBelow = [&](const Node& node, const Rect& control) {
        return std::ranges::any_of(node.children(), [&](const Ref<Node>& part) {
            return covers(*part, control) || (part->isVisible() && coveredBelow(*part, control));
        });
    };
    const auto underTheScreens = [&](const Rect& control) {
        return std::ranges::any_of(screens, [&](const Node* screen) { return coveredBelow(*screen, control); });
    };
    std::vector<std::string> covered;
    collectHudControls(*UIViewMgr::getInstance()->getView(UINAME::Main), box, underTheScreens, covered);
    EXPECT_THAT(covered, testing::IsEmpty()) << "the HUD's controls under the tip";
    // Every window that shows, the one beneath the top screen too, its title ribbon and its parts at any depth; a
    // list's cells lie inside the list's own box.
    const std::function<void(const Node&)> expectApart = [&](const Node& node) {
        for (const Ref<Node>& part : node.children()) {
            if (!part->isVisible()) {
                continue;
            }
            const Rect shown = part->worldBox();
            if (!shown.empty() && shown.width < window.width && shown.height < window.height) {
                EXPECT_FALSE(box.intersects(shown)) << "the tip at " << box << " and the screen's " << part->name();
            }
            if (!dynamic_cast<const ui::ScrollView*>(part.get())) {
                expectApart(*part);
            }
        }
    };
    for (const Node* screen : screens) {
        expectApart(*screen);
    }
}

}  // namespace kyv
