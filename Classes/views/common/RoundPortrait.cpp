/*
 * Clips a node to a circle in the middle of a frame. The overload for a picture builds a centred
 * image and hands it to the one for a node.
 */
#include "views/common/RoundPortrait.h"

#include "engine/scene/Shapes.h"
#include "engine/ui/Image.h"
#include "foundation/ui/Placing.h"

namespace kyv {
namespace {
constexpr int kPortraitTag = 1;
}

StencilClip& showRoundPortrait(Node& frame, Node& content, float radius) {
    // The old portrait goes first, so that the tag names a single child.
    frame.removeChildByTag(kPortraitTag);
    const Ref<ShapeNode> circle = make<ShapeNode>();
    circle->fillCircle(frame.size().center(), radius, kWhite);
    StencilClip& clip = frame.add<StencilClip>(circle);
    clip.setTag(kPortraitTag);
    clip.addChild(&content);
    return clip;
}

StencilClip& showRoundPortrait(Node& frame, std::string_view picture, float radius, float scale) {
    // This reference keeps the image alive until the clip takes it as a child.
    const Ref<ui::Image> image = make<ui::Image>(picture);
    image->setAnchor(kCenter);
    image->setPosition(frame.size().center());
    image->setScale(scale);
    return showRoundPortrait(frame, *image, radius);
}

}  // namespace kyv
