/*
 * Takes the text for a sign, previews it and hands it to the sign. The field's change handler
 * copies each edit into content_, and confirming filters and cuts that copy, so the preview and
 * the sent text are the same string. The sign is passed in through getSign, which has to come
 * before confirming.
 */
#include "views/social/SignBoardView.h"

#include "engine/core/Utf8.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/TextField.h"
#include "foundation/ui/Placing.h"
#include "foundation/ui/UIViewMgr.h"
#include "world/objects/buildings/Sign.h"

namespace kyv {
namespace {

// Marks the preview inside the name frame, so that the next confirmation can find and replace it.
constexpr int kSignPreviewTag = 1;
constexpr Vec2 kSignPreviewAt{275.5f, 76};
constexpr Color kSignGold{244, 209, 142};

}  // namespace

Ref<SignBoardView> SignBoardView::create() {
    return createView<SignBoardView>("game/signboard/signboard.csb", {"plist/signboard.plist"});
}

SignBoardView::~SignBoardView() = default;

void SignBoardView::initUI() {
    adaptiveMaskLayer("hide_bg");
    addAt<Sprite>(widget<Node>("nameframe"), kSignPreviewAt, kCenter, "ui/SignBoard/shade.png");
}

void SignBoardView::bindEvents() {
    onRelease("hide_bg", [] { UIViewMgr::getInstance()->hideView(UINAME::SignBoard, true); });
    onTap("sure", [this] { sure(); });
    auto& field = widget<ui::TextField>("TextField_name");
    field.onChange = [this, &field](ui::TextField::Change) {
        content_ = field.string();
        TextStyle style = field.style();
        style.color = kBlack;
        style.fontSize = 30;
        field.setStyle(style);
    };
}

void SignBoardView::getSign(Sign* sign) { sign_ = sign; }

std::string SignBoardView::signText(std::string_view typed, int limit) {
    std::u32string kept;
    for (const char32_t character : engine::utf8::decode(typed)) {
        // Drops the control ranges before the cut, so they use up none of the limit: "a", a line
        // break and "bcd" with a limit of 3 gives "abc". A negative limit counts as 0 and gives an
        // empty text.
        if (character >= 0x20 && character != 0x7f && !(character >= 0x80 && character < 0xa0)) {
            kept += character;
        }
    }
    return std::string(
        engine::utf8::firstCharacters(engine::utf8::encode(kept), static_cast<std::size_t>(std::max(limit, 0))));
}

void SignBoardView::sure() {
    Node& frame = widget<Node>("nameframe");
    if (Node* old = frame.childByTag(kSignPreviewTag)) {
        old->removeFromParent();
    }
    Sign* sign = sign_.get();
    // The limit is read at each confirmation. If the sign is gone it is 0, so the preview is empty
    // and nothing is sent.
    characterLimit_ = sign ? sign->signMaxChars : 0;
    const std::string text = signText(content_, characterLimit_);
    auto& preview = addAt<ui::Text>(frame, kSignPreviewAt, kCenter, text, kGameFont, 90.0f);
    preview.setTextColor(kSignGold);
    preview.setTag(kSignPreviewTag);
    if (sign) {
        sign->sendContent(text);
    }
}

}  // namespace kyv
