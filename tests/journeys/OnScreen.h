/*
 * Measures how much of given map areas a player can't see in the main view. One function walks the
 * HUD's node tree and gathers screen boxes; the other lays a grid of sample points over each area,
 * projects them to the screen and counts those outside the window or inside a box. Both read the
 * live stage and game, so the main view must exist before measuring.
 */
#pragma once

#include <vector>

#include "core/MainGame.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Stage.h"
#include "foundation/ui/BaseView.h"
#include "foundation/ui/UIViewMgr.h"

namespace kyv {

/// What the HUD shows, as boxes on the screen. A layer as large as half the window lies behind it all.
inline void collectHud(const Node& node, std::vector<Rect>& boxes) {
    // A hidden node ends the walk here, so its children add no boxes either.
    if (!node.isVisible()) {
        return;
    }
    for (const Ref<Node>& child : node.children()) {
        collectHud(*child, boxes);
    }
    const Camera* camera = Stage::get().cameraOf(node);
    if (!dynamic_cast<const ui::Widget*>(&node) || !camera || !node.isShowing()) {
        return;
    }
    const Rect box = node.worldBox();
    const Vec2 from = camera->worldToScreen(box.origin());
    const Vec2 to = camera->worldToScreen(box.origin() + Vec2{box.size().width, box.size().height});
    // Corners are sorted by min and abs, so the box keeps a positive size even if the camera flips
    // an axis.
    const Rect shown{{std::min(from.x, to.x), std::min(from.y, to.y)},
                     Size{std::abs(to.x - from.x), std::abs(to.y - from.y)}};
    // Both sides must be under half: a bar across the full width is left out however thin it is.
    if (shown.size().width < MainGame::instance->windowSize.width / 2 &&
        shown.size().height < MainGame::instance->windowSize.height / 2) {
        boxes.push_back(shown);
    }
}

/// How much of these areas of the map lies off the screen or under the HUD, from 0 to 1.
inline float hiddenPartOf(const std::vector<Rect>& areas) {
    std::vector<Rect> hud;
    collectHud(*UIViewMgr::getInstance()->getView<BaseView>(UINAME::Main), hud);
    const Size window = MainGame::instance->windowSize;
    constexpr int kSamples = 16;
    int hidden = 0;
    for (const Rect& area : areas) {
        for (int sample = 0; sample < kSamples * kSamples; ++sample) {
            // Column and row come from one counter: sample 35 is column 3, row 2.
            const Vec2 step = (Vec2{sample % kSamples, sample / kSamples} + kCenter) / kSamples;
            const Vec2 point = MainGame::instance->mapToScreen(
                area.origin() + Vec2{step.x * area.size().width, step.y * area.size().height});
            const bool offScreen = point.x < 0 || point.x > window.width || point.y < 0 || point.y > window.height;
            // A point under two boxes still counts once.
            hidden += offScreen || std::ranges::any_of(hud, [&](const Rect& box) { return box.contains(point); });
        }
    }
    // No areas counts as wholly hidden, so a check for 0 can't pass on an empty list. Areas weigh
    // the same whatever their size; with one area, a single hidden point gives 1/256.
    return areas.empty() ? 1 : static_cast<float>(hidden) / static_cast<float>(areas.size() * kSamples * kSamples);
}

}  // namespace kyv
