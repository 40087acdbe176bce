/*
 * Builds the milestone pop-up with its buttons hidden; setContent then shows those of the chosen
 * layout and adds the text. The buttons share press, which runs the stored callback, shows the
 * toast and hides the view.
 */
#include "views/missions/CommonPop_Licheng.h"

#include "foundation/labels/PLabel.h"
#include "foundation/ui/MsgMgr.h"
#include "foundation/ui/Placing.h"
#include "foundation/ui/UIViewMgr.h"

namespace kyv {
namespace {

constexpr std::string_view kMilestoneSerif = "fonts/SiYuanSongTi.otf";

void addButtonWord(ui::Widget& button, std::string_view word) {
    auto& label = button.add<ui::Text>(word, kMilestoneSerif, 26.0f);
    label.setTextColor(kBlack);
    label.setAnchor(kCenter);
    // A normalized position is a share of the button's size, so the word keeps its place whatever
    // the button measures.
    label.setNormalizedPosition(kCenter);
}

}  // namespace

Ref<CommonPop_Licheng> CommonPop_Licheng::create() {
    return createView<CommonPop_Licheng>("game/commonPop/commonPop_licheng.csb");
}

void CommonPop_Licheng::initUI() {
    adaptiveMaskLayer("panel_bg");
    widget("bg").setTouchEnabled(true);
    for (const char* button : {"oneBtn", "cancel", "enter"}) {
        setShown(button, false);
    }
    auto& heading = addAt<ui::Text>(widget("bg"), {367, 328}, kCenter, "结局回顾", kMilestoneSerif, 40.0f);
    heading.setTextColor(kBlack);
    addButtonWord(widget("cancel"), "查看大图");
    addButtonWord(widget("enter"), "再现剧情");
}

void CommonPop_Licheng::bindEvents() {
    // The member is read at the press and not at binding, so a callback set after the view is
    // built still takes effect.
    addClickTouchEventListener(&widget("enter"), [this](ui::Widget&, TouchPhase) { press(okCallback_); });
    addClickTouchEventListener(&widget("cancel"), [this](ui::Widget&, TouchPhase) { press(noCallback_); });
    addClickTouchEventListener(&widget("oneBtn"), [this](ui::Widget&, TouchPhase) { press(oneBtnCallback_); });
    onRelease("panel_bg", [] { UIViewMgr::getInstance()->hideView(UINAME::CommonPopLicheng, true); });
}

void CommonPop_Licheng::press(const std::function<void()>& callback) {
    // Calling an empty std::function throws, and a button can be shown without a callback. Hiding
    // comes last, since the callback belongs to this view.
    if (callback) {
        callback();
    }
    showToast("暂未开放。");
    UIViewMgr::getInstance()->hideView(UINAME::CommonPopLicheng, true);
}

void CommonPop_Licheng::setContent(const std::string& text, int layout) {
    // Layout 0 and 2 touch only the pair, and 1 only the single button; other values just add the
    // text.
    if (layout == 0 || layout == 2) {
        setShown("cancel", layout == 2);
        setShown("enter", layout == 2);
    } else if (layout == 1) {
        setShown("oneBtn", true);
    }
    const Ref<PLabel> label = PLabel::createWithTTF(text, std::string(kGameFont), 30);
    label->setTextColor(kBlack);
    label->setMaxLineWidth(555);
    label->setAnchor({0.5f, 1.0f});
    label->setPosition({366, 275});
    widget("bg").addChild(label);
}

}  // namespace kyv
