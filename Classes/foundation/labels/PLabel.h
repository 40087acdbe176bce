#pragma once

#include <string>

#include "engine/render/Mesh.h"
#include "engine/render/TextStyle.h"
#include "engine/scene/Sprite.h"
#include "foundation/Common.h"

namespace kyv {

struct LabelLines;

/// The game's text node. All labels share one font face and draw from one glyph atlas. Main thread.
class PLabel : public Sprite {
public:
    /// Opens the face and makes the atlas, once, before the first label.
    static void initWithFontPath(const std::string& path);
    /// The share of the atlas that holds no glyph yet.
    static float getFreeSpace();
    /// A sprite of the whole atlas.
    static Ref<Sprite> getTestSprite();
    /// True for a character that stands upright in vertical text.
    static bool isCharForceLandscape(char32_t code);

    /// How many labels have been laid out so far.
    static std::size_t layoutCount();

    /// Draws the glyphs that `text` needs at that size and outline a few at a time, in the frames to come, so that
    /// the frame that first shows it need not draw them all.
    static void layOutAhead(std::string_view text, int fontSize, int outline = 0);
    /// Draws the next few glyphs that were asked for ahead.
    static void layOutSomeAhead();

    /// Draws nothing until it has a font size.
    static Ref<PLabel> create();
    static Ref<PLabel> create(const std::string& text, float fontSize);
    /// The font named is ignored: there is one face.
    static Ref<PLabel> createWithTTF(const std::string& text, const std::string& fontFile, float fontSize);
    static Ref<PLabel> createWithSystemFont(const std::string& text, const std::string& fontName, float fontSize);

    void setString(const std::string& text);
    /// Its glyphs as it stands, ahead of its first drawing.
    void layOutGlyphsAhead() const;
    const std::string& getString() const;
    /// In code points.
    int getStringLength() const;

    void setFontSize(float size);
    void setSystemFontSize(float size) { setFontSize(size); }
    float getSystemFontSize() const;
    void setTextColor(Color color);
    Color getTextColor() const { return textColor_; }
    /// A size of -1 keeps the present width.
    void enableOutline(Color color, int size = -1);
    void disableEffect();

    void setLineSpacing(float spacing);
    void setMaxLineWidth(float width);
    /// Sets the maximum line width too.
    void setDimensions(float width, float height);
    void setAlignment(HAlign horizontal, VAlign vertical = VAlign::Top);
    void enableWrap(bool on);
    void enableVertical(bool on);
    void enableVerticalLTR(bool on);

protected:
    void layOut() override;
    void draw(Canvas& canvas) override;

private:
    template <class T>
    void change(T& field, const T& value);
    void updateContent();
    void addQuads(const LabelLines& lines, int outline);
    void updateColor();

    std::string text_;
    int fontSize_ = 0;
    int outlineSize_ = 0;
    bool outlined_ = false;
    float lineSpacing_ = 0;
    float maxLineWidth_ = 0;
    Size box_;
    HAlign horizontal_ = HAlign::Left;
    VAlign vertical_ = VAlign::Top;
    bool wraps_ = true;
    bool columns_ = false;
    bool columnsLeftToRight_ = false;
    Color textColor_ = kWhite;
    Color outlineColor_ = kBlack;

    /// The outline's quads come first.
    std::vector<Vertex> vertices_;
    std::vector<std::uint32_t> indices_;
    std::size_t outlineVertices_ = 0;
    /// What the anchor is a fraction of: it follows the ink rather than the size.
    Rect anchorBox_;
    /// How far the vertices have been moved to put that anchor in the place of the node's.
    Vec2 shift_;
};

}  // namespace kyv
