/*
 * Lets the player step an amount of one fodder up and down and hands it to the silo. initData()
 * takes the silo's numbers from the caller and reads the backpack's stock once; the step buttons
 * change putAmount_ and redraw through updateLoadingBar(), which ends in showPutButton(). That
 * sets canPut_, the flag that put() obeys, so a change of the amount must go through it.
 */
#include "views/animals/SelectFodderView.h"

#include <algorithm>

#include "engine/ui/Controls.h"
#include "foundation/ui/Placing.h"
#include "foundation/ui/UIViewMgr.h"
#include "net/WSManager.h"
#include "systems/items/Backpack.h"
#include "views/album/MainCollectionView.h"
#include "views/animals/FodderNode.h"
#include "world/objects/animals/Granary.h"

namespace kyv {

Ref<SelectFodderView> SelectFodderView::create() {
    return createView<SelectFodderView>("game/granary/SelectFodderView.csb", {"plist/granary.plist"});
}

void SelectFodderView::bindEvents() {
    adaptiveMaskLayer("hidebg");
    onTap("reduce", [this] {
        putAmount_ = std::max(putAmount_ - 1, 1);
        updateLoadingBar();
    });
    onTap("add", [this] {
        // The limit is the silo's free room: a capacity of 100 with 95 stored allows 5. The
        // backpack's stock does not limit it; too high an amount only greys the button.
        putAmount_ = std::min(putAmount_ + 1, std::max(capacity_ - siloAmount_, 1));
        updateLoadingBar();
    });
    onTap("putBtn", [this] { put(); });
    onTap("collectionBtn", [] {
        WSManager::instance->getCollectionData();
        if (auto* album = UIViewMgr::getInstance()->showView<MainCollectionView>(UINAME::MainCollection)) {
            album->initData();
        }
    });
    onRelease("hidebg", [] { UIViewMgr::getInstance()->hideView(UINAME::SelectFodder); });
}

void SelectFodderView::initData(Granary* granary, int fodderId, int siloAmount, int capacity) {
    granary_ = granary;
    fodderId_ = fodderId;
    siloAmount_ = siloAmount;
    capacity_ = capacity;
    backpackAmount_ = Backpack::instance->getItemAmountByItemId(fodderId);
    Node& frame = widget<Node>("frame");
    addAt<ui::Image>(frame, Vec2{frame.size().width / 2, 250}, kCenter, FodderNode::picture(fodderId)).setScale(0.8f);
    auto& amount = widget<ui::Text>("amountT");
    amount.setString(std::to_string(capacity));
    amount.setOutline(kBlack, 2);
    showPutButton();
}

void SelectFodderView::updateLoadingBar() {
    // The bar measures the amount against the whole capacity, not the free room: 5 of 100 gives 5.
    // A capacity of zero or less shows a full bar and avoids the division.
    const float percent = putAmount_ > capacity_ || capacity_ <= 0
                              ? 100
                              : static_cast<float>(putAmount_) / static_cast<float>(capacity_) * 100;
    widget<ui::LoadingBar>("loading").setPercent(percent);
    setText("loadT", std::to_string(putAmount_));
    showPutButton();
}

void SelectFodderView::showPutButton() {
    canPut_ = backpackAmount_ >= putAmount_;
    setPicture("putBtn", canPut_ ? "ui/granary/greenBtn.png" : "ui/granary/greyBtn.png");
}

void SelectFodderView::put() {
    // A press on the grey button leaves the view open.
    if (!canPut_) {
        return;
    }
    // The silo may have gone since the view opened; then nothing is moved and the view just
    // closes.
    if (Granary* granary = granary_.get()) {
        granary->putFodder(fodderId_, putAmount_);
    }
    UIViewMgr::getInstance()->hideView(UINAME::SelectFodder);
}

}  // namespace kyv
