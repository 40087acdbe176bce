/*
 * Shows backpack and chest as two grids and moves a pressed stack from one to the other. Both
 * sides run through the same code: `bindSide` connects the touches, and `fill` rebuilds the
 * pictures together with `stacks`, so that a cell's index is also the index of its stack. A move
 * ends in `updateView`, which rebuilds both sides. The chest is held weakly and may vanish while
 * the screen is open.
 */
#include "views/bag/StorageView.h"

#include "foundation/ui/MsgMgr.h"
#include "foundation/ui/Placing.h"
#include "systems/items/ItemProvider.h"
#include "views/common/ItemPictures.h"
#include "views/common/cells/MutualMarketViewOnItem.h"
#include "world/objects/buildings/Box.h"

namespace kyv {
namespace {

constexpr Size kCell{169, 135};
constexpr float kHeadingGap = 10;
constexpr std::array kQualityNames{"pu", "liang", "xi"};

constexpr GridShape gridFrom(float left) {
    return {.columns = 4, .step = kCell, .margin = {left, 0}, .anchor = {0, 1}};
}

// Empty slots and stacks of amount 0 are left out, so an index in the result is not a slot number:
// with slots A, empty, B, the stack B has index 1 but slot 2. The box still owns the items.
std::vector<Item*> stacksIn(const Box& box) {
    std::vector<Item*> stacks;
    for (const std::unique_ptr<Item>& item : box.slots) {
        if (item && item->amount > 0) {
            stacks.push_back(item.get());
        }
    }
    return stacks;
}

void placeAfter(Node& node, const Node& before) { node.setX(before.x() + before.size().width + kHeadingGap); }

}  // namespace

StorageView::StorageView()
    : bag_{CellGrid(gridFrom(50)), "", {55, -100}}, chest_{CellGrid(gridFrom(20)), "_0", {65, -110}} {}

StorageView::~StorageView() = default;

Ref<StorageView> StorageView::create() {
    return createView<StorageView>("game/storage/StorageView.csb", {"plist/shop.plist"});
}

void StorageView::initUI() {
    adaptiveMaskLayer("layout_bg");
    bindSide(bag_, "ScrollView_bag", &StorageView::putIn);
    bindSide(chest_, "ScrollView_Storage", &StorageView::takeOut);
    // Only the backpack can be filled here. The chest's side waits for `setBoxObj`.
    updateBagScorllData();
}

void StorageView::bindEvents() {
    onRelease("layout_bg", [this] { close(); });
    onTap("closeBtn", [this] { close(); });
    addEvent(GameCustomEvent::UPDATE_BACK_PACK, [this] { updateView(); });
}

// What moves is the stack that was pressed, whatever a rebuild has put under the finger since.
void StorageView::bindSide(Side& side, std::string_view scrollName, void (StorageView::*move)(KeptItem)) {
    side.grid.bind(widget<ui::ScrollView>(scrollName), &widget("Panel_scrollother" + side.suffix));
    side.grid.onTouch = [this, &side, move](int index, const Touch& touch) {
        if (touch.phase == TouchPhase::Began) {
            side.pressed = side.stacks[index];
        } else if (touch.phase == TouchPhase::Ended) {
            // The press is used up by the move, so one press can't send its stack twice. If the
            // chest is gone, the screen closes instead.
            box_ ? (this->*move)(std::exchange(side.pressed, {})) : close();
        }
    };
}

// Null is allowed: it clears the title and leaves the chest's side empty, with the count at 0/0.
void StorageView::setBoxObj(Box* box) {
    box_ = box;
    const Item* kind = box ? ItemProvider::instance->getTemplate(box->buildingId) : nullptr;
    setText("Text_title", kind ? kind->name : "");
    updateScorllData();
}

void StorageView::updateView() {
    updateBagScorllData();
    updateScorllData();
}

// This side never shrinks, so that it stays where it was scrolled to while stacks leave it.
void StorageView::updateBagScorllData() {
    fill(bag_, Backpack::instance->getHasItems(), bag_.grid.height());
    for (int index = 0; index < bag_.grid.count(); ++index) {
        bag_.grid.area(index)->setName(fmt::format("layout_cellBg{}", index));
    }
}

void StorageView::updateScorllData() {
    fill(chest_, box_ ? stacksIn(*box_) : std::vector<Item*>(), 0);
    setShown("emptyHint", chest_.stacks.empty());
    setText("Text_cfNum", fmt::format("{}/{}", chest_.stacks.size(), box_ ? box_->slotCount() : 0));
    // The order matters: each text is placed by the width of the one before it, so title and count
    // must have their new words first, and the tips come last.
    placeAfter(widget("Text_cfNum"), widget("Text_title"));
    placeAfter(widget("Text_cfNum_tips"), widget("Text_cfNum"));
}

// The layers, `stacks` and the grid are renewed together, since touches look up `stacks` by the
// grid's index. The list passed in is needed only during the call, as the side keeps its own
// `KeptItem` for each stack.
void StorageView::fill(Side& side, const std::vector<Item*>& stacks, float minHeight) {
    Node& grounds = widget("Panel_scrollImgbg" + side.suffix);
    Node& icons = widget("Panel_scrollImgitem" + side.suffix);
    Node& labels = widget("Panel_scrollImgicon" + side.suffix);
    for (Node* layer : {&grounds, &icons, &labels}) {
        layer->removeAllChildren();
    }
    side.stacks.clear();
    side.grid.resize(static_cast<int>(stacks.size()), minHeight);
    for (int index = 0; index < side.grid.count(); ++index) {
        const Item& item = *stacks[index];
        side.stacks.emplace_back(&item);

        const Vec2 corner = side.grid.position(index);
        // Cells hang from their upper-left corner, so the middle is half a cell to the right and
        // half a cell down: 84.5 and -67.5.
        const Vec2 middle = corner + kCell.at({0.5f, -0.5f});
        // `framedQuality` has to return 1 to 3, one for each name: 2 becomes index 1, "liang".
        const std::string frame = fmt::format("shop/frame_{}", kQualityNames[framedQuality(item.quality) - 1]);
        addAt<ui::Image>(grounds, middle, kCenter, frame + ".png");
        addAt<ui::Image>(icons, middle, kCenter, item.frameName).setScale(0.5f);
        addAt<ui::Image>(labels, corner + side.qualityLabelOffset, kCenter, frame + "_text.png");

        const Ref<MutualMarketViewOnItem> amount = MutualMarketViewOnItem::create();
        amount->setName("item");
        amount->setPosition(kCell.center());
        amount->setData(&item);
        // An area that is still there from the last fill holds its old amount view, which must go
        // before the new one is added.
        side.grid.area(index)->removeAllChildren();
        side.grid.area(index)->addChild(amount);
    }
}

// Runs only from the touch handler, which has checked `box_`. A chest with as many stacks as slots
// refuses any further stack, even of a kind that it already holds.
void StorageView::putIn(KeptItem stack) {
    if (std::ssize(stacksIn(*box_)) >= box_->slotCount()) {
        return showToast("您的箱子已经满了!");
    }
    box_->put(stack.get());
    updateView();
}

// If the stack is no longer in the chest, nothing is taken and the views are just brought up to
// date.
void StorageView::takeOut(KeptItem stack) {
    if (stack.in(*box_)) {
        box_->get(stack.slot());
    }
    updateView();
}

}  // namespace kyv
