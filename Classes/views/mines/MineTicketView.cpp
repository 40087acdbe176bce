/*
 * Lays the question out as words around a ticket picture and passes a yes to the mine controller.
 * Either answer, and a release on the mask, closes the view.
 */
#include "views/mines/MineTicketView.h"

#include "foundation/labels/PLabel.h"
#include "foundation/ui/Placing.h"
#include "world/mines/MineSystemController.h"

namespace kyv {
namespace {
constexpr int kTicketId = 67001;
constexpr float kFontSize = 25;
}  // namespace

Ref<MineTicketView> MineTicketView::create() { return createView<MineTicketView>("game/mineView/mineTicketView.csb"); }

void MineTicketView::initUI() {
    adaptiveMaskLayer("panel_bg");
    ui::Widget& panel = widget("bg");
    // The words and the picture share the height 270 and read as one line, placed at 250, 350 and
    // 470 from left to right, with the question 50 below.
    addLabel(panel, "你需要消耗", kFontSize, {250, 270});
    addAt<Sprite>(panel, {350, 270}, kCenter, fmt::format("item_{}", kTicketId)).setScale(0.4f);
    addLabel(panel, "x1才能进入矿洞", kFontSize, {470, 270});
    addLabel(panel, "是否进入", kFontSize, {350, 220});
}

// Whether there is a ticket is the controller's to tell; the question closes either way.
void MineTicketView::bindEvents() {
    onTap("enter", [this] {
        MineSystemController::getInstance()->enterMine();
        close();
    });
    onTap("cancel", [this] { close(); });
    onRelease("panel_bg", [this] { close(); });
}

}  // namespace kyv
