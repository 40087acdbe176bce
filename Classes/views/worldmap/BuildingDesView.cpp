/*
 * Shows a building's name, description, beauty and picture, and leads on to its upgrade. initUI
 * places the fixed heading, then initData adds the building's own parts and decides whether the
 * upgrade button stays. initData adds nodes without removing earlier ones, so a view is filled
 * once, for one building.
 */
#include "views/worldmap/BuildingDesView.h"

#include "foundation/labels/PLabel.h"
#include "foundation/ui/MsgMgr.h"
#include "foundation/ui/Placing.h"
#include "foundation/ui/UIViewMgr.h"
#include "systems/crafting/CraftManager.h"
#include "systems/items/ItemProvider.h"
#include "views/crafting/BulidUpgradeView.h"
#include "world/objects/buildings/Building.h"

namespace kyv {
namespace {

ui::Text& addHeading(Node& parent, std::string_view words, float fontSize, Vec2 position, Vec2 anchor = kLeftMiddle) {
    ui::Text& text = addAt<ui::Text>(parent, position, anchor, words, "fonts/SiYuanSongTi.otf", fontSize);
    text.setTextColor(kBlack);
    return text;
}

void offerUpgrade(Building& building) {
    if (building.busy) {
        return showToast("建筑占用中");
    }
    UIViewMgr* views = UIViewMgr::getInstance();
    // Must be read before showView, after which the view would count as shown. initdata then runs
    // only for a newly opened view, once the recipe has been handed over; a view already open just
    // gets the new recipe.
    const bool wasShown = views->isViewShow(UINAME::BulidUpgrade);
    if (auto* upgrade = views->showView<BulidUpgradeView>(UINAME::BulidUpgrade)) {
        upgrade->getCraftRecipe(CraftManager::instance->getUpgradeRecipe(&building), &building);
        if (!wasShown) {
            upgrade->initdata();
        }
    }
}

}  // namespace

Ref<BuildingDesView> BuildingDesView::create() {
    return createView<BuildingDesView>("game/minimap/miniMapBuildDes.csb");
}

void BuildingDesView::initUI() { addHeading(widget("bg"), "建筑信息", 45, {49.6f, 592}); }

void BuildingDesView::bindEvents() {
    adaptiveMaskLayer("panel_bg");
    onRelease("panel_bg", [this] { close(); });
    onTap("closeBtn", [this] { close(); });
}

void BuildingDesView::initData(Building& building) {
    // Name, text and picture come from the item template, so without one nothing is added.
    const Item* item = ItemProvider::instance->getTemplate(building.buildingId);
    if (!item) {
        return;
    }
    addHeading(widget("bg"), item->name, 35, {98, 235.7f});
    addLabel(widget("bg"), item->description, 28, {98, 200.3f}, {0, 1}).setMaxLineWidth(1000);
    setShown("Image_2", false);

    ui::Widget& display = widget("bg_2");
    // A beauty below 1 shows neither icon nor number.
    if (building.beauty >= 1) {
        addAt<ui::Image>(display, {900, 250}, {0, 1}, "common/pic_common_meiguandu.png");
        addLabel(display, fmt::format("+ {}", building.beauty), 30, {945, 247}, {0, 1});
    }
    ui::Image& picture = display.add<ui::Image>(item->frameName);
    picture.setNormalizedPosition(kCenter);
    picture.setScale(1.5f);

    // A building that has no upgrade recipe loses the button, and no handler is bound.
    if (!CraftManager::instance->getUpgradeRecipe(&building)) {
        return setShown("upBtn", false);
    }
    addHeading(widget("upBtn"), "升级", 28, {}, kCenter).setNormalizedPosition(kCenter);
    // The building may disappear while this view is open; the weak reference then makes the tap do
    // nothing. Whether it is busy, and its recipe, are looked up at the tap, not when the view
    // opened.
    onRelease("upBtn", [target = Weak<Building>(&building)] {
        if (target) {
            offerUpgrade(*target);
        }
    });
}

}  // namespace kyv
