#pragma once

#include "engine/render/SpriteFrame.h"
#include "engine/ui/Widget.h"

namespace engine::ui {

/// A picture. It takes each new picture's size until `setSize` forces one. Frames with insets stretch as nine slices.
class Image : public Widget {
public:
    Image() = default;
    /// A frame by name, or else a picture file: see `frames::picture`. The empty name shows nothing.
    explicit Image(std::string_view picture);

    void setPicture(std::string_view picture);
    void setFrame(SpriteFrame* frame);
    SpriteFrame* frame() const { return frame_; }
    void setSize(Size size) override;
    /// Lets go of a forced size.
    void useOwnSize();
    /// Shrinks or grows the picture to fit a forced size without distorting it.
    void setKeepsAspect(bool keeps) { keepsAspect_ = keeps; }

protected:
    void draw(Canvas& canvas) override;
    void drawPicture(Canvas& canvas, const SpriteFrame& frame, Color color = kWhite) const;

private:
    Ref<SpriteFrame> frame_;
    bool sizeForced_ = false;
    bool keepsAspect_ = false;
};

}  // namespace engine::ui
