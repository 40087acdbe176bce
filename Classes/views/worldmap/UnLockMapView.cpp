/*
 * Shows what a locked area costs and, if the player has all of it, lets them pay. generateData
 * looks the area up, listDemands writes one line for each demand and reports whether all are met,
 * and only then is the button given its handler. unlock asks the server, takes the price and
 * closes the view.
 */
#include "views/worldmap/UnLockMapView.h"

#include "core/MainGame.h"
#include "engine/scene/Shapes.h"
#include "engine/ui/ScrollView.h"
#include "foundation/ui/MsgMgr.h"
#include "foundation/ui/Placing.h"
#include "systems/items/Backpack.h"
#include "systems/items/ItemProvider.h"
#include "world/areas/MapUnlockManager.h"

namespace kyv {
namespace {
constexpr Color kLacking{142, 62, 55};
}

Ref<UnLockMapView> UnLockMapView::create() {
    return createView<UnLockMapView>("game/minimap/mapUnLockView.csb", {"plist/buildUI.plist", "plist/mineView.plist"});
}

void UnLockMapView::initUI() {
    addAt<ui::Text>(widget("bg"), {467, 424}, kLeftMiddle, "确认解锁该区域?", "fonts/SiYuanSongTi.otf", 32)
        .setTextColor(kBlack);
}

void UnLockMapView::bindEvents() {
    adaptiveMaskLayer("panel_bg");
    onRelease("panel_bg", [this] { close(); });
    onTap("closeBtn", [this] { close(); });
}

void UnLockMapView::generateData(int areaId) {
    const auto& areas = MapUnlockManager::instance->entries;
    const auto area = areas.find(areaId);
    // The order of the two tests matters: an unknown id returns before filled_ is set, so a later
    // call with a known one still fills the view.
    if (area == areas.end() || std::exchange(filled_, true)) {
        return;
    }
    if (listDemands(area->second)) {
        // The handler holds its own copy of the entry and so does not depend on the table.
        onRelease("unlock", [this, offer = area->second] { unlock(offer); });
    } else {
        setPicture("unlock", "mineView/anniu_hui.png");
    }
}

bool UnLockMapView::listDemands(const MapUnlockEntry& area) {
    // The first column's icons begin left of the list, so it is clipped from a little further out.
    RectClip& clip = widget("bg").add<RectClip>(Rect{450, 150, 470, 220});
    ui::ScrollView& list = addAt<ui::ScrollView>(clip, {470, 370}, {0, 1}, Size{450, 220});
    list.setClipping(false);
    // Without items the height is 104. From one item on the second term is the larger: three items
    // give 702 against 260.
    list.setInnerSize({350, std::max(52 * area.items.size() + 104, 234 * area.items.size())});
    const float top = list.innerSize().height;

    bool allMet = true;
    // Draws a line and folds its result into allMet. It runs for every demand, so the list is
    // complete even after one that is not met.
    const auto addLine = [&](const std::string& icon, float scale, Vec2 iconAt, const std::string& words, Vec2 wordsAt,
                             Vec2 anchor, bool met) {
        addAt<ui::Image>(list, iconAt, anchor, icon).setScale(scale);
        addAt<ui::Text>(list, wordsAt, anchor, words, kGameFont, 28).setTextColor(met ? kBlack : kLacking);
        allMet = allMet && met;
    };
    const MainGame& game = *MainGame::instance;
    // Beauty is only compared; unlock does not take it away.
    addLine("mainUI/beautyIcon.png", 1.5f, {4, top - 5}, std::to_string(area.beauty), {54, top - 1}, {0, 1},
            game.beauty >= area.beauty);
    addLine("ui/buildUI/money.png", 0.35f, {4, top - 73}, fmt::format("铜钱×{}", area.coin), {54, top - 73},
            kLeftMiddle, game.getMoney() >= area.coin);
    int index = 0;
    for (const auto& [itemId, amount] : area.items) {
        const Item* item = ItemProvider::instance->getTemplate(itemId);
        // Items stand two to a row, below the lines for beauty and coins, which fill rows 0 and 1.
        // Items 0 and 1 share row 2 at top - 125, and item 2 begins row 3 at top - 177. The row
        // has to be worked out before the next line raises index.
        const int row = index / 2 + 2;
        const Vec2 place{index++ % 2 * 190, top - 21 - 52 * static_cast<float>(row)};
        addLine(item ? item->frameName : "", 0.3f, place - Vec2{12, 0},
                fmt::format("{}×{}", item ? item->name : "", amount), place + Vec2{54, 0}, kLeftMiddle,
                Backpack::instance->getUsableAmountByItemId(itemId) >= amount);
    }
    return allMet;
}

// The price is paid at once; the clouds go when the server has agreed.
void UnLockMapView::unlock(const MapUnlockEntry& area) {
    MapUnlockManager::instance->unlock(area.id);
    MainGame::instance->addMoney(-area.coin, false, true);
    for (const auto& [itemId, amount] : area.items) {
        Backpack::instance->consumeItem(itemId, amount, false);
    }
    MainGame::instance->addTownExp(area.exp, false);
    showToast("解锁区域成功！");
    // Closing comes last, because area refers to the copy inside the button's handler, which may
    // go with the view.
    close();
}

}  // namespace kyv
