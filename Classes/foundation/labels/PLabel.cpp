/*
 * Lays out text as textured quads from one glyph atlas that all labels share. Setters that affect
 * the layout store a value and request a new one only when it differs; layOut then breaks the text
 * into lines, builds the outline's quads and the glyphs' quads, and works out the box that the
 * anchor refers to. draw shifts the finished vertices to the anchor and sends them off in one
 * call. The atlas has to be opened before a label is made, and a queue lets it be filled over
 * several frames before the glyphs are needed.
 */
#include "foundation/labels/PLabel.h"

#include <cstdint>
#include <deque>

#include "engine/core/Utf8.h"
#include "engine/host/Host.h"
#include "engine/render/Canvas.h"
#include "foundation/labels/GlyphAtlas.h"
#include "foundation/labels/LineBreaking.h"

namespace kyv {
namespace {

// Stands in for a width that is not set. It is above 0, so breakLines still applies its wrapping
// rules.
constexpr float kUnlimited = 99999;

std::optional<GlyphAtlas> atlas;
/// The engine's run that made the atlas, by the number of runs ended before it.
std::uint64_t atlasRun = 0;
std::size_t layouts = 0;

/// A glyph that a label will want.
struct Wanted {
    char32_t code;
    int fontSize;
    // 0 asks for the glyph itself, a larger number for its ring.
    int outline;
};
std::deque<Wanted> wantedAhead;
/// Outlined glyphs of the largest sizes take a millisecond each.
constexpr int kGlyphsAheadPerFrame = 2;

// Turns an enumerator into a share of the spare room: 0, 1 and 2 give 0, 0.5 and 1.
float share(auto alignment) { return static_cast<float>(alignment) / 2; }
// Zero and negative lengths count as not set.
float orElse(float length, float fallback) { return length > 0 ? length : fallback; }

}  // namespace

// A second call within the same run does nothing, even with another path.
void PLabel::initWithFontPath(const std::string& path) {
    // The atlas's texture was handed to the GL context of the engine's run that made it, and holds nothing in another.
    if (!atlas || atlasRun != host::endings()) {
        // Glyphs queued for the old atlas go with it.
        wantedAhead.clear();
        atlas.reset();
        atlas.emplace(path);
        atlasRun = host::endings();
    }
}

float PLabel::getFreeSpace() { return atlas.value().freeSpace(); }
Ref<Sprite> PLabel::getTestSprite() { return make<Sprite>(make<SpriteFrame>(atlas.value().texture())); }
std::size_t PLabel::layoutCount() { return layouts; }

void PLabel::layOutAhead(std::string_view text, int fontSize, int outline) {
    fontSize = std::clamp(fontSize, 0, GlyphAtlas::kLargestSize);
    outline = std::clamp(outline, 0, GlyphAtlas::kLargestSize);
    if (fontSize == 0) {
        return;
    }
    // As a label draws them: the glyphs themselves, then their rings.
    for (const int ring : {0, outline}) {
        for (const char32_t code : utf8::decode(text)) {
            // Line breaks are no glyphs.
            if (code >= U' ') {
                wantedAhead.push_back({code, fontSize, ring});
            }
        }
        // Without an outline the second pass would queue the same glyphs again.
        if (outline == 0) {
            break;
        }
    }
}

void PLabel::layOutSomeAhead() {
    // Only glyphs for which drawAhead returns true use up the frame's allowance, so one call can
    // take many others off the queue.
    for (int drawn = 0; drawn < kGlyphsAheadPerFrame && !wantedAhead.empty() && atlas;) {
        const Wanted wanted = wantedAhead.front();
        wantedAhead.pop_front();
        drawn += atlas->drawAhead(wanted.code, wanted.fontSize, wanted.outline) ? 1 : 0;
    }
}

void PLabel::layOutGlyphsAhead() const { layOutAhead(text_, fontSize_, outlined_ ? outlineSize_ : 0); }

bool PLabel::isCharForceLandscape(char32_t code) {
    struct Range {
        char32_t first, last;
        bool upright;
    };
    // The first match wins, so the narrow ranges marked false must stand before the wide ones
    // around them: 0x300c is caught by the first and lies on its side, while 0x4e00 falls through
    // to the second and stands upright.
    static constexpr Range kRanges[] = {{0x3008, 0x301f, false}, {0x2e80, 0x9fff, true}, {0xff5b, 0xff9f, false},
                                        {0xfe30, 0xfe4f, true},  {0xf900, 0xfaff, true}, {0xac00, 0xd7ff, true},
                                        {0xa960, 0xa97f, true},  {0xff01, 0xffee, true}, {0x1100, 0x11ff, true},
                                        {0x20000, 0x3ffff, true}};
    const auto range =
        std::ranges::find_if(kRanges, [code](const Range& each) { return code >= each.first && code <= each.last; });
    // A character outside all the ranges, such as a Latin letter, is turned.
    return range != std::end(kRanges) && range->upright;
}

Ref<PLabel> PLabel::create() {
    // Layout uses the atlas without checking it, so a label must not exist before there is one.
    if (!atlas) {
        log::error("a label was made before the font was opened");
        std::abort();
    }
    return make<PLabel>();
}

Ref<PLabel> PLabel::create(const std::string& text, float fontSize) {
    Ref<PLabel> label = create();
    label->setString(text);
    label->setFontSize(fontSize);
    return label;
}

Ref<PLabel> PLabel::createWithTTF(const std::string& text, const std::string&, float fontSize) {
    return create(text, fontSize);
}
Ref<PLabel> PLabel::createWithSystemFont(const std::string& text, const std::string&, float fontSize) {
    return create(text, fontSize);
}

template <class T>
void PLabel::change(T& field, const T& value) {
    // Setting the value a label already has costs no layout, so callers may do it every frame.
    if (field != value) {
        field = value;
        requestLayout();
    }
}

const std::string& PLabel::getString() const { return text_; }
int PLabel::getStringLength() const { return static_cast<int>(utf8::length(text_)); }
float PLabel::getSystemFontSize() const { return static_cast<float>(fontSize_); }

void PLabel::setString(const std::string& text) { change(text_, text); }
void PLabel::setFontSize(float size) {
    // The fraction is dropped after clamping, so 24.9 becomes 24.
    change(fontSize_, static_cast<int>(std::clamp<float>(size, 0, GlyphAtlas::kLargestSize)));
}
void PLabel::disableEffect() { change(outlined_, false); }
void PLabel::setLineSpacing(float spacing) { change(lineSpacing_, spacing); }
void PLabel::setMaxLineWidth(float width) { change(maxLineWidth_, width); }
void PLabel::enableWrap(bool on) { change(wraps_, on); }
void PLabel::enableVertical(bool on) { change(columns_, on); }
void PLabel::enableVerticalLTR(bool on) { change(columnsLeftToRight_, on); }

void PLabel::setDimensions(float width, float height) {
    change(box_, {width, height});
    // Wrapping takes the narrower of the two widths, so an older, smaller maximum would otherwise
    // still apply. A width of 0 lifts both limits.
    setMaxLineWidth(width);
}

void PLabel::setAlignment(HAlign horizontal, VAlign vertical) {
    change(horizontal_, horizontal);
    change(vertical_, vertical);
}

void PLabel::setTextColor(Color color) {
    // A new colour leaves the geometry alone, so the vertices are recoloured without a layout.
    if (std::exchange(textColor_, color) != color) {
        updateColor();
    }
}

void PLabel::enableOutline(Color color, int size) {
    change(outlined_, true);
    if (size >= 0) {
        // Size 0 is accepted and keeps the outline on, but no ring is built for it.
        change(outlineSize_, std::min(size, GlyphAtlas::kLargestSize));
    }
    if (std::exchange(outlineColor_, color) != color) {
        updateColor();
    }
}

void PLabel::updateColor() {
    for (std::size_t i = 0; i < vertices_.size(); ++i) {
        // Relies on the outline's vertices standing first, with `outlineVertices_` as the
        // boundary.
        vertices_[i].color = i < outlineVertices_ ? outlineColor_ : textColor_;
    }
}

void PLabel::layOut() {
    // Without a font size the earlier contents stay as they are.
    if (fontSize_ > 0) {
        updateContent();
    }
}

void PLabel::updateContent() {
    ++layouts;
    vertices_.clear();
    indices_.clear();
    // The new vertices have not been moved yet. With the old shift kept, draw would take off a
    // move they never had.
    shift_ = {};
    if (text_.empty()) {
        anchorBox_ = {{}, box_};
        return Node::setSize(box_);
    }

    // The narrower width that is set wins: a box of 200 and a maximum of 150 give 150. With
    // wrapping off the limit is 0, and only line feeds break the text.
    const float limit = wraps_ ? std::min(orElse(box_.width, kUnlimited), orElse(maxLineWidth_, kUnlimited)) : 0;
    LabelLines lines = breakLines(utf8::decode(text_), limit, lineSpacing_, [this](char32_t code) {
        // Measured without the outline, so turning that on does not change where lines break.
        const GlyphData& glyph = atlas->glyph(code, fontSize_);
        return LetterMetrics{glyph.advanceX, glyph.lineHeight};
    });
    // One line counts only from its baseline to the tallest glyph's top.
    lines.height -= lines.lineHeight - atlas->topBearing(fontSize_);
    // Three lines of 30 with spacing 2 come to 94 in breakLines; a top bearing of 24 brings that
    // down to 88 here. A box length that is set takes precedence over the text's own.
    const Size content{orElse(box_.width, lines.widest), orElse(box_.height, lines.height)};

    // Triangles are drawn in index order, so the rings have to be added first to lie under the
    // glyphs.
    if (outlined_ && outlineSize_ > 0) {
        addQuads(lines, outlineSize_);
    }
    // Must be taken between the two calls, as it marks where the outline ends.
    outlineVertices_ = vertices_.size();
    addQuads(lines, 0);
    updateColor();

    // The outline is left out, so that it does not move the text relative to its anchor.
    const Rect ink = boundsOf(std::span(vertices_).subspan(outlineVertices_));
    // In columns the lines stack sideways, so the content's height becomes the node's width and
    // the other way round.
    if (columns_) {
        anchorBox_ = {ink.origin(), {content.height, orElse(box_.width, ink.height)}};
        Node::setSize({content.height, content.width});
    } else {
        anchorBox_ = {0, 0, orElse(box_.width, ink.maxX()), content.height};
        Node::setSize(content);
    }
}

void PLabel::addQuads(const LabelLines& lines, int outline) {
    const float width = orElse(box_.width, lines.widest);
    // The height to spare goes below the text according to the alignment: with 40 to spare, a
    // share of 0 lifts the last baseline to 40, 0.5 to 20 and 1 leaves it at 0.
    float baseline = box_.height > 0 ? (box_.height - lines.height) * (1 - share(vertical_)) : 0;
    // Starts from the last line because y grows upwards: it sits lowest, and each line before it
    // goes one step higher.
    for (auto line = lines.lines.rbegin(); line != lines.lines.rend(); ++line) {
        float along = (width - line->width) * share(horizontal_);
        // The first line has the highest baseline and so becomes the rightmost column. Negating it
        // makes that column the leftmost.
        const float column = columnsLeftToRight_ ? -baseline : baseline;
        for (const char32_t code : line->text) {
            const GlyphData& glyph = atlas->glyph(code, fontSize_, outline);
            Vec2 topLeft{along + glyph.bearingX, baseline + glyph.bearingY};
            Vec2 across{glyph.width, 0};
            Vec2 down{0, -glyph.rows};
            const bool upright = columns_ && isCharForceLandscape(code);
            if (upright) {
                // A column starts at `width` and runs down, so `along` is subtracted. The glyph's
                // own baseline lies one vertical advance below that point.
                topLeft = {column + glyph.bearingX, width - along - glyph.advanceY + glyph.bearingY};
            } else if (columns_) {
                // Turned a quarter clockwise: the glyph's width runs down the column and its rows
                // run to the left.
                topLeft = {column + glyph.bearingY, width - along - glyph.bearingX};
                across = {0, -glyph.width};
                down = {-glyph.rows, 0};
            }
            along += upright ? glyph.advanceY : glyph.advanceX;

            // Indices count from the start of the whole buffer, so the quad's first vertex number
            // is taken before its four are added.
            const auto first = static_cast<std::uint32_t>(vertices_.size());
            vertices_.insert(vertices_.end(), {{.position = topLeft, .uv = glyph.uv[0]},
                                               {.position = topLeft + across, .uv = glyph.uv[1]},
                                               {.position = topLeft + down, .uv = glyph.uv[2]},
                                               {.position = topLeft + across + down, .uv = glyph.uv[3]}});
            // Two triangles that share the diagonal from top right to bottom left.
            indices_.insert(indices_.end(), {first, first + 1, first + 2, first + 3, first + 2, first + 1});
        }
        baseline += lines.lineHeight + lineSpacing_;
    }
}

void PLabel::draw(Canvas& canvas) {
    // Brings the anchor point of the ink's box onto that of the node. With the anchor halfway, a
    // node 100 wide and a box from 0 to 90 give 50 - 45 = 5.
    const Vec2 shift = size().at(anchor()) - anchorBox_.origin() - anchorBox_.size().at(anchor());
    if (shift != shift_) {
        for (Vertex& vertex : vertices_) {
            // The vertices already hold the last shift, so only the difference is added.
            vertex.position += shift - shift_;
        }
        shift_ = shift;
    }
    // A label keeps its own colour and opacity, whatever its parent passes down.
    canvas.setTint(color().withAlpha(opacity()));
    canvas.triangles(vertices_, indices_, {atlas->texture()});
}

}  // namespace kyv
