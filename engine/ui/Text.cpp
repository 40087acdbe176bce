/*
 * Keeps text, style and box as plain values and turns them into lines when a layout runs. Setters
 * store a value and call requestLayout(); layOut() then hands everything to the TextLayout and
 * takes over its size, and draw() paints what was laid out last. textSize() asks for size() first,
 * so that it does not answer from stale lines. The one-style text compares before storing, while
 * the rich one does so only for its size.
 */
#include "engine/ui/Text.h"

#include "engine/render/TextLayout.h"

namespace engine::ui {

Text::Text(std::string_view text, std::string_view fontFile, float fontSize)
    : text_(text), style_{std::string(fontFile), fontSize}, layout_(std::make_unique<TextLayout>()) {
    if (!text.empty()) {
        requestLayout();
    }
}

Text::~Text() = default;

// T and U differ so that a string field can be compared with a string_view without building a
// string first.
template <class T, class U>
void Text::change(T& field, const U& value) {
    if (field != value) {
        field = value;
        requestLayout();
    }
}

void Text::setString(std::string_view text) { change(text_, text); }
void Text::setStyle(const TextStyle& style) { change(style_, style); }
void Text::setFontFile(std::string_view file) { change(style_.fontFile, file); }
void Text::setFontSize(float size) { change(style_.fontSize, size); }
void Text::setTextColor(Color color) { change(style_.color, color); }
void Text::setLineSpacing(float spacing) { change(box_.lineSpacing, spacing); }
void Text::setBox(Size box) { change(box_.size, box); }

void Text::setOutline(Color color, float width) {
    change(style_.outlineColor, color);
    change(style_.outlineWidth, width);
}

void Text::setAlignment(HAlign horizontal, VAlign vertical) {
    change(box_.horizontal, horizontal);
    change(box_.vertical, vertical);
}

Size Text::textSize() const {
    size();
    return layout_->textSize();
}

void Text::layOut() {
    const TextRun run{text_, style_};
    layout_->set({&run, 1}, box_);
    // Node's own setSize(), because the override here would take the laid-out size for a new box
    // and ask for another layout.
    Node::setSize(layout_->size());
}

void Text::draw(Canvas& canvas) { layout_->draw(canvas); }

RichText::RichText() : layout_(std::make_unique<TextLayout>()) {}
RichText::~RichText() = default;

void RichText::addRun(std::string_view text, const TextStyle& style) {
    runs_.push_back({std::string(text), style});
    requestLayout();
}

void RichText::clearRuns() {
    runs_.clear();
    requestLayout();
}

std::string RichText::string() const {
    std::string joined;
    for (const TextRun& run : runs_) {
        joined += run.text;
    }
    return joined;
}

void RichText::setAlignment(HAlign horizontal, VAlign vertical) {
    box_.horizontal = horizontal;
    box_.vertical = vertical;
    requestLayout();
}

void RichText::setLineSpacing(float spacing) {
    box_.lineSpacing = spacing;
    requestLayout();
}

void RichText::setSize(Size size) {
    // exchange() hands back the old size, so the new one is stored and compared in one step.
    if (std::exchange(box_.size, size) != size) {
        requestLayout();
    }
}

Size RichText::textSize() const {
    size();
    return layout_->textSize();
}

void RichText::layOut() {
    layout_->set(runs_, box_);
    Node::setSize(layout_->size());
}

void RichText::draw(Canvas& canvas) { layout_->draw(canvas); }

}  // namespace engine::ui
