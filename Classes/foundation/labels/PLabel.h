#pragma once

#include <string>

#include "engine/render/TextStyle.h"
#include "engine/scene/Sprite.h"
#include "foundation/Common.h"

namespace kyv {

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

    /// Draws nothing until it has a font size.
    static Ref<PLabel> create();
    static Ref<PLabel> create(const std::string& text, float fontSize);
    /// The font named is ignored: there is one face.
    static Ref<PLabel> createWithTTF(const std::string& text, const std::string& fontFile, float fontSize);
    static Ref<PLabel> createWithSystemFont(const std::string& text, const std::string& fontName, float fontSize);

    void setString(const std::string& text);
    const std::string& getString() const;
    /// In code points.
    int getStringLength() const;

    void setFontSize(float size);
    float getSystemFontSize() const;
    void setTextColor(Color color);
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
};

}  // namespace kyv
