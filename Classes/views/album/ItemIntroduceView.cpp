/*
 * Shows one item's picture, name and description, and leads from its button to the item's entry in
 * the album; setData has to run before the button is of use, as it stores the id that openAlbum
 * reads at the tap.
 */
#include "views/album/ItemIntroduceView.h"

#include "foundation/labels/PLabel.h"
#include "foundation/ui/Placing.h"
#include "foundation/ui/UIViewMgr.h"
#include "net/WSManager.h"
#include "systems/collection/CollectionSystem.h"
#include "systems/items/ItemProvider.h"
#include "views/album/MainCollectionView.h"

namespace kyv {

Ref<ItemIntroduceView> ItemIntroduceView::create() {
    return createView<ItemIntroduceView>("game/Task/ItemIntroduce.csb");
}

void ItemIntroduceView::initUI() {
    adaptiveMaskLayer("panel_bg");
    ui::Widget& button = widget("btn");
    auto& label = addAt<ui::Text>(button, {button.size().width * 0.5f, button.size().height * 0.45f}, kCenter,
                                  "查看图鉴", "fonts/SiYuanSongTi.otf", 26);
    label.setTextColor(kBlack);
}

void ItemIntroduceView::bindEvents() {
    onRelease("panel_bg", [] { UIViewMgr::getInstance()->hideView(UINAME::ItemIntroduce, true); });
    onTap("btn", [this] { openAlbum(); });
}

void ItemIntroduceView::setData(int itemId) {
    // The id is kept even when no template is found: the panel then stays without picture and
    // texts, but the button still works with that id.
    itemId_ = itemId;
    const Item* item = ItemProvider::instance->getTemplate(itemId);
    if (!item) {
        log::warning("item introduction: no item {}", itemId);
        return;
    }
    ui::Widget& panel = widget("bg");
    auto& picture = addAt<ui::Image>(panel, {135, 220}, kCenter, fmt::format("item_{}", itemId));
    picture.setName("picture");
    auto& name = addAt<ui::Text>(panel, {305, 310}, kLeftMiddle, item->name, "fonts/SiYuanSongTi.otf", 32);
    name.setTextColor(kBlack);
    name.setName("name");
    // Anchored at its top left corner, so the text grows downwards from y 280, below the name
    // centred on y 310.
    auto& description = addAt<ui::Text>(panel, {305, 280}, {0, 1}, item->description, "fonts/font.otf", 32);
    description.setTextColor(kBlack);
    description.setBox({380, 0});
    description.setName("description");
}

void ItemIntroduceView::openAlbum() {
    CollectionSystem& codex = *CollectionSystem::instance;
    if (!codex.checkCollectionItemChildtype(itemId_)) {
        return;
    }
    codex.codexLoaded = false;
    WSManager::instance->getCollectionData();
    // at() throws for an id that has no entry, so this line relies on the check above having
    // accepted the item.
    const CollectionChildType kind = codex.codexItems.at(itemId_);
    if (auto* album = UIViewMgr::getInstance()->showView<MainCollectionView>(UINAME::MainCollection)) {
        // The column has to be built first, because the jump searches its buttons and does nothing
        // when there are none.
        album->initData();
        album->jumpCollectionFrame(kind, itemId_);
    }
}

}  // namespace kyv
