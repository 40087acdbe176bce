/*
 * Rebuilds a scroll list of places for one item from the collection system's navigation table.
 * `initData` empties the list first, so an item with no entry leaves it blank. A tap on a row
 * sends the player off and then closes the view; a tap on `hidebg` only closes it.
 */
#include "views/album/CollectionItemNavigateView.h"

#include "actors/player/Player.h"
#include "engine/ui/ScrollView.h"
#include "foundation/labels/PLabel.h"
#include "foundation/ui/Placing.h"
#include "foundation/ui/UIViewMgr.h"
#include "systems/collection/CollectionSystem.h"

namespace kyv {
namespace {

constexpr Size kRow{452, 91};
constexpr float kRowPitch = 99;
constexpr int kRowsKept = 5;

}  // namespace

Ref<CollectionItemNavigateView> CollectionItemNavigateView::create() {
    return createView<CollectionItemNavigateView>("game/collection/collectionItemNavigate.csb",
                                                  {"plist/collection.plist"});
}

void CollectionItemNavigateView::bindEvents() {
    onRelease("hidebg", [] { UIViewMgr::getInstance()->hideView(UINAME::CollectionItemNavigate, true); });
}

void CollectionItemNavigateView::initData(int itemId) {
    ui::ScrollView& scroll = widget<ui::ScrollView>("scroll");
    scroll.removeAllChildren();
    const auto& places = CollectionSystem::instance->navigation;
    const auto found = places.find(itemId);
    if (found == places.end()) {
        return;
    }
    const std::vector<NavigatableItemData>& list = found->second;
    const int n = static_cast<int>(list.size());
    if (n >= kRowsKept) {
        // Rows are 91 high with gaps of 8, hence the pitch of 99: six rows need 91 × 6 + 8 × 5 =
        // 586. This must come before the height is read for `top`, from which the rows hang down.
        scroll.setInnerSize({scroll.innerSize().width, kRow.height * n + 8.0f * (n - 1)});
    }
    const float top = scroll.innerSize().height;
    for (int k = 0; k < n; ++k) {
        // A copy, which the tap handler copies again, so a later tap does not depend on the table.
        const NavigatableItemData place = list[static_cast<std::size_t>(k)];
        const Vec2 at{0, top - kRowPitch * static_cast<float>(k)};
        auto& area = addAt<ui::Layout>(scroll, at, {0, 1});
        area.setSize(kRow);
        auto& background = addAt<ui::Image>(scroll, at, {0, 1}, "ui/collection/sourceItemBg.png");
        const float middle = background.size().height / 2;
        addAt<ui::Image>(background, {30, middle}, kCenter, "ui/collection/posIcon.png");
        addLabel(background, place.description, 36, {60, middle}, kLeftMiddle).setTag(1);
        onReleaseOf(area, [place] {
            // Without a player the tap still closes the list.
            if (Player::instance) {
                Player::instance->moveToMapPos(place.mapId, place.mapX, place.mapY);
            }
            UIViewMgr::getInstance()->hideView(UINAME::CollectionItemNavigate, true);
        });
    }
}

}  // namespace kyv
