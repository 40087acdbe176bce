/*
 * Keeps the node's size and anchor in step with its frame, and draws the frame as one textured
 * quad, mirrored on request.
 */
#include "engine/scene/Sprite.h"

#include "engine/render/Canvas.h"

namespace engine {

Sprite::Sprite() { setAnchor(kCenter); }
Sprite::Sprite(SpriteFrame* frame) : Sprite() { setFrame(frame); }
Sprite::Sprite(std::string_view picture) : Sprite() { setFrame(picture); }

void Sprite::setFrame(SpriteFrame* frame) {
    if (frame == frame_) {
        return;
    }
    frame_ = frame;
    if (frame) {
        Node::setSize(frame->size);
        setAnchor(frame->anchor.value_or(anchor()));
    }
}

void Sprite::setFrame(std::string_view picture) {
    if (!frame_ || frame_->name != picture) {
        setFrame(frames::picture(picture));
    }
}

void Sprite::draw(Canvas& canvas) {
    if (!frame_ || !frame_->texture) {
        return;
    }
    Rect area = frame_->trimmedBox(size());
    Rect uv = frame_->uv();
    if (flippedX_) {
        // Trimming can be uneven, so the box is mirrored along with the picture: in a width of
        // 100, a box from 10 to 70 moves to 30. The negative texture width reads the picture from
        // right to left.
        area.x = size().width - area.maxX();
        uv = {uv.maxX(), uv.y, -uv.width, uv.height};
    }
    if (flippedY_) {
        area.y = size().height - area.maxY();
        uv = {uv.x, uv.maxY(), uv.width, -uv.height};
    }
    canvas.quad(area, uv, {frame_->texture, blend_, shader_});
}

}  // namespace engine
