#pragma once

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace engine::ui {

/// An image that takes touches and shows a title. Without pictures for them, pressed and disabled are shaded.
class Button : public Image {
public:
    explicit Button(std::string_view picture = {});

    void setPressedPicture(std::string_view picture);
    void setDisabledPicture(std::string_view picture);
    /// The centred title, which is not one of the children.
    Text& title() { return *title_; }
    void setTitle(std::string_view text) { title_->setString(text); }

protected:
    void draw(Canvas& canvas) override;

private:
    Ref<SpriteFrame> pressedPicture_;
    Ref<SpriteFrame> disabledPicture_;
    Ref<Text> title_;
};

/// A box with a mark that a tap toggles. It has toggled by the time its touch handler hears Ended.
class CheckBox : public Image {
public:
    explicit CheckBox(std::string_view box = {}, std::string_view mark = {});

    void setMarkPicture(std::string_view picture);
    bool isChecked() const { return checked_; }
    /// Reports nothing.
    void setChecked(bool checked) { checked_ = checked; }
    std::function<void(bool)> onToggled;

protected:
    void touched(const Touch& touch) override;
    void draw(Canvas& canvas) override;

private:
    Ref<SpriteFrame> mark_;
    bool checked_ = false;
};

/// A picture that is shown in part.
class LoadingBar : public Image {
public:
    enum class Grow { Right, Left, Up };

    explicit LoadingBar(std::string_view picture = {}, float percent = 100);

    float percent() const { return percent_; }
    /// Kept between 0 and 100; what is not a number counts as 0.
    void setPercent(float percent);
    void setGrow(Grow grow) { grow_ = grow; }

protected:
    void draw(Canvas& canvas) override;

private:
    float percent_ = 100;
    Grow grow_ = Grow::Right;
};

/// A horizontal track, which is the image's picture, with a knob to drag.
class Slider : public Image {
public:
    explicit Slider(std::string_view track = {}, std::string_view fill = {}, std::string_view knob = {});

    void setFillPicture(std::string_view picture);
    void setKnobPicture(std::string_view picture);
    float percent() const { return percent_; }
    /// Reports nothing.
    void setPercent(float percent);
    /// Called when the player has moved it, with the new percent.
    std::function<void(float)> onChanged;

protected:
    Rect touchArea() const override;
    void touched(const Touch& touch) override;
    void draw(Canvas& canvas) override;

private:
    Ref<SpriteFrame> fill_;
    Ref<SpriteFrame> knob_;
    float percent_ = 0;
};

}  // namespace engine::ui
