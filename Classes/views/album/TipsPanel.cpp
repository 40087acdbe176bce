/*
 * Builds the tips picture in two variants, one bare and one that can carry a tap layer for closing
 * it; both call the virtual initUI last, once the children exist.
 */
#include "views/album/TipsPanel.h"

#include "engine/scene/Stage.h"
#include "engine/ui/Image.h"
#include "engine/ui/Layout.h"
#include "foundation/ui/Placing.h"

namespace kyv {
namespace {

constexpr std::string_view kTipsPicture = "tips/22064.png";

}  // namespace

Ref<TipsPanel> TipsPanel::create(int, int, float scale) {
    Ref<TipsPanel> panel = make<TipsPanel>();
    auto& picture = addAt<ui::Image>(*panel, {}, {0.1f, 0}, kTipsPicture);
    picture.setScale(scale);
    panel->initUI();
    return panel;
}

Ref<TipsPanel> TipsPanel::create(int, float scale, bool withCloser) {
    Ref<TipsPanel> panel = make<TipsPanel>();
    if (withCloser) {
        auto& closer = addAt<ui::Layout>(*panel, {}, kCenter);
        closer.setSize(windowSize());
        // Under a parent scaled by `scale` the factor cancels out: at 0.5 the layer is scaled by 4
        // and covers twice the window.
        closer.setScale(2 / scale);
        TipsPanel* owner = panel.get();
        // A raw pointer, because a Ref held by the panel's own child would form a cycle.
        onReleaseOf(closer, [owner] { owner->removeFromParent(); });
    }
    auto& picture = addAt<ui::Image>(*panel, {}, {0, 0}, kTipsPicture);
    picture.setZ(-100);
    picture.setScale(1 / scale);
    picture.setTouchEnabled(true);
    panel->initUI();
    return panel;
}

}  // namespace kyv
