/*
 * Edits a string of code points and draws it with a caret and an unfinished composition. One field
 * at a time has the focus, held in focusedField; keyboard input changes it through insert(),
 * setComposition() and pressKey(), and onChange hears of edits through report(). These methods
 * touch only the stored text, caret and composition, and draw() compares the outcome with what it
 * laid out last. The caret must stay between 0 and text_.size(), as insertion and erasure rely on
 * it.
 */
#include "engine/ui/TextField.h"

#include "engine/core/Utf8.h"
#include "engine/render/Canvas.h"
#include "engine/render/TextLayout.h"
#include "engine/scene/Shapes.h"
#include "engine/scene/Stage.h"

namespace engine::ui {
namespace {

// A plain pointer, so blur(), onExit() and the destructor each clear it when its field gives up
// the focus or goes away.
TextField* focusedField = nullptr;

constexpr std::uint64_t kBlinkTicks = 32;
constexpr float kCaretWidth = 2;

/// The field's text and caret, moved as far as keeps the caret in view.
class Line : public Node {
public:
    TextLayout layout;
    std::optional<Rect> caret;
    Color caretColor;

protected:
    void draw(Canvas& canvas) override {
        layout.draw(canvas);
        if (caret) {
            canvas.fill({caret->origin(), {kCaretWidth, caret->height}}, caretColor);
        }
    }
};

}  // namespace

struct TextField::Shown {
    Ref<RectClip> clip = make<RectClip>();
    Line& line = clip->add<Line>();
    /// What the line was last laid out from.
    TextRun run;
    Size room;
    HAlign alignment = HAlign::Left;
};

TextField::TextField(Size size) : shown_(std::make_unique<Shown>()) {
    Image::setSize(size);
    setTouchEnabled(true);
}

TextField::~TextField() {
    if (focusedField == this) {
        focusedField = nullptr;
    }
}

TextField* TextField::focused() {
    // A field that was hidden with its view must not go on taking the keys.
    return focusedField && focusedField->isShowing() ? focusedField : nullptr;
}

std::string TextField::string() const { return utf8::encode(text_); }

void TextField::setString(std::string_view text) {
    // Setting the same text leaves the caret alone; other text puts it at the end, where it cannot
    // lie outside the string.
    if (std::u32string given = utf8::decode(text); given != text_) {
        text_ = std::move(given);
        caret_ = text_.size();
    }
}

void TextField::report(Change change) {
    if (const auto listener = onChange) {
        listener(change);
    }
}

void TextField::focus() {
    if (focusedField == this) {
        return;
    }
    if (focusedField) {
        // The old field reports Ended before this one reports Began.
        focusedField->blur();
    }
    focusedField = this;
    caret_ = text_.size();
    report(Change::Began);
}

void TextField::blur() {
    if (focusedField == this) {
        focusedField = nullptr;
        composition_.clear();
        report(Change::Ended);
    }
}

void TextField::onExit() {
    if (focusedField == this) {
        focusedField = nullptr;
    }
}

void TextField::touched(const Touch& touch) {
    if (touch.phase != TouchPhase::Ended) {
        return;
    }
    if (!hasFocus()) {
        return focus();
    }
    const Vec2 point = screenToLocal(touch.position) - shown_->line.position();
    // The laid-out text may be the placeholder or include a composition, so the index can lie
    // beyond text_.
    caret_ = std::min(shown_->line.layout.indexAt(point), text_.size());
}

void TextField::insert(std::string_view text) {
    composition_.clear();
    const std::size_t lengthBefore = text_.size();
    for (const char32_t code : utf8::decode(text)) {
        const bool allowed = digitsOnly_ ? code >= U'0' && code <= U'9' : code >= U' ' && code != 0x7f;
        // The limit counts code points: with 5 allowed, adding "xyz" to "abc" takes x and y and
        // drops z.
        if (allowed && (maxLength_ == 0 || text_.size() < maxLength_)) {
            text_.insert(caret_++, 1, code);
        }
    }
    if (text_.size() != lengthBefore) {
        report(Change::Edited);
    }
}

void TextField::setComposition(std::string_view text) { composition_ = utf8::decode(text); }

void TextField::pressKey(Key key) {
    if (!composition_.empty()) {
        return;  // The keys belong to the input method.
    }
    switch (key) {
        case Key::Enter:
        case Key::KeypadEnter:
        case Key::Escape: return blur();
        case Key::Left: caret_ -= caret_ > 0 ? 1 : 0; return;
        case Key::Right: caret_ = std::min(caret_ + 1, text_.size()); return;
        case Key::Home: caret_ = 0; return;
        case Key::End: caret_ = text_.size(); return;
        case Key::Backspace:
        case Key::Delete:
            if (key == Key::Backspace ? caret_ > 0 : caret_ < text_.size()) {
                // With the caret at 2 in "abc", Backspace steps to 1 and erases b, while Delete
                // stays and erases c.
                caret_ -= key == Key::Backspace ? 1 : 0;
                text_.erase(caret_, 1);
                report(Change::Edited);
            }
            return;
        default: return;
    }
}

void TextField::draw(Canvas& canvas) {
    Image::draw(canvas);

    std::u32string text = password_ ? std::u32string(text_.size(), U'*') : text_;
    text.insert(caret_, composition_);
    TextRun run{text.empty() ? placeholder_ : utf8::encode(text), style_};
    if (text.empty()) {
        run.style.color = kPlaceholderColor;
    }
    const float margin = multiline_ ? padding_ : 0;
    const Rect room{padding_, margin, size().width - 2 * padding_, size().height - 2 * margin};
    Line& line = shown_->line;
    if (run.text != shown_->run.text || run.style != shown_->run.style || room.size() != shown_->room ||
        alignment_ != shown_->alignment) {
        // A single line gets a width of 0, so it does not wrap and may grow wider than the room.
        line.layout.set({&run, 1}, multiline_ ? TextBox{room.size(), alignment_, VAlign::Top}
                                              : TextBox{{0, room.height}, HAlign::Left, VAlign::Center});
        shown_->run = std::move(run);
        shown_->room = room.size();
        shown_->alignment = alignment_;
    }

    // Without the focus the caret counts as 0, which brings the start of the text back into view.
    const Rect caret = line.layout.caret(hasFocus() ? caret_ + composition_.size() : 0);
    const float spare = std::max(room.width - line.layout.size().width, 0.f);
    const float overhang = std::max(caret.x + kCaretWidth - room.width, 0.f);
    // In a room of 200, a text 120 wide leaves 80 spare, of which an alignment value of 1 puts 40
    // to the left and 2 puts 80. In a longer text, a caret at 230 hangs over by 32, and the line
    // moves left by that much. In a multiline field a caret at y = -15 lifts the text by 15.
    line.setPosition(room.origin() + Vec2{std::round(spare * static_cast<float>(alignment_) / 2) - overhang,
                                          multiline_ ? std::max(-caret.y, 0.f) : 0});
    // Shown for 32 ticks, then hidden for 32.
    line.caret = hasFocus() && Stage::get().tickCount() / kBlinkTicks % 2 == 0 ? std::optional(caret) : std::nullopt;
    line.caretColor = style_.color;
    shown_->clip->setRect(room);
    shown_->clip->setTintsChildren(true);
    canvas.drawPart(*shown_->clip);
}

}  // namespace engine::ui
