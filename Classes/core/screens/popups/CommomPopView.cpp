/*
 * Fills one layout with a question, a scrolling list of awards or the reconnect prompt, depending
 * on which setter is called after create. The setters only hide buttons, so the two-button form is
 * the layout as loaded. The buttons are bound to ok_ and no_ whatever the content.
 */
#include "core/screens/popups/CommomPopView.h"

#include "engine/ui/Controls.h"
#include "engine/ui/ScrollView.h"
#include "foundation/ui/Placing.h"

namespace kyv {

Ref<CommomPopView> CommomPopView::create() { return createView<CommomPopView>("game/scene/CommonPopView.csb"); }

void CommomPopView::initUI() { adaptiveMaskLayer("panel_bg"); }

void CommomPopView::bindEvents() {
    bindButton("btn_yes", ok_);
    bindButton("btn_no", no_);
    onRelease("panel_bg", [this] {
        // Read at the moment of the touch, so the setting can still change after the handler is
        // bound.
        if (closesOnBackgroundTouch_) {
            close();
        }
    });
}

void CommomPopView::setContent(const std::string& text, int buttonMode, bool indent) {
    ui::Text& words = widget<ui::Text>("text_word");
    words.setString(indent ? text + "        " : text);
    if (indent) {
        words.setAlignment(HAlign::Left, VAlign::Center);
    }
    // Without buttons the text moves to y 250; with one, btn_yes moves to x 441. Other values
    // leave the layout alone.
    if (buttonMode == 0) {
        words.setY(250);
        setShown("btn_yes", false);
        setShown("btn_no", false);
    } else if (buttonMode == 1) {
        setShown("btn_no", false);
        widget("btn_yes").setX(441);
    }
}

void CommomPopView::setContentFontSize(int size) {
    widget<ui::Text>("text_word").setFontSize(static_cast<float>(size));
}

void CommomPopView::setSummonCardContent(const std::string& text, int lineCount, int buttonMode) {
    constexpr float kLineHeight = 27;
    // Ten awards at the pop-up's own size of type: smaller is not read at a glance. The list scrolls as far as its
    // lines reach.
    constexpr float kFontSize = 28;
    widget("btn_yes").setY(widget("btn_yes").y() - 40);
    setShown("text_word", false);

    ui::ScrollView& scroll = widget<ui::ScrollView>("scroll");
    const Ref<ui::Text> words = make<ui::Text>(text, kGameFont, kFontSize);
    words->setTextColor(kBlack);
    words->setAnchor({0.5f, 1});
    // The larger of estimate and measured height wins: ten lines are put at 270, but a text that
    // measures 340 gets 342.
    const float lines = std::max(kLineHeight * static_cast<float>(lineCount), words->size().height + 2);
    // The area never shrinks below its present height, so a short list still starts at the top
    // edge.
    const Size content{scroll.innerSize().width, std::max(scroll.innerSize().height, lines)};
    scroll.setInnerSize(content);
    words->setPosition({content.width / 2, content.height - 2});
    scroll.addChild(words.get());
    // Unlike in setContent, mode 1 hides both buttons here.
    if (buttonMode == 0 || buttonMode == 1) {
        setShown("btn_yes", false);
        setShown("btn_no", false);
    }
}

// Changes only pictures and words: the buttons still run ok_ and no_, which must fit the new
// captions.
void CommomPopView::setResetGame() {
    // These pictures carry their own captions.
    for (const auto& [name, picture] :
         {std::pair("btn_yes", "ui/squadUI/return.png"), {"btn_no", "ui/squadUI/reconnect.png"}}) {
        setPicture(name, picture);
        widget<ui::Button>(name).setTitle("");
    }
    setText("text_word", "网络异常，请重新连接！");
}

}  // namespace kyv
