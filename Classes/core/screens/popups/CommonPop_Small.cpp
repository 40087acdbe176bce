#include "core/screens/popups/CommonPop_Small.h"

#include "foundation/labels/PLabel.h"
#include "foundation/ui/Placing.h"

namespace kyv {

Ref<CommonPop_Small> CommonPop_Small::create() {
    return createView<CommonPop_Small>("game/commonPop/commonPop_small.csb");
}

void CommonPop_Small::initTpUI(const std::string&) { ask("是否传送到这个区域?"); }
void CommonPop_Small::unLockTp(const std::string&) { ask("是否解锁这个传送阵?"); }
void CommonPop_Small::unLockMail(const std::string&) { ask("是否解锁这个信箱?"); }

void CommonPop_Small::ask(const std::string& question) {
    showTwoButtons(true);
    addLabel(widget("bg"), question, 32).setNormalizedPosition({0.5f, 0.65f});
}

void CommonPop_Small::setCardContent(const std::string& text, bool twoButtons) {
    showTwoButtons(twoButtons);
    for (const auto& [name, caption] : {std::pair("cancel_text", "取消"), {"enter_text", "确定"}}) {
        setText(name, caption);
        widget<ui::Text>(name).setFontSize(26);
    }
    ui::Widget& panel = widget("bg");
    const Vec2 middle = panel.size().center();
    addLabel(panel, text, 36, twoButtons ? Vec2{middle.x, 230} : middle);
}

}  // namespace kyv
