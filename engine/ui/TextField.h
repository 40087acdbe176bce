#pragma once

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace engine::ui {

/// A box to type into, over an optional picture. A tap gives it the focus; Enter or a click outside ends the entry.
class TextField : public Image {
public:
    enum class Change { Began, Edited, Ended };

    explicit TextField(Size size = {300, 60});
    ~TextField() override;

    std::string string() const;
    /// Reports nothing.
    void setString(std::string_view text);
    void setPlaceholder(std::string_view text) { placeholder_ = text; }
    const TextStyle& style() const { return style_; }
    void setStyle(const TextStyle& style) { style_ = style; }
    void setAlignment(HAlign horizontal) { alignment_ = horizontal; }
    /// The margin between the box's edges and the text.
    void setPadding(float padding) { padding_ = padding; }
    /// The most characters that the player can enter; 0 for no limit.
    void setMaxLength(std::size_t characters) { maxLength_ = characters; }
    void setDigitsOnly(bool digitsOnly) { digitsOnly_ = digitsOnly; }
    void setPassword(bool password) { password_ = password; }
    /// Wraps the text instead of scrolling it sideways.
    void setMultiline(bool multiline) { multiline_ = multiline; }

    bool hasFocus() const { return focused() == this; }
    void focus();
    void blur();
    static TextField* focused();
    std::function<void(Change)> onChange;

    /// What the keyboard does to the field that has the focus.
    void insert(std::string_view text);
    void setComposition(std::string_view text);
    void pressKey(Key key);

protected:
    void touched(const Touch& touch) override;
    void draw(Canvas& canvas) override;
    void onExit() override;

private:
    void report(Change change);

    std::u32string text_;
    std::u32string composition_;
    std::size_t caret_ = 0;
    std::string placeholder_;
    static constexpr Color kPlaceholderColor{150, 140, 125};
    TextStyle style_;
    HAlign alignment_ = HAlign::Left;
    float padding_ = 0;
    std::size_t maxLength_ = 0;
    bool digitsOnly_ = false;
    bool password_ = false;
    bool multiline_ = false;

    struct Shown;
    std::unique_ptr<Shown> shown_;
};

}  // namespace engine::ui
