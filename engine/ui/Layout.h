#pragma once

#include "engine/render/SpriteFrame.h"
#include "engine/ui/Widget.h"

namespace engine::ui {

/// A container anchored at its lower-left corner, with an optional background.
class Layout : public Widget {
public:
    explicit Layout(Size size = {});

    /// The colour's alpha is the background's own opacity; it does not pass to the children.
    void setBackgroundColor(Color color) { backgroundColor_ = color; }
    Color backgroundColor() const { return backgroundColor_; }
    void setBackgroundPicture(std::string_view picture);
    void setClipping(bool clips) { clips_ = clips; }

protected:
    void draw(Canvas& canvas) override;
    bool clipsChildren() const override { return clips_; }

private:
    Color backgroundColor_ = kTransparent;
    Ref<SpriteFrame> backgroundPicture_;
    bool clips_ = false;
};

}  // namespace engine::ui
