#pragma once

#include "actors/player/Player.h"
#include "engine/scene/Camera.h"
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

/// Where a node shows on the screen, through the camera that draws it: a sprite by its picture, without the picture's
/// empty border.
inline Rect shownOnScreen(const Node& node) {
    const auto* sprite = dynamic_cast<const Sprite*>(&node);
    const Rect drawn = sprite && sprite->frame() ? sprite->frame()->trimmedBox(node.size()) : Rect{{}, node.size()};
    const Rect box = node.transformToWorld().apply(drawn);
    const Camera* camera = Stage::get().cameraOf(node);
    if (!camera) {
        return box;
    }
    const Vec2 low = camera->worldToScreen(box.origin());
    const Vec2 high = camera->worldToScreen({box.maxX(), box.maxY()});
    return {Vec2{std::min(low.x, high.x), std::min(low.y, high.y)},
            Size{std::abs(high.x - low.x), std::abs(high.y - low.y)}};
}

/// The guide's floating tip shows over the world, and lies neither on the avatar nor on what shows over and around
/// it, those of `around` that show, nor on anything that the HUD shows.
inline void expectTheFloatingTipOverTheWorldClear(
    std::initializer_list<std::pair<std::string_view, const Node*>> around) {
    const Node* tip = floatingGuideTip();
    ASSERT_NE(tip, nullptr) << "the guide's tip";
    const Rect box = tip->worldBox();
    EXPECT_THAT(UIViewMgr::getInstance()->shownViews(), testing::IsEmpty()) << "over the world";
    EXPECT_FALSE(box.intersects(shownOnScreen(*Player::instance))) << "the tip at " << box << " and the avatar";
    for (const Ref<Node>& child : Player::instance->children()) {
        if (child->isVisible()) {
            EXPECT_FALSE(box.intersects(shownOnScreen(*child))) << "the tip and what the avatar shows over its head";
        }
    }
    for (const auto& [name, near] : around) {
        if (near && near->isShowing()) {
            EXPECT_FALSE(box.intersects(shownOnScreen(*near)))
                << "the tip at " << box << " and " << name << " at " << shownOnScreen(*near);
        }
    }
    const std::function<void(const Node&)> expectOffTheHud = [&](const Node& node) {
        for (const Ref<Node>& part : node.children()) {
            if (!part->isVisible()) {
                continue;
            }
            const Rect shown = part->worldBox();
            if (dynamic_cast<const ui::Widget*>(part.get()) && !shown.empty() && shown.width < windowSize().width / 2 &&
                shown.height < windowSize().height / 2) {
                EXPECT_FALSE(box.intersects(shown)) << "the tip at " << box << " and the HUD's " << part->name();
            }
            expectOffTheHud(*part);
        }
    };
    expectOffTheHud(*UIViewMgr::getInstance()->getView(UINAME::Main));
}

}  // namespace kyv
