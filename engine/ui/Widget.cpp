/*
 * Settles where a touch lies and which phase a widget gets to see. A screen point goes through the
 * camera that draws the widget into the world, then through the inverse transform of the widget
 * and of each clipping ancestor. deliver() turns that answer into the pressed state and the final
 * phase, which touched() receives first and the handler second.
 */
#include "engine/ui/Widget.h"

#include "engine/render/Canvas.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Stage.h"

namespace engine::ui {
namespace {

bool covers(const Node& node, const Rect& own, Vec2 world) {
    const Affine transform = node.transformToWorld();
    // A transform without an inverse, such as a scale of zero, covers no point, so invertible() is
    // asked before inverse() is used.
    return transform.invertible() && !own.empty() && own.contains(transform.inverse().apply(world));
}

}  // namespace

Widget::Widget() {
    setAnchor(kCenter);
    setTintsChildren(true);
}

void Widget::setTouchHandler(TouchHandler handler) {
    handler_ = handler ? std::make_shared<TouchHandler>(std::move(handler)) : nullptr;
}

bool Widget::hitTest(Vec2 screen) const {
    const Camera* camera = Stage::get().cameraOf(*this);
    if (!camera) {
        return false;
    }
    const Vec2 world = camera->screenToWorld(screen);
    if (!covers(*this, touchArea(), world)) {
        return false;
    }
    for (const Node* ancestor = parent(); ancestor; ancestor = ancestor->parent()) {
        const auto* widget = dynamic_cast<const Widget*>(ancestor);
        if (widget && widget->clipsChildren() && !covers(*widget, {{}, widget->size()}, world)) {
            return false;
        }
    }
    return true;
}

Vec2 Widget::screenToLocal(Vec2 screen) const {
    const Camera* camera = Stage::get().cameraOf(*this);
    return toLocal(camera ? camera->screenToWorld(screen) : screen);
}

bool Widget::beginClip(Canvas& canvas) {
    if (clipsChildren()) {
        canvas.clipToRect({{}, size()});
    }
    return clipsChildren();
}

void Widget::deliver(const Touch& given) {
    if (!isInScene()) {
        pressed_ = false;
        return;
    }
    Touch touch = given;
    const bool inside = touch.phase != TouchPhase::Cancelled && hitTest(touch.position);
    if (touch.phase == TouchPhase::Ended && !inside) {
        touch.phase = TouchPhase::Cancelled;
    }
    pressed_ = inside && touch.phase != TouchPhase::Ended;
    // The widget's own reaction may take it out of the scene, so isInScene() is asked again before
    // the handler runs.
    touched(touch);
    // The copy keeps a handler alive that replaces itself.
    if (const std::shared_ptr<TouchHandler> handler = handler_; handler && isInScene()) {
        (*handler)(*this, touch);
    }
}

}  // namespace engine::ui
