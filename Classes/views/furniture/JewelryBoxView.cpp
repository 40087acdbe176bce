/*
 * Shows whether the jewelry box is open and passes the player's buttons on to JewelryBoxModel. The
 * view keeps its own copy of the table id and the state, so after each change getData must run
 * before initData redraws the text. That happens at the start, after the switch, and when the
 * model announces a new list.
 */
#include "views/furniture/JewelryBoxView.h"

#include "core/MainGame.h"
#include "foundation/Tables.h"
#include "foundation/events/EventNames.h"
#include "foundation/ui/MsgMgr.h"
#include "foundation/ui/UIViewMgr.h"
#include "net/WSManager.h"
#include "systems/furniture/JewelryBoxModel.h"
#include "views/furniture/ShowJewelryBoxView.h"
#include "world/GameMap.h"
#include "world/objects/buildings/PlaceableTable.h"

namespace kyv {
namespace {
constexpr int kStateTag = 1;
}  // namespace

Ref<JewelryBoxView> JewelryBoxView::create() { return createView<JewelryBoxView>("game/jewelrybox/jewelrybox.csb"); }

void JewelryBoxView::initUI() {
    adaptiveMaskLayer("bglayout");
    getData();
    initData();
}

void JewelryBoxView::bindEvents() {
    onRelease("bglayout", [] { UIViewMgr::getInstance()->hideView(UINAME::JewelryBox); });
    onTap("open", [this] { openbox(); });
    onTap("close", [this] { closebox(); });
    onTap("arrange", [this] { showbox(); });
    onTap("takebox", [this] { takebox(); });
    addEvent(JewelryBoxEvent::GET_JEWELRY_BOX_LIST, [this] {
        getData();
        initData();
    });
}

void JewelryBoxView::getData() {
    const JewelryBoxModel& model = *JewelryBoxModel::getInstance();
    tableId = model.tableId;
    openState = model.switchState;
}

void JewelryBoxView::initData() {
    Node& frame = widget<Node>("frame");
    // The old text is removed by its tag, so repeated calls do not stack texts on the frame.
    frame.removeChildByTag(kStateTag);
    ui::Text& state = frame.add<ui::Text>(openState != 0 ? "打开状态" : "关闭状态", kGameFont, 30);
    state.setTag(kStateTag);
    state.setPosition(Vec2{frame.size().width, frame.size().height} / 2);
}

void JewelryBoxView::openbox() {
    JewelryBoxModel::getInstance()->boxOpenandClose();
    // The model has flipped its state by now, and the copy here must follow before the text is
    // drawn.
    getData();
    initData();
}

void JewelryBoxView::closebox() { openbox(); }

void JewelryBoxView::showbox() {
    if (openState == 0) {
        return showToast("需要打开首饰盒!");
    }
    UIViewMgr& views = *UIViewMgr::getInstance();
    views.hideView(UINAME::JewelryBox);
    if (auto* arrangement = views.showView<ShowJewelryBoxView>(UINAME::ShowJewelryBox)) {
        // The arrangement's initUI leaves its lists empty, so they are filled here. getData comes
        // first because it clears what initData builds.
        arrangement->getData();
        arrangement->initData();
    }
}

void JewelryBoxView::takebox() {
    if (!JewelryBoxModel::getInstance()->isEmpty()) {
        return showToast("首饰盒有首饰!");
    }
    GameMap* map = MainGame::instance->currentMap.get();
    // Null covers a missing map, an unknown id and a building of another kind alike.
    auto* table = map ? dynamic_cast<PlaceableTable*>(map->getBuildingById(tableId)) : nullptr;
    if (!table || std::ranges::find(tableList, table->buildingId) == tableList.end()) {
        return;
    }
    // On failure the view stays open.
    if (!table->takeTableBox(tableId)) {
        return showToast("拿取失败!");
    }
    UIViewMgr::getInstance()->hideView(UINAME::JewelryBox);
    showToast("拿走首饰盒!");
    WSManager::instance->getTableList(tableId, map->mapId);
}

}  // namespace kyv
