/*
 * Builds two tooltips: where an item comes from, and what a recipe costs and who sells it. The
 * source tooltip first gives certain items to a view of their own and is built only for the rest.
 * Both return a node without a parent, which the caller has to place, or null.
 */
#include "views/common/ComponentMgr.h"

#include "actors/npc/Npc.h"
#include "actors/player/Player.h"
#include "core/MainGame.h"
#include "engine/core/Utf8.h"
#include "foundation/Fields.h"
#include "foundation/Tables.h"
#include "foundation/ui/Placing.h"
#include "foundation/ui/UIViewMgr.h"
#include "net/WSManager.h"
#include "systems/collection/CollectionSystem.h"
#include "systems/items/ItemProvider.h"
#include "views/album/CollectionItemNavigateView.h"
#include "views/album/ItemIntroduceView.h"
#include "views/album/MainCollectionView.h"

namespace kyv {
namespace {

constexpr Color kLinkColor{225, 188, 103};
constexpr int kItemWithoutSource = 1;
constexpr int kDefaultRecipeItem = 48111;
// Counted in bytes, not characters: at three bytes each in UTF-8, 85 common Chinese characters
// fit.
constexpr std::size_t kLongestSourceText = 255;

void openInAlbum(int itemId) {
    CollectionSystem& collection = *CollectionSystem::instance;
    // An item that fails this check has no album page to turn to, so the touch does nothing.
    if (!collection.checkCollectionItemChildtype(itemId)) {
        return;
    }
    collection.codexLoaded = false;
    WSManager::instance->getCollectionData();
    const CollectionChildType page = collection.codexItems[itemId];
    if (auto* album = UIViewMgr::getInstance()->showView<MainCollectionView>(UINAME::MainCollection)) {
        // The album is filled before it jumps, as the jump looks for a page and an item in it.
        album->initData();
        album->jumpCollectionFrame(page, itemId);
    }
}

/// True when the item is one that a view explains, whether or not that view has opened.
bool explainInView(int itemId) {
    UIViewMgr* views = UIViewMgr::getInstance();
    // This list is tried first, and an item on it never gets a tooltip, even when it cannot be
    // navigated to and no view opens.
    if (contains(itemNavigateWoodList, itemId)) {
        if (CollectionSystem::instance->checkItemNavigatable(itemId)) {
            if (auto* view = views->showView<CollectionItemNavigateView>(UINAME::CollectionItemNavigate)) {
                view->initData(itemId);
            }
        }
        return true;
    }
    // Both conditions are needed: a collection item without a decoration building goes on to the
    // tooltip, which then has the album button.
    if (contains(collectionTagItemList, itemId) && decorationBuildingMap.contains(itemId)) {
        if (auto* view = views->showView<ItemIntroduceView>(UINAME::ItemIntroduce)) {
            view->setData(itemId);
        }
        return true;
    }
    return false;
}

const std::string* sourceTextOf(int itemId) {
    // The common table wins over the item's own description. The result points into the table or
    // the template rather than to a copy.
    if (const auto common = commonSourceDes.find(itemId); common != commonSourceDes.end()) {
        return &common->second;
    }
    const Item* item = ItemProvider::instance->getTemplate(itemId);
    return item ? &item->sourceDescription : nullptr;
}

}  // namespace

ComponentMgr* ComponentMgr::getInstance() {
    static ComponentMgr instance;
    return &instance;
}

Ref<Node> ComponentMgr::createItemSourceNode(int itemId) {
    // The order matters: explainInView may open a view, and the text is looked up only if it
    // declined the item. An empty description still gives a tooltip; only a missing one gives
    // null.
    const std::string* source = explainInView(itemId) || itemId == kItemWithoutSource ? nullptr : sourceTextOf(itemId);
    if (!source) {
        return nullptr;
    }
    const bool inAlbum = contains(collectionTagItemList, itemId);
    const Ref<ui::Image> frame =
        make<ui::Image>(inAlbum ? "ui/collection/bigSourceDesFrame.png" : "ui/collection/sourceDesFrame.png");
    // The anchor sits near the right end for an album item and near the left end otherwise, so the
    // frame extends mostly to the left or to the right of its position.
    frame->setAnchor({inAlbum ? 0.9f : 0.1f, 0});
    frame->setTag(1);
    const Size size = frame->size();

    ui::Text& description =
        addAt<ui::Text>(*frame, size.center() + Vec2{3, 5}, kCenter, utf8::firstBytes(*source, kLongestSourceText));
    description.setBox({size.width - 30, size.height - 5});
    description.setAlignment(HAlign::Left, VAlign::Center);
    description.setTextColor(kBlack);
    description.setTag(1);

    ui::Text& button = addAt<ui::Text>(*frame, {size.width / 2, 27}, {0.5f, 0}, "打开图鉴");
    button.setTextColor(kLinkColor);
    button.setTag(2);
    // The button is made in either case and only hidden, so tag 2 can be found in every source
    // tooltip.
    button.setVisible(inAlbum);
    onReleaseOf(button, [itemId] { openInAlbum(itemId); });
    return frame;
}

Ref<Node> ComponentMgr::createPeiFangDesNode(int itemId) {
    // Id 0 stands for the default recipe.
    const Item* item = ItemProvider::instance->getTemplate(itemId == 0 ? kDefaultRecipeItem : itemId);
    if (!item) {
        return nullptr;
    }
    const Ref<ui::Image> frame = make<ui::Image>("common/fram_common_tips.png");
    ui::Layout& content = frame->add<ui::Layout>();
    content.setName("moveLayout");

    addAt<ui::Text>(content, {16, 135}, kLeftMiddle, item->name, "fonts/SiYuanSongTi.otf", 26).setTextColor(kBlack);
    addAt<ui::Image>(content, {67, 69}, kCenter, fmt::format("item_{}", item->itemId)).setScale(0.53f);
    addAt<ui::Image>(content, {136, 98}, kCenter, "common/pic_common_money.png").setScale(0.7f);
    ui::Image& plate = addAt<ui::Image>(content, {136, 58.5f}, kCenter, "common/pic_common_bs.png");
    Sprite& underline = addAt<Sprite>(plate, {37, 1.1f}, kLeftMiddle, "common/line_common_tips.png");
    underline.setSize({72, 2});
    ui::Text& seller = addAt<ui::Text>(content, {159, 59}, kLeftMiddle);
    seller.setTextColor(kLinkColor);

    const Fields effect(item->effect);
    // The seller shows only if the effect starts with "npc" and names an NPC that the game finds.
    // Otherwise the name stays empty and the underline keeps its width of 72.
    if (const int npcId = effect.intAt(1);
        effect.size() > 1 && effect[0] == "npc" && MainGame::instance->getNpcById(npcId)) {
        seller.setString(Npc::getNpcNameById(npcId));
        onReleaseOf(seller, [npcId] { Player::instance->setCompassTarget(npcId); });
        // Measured after the name is set, so that the line is as long as the text.
        underline.setSize({seller.size().width, 2});
    }
    addLabel(content, std::to_string(item->price.money), 22, {159, 99}, kLeftMiddle);
    return frame;
}

}  // namespace kyv
