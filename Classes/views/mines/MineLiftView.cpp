/*
 * Sets ten layer buttons up from the controller's archiveLevel and opens a notice for the one
 * tapped. Binding asks for the mine data, and each data event runs initUI again, which renews the
 * pictures and tap handlers. A chosen layer is entered from the notice's button, while the
 * entrance hall is entered straight from the lift.
 */
#include "views/mines/MineLiftView.h"

#include "engine/ui/ScrollView.h"
#include "foundation/labels/PLabel.h"
#include "foundation/ui/MsgMgr.h"
#include "foundation/ui/Placing.h"
#include "foundation/ui/UIViewMgr.h"
#include "views/mines/MineCommonView.h"
#include "world/mines/MineSystemController.h"

namespace kyv {
namespace {

constexpr int kLayerStep = 5;
constexpr int kDeepestLiftLayer = 50;
constexpr float kLabelBelow = 52;
constexpr std::string_view kUsable = "mineView/enter_1.png";
constexpr std::string_view kLocked = "mineView/enter_2.png";
constexpr std::string_view kSelected = "mineView/enter_3.png";

std::string buttonOf(int layer) { return fmt::format("layer{}", layer); }

}  // namespace

Ref<MineLiftView> MineLiftView::create() {
    return createView<MineLiftView>("game/mineView/jumpOff.csb", {"plist/mineView.plist"});
}

void MineLiftView::bindEvents() {
    adaptiveMaskLayer("panel_bg");
    MineSystemController::getInstance()->getMineData();
    onRelease("panel_bg", [this] { close(); });
    onTap("layer0", [this] {
        close();
        MineSystemController::getInstance()->enterMineByLayer(0);
    });
    addEvent(GameCustomEvent::MINE_DATA_CALLBACK, [this] { initUI(); });
    bound_ = true;
}

// Each progress reply sets the buttons up again and labels them once more.
void MineLiftView::initUI() {
    // A call before binding leaves the buttons alone; the data event repeats it later.
    if (!bound_) {
        return;
    }
    const int deepest = MineSystemController::getInstance()->archiveLevel;
    auto& list = widget<ui::ScrollView>("scrollView");
    for (int layer = kLayerStep; layer <= kDeepestLiftLayer; layer += kLayerStep) {
        auto& button = widget<ui::Image>(buttonOf(layer));
        // With an archiveLevel of 12, layers 5 and 10 are usable and 15 to 50 are locked.
        if (deepest < layer) {
            button.setPicture(kLocked);
            onTap(button, [] { MsgMgr::getInstance()->showMsg("未解锁"); });
        } else {
            button.setPicture(kUsable);
            onTap(button, [this, layer] { selectLayer(layer); });
        }
        PLabel& name = addLabel(list, fmt::format("第{}矿洞", layer), 24, button.position() - Vec2{0, kLabelBelow});
        name.enableOutline(kWhite, 2);
    }
    widget<ui::Widget>("enter").setTouchHandler([](ui::Widget&, const Touch&) {});
}

void MineLiftView::selectLayer(int layer) {
    // The former choice goes back to usable without a check, because a locked button's tap only
    // shows a message and does not lead here.
    if (!selected_.empty()) {
        setPicture(selected_, kUsable);
    }
    selected_ = buttonOf(layer);
    setPicture(selected_, kSelected);
    MineSystemController::getInstance()->getReward(layer);
    if (auto* notice = UIViewMgr::getInstance()->showView<MineCommonView>(UINAME::MineCommon)) {
        notice->setTitle(fmt::format("第{}矿洞", layer));
        notice->setContent("", "进入", 1, true);
        // Captures the layer but not the view, and finds the lift by its name, so the callback
        // does not depend on this object still being alive.
        notice->setOneBtnCallBack([layer] {
            UIViewMgr::getInstance()->hideView(UINAME::MineLift, true);
            MineSystemController::getInstance()->enterMineByLayer(layer);
        });
    }
}

}  // namespace kyv
