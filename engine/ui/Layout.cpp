/*
 * Draws a container's background, the colour first and the picture stretched over it.
 */
#include "engine/ui/Layout.h"

#include "engine/render/Canvas.h"

namespace engine::ui {

Layout::Layout(Size size) {
    setAnchor({});
    Node::setSize(size);
}

void Layout::setBackgroundPicture(std::string_view picture) {
    // Setting the picture that is already shown skips the lookup.
    if (!backgroundPicture_ || backgroundPicture_->name != picture) {
        backgroundPicture_ = frames::picture(picture);
    }
}

void Layout::draw(Canvas& canvas) {
    canvas.fill({{}, size()}, backgroundColor_);
    if (backgroundPicture_) {
        canvas.nineSlice(*backgroundPicture_, {{}, size()}, backgroundPicture_->insets);
    }
}

}  // namespace engine::ui
