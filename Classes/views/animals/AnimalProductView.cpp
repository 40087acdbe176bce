/*
 * Lays out an animal's products as a horizontal row of touchable cells and writes the chosen one
 * back to the animal. setData() rebuilds the row and preselects the current product, a touch on a
 * cell runs select(), and the OK button runs choose(), which stores the choice and hides the view.
 * areas_ and items_ grow together, so one index serves both, and selectedIndex_ points into items_
 * or is -1. The animal is held weakly, so it may go away while the view is open.
 */
#include "views/animals/AnimalProductView.h"

#include "engine/render/SpriteFrame.h"
#include "engine/ui/ScrollView.h"
#include "foundation/ui/Placing.h"
#include "foundation/ui/UIViewMgr.h"
#include "systems/items/ItemProvider.h"
#include "world/objects/animals/Animal.h"
#include "world/objects/animals/AnimalProvider.h"

namespace kyv {
namespace {

constexpr float kCellSide = 154;
constexpr Vec2 kFirstCell{50, 20};

}  // namespace

Ref<AnimalProductItem> AnimalProductItem::create() {
    return createNode<AnimalProductItem>("game/scene/AnimalProductItem.csb");
}

void AnimalProductItem::setData(const AnimalProduct& product) {
    product_ = product;
    std::string picture;
    if (product.type == AnimalProduct::Type::Items) {
        const Item* item = ItemProvider::instance->getTemplate(product.productId);
        picture = item ? item->frameName : std::string();
    } else if (product.type == AnimalProduct::Type::Animal) {
        picture = fmt::format("animal_{}", product.productId);
    }
    // A product of another type, or one whose frame is not found, leaves Image_item untouched.
    if (!picture.empty() && frames::find(picture)) {
        setPicture("Image_item", picture);
    }
}

void AnimalProductItem::setCurProduct(bool current) { setShown("Image_cur", current); }

void AnimalProductItem::setSelected(bool selected) { setShown("Image_select", selected); }

Ref<AnimalProductView> AnimalProductView::create() {
    return createView<AnimalProductView>("game/scene/AnimalProductView.csb");
}

void AnimalProductView::initUI() {
    adaptiveMaskLayer("layout_bg");
    // Taken before setData() can widen the inner area, so later fills compare against the width
    // from the scene.
    laidOut_ = widget<ui::ScrollView>("ScrollView_bg").innerSize();
}

void AnimalProductView::bindEvents() {
    // The background keeps touches from what lies below.
    widget("layout_bg").setTouchEnabled(true);
    onTap("Image_ok", [this] { choose(); });
}

void AnimalProductView::setData(Animal* animal) {
    animal_ = animal;
    auto& list = widget<ui::ScrollView>("ScrollView_bg");
    // The old cells must leave the list before the vectors drop them, or they would stay on screen
    // under the new row.
    for (const Ref<ui::Layout>& area : areas_) {
        area->removeFromParent();
    }
    areas_.clear();
    items_.clear();
    selectedIndex_ = -1;
    if (!animal) {
        return;
    }
    std::vector<AnimalProduct> products;
    for (const int id : animal->animalData.productList) {
        // Ids unknown to the provider are dropped, so the row has no gap for them.
        if (const std::optional<AnimalProduct> product = AnimalProvider::instance->getAnimalProduct(id)) {
            products.push_back(*product);
        }
    }
    if (products.empty()) {
        return;
    }
    // Six products need 6 × 154 = 924 px; the inner area is widened only when that exceeds the
    // scene's width, and its height stays.
    const float width = static_cast<float>(products.size()) * kCellSide;
    if (width > laidOut_.width) {
        list.setInnerSize({width, list.innerSize().height});
    }
    // Without a current product the cells are compared with 0, so none is preselected as long as
    // no product has that id.
    const int current = animal->product ? animal->product->id : 0;
    for (const AnimalProduct& product : products) {
        const Ref<AnimalProductItem> item = AnimalProductItem::create();
        if (!item) {
            continue;
        }
        // Counts the cells made so far rather than the products, so an item that could not be
        // created leaves neither a gap nor a shifted index. The third cell starts at x = 50 + 2 ×
        // 154 = 358.
        const int index = static_cast<int>(items_.size());
        auto& area = addAt<ui::Layout>(list, kFirstCell + Vec2{static_cast<float>(index) * kCellSide, 0}, Vec2{0, 0},
                                       Size{kCellSide, kCellSide});
        item->setPosition({kCellSide / 2, kCellSide / 2});
        item->setData(product);
        const bool isCurrent = product.id == current;
        item->setCurProduct(isCurrent);
        item->setSelected(isCurrent);
        area.addChild(item);
        onRelease(area, [this, index] { select(index); });
        areas_.emplace_back(&area);
        items_.push_back(item);
        selectedIndex_ = isCurrent ? index : selectedIndex_;
    }
}

void AnimalProductView::select(int index) {
    if (index < 0 || index >= std::ssize(items_)) {
        return;
    }
    // The old mark goes before the new one comes, so touching the selected cell again leaves it
    // marked.
    if (selectedIndex_ >= 0) {
        items_[selectedIndex_]->setSelected(false);
    }
    items_[index]->setSelected(true);
    selectedIndex_ = index;
}

void AnimalProductView::choose() {
    // With no cell chosen the animal keeps what it gives.
    if (Animal* animal = animal_.get(); animal && selectedIndex_ >= 0) {
        animal->setProduct(items_[selectedIndex_]->product().id);
    }
    UIViewMgr::getInstance()->hideView(UINAME::AnimalProduct);
}

}  // namespace kyv
