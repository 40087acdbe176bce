/*
 * Turns a mark-up string into a row of text and picture widgets, from left to right. build
 * separates the pieces from their attributes and matches them by index, while addPiece and
 * addPicture each put a child at `nextX_` and move it on, so the order of their calls is the order
 * on the line. Tap actions are attached as the children are made.
 */
#include "foundation/labels/RichLabel.h"

#include <algorithm>
#include <charconv>

#include "engine/io/Json.h"
#include "engine/render/SpriteFrame.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "foundation/Fields.h"
#include "foundation/ui/Placing.h"

namespace kyv {
namespace {

constexpr int kDefaultFontSize = 30;
constexpr int kMarkerImage = -1;

/// Black when the text is not a sign and six hexadecimal digits.
Color colorOf(const std::string& text) {
    unsigned rgb = 0;
    // The length is checked before the digits are addressed. Parsing must also end right after the
    // sixth digit, so "#12G456" stops early and gives black.
    const bool valid = text.size() >= 7 && std::from_chars(&text[1], &text[7], rgb, 16).ptr == &text[7];
    return valid ? Color::hex(static_cast<int>(rgb)) : kBlack;
}

}  // namespace

Ref<RichLabel> RichLabel::create(const std::string& markup) {
    Ref<RichLabel> label = create(markup, kDefaultFontSize);
    // build has summed the widths by now, so the reset comes after it. `nextX_` keeps the real
    // extent.
    label->lineWidth = 0;
    return label;
}

Ref<RichLabel> RichLabel::create(const std::string& markup, int fontSize) {
    Ref<RichLabel> label = make<RichLabel>();
    label->setTouchEnabled(true);
    label->build(markup, fontSize);
    return label;
}

void RichLabel::build(const std::string& markup, int fontSize) {
    const Fields halves(markup, '@');
    // Without an "@" the whole string is one black piece, and any "#" in it is shown as text.
    if (halves.size() < 2) {
        addPiece(markup, kBlack, fontSize);
        return;
    }
    const Fields pieces(halves[0], '#');
    const Json attributes = Json::parse(halves[1]);
    std::size_t next = 0;
    for (const Json& attribute : attributes.items()) {
        // A negative index turns into a huge number here, and the range check below rejects it.
        const auto index = static_cast<std::size_t>(attribute["index"].asInt());
        // Attributes have to come in rising order of index: one that repeats, goes back or points
        // past the last piece is skipped.
        if (index < next || index >= pieces.size()) {
            continue;
        }
        // Pieces without attributes are caught up on first. With "a#b#c" and one attribute for
        // index 1, "a" is added here, "b" below with its colour, and "c" after the loop.
        while (next < index) {
            addPiece(pieces[next++], kBlack, fontSize);
        }
        const int image = attribute["image"].asInt();
        // The picture goes in before its piece and so stands to the left of it.
        if (image != 0) {
            addPicture(image);
        }
        onReleaseOf(addPiece(pieces[next++], colorOf(attribute["color"].asString()), fontSize),
                    [action = Fields(attribute["action"].asString(), '_'), image] { perform(action, image); });
    }
    while (next < pieces.size()) {
        // Must be read before `next` moves on. It holds only for the first piece of a mark-up
        // whose attribute list is empty.
        const bool takesTouches = next == 0 && attributes.size() == 0;
        addPiece(pieces[next++], kBlack, fontSize).setTouchEnabled(takesTouches);
    }
}

ui::Widget& RichLabel::addPiece(const std::string& text, Color color, int fontSize) {
    ui::Text& piece = add<ui::Text>(text, "", static_cast<float>(fontSize));
    piece.setTextColor(color);
    // With the anchor at the left middle, `nextX_` is the piece's left edge, and text and pictures
    // share one centre line.
    piece.setAnchor(kLeftMiddle);
    piece.setPosition({nextX_, 0});
    nextX_ += piece.size().width;
    lineWidth += piece.size().width;
    return piece;
}

void RichLabel::addPicture(int image) {
    const bool isMarker = image == kMarkerImage;
    ui::Image& picture = add<ui::Image>(isMarker ? "task/biaoshi_fix.png" : fmt::format("item_{}", image));
    picture.setAnchor(kLeftMiddle);
    if (isMarker) {
        picture.setPosition({nextX_, 0});
        nextX_ += picture.boundingBox().width;
    } else {
        // An item's icon reaches 5 pixels back over the text before it and lets the text after it begin 10 pixels
        // before its end, into the clear margins that an icon has on either side. It reaches no further than its own
        // margins, so that an icon drawn to its edges covers no character.
        constexpr float kScale = 0.25f;
        // The full reach, kept when the picture has no frame to tell its margins.
        float before = 5;
        float after = 10;
        if (const SpriteFrame* frame = picture.frame()) {
            const Rect ink = frame->trimmedBox();
            // A clear margin of 12 pixels is 3 when drawn, so the icon reaches back 3 instead of
            // 5.
            before = std::clamp(ink.x * kScale, 0.0f, before);
            after = std::clamp((frame->size.width - ink.x - ink.width) * kScale, 0.0f, after);
        }
        picture.setScale(kScale);
        picture.setPosition({nextX_ - before, 0});
        // Read after scaling. An icon drawn 25 wide with the full reach moves the line on by 25 -
        // 5 - 10 = 10.
        nextX_ += picture.boundingBox().width - before - after;
    }
    lineWidth += picture.size().width;
    onReleaseOf(picture, [image] { introduce(image, image); });
}

}  // namespace kyv
