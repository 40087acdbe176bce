#pragma once

#include "engine/render/TextStyle.h"
#include "engine/ui/Widget.h"

namespace engine {
class TextLayout;
}

namespace engine::ui {

/// A text in one style; it also serves as the label made from a font file. It is as large as its text, or as its box.
/// Setting a value that it already has does no work.
class Text : public Widget {
public:
    /// The empty font file means the default font.
    explicit Text(std::string_view text = {}, std::string_view fontFile = {}, float fontSize = 24);
    ~Text() override;

    const std::string& string() const { return text_; }
    void setString(std::string_view text);
    const TextStyle& style() const { return style_; }
    void setStyle(const TextStyle& style);
    void setFontFile(std::string_view file);
    void setFontSize(float size);
    /// The letters' colour, which `setColor` tints together with the outline.
    void setTextColor(Color color);
    /// A width of 0 takes the outline away.
    void setOutline(Color color, float width);
    void setAlignment(HAlign horizontal, VAlign vertical = VAlign::Top);
    void setLineSpacing(float spacing);
    /// Lines wrap at the box's width. A side of 0 follows the text.
    void setBox(Size box);
    /// The same as `setBox`.
    void setSize(Size size) override { setBox(size); }
    /// The extent of the lines themselves, whatever the box.
    Size textSize() const;

protected:
    void layOut() override;
    void draw(Canvas& canvas) override;

private:
    template <class T, class U>
    void change(T& field, const U& value);

    std::string text_;
    TextStyle style_;
    TextBox box_;
    std::unique_ptr<TextLayout> layout_;
};

/// Runs of text in different styles that flow as one paragraph.
class RichText : public Widget {
public:
    RichText();
    ~RichText() override;

    void addRun(std::string_view text, const TextStyle& style);
    void clearRuns();
    /// All runs joined.
    std::string string() const;
    void setAlignment(HAlign horizontal, VAlign vertical = VAlign::Top);
    void setLineSpacing(float spacing);
    /// Lines wrap at the width. A side of 0 follows the text.
    void setSize(Size size) override;
    Size textSize() const;

protected:
    void layOut() override;
    void draw(Canvas& canvas) override;

private:
    std::vector<TextRun> runs_;
    TextBox box_;
    std::unique_ptr<TextLayout> layout_;
};

}  // namespace engine::ui
