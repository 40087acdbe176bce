#pragma once

#include <string>

#include "engine/core/Geometry.h"

namespace engine {

enum class HAlign { Left, Center, Right };
enum class VAlign { Top, Center, Bottom };

struct TextStyle {
    std::string fontFile;  ///< Empty for the default font, "fonts/font.otf".
    float fontSize = 24;
    Color color = kWhite;
    Color outlineColor = kBlack;
    float outlineWidth = 0;
    bool underline = false;

    bool operator==(const TextStyle&) const = default;
};

struct TextRun {
    std::string text;
    TextStyle style;
};

/// Where a text is set. Lines wrap at the width; a side of 0 follows the text.
struct TextBox {
    Size size;
    HAlign horizontal = HAlign::Left;
    VAlign vertical = VAlign::Top;
    float lineSpacing = 0;
};

}  // namespace engine
