/*
 * Lets the player step a craft count up and down and, on confirming, opens the worker choice with
 * that count. Both arrows go through updateContentText, which calls checkCanBuy, so canMake_ fits
 * the count on screen when the OK button reads it. A refused order puts an error over the pop-up
 * and leaves it open; an accepted one closes it.
 */
#include "views/crafting/MakingNumView.h"

#include "core/MainGame.h"
#include "foundation/ui/MsgMgr.h"
#include "foundation/ui/UIViewMgr.h"
#include "systems/crafting/CraftManager.h"
#include "views/cards/TipErrorView.h"
#include "views/crafting/SelectCraftView.h"
#include "world/objects/buildings/Building.h"

namespace kyv {

MakingNumView::MakingNumView(CraftRecipe* recipe, Vec2 position, Building* building)
    : recipe_(recipe), building_(building), position_(position) {}

MakingNumView::~MakingNumView() { log::info("~MakingNumView"); }

// A null recipe gives no pop-up, since checkCanBuy reads the recipe without a test.
Ref<MakingNumView> MakingNumView::create(CraftRecipe* recipe, Vec2 position, Building* building) {
    if (!recipe) {
        return nullptr;
    }
    return createView<MakingNumView>("game/buildingToCraft/MakingNumView.csb", {}, recipe, position, building);
}

void MakingNumView::initUI() {
    widget<Node>("panel_").setPosition(position_);
    updateContentText();
}

void MakingNumView::bindEvents() {
    onRelease("panel_box", [this] { removeFromParent(); });
    onRelease("btn_left", [this] { leftBtnCallBack(); });
    onRelease("btn_right", [this] { rightBtnCallBack(); });
    onRelease("btn_ok", [this] { okBtnCallBack(); });
}

// The right arrow sets no upper bound on the count, so the price is worked out in 64 bits; an int
// product could overflow.
void MakingNumView::checkCanBuy() {
    // Copper must exceed the price; exactly enough is too little here.
    canMake_ = CraftManager::instance->checkRecipeCraftable(recipe_->id, count_) &&
               std::int64_t{count_} * recipe_->money < MainGame::instance->money;
}

void MakingNumView::updateContentText() {
    ui::Text& number = widget<ui::Text>("text_num");
    number.setString(std::to_string(count_));
    checkCanBuy();
    number.setTextColor(canMake_ ? kBlack : kToastRed);
}

void MakingNumView::leftBtnCallBack() {
    // The count stays at 1 or more: from 1, the left arrow gives max(0, 1) = 1.
    count_ = std::max(count_ - 1, 1);
    updateContentText();
}

void MakingNumView::rightBtnCallBack() {
    ++count_;
    updateContentText();
}

void MakingNumView::okBtnCallBack() {
    // A null building, as when none was given, passes the busy test and goes on to the worker
    // choice.
    Building* building = building_.get();
    if (!canMake_ || (building && building->busy)) {
        if (const Ref<TipErrorView> error = TipErrorView::create("材料不够或者金钱不够！")) {
            addChild(error);
        }
        return;
    }
    if (auto* choice = UIViewMgr::getInstance()->showView<SelectCraftView>(UINAME::SelectCraft)) {
        choice->setData(recipe_, FromView::Craft, building, count_);
    }
    removeFromParent();
}

void MakingNumView::panelBoxCallBack(TouchPhase phase) {
    if (phase == TouchPhase::Ended) {
        postEvent(GameCustomEvent::UPDATE_MAKING_TIME);
        removeFromParent();
    }
}

}  // namespace kyv
