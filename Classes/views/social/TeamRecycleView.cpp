/*
 * Draws the backpack's stacks and the team's returned entries as two grids that share one kind of
 * cell and one layout. Each redraw reads both lists anew from Backpack and SocializeSystem. Taking
 * entries back and sorting only send requests through WSManager, and the grids follow when
 * UPDATE_TEAM_RECYCLE_VIEW runs initData again.
 */
#include "views/social/TeamRecycleView.h"

#include "actors/player/Player.h"
#include "engine/ui/ScrollView.h"
#include "foundation/ui/MsgMgr.h"
#include "foundation/ui/UIViewMgr.h"
#include "net/WSManager.h"
#include "systems/items/Backpack.h"
#include "systems/team/SocializeSystem.h"
#include "views/common/HangingList.h"
#include "views/common/ItemPictures.h"

namespace kyv {
namespace {

constexpr float kIconScale = 0.7f;

}  // namespace

Ref<TeamRecycleItem> TeamRecycleItem::create() {
    return createNode<TeamRecycleItem>("game/socializeSystem/recycleItem.csb");
}

void TeamRecycleItem::setBagData(const Item& item) {
    // Qualities outside 1 to 3 take the nearest frame.
    setPicture("frame", kQualityFrames[framedQuality(item.quality) - 1]);
    showIcon(widget("frame"), item.frameName, kIconScale);
    setText("name", item.name);
    showAmount(widget<ui::Text>("amount"), item.amount);
}

void TeamRecycleItem::setRecycleData(const RecycleItem& entry) {
    // An entry without an item leaves the cell as the layout file made it.
    if (entry.item) {
        setBagData(*entry.item);
    }
}

Ref<TeamRecycleView> TeamRecycleView::create() {
    return createView<TeamRecycleView>("game/socializeSystem/recycle.csb", {"plist/socialize.plist"});
}

void TeamRecycleView::initUI() { adaptiveMaskLayer("hidebg"); }

void TeamRecycleView::bindEvents() {
    onRelease("hidebg", [] { UIViewMgr::getInstance()->hideView(UINAME::TeamRecycle, true); });
    onTap("recycle_btn", [this] { recycle(); });
    onTap("sort_btn", [this] { sort(); });
    addEvent(GameCustomEvent::UPDATE_TEAM_RECYCLE_VIEW, [this] { initData(); });
}

void TeamRecycleView::initData() {
    initBackData();
    initRecycleData();
    const Backpack& backpack = *Backpack::instance;
    // This counts entries, not pieces: one entry with 20 pieces adds 1. The other counter sets
    // stacks against usable slots, as in 12/36.
    setText("recycleAmount", std::to_string(SocializeSystem::instance->recycleEntries.size()));
    setText("bagamount", fmt::format("{}/{}", backpack.getHasItems().size(), backpack.usableSlotCount()));
}

void TeamRecycleView::initBackData() {
    auto& grid = widget<ui::ScrollView>("bag_scroll");
    const std::vector<Item*> stacks = Backpack::instance->getHasItems();
    // prepare returns the top from which point() places each index, so it has to run before the
    // loop.
    const float top = kStackList.prepare(grid, static_cast<int>(stacks.size()));
    for (int index = 0; index < std::ssize(stacks); ++index) {
        if (Ref<TeamRecycleItem> cell = TeamRecycleItem::create()) {
            cell->setBagData(*stacks[index]);
            cell->setPosition(kStackList.point(index, top));
            grid.addChild(cell);
        }
    }
}

void TeamRecycleView::initRecycleData() {
    auto& grid = widget<ui::ScrollView>("recycle_scroll");
    const std::vector<RecycleItem>& entries = SocializeSystem::instance->recycleEntries;
    const float top = kStackList.prepare(grid, static_cast<int>(entries.size()));
    // The tap area carries the entry's id by value, since recycleEntries may have changed by the
    // time of the tap. It is added before the cell, so an entry can be tapped even if its cell was
    // not created.
    for (int index = 0; index < std::ssize(entries); ++index) {
        // The server answers what comes back; nothing changes here until it does.
        kStackList.addArea(grid, index, top, [id = entries[index].id] { WSManager::instance->recycleSingle(id); });
        if (Ref<TeamRecycleItem> cell = TeamRecycleItem::create()) {
            cell->setRecycleData(entries[index]);
            cell->setPosition(kStackList.point(index, top));
            grid.addChild(cell);
        }
    }
}

void TeamRecycleView::recycle() { WSManager::instance->RecycleAll(); }

void TeamRecycleView::sort() {
    // Without a Player the fishing test is passed over and the sort goes ahead.
    if (Player::instance && Player::instance->isFishing()) {
        return showToast("钓鱼中不能整理包袱！");
    }
    // Clearing comes after the test, so that a refused sort leaves the held state alone, and
    // before the request goes out.
    Backpack::instance->clearHeld();
    WSManager::instance->getSortBackpack();
}

}  // namespace kyv
