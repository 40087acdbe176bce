/*
 * Shows one of eleven notices by switching parts of a single layout on and off. Types 1, 2 and 11
 * have pictures of their own, while 3 to 10 share Node_tips and take their picture from a table.
 * showRules opens the view and then sets type 11; it needs no instance, so other screens bind it
 * directly to a tap.
 */
#include "core/screens/login/AntiAddictionView.h"

#include "engine/ui/ScrollView.h"
#include "foundation/ui/UIViewMgr.h"

namespace kyv {
namespace {

constexpr ANTIADDICTTYPE kFirstShortNotice = 3;
constexpr ANTIADDICTTYPE kRules = 11;
// Indexed by type minus 3: type 5 shows picture 3, and type 6 shows picture 6.
constexpr int kShortNoticePictures[] = {1, 2, 3, 6, 7, 8, 9, 10};

}  // namespace

Ref<AntiAddictionView> AntiAddictionView::create() {
    return createView<AntiAddictionView>("game/authentication/AntiAddictionView.csb");
}

void AntiAddictionView::showRules() {
    if (auto* notice = UIViewMgr::getInstance()->showView<AntiAddictionView>(UINAME::AntiAddiction)) {
        notice->setViewType(kRules);
    }
}

void AntiAddictionView::initUI() {
    adaptiveMaskLayer("layout_bg");
    setLocalOrder(10);
}

void AntiAddictionView::bindEvents() {
    for (const char* button : {"Image_ok", "Image_oktips4", "Image_oktips5", "Image_oktips11"}) {
        bindButton(button, ok_);
    }
}

void AntiAddictionView::setViewType(ANTIADDICTTYPE type) {
    // Keeps the table index below within 0 to 7. A number out of range leaves the notice as it
    // was.
    if (type < 1 || type > kRules) {
        return;
    }
    const bool isShort = type >= kFirstShortNotice && type < kRules;
    setShown("Image_tisp5", type == 1);
    setShown("Image_tisp4", type == 2);
    setShown("Image_tisp11", type == kRules);
    setShown("Node_tips", isShort);
    if (isShort) {
        setShown(fmt::format("Image_tisp{}", kShortNoticePictures[type - kFirstShortNotice]), true);
    } else if (type == kRules) {
        widget<ui::ScrollView>("ScrollView_1").setInnerSize({1050, 1100});
        widget("Text_2").setPosition({520, 1050});
    }
}

}  // namespace kyv
