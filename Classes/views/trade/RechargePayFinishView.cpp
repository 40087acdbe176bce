/*
 * Shows one of three pictures for the tab a purchase came from and closes on a tap on the
 * background.
 */
#include "views/trade/RechargePayFinishView.h"

#include <array>

namespace kyv {
namespace {

/// The picture shown for each tab index.
constexpr std::array<std::string_view, 4> kDonePictures = {"Image_2", "Image_2", "Image_3", "Image_1"};

}  // namespace

Ref<RechargePayFinishView> RechargePayFinishView::create() {
    return createView<RechargePayFinishView>("game/recharge/RechargePayFinishView.csb");
}

void RechargePayFinishView::bindEvents() {
    adaptiveMaskLayer("layout_bg");
    onRelease("layout_bg", [this] { close(); });
}

void RechargePayFinishView::setType(int tabIndex) {
    if (tabIndex < 0 || tabIndex >= static_cast<int>(kDonePictures.size())) {
        return;
    }
    // Sets all three, so a repeated call also hides the picture shown before: tab 2 leaves only
    // "Image_3".
    for (const std::string_view picture : {"Image_1", "Image_2", "Image_3"}) {
        setShown(picture, picture == kDonePictures[tabIndex]);
    }
}

}  // namespace kyv
