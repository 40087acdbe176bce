/*
 * Keeps an image's size in step with its frame until a size is forced, and draws the frame to fill
 * that size or to fit inside it.
 */
#include "engine/ui/Image.h"

#include "engine/render/Canvas.h"

namespace engine::ui {

Image::Image(std::string_view picture) { setPicture(picture); }

void Image::setPicture(std::string_view picture) {
    if (!frame_ || frame_->name != picture) {
        setFrame(frames::picture(picture));
    }
}

void Image::setFrame(SpriteFrame* frame) {
    frame_ = frame;
    if (frame && !sizeForced_) {
        // Calls the base directly, since this class's own setSize would mark the size as forced.
        Node::setSize(frame->size);
    }
}

void Image::setSize(Size size) {
    sizeForced_ = true;
    Node::setSize(size);
}

void Image::useOwnSize() {
    sizeForced_ = false;
    setFrame(frame_);
}

void Image::draw(Canvas& canvas) {
    if (frame_) {
        drawPicture(canvas, *frame_);
    }
}

void Image::drawPicture(Canvas& canvas, const SpriteFrame& frame, Color color) const {
    const Size room = size();
    if (keepsAspect_ && frame.size.width > 0 && frame.size.height > 0) {
        // The smaller ratio wins: 100 by 50 in a room of 300 by 100 doubles to 200 by 100.
        const Size fitted = frame.size * std::min(room.width / frame.size.width, room.height / frame.size.height);
        return canvas.frame(frame, {room.center() - fitted.center(), fitted}, color);
    }
    canvas.nineSlice(frame, {{}, room}, frame.insets, color);
}

}  // namespace engine::ui
