#include "views/common/RoundPortrait.h"

#include "engine/scene/Shapes.h"
#include "engine/ui/Image.h"
#include "foundation/ui/Placing.h"

namespace kyv {
namespace {
constexpr int kPortraitTag = 1;
}

StencilClip& showRoundPortrait(Node& frame, std::string_view picture, float radius, float scale) {
    frame.removeChildByTag(kPortraitTag);
    const Ref<ShapeNode> circle = make<ShapeNode>();
    circle->fillCircle(frame.size().center(), radius, kWhite);
    StencilClip& clip = frame.add<StencilClip>(circle);
    clip.setTag(kPortraitTag);
    addAt<ui::Image>(clip, frame.size().center(), kCenter, picture).setScale(scale);
    return clip;
}

}  // namespace kyv
