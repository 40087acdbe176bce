/*
 * Fetches the recipes of one building and sizes the two scroll lists for their cells. `initUI`
 * stores the building and the lists, then `initData` fetches the recipes and ends in `setScroll`.
 * A touch on the panel or a list hides the detail pop-up, and a release on the backdrop closes the
 * view.
 */
#include "views/crafting/BuildMateView.h"

#include "engine/ui/ScrollView.h"
#include "foundation/ui/UIViewMgr.h"
#include "systems/crafting/CraftManager.h"
#include "world/objects/buildings/Building.h"

namespace kyv {

BuildMateView::~BuildMateView() { log::info("~BuilingFoodView"); }

Ref<BuildMateView> BuildMateView::create() {
    return createView<BuildMateView>("game/buildingToCraft/buildMateView.csb");
}

void BuildMateView::bindEvents() {
    onRelease("panel_box", [] { UIViewMgr::getInstance()->hideView(UINAME::BuildMate); });
    ui::Widget& panel = widget("panel_");
    panel.setTouchEnabled(true);
    // The weak pointer lets the handler do nothing if it is called after the view has gone.
    panel.setTouchHandler([view = Weak<BuildMateView>(this)](ui::Widget&, const Touch&) {
        if (view) {
            view->hideDetails();
        }
    });
    for (const char* list : {"scroll_building", "scroll_craft"}) {
        addEventTouch(&widget(list), TouchPhase::Ended, [this](ui::Widget&, TouchPhase) { hideDetails(); });
    }
}

void BuildMateView::initUI(Building* building) {
    adaptiveMaskLayer("panel_box");
    building_ = building;
    // Both lists must be set before `initData`, because `setScroll` returns at once without them.
    buildings_ = &widget<ui::ScrollView>("scroll_building");
    crafts_ = &widget<ui::ScrollView>("scroll_craft");
    initData();
}

void BuildMateView::initData() {
    // The building is held weakly; once it is gone, or if it was null, the recipe list becomes
    // empty.
    const Building* building = building_.get();
    recipes_ =
        building ? CraftManager::instance->getRecipeBybuildingId(building->buildingId) : std::vector<CraftRecipe*>{};
    setScroll();
}

void BuildMateView::setScroll() {
    if (!crafts_ || !buildings_) {
        return;
    }
    // Rounds up to whole rows: 20 cells at 9 to a row give 3 rows, which need (100 + 25) * 3 =
    // 375. The content only grows here and is never made lower.
    const auto rows = static_cast<float>((recipeCells.size() + kRecipesPerRow - 1) / kRecipesPerRow);
    const Size inner = crafts_->innerSize();
    if (const float needed = (kRecipeCell + kGap) * rows; inner.height < needed) {
        crafts_->setInnerSize({inner.width, needed});
    }
    if (const Size row = buildings_->innerSize(); row.width < kBuildingCell + kGap) {
        buildings_->setInnerSize({kBuildingCell, row.height});
    }
}

void BuildMateView::hideDetails() {
    if (const Ref<Node> details = detailPopUp.get()) {
        details->setVisible(false);
    }
}

}  // namespace kyv
