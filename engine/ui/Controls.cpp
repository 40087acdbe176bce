/*
 * Draws controls and turns touches into their state. They build on Image, whose frame serves as
 * the button's face, the check box's box, the bar or the slider's track, and look up further
 * frames by name. The loading bar and the slider's fill share one routine that draws part of a
 * picture. A touch stores the new state first and then calls a copy of the callback, so the
 * callback sees the new value and may replace itself.
 */
#include "engine/ui/Controls.h"

#include "engine/render/Canvas.h"

namespace engine::ui {
namespace {

constexpr Color kPressedShade{220, 220, 220};
constexpr Color kDisabledShade{165, 165, 165};

// NaN is caught first because clamp would hand it back unchanged. A slider without width can yield
// it from 0 / 0.
float asPercent(float value) { return std::isnan(value) ? 0 : std::clamp(value, 0.f, 100.f); }

/// Draws the given share of a picture that would fill `size`. A nine-slice picture keeps both its ends.
void drawShare(Canvas& canvas, const SpriteFrame& frame, Size size, float share, LoadingBar::Grow grow) {
    Rect part{{}, size};
    if (grow == LoadingBar::Grow::Up) {
        part.height *= share;
    } else {
        part.width *= share;
        // The width is already cut here: with a width of 200 and a share of 0.25, Left gives a
        // part 50 wide that starts at 150.
        part.x = grow == LoadingBar::Grow::Left ? size.width - part.width : 0;
    }
    if (frame.insets != Insets{}) {
        return canvas.nineSlice(frame, part, frame.insets);
    }
    const Rect whole = frame.trimmedBox(size);
    const Rect shown = whole.intersection(part);
    if (shown.empty() || !frame.texture) {
        return;
    }
    const Rect uv = frame.uv();
    const float perX = uv.width / whole.width;
    const float perY = uv.height / whole.height;
    // Positions run upwards but texture rows run down, so v is counted from the top edges. Growing
    // up at half share therefore shows the lower half of the texture.
    canvas.quad(shown,
                {uv.x + (shown.x - whole.x) * perX, uv.y + (whole.maxY() - shown.maxY()) * perY, shown.width * perX,
                 shown.height * perY},
                {frame.texture});
}

void drawCentred(Canvas& canvas, const SpriteFrame& frame, Vec2 center) {
    canvas.frame(frame, {center - frame.size.center(), frame.size});
}

}  // namespace

Button::Button(std::string_view picture) : Image(picture), title_(make<Text>()) {
    setTouchEnabled(true);
    title_->setAlignment(HAlign::Center, VAlign::Center);
}

void Button::setPressedPicture(std::string_view picture) { pressedPicture_ = frames::picture(picture); }
void Button::setDisabledPicture(std::string_view picture) { disabledPicture_ = frames::picture(picture); }

void Button::draw(Canvas& canvas) {
    const bool dull = !isEnabled();
    // Disabled wins over pressed. Only the normal frame is shaded, when the state has no picture
    // of its own.
    const SpriteFrame* special = dull ? disabledPicture_.get() : isPressed() ? pressedPicture_.get() : nullptr;
    if (special) {
        drawPicture(canvas, *special);
    } else if (frame()) {
        drawPicture(canvas, *frame(), dull ? kDisabledShade : isPressed() ? kPressedShade : kWhite);
    }
    if (!title_->string().empty()) {
        title_->setPosition(size().center());
        canvas.drawPart(*title_);
    }
}

CheckBox::CheckBox(std::string_view box, std::string_view mark) : Image(box) {
    setTouchEnabled(true);
    setMarkPicture(mark);
}

void CheckBox::setMarkPicture(std::string_view picture) { mark_ = frames::picture(picture); }

void CheckBox::touched(const Touch& touch) {
    if (touch.phase == TouchPhase::Ended) {
        checked_ = !checked_;
        if (const auto report = onToggled) {
            report(checked_);
        }
    }
}

void CheckBox::draw(Canvas& canvas) {
    Image::draw(canvas);
    if (checked_ && mark_) {
        // The mark grows with the box: a box picture 40 high shown at 60 gives 1.5, so a mark of
        // 20 by 20 is drawn at 30 by 30.
        const float scale = frame() && frame()->size.height > 0 ? size().height / frame()->size.height : 1;
        const Size shown = mark_->size * scale;
        canvas.frame(*mark_, {size().center() - shown.center(), shown});
    }
}

LoadingBar::LoadingBar(std::string_view picture, float percent) : Image(picture), percent_(asPercent(percent)) {}

void LoadingBar::setPercent(float percent) { percent_ = asPercent(percent); }

void LoadingBar::draw(Canvas& canvas) {
    if (frame()) {
        drawShare(canvas, *frame(), size(), percent_ / 100, grow_);
    }
}

Slider::Slider(std::string_view track, std::string_view fill, std::string_view knob) : Image(track) {
    setTouchEnabled(true);
    setFillPicture(fill);
    setKnobPicture(knob);
}

void Slider::setFillPicture(std::string_view picture) { fill_ = frames::picture(picture); }
void Slider::setKnobPicture(std::string_view picture) { knob_ = frames::picture(picture); }
void Slider::setPercent(float percent) { percent_ = asPercent(percent); }

// The knob's centre travels the full width, so half a knob sticks out at both ends. A track of 200
// by 10 with a knob of 30 by 40 adds a box of 230 by 40 that starts at (-15, -15).
Rect Slider::touchArea() const {
    const Size knob = knob_ ? knob_->size : Size{};
    const Rect travel{Vec2{0, size().height / 2} - knob.center(), {size().width + knob.width, knob.height}};
    return Image::touchArea().united(travel);
}

void Slider::touched(const Touch& touch) {
    if (touch.phase != TouchPhase::Began && touch.phase != TouchPhase::Moved) {
        return;
    }
    const float percent = asPercent(100 * screenToLocal(touch.position).x / size().width);
    // The exchange stands before the test for a callback, so the percent is stored even when
    // nobody listens. Dragging on beyond an end stays at 0 or 100 and reports nothing more.
    if (const auto report = onChanged; std::exchange(percent_, percent) != percent && report) {
        report(percent);
    }
}

void Slider::draw(Canvas& canvas) {
    Image::draw(canvas);
    if (fill_) {
        drawShare(canvas, *fill_, size(), percent_ / 100, LoadingBar::Grow::Right);
    }
    if (knob_) {
        drawCentred(canvas, *knob_, size().at({percent_ / 100, 0.5f}));
    }
}

}  // namespace engine::ui
