/*
 * Shows a long text in a scroll view, with the closing button inside the scrolled area. show opens
 * the page and then calls setData, which lays the text out first and sizes the area from the
 * result. The hidden Text_word serves as a pattern: it lends the label its parent, font size and x
 * position.
 */
#include "core/screens/login/LoginAgreementView.h"

#include "engine/ui/ScrollView.h"
#include "foundation/labels/PLabel.h"
#include "foundation/ui/Placing.h"
#include "foundation/ui/UIViewMgr.h"

namespace kyv {

Ref<LoginAgreementView> LoginAgreementView::create() {
    return createView<LoginAgreementView>("game/login/LoginAgreementView.csb",
                                          {"plist/login.plist", "plist/common.plist"});
}

void LoginAgreementView::show(const std::string& text) {
    // Without a page there is nothing to fill, and the text is dropped.
    if (auto* page = UIViewMgr::getInstance()->showView<LoginAgreementView>(UINAME::LoginAgreement)) {
        page->setData(text);
    }
}

void LoginAgreementView::initUI() {
    setShown("Text_word", false);
    widget("frame").setZ(-300);
    widget("Image_back").setZ(-303);
    widget("login_yonghuxieyi_title_1").setZ(-303);
    // The page closes through the button at the end of its text.
    setShown("Image_back", false);
}

void LoginAgreementView::bindEvents() {
    onRelease("Image_back", [this] { close(); });
}

void LoginAgreementView::setData(const std::string& text) {
    ui::ScrollView& scroll = widget<ui::ScrollView>("ScrollView_word");
    const ui::Text& pattern = widget<ui::Text>("Text_word");
    PLabel& label = addLabel(pattern.parent() ? *pattern.parent() : scroll, text, pattern.style().fontSize);
    // Must come before the height is read below, because the wrapping width decides how tall the
    // text gets.
    label.setDimensions(980, 0);
    // A label 1900 high gives an inner height of 2000 and is placed at y 1090, while the button
    // stays at y 120 whatever the length.
    scroll.setInnerSize({scroll.innerSize().width, label.size().height + 100});
    label.setPosition({pattern.x(), scroll.innerSize().height / 2 + 90});

    ui::Image& button = addAt<ui::Image>(scroll, {490, 120}, kCenter, "common/anniu_yes.png");
    button.setName("agree");
    addLabel(button, "确定", 24).setNormalizedPosition({0.5f, 0.48f});
    onRelease(button, [this] { close(); });
}

}  // namespace kyv
