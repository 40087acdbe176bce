/*
 * Turns styled UTF-8 runs into coloured quads and caret rectangles. `set` flattens the runs into
 * one letter per code point, cuts these into lines, fixes the size of the box, places the lines
 * from the top down and then collects quads in batches by texture page. It rebuilds all of this on
 * each call, so `draw` and `indexAt` only read what the latest `set` left. Letters and carets
 * share their indices until the carets are written; only then may control characters be removed.
 */
#include "engine/render/TextLayout.h"

#include "engine/core/Utf8.h"
#include "engine/render/Canvas.h"
#include "engine/render/Font.h"

namespace engine {
namespace {

std::size_t layouts = 0;

// `style` points into the caller's runs, so letters must not outlive the call to `set`. `pen` lies
// on the baseline, at the letter's left.
struct Letter {
    char32_t code;
    const TextStyle* style;
    Font* font;
    int size;
    float advance;
    Vec2 pen;
};

// Covers the letters from `begin` up to but not including `end`, which is where the next line
// begins.
struct Line {
    std::size_t begin;
    std::size_t end;
    float width = 0;
    float ascent = 0;
    float descent = 0;
};

// Rounds to the nearest pixel: 23.5 gives 24. The cap comes before the cast, so a huge length
// cannot overflow the int; NaN fails the test and gives 0, as a negative length does.
int pixels(float length, int most) { return length >= 0 ? static_cast<int>(std::min<float>(length + 0.5f, most)) : 0; }
int pixelSize(const TextStyle& style) { return std::max(pixels(style.fontSize, 512), 1); }

bool isWordLetter(char32_t code) { return code > U' ' && code < 0x2000; }

// Two word letters hold together; next to a blank or a code from 0x2000 up, a break is allowed
// unless the punctuation below forbids it.
bool mayBreakBetween(char32_t before, char32_t after) {
    constexpr std::u32string_view kNeverFirst = U"，。！？、；：”’）》」…";
    constexpr std::u32string_view kNeverLast = U"“‘（《「";
    return !(isWordLetter(before) && isWordLetter(after)) && kNeverFirst.find(after) == kNeverFirst.npos &&
           kNeverLast.find(before) == kNeverLast.npos;
}

std::vector<Letter> lettersOf(std::span<const TextRun> runs) {
    std::vector<Letter> letters;
    for (const TextRun& run : runs) {
        Font& font = Font::get(run.style.fontFile);
        const int size = pixelSize(run.style);
        for (const char32_t code : utf8::decode(run.text)) {
            // Control characters get no width but stay in the list, so that caret indices still
            // count them.
            letters.push_back({code, &run.style, &font, size, code < U' ' ? 0 : font.glyph(code, size).advance});
        }
    }
    return letters;
}

/// Where the line that starts at `begin` ends: after a line feed, or at the last break that fits. Blanks may overhang.
std::size_t endOfLine(std::span<const Letter> letters, std::size_t begin, float limit) {
    float width = 0;
    std::size_t lastBreak = begin;
    for (std::size_t i = begin; i < letters.size(); ++i) {
        if (letters[i].code == U'\n') {
            return i + 1;
        }
        // Noted before the width is checked, so that a letter that overflows can itself start the
        // next line.
        if (i > begin && mayBreakBetween(letters[i - 1].code, letters[i].code)) {
            lastBreak = i;
        }
        width += letters[i].advance;
        if (limit > 0 && width > limit && i > begin && letters[i].code != U' ') {
            // A word wider than the whole line is cut before the letter that overflows. As `i >
            // begin`, a line takes at least one letter and `linesOf` always advances.
            return lastBreak > begin ? lastBreak : i;
        }
    }
    return letters.size();
}

std::vector<Line> linesOf(std::span<const Letter> letters, float limit) {
    std::vector<Line> lines;
    for (std::size_t begin = 0; begin < letters.size(); begin = lines.back().end) {
        Line& line = lines.emplace_back(Line{begin, endOfLine(letters, begin, limit)});
        for (const Letter& letter : letters.subspan(begin, line.end - begin)) {
            line.width += letter.advance;
            line.ascent = std::max(line.ascent, letter.font->ascent(letter.size));
            line.descent = std::max(line.descent, letter.font->descent(letter.size));
        }
        // Blanks at a wrap would shift centred or right-aligned lines. The last line keeps its
        // blanks, and a line feed at the end stops the loop at once.
        for (std::size_t i = line.end; line.end < letters.size() && i > begin && letters[i - 1].code == U' '; --i) {
            line.width -= letters[i - 1].advance;
        }
    }
    return lines;
}

/// Even sides keep a centred text on whole pixels.
float even(float length) { return 2 * std::ceil(length / 2); }

}  // namespace

std::size_t TextLayout::layoutCount() { return layouts; }

void TextLayout::set(std::span<const TextRun> runs, const TextBox& box) {
    ++layouts;
    std::vector<Letter> letters = lettersOf(runs);
    std::vector<Line> lines = linesOf(letters, box.size.width);

    textSize_ = {};
    for (const Line& line : lines) {
        textSize_.width = std::max(textSize_.width, line.width);
        // Spacing counts between lines only: three lines of 20 with a spacing of 4 make 68.
        textSize_.height += line.ascent + line.descent + (line.begin > 0 ? box.lineSpacing : 0);
    }
    size_ = {box.size.width > 0 ? box.size.width : even(textSize_.width),
             box.size.height > 0 ? box.size.height : even(textSize_.height)};

    // An empty text has no size, but its caret has the height of a line.
    float height = textSize_.height;
    // Reached when all runs are empty; the line added here gives caret 0 its height, while
    // `textSize_` stays zero.
    if (lines.empty() && !runs.empty()) {
        const Font& font = Font::get(runs.front().style.fontFile);
        const int size = pixelSize(runs.front().style);
        lines.push_back({0, 0, 0, font.ascent(size), font.descent(size)});
        height = lines.front().ascent + lines.front().descent;
    }

    // Relies on the order of the enumerators: 0, 1 and 2 become 0, 0.5 and 1 of the free space.
    const auto share = [](auto alignment) { return static_cast<float>(alignment) / 2; };
    // One more than the letters, for the place after the last; `caret` and `indexAt` need at least
    // one entry.
    carets_.assign(letters.size() + 1, {});
    // With y up, a text 40 high in a box of 100 starts at 100, 70 or 40 for top, centre or bottom.
    float top = size_.height - std::round((size_.height - height) * share(box.vertical));
    for (const Line& line : lines) {
        Vec2 pen{std::round((size_.width - line.width) * share(box.horizontal)), top - line.ascent};
        // Includes `line.end`, whose caret the next line overwrites with its own start; after the
        // last line it remains as the end of the text.
        for (std::size_t i = line.begin; i <= line.end; ++i) {
            carets_[i] = {pen.x, pen.y - line.descent, 0, line.ascent + line.descent};
            if (i < line.end) {
                letters[i].pen = pen;
                pen.x += letters[i].advance;
            }
        }
        top -= line.ascent + line.descent + box.lineSpacing;
    }

    quads_.clear();
    const auto addGlyph = [this](const Letter& letter, int outline, Color color) {
        const Font::Glyph& glyph = letter.font->glyph(letter.code, letter.size, outline);
        if (glyph.page) {
            addQuad(glyph.page, {letter.pen + glyph.box.origin(), glyph.box.size()}, glyph.uv, color);
        }
    };
    std::erase_if(letters, [](const Letter& letter) { return letter.code < U' '; });
    // All outlines go first, so that none covers the face of a neighbouring letter.
    for (const Letter& letter : letters) {
        if (const int outline = pixels(letter.style->outlineWidth, 64); outline > 0) {
            addGlyph(letter, outline, letter.style->outlineColor);
        }
    }
    for (const Letter& letter : letters) {
        addGlyph(letter, 0, letter.style->color);
    }
    for (const Letter& letter : letters) {
        if (letter.style->underline) {
            // At size 48 the bar is 3 thick and spans 9 to 6 below the baseline.
            const int thickness = std::max(letter.size / 16, 1);
            addQuad(nullptr, {letter.pen - Vec2{0, 3 * thickness}, {letter.advance, thickness}}, {},
                    letter.style->color);
        }
    }
}

void TextLayout::addQuad(Texture* page, const Rect& area, const Rect& uv, Color color) {
    // Only the latest batch is extended: joining an earlier one with the same page would change
    // the drawing order.
    if (quads_.empty() || quads_.back().page != page) {
        quads_.push_back({page});
    }
    Quads& quads = quads_.back();
    const auto first = static_cast<std::uint32_t>(quads.vertices.size());
    // Lower corners come first and take the larger v, since v grows downwards. The two triangles
    // share the diagonal and wind the same way.
    quads.vertices.insert(quads.vertices.end(), {{area.origin(), 0, color, {uv.x, uv.maxY()}},
                                                 {{area.maxX(), area.y}, 0, color, {uv.maxX(), uv.maxY()}},
                                                 {{area.x, area.maxY()}, 0, color, uv.origin()},
                                                 {{area.maxX(), area.maxY()}, 0, color, {uv.maxX(), uv.y}}});
    quads.indices.insert(quads.indices.end(), {first, first + 1, first + 2, first + 2, first + 1, first + 3});
}

void TextLayout::draw(Canvas& canvas) const {
    for (const Quads& quads : quads_) {
        canvas.triangles(quads.vertices, quads.indices, {quads.page});
    }
}

std::size_t TextLayout::indexAt(Vec2 point) const {
    // Pairs compare by height first, so a point beyond the end of a short line still picks that
    // line rather than a longer neighbour.
    const auto distance = [point](const Rect& caret) {
        return std::pair(std::abs(caret.center().y - point.y), std::abs(caret.x - point.x));
    };
    return static_cast<std::size_t>(std::ranges::min_element(carets_, {}, distance) - carets_.begin());
}

}  // namespace engine
