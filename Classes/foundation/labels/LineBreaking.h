#pragma once

#include <functional>
#include <string>
#include <vector>

namespace kyv {

struct LetterMetrics {
    float advance = 0;
    float lineHeight = 0;
};

struct LabelLines {
    struct Line {
        std::u32string text;
        float width = 0;
    };

    std::vector<Line> lines;
    float widest = 0;
    /// Every line counts in full here, with the spacing between them.
    float height = 0;
    float lineHeight = 0;
};

/// Breaks a text at its line feeds and, when `limit` is above 0, by the rules of Chinese typesetting: closing signs may
/// overhang, opening signs and ellipses keep to their neighbours, and ASCII words stay whole.
LabelLines breakLines(std::u32string_view text, float limit, float spacing,
                      const std::function<LetterMetrics(char32_t)>& measure);

}  // namespace kyv
