/*
 * Lists market goods in a two-column grid beside a strip of backpack cells, and opens a pop-up to
 * buy or shelve. The mode and the two numbers given to `setMapData` are copied into the goods
 * cells when the grid is built, and from a cell into its pop-up, so they must be set before the
 * update event rebuilds the grid. The strip is built once and then refilled in place, while the
 * grid is emptied and made anew. In the pop-up, touches set flags that the frame update reads to
 * move the shelf price.
 */
#include "views/trade/MarketView.h"

#include "engine/ui/ScrollView.h"
#include "engine/ui/TextField.h"
#include "foundation/Fields.h"
#include "foundation/nodes/Global.h"
#include "foundation/ui/Placing.h"
#include "systems/items/Backpack.h"
#include "systems/trade/NightMarketModel.h"
#include "views/common/ItemPictures.h"

namespace kyv {
namespace {

constexpr float kStripIconScale = 0.5f;
constexpr float kStripFontSize = 30;
constexpr Vec2 kTopLeft{0, 1};

}  // namespace

Ref<MarketView> MarketView::create() {
    return createView<MarketView>("game/nightMarket/MarketView.csb", {"plist/mainUI.plist"});
}

void MarketView::bindEvents() {
    // The goods appear when this event comes; until then the grid stays as the layout has it.
    addEvent(GameCustomEvent::UPDATE_HUSHI_MARKET_VIEW, [this] { updateScorllData(); });
    // No view id: the screen leaves its parent.
    onRelease("layout_bg", [this] { close(); });
}

void MarketView::initUI() {
    widget<ui::Layout>("layout_bg").setSwallowsTouches(true);
    // Taken before the first rebuild changes the inner size. Rebuilds measure against it, so a
    // long list that becomes short lets the grid shrink back.
    goodsInitialSize_ = widget<ui::ScrollView>("ScrollView_hushi").innerSize();
    NightMarketModel::getInstance()->clearData();
    // The cells must exist before the next call, which fills those it finds and makes none.
    initBagScroll();
    updateBagScorllData(Backpack::instance->getItemListByTypeId(ItemType::Any));
}

void MarketView::setMapData(int first, int second, int mode) {
    first_ = first;
    second_ = second;
    mode_ = mode;
    if (mode == Shelve) {
        setShown("layout_bag", true);
    } else if (mode == Buy) {
        // Without the strip, the goods panel moves to the middle of the design area.
        setShown("layout_bag", false);
        widget("layout_hushi").setPosition(Vec2{kDesignSize.width, kDesignSize.height} * 0.5f);
    }
}

void MarketView::initBagScroll() {
    auto& strip = widget<ui::ScrollView>("ScrollView_bag");
    // Rounded up to whole rows: 100 slots give (100 + 11) / 12 = 9 rows, the last one partly
    // filled.
    const int rows = (Global::_bagMaxNum + kStripColumns - 1) / kStripColumns;
    const float height = std::max(strip.innerSize().height, static_cast<float>(rows) * kStripCell);
    strip.setInnerSize({strip.innerSize().width, height});
    for (int index = 0; index < Global::_bagMaxNum; ++index) {
        const Ref<ui::Layout> cell = createBagItem(kStripCell, kStripCell);
        // Cells hang from their top left corner and y grows upwards, so row 0 sits at the full
        // height. Index 13 is column 1 of row 1: x 92, y 92 below the top.
        cell->setPosition({static_cast<float>(index % kStripColumns) * kStripCell,
                           height - kStripCell * static_cast<float>(index / kStripColumns)});
        strip.addChild(cell);
        // Plain pointers: the strip holds the cells as its children, so they stay valid as long as
        // it keeps them.
        stripCells_.push_back(cell.get());
    }
}

Ref<ui::Layout> MarketView::createBagItem(float width, float height) {
    Ref<ui::Layout> cell = make<ui::Layout>();
    cell->setSize({width, height});
    cell->setBackgroundPicture("mainUI/juxing.png");
    cell->setAnchor(kTopLeft);
    cell->setTouchEnabled(true);
    const Vec2 middle{width / 2, height / 2};
    auto& icon = addAt<ui::Image>(*cell, middle, kCenter);
    // The names given to the icon and the amount are how `updateBagScorllData` finds them again;
    // change them in both places.
    icon.setName("img_icon");
    icon.setVisible(false);
    auto& amount = addAt<ui::Text>(*cell, Vec2{width - 5, 5}, Vec2{1, 0});
    amount.setName("txt_num");
    amount.setFontSize(kStripFontSize);
    amount.setTextColor(kBlack);
    auto& selection = addAt<ui::Image>(*cell, middle, kCenter, "itemactive");
    selection.setName("img_select");
    selection.setSize({width, height});
    selection.setVisible(false);
    return cell;
}

void MarketView::updateBagScorllData(const std::vector<Item*>& items) {
    // Runs over the cells, not the items: cells past the last item hide their icon and amount, and
    // items past the last cell are not drawn.
    for (int index = 0; index < std::ssize(stripCells_); ++index) {
        ui::Layout& cell = *stripCells_[index];
        auto& icon = *cell.childByName<ui::Image>("img_icon");
        auto& amount = *cell.childByName<ui::Text>("txt_num");
        const bool filled = index < std::ssize(items);
        icon.setVisible(filled);
        amount.setVisible(filled);
        if (filled) {
            icon.setPicture(items[index]->frameName);
            icon.setScale(kStripIconScale);
            amount.setString(std::to_string(items[index]->amount));
        }
    }
}

void MarketView::updateScorllData() {
    auto& grid = widget<ui::ScrollView>("ScrollView_hushi");
    grid.removeAllChildren();
    const std::vector<MutualMarketGoods> goods = ShopSystem::instance->getMutualMarketEntries();
    // Two to a row, rounded up: 5 goods need 3 rows, 900 high, unless the first inner height is
    // larger.
    const int rows = (static_cast<int>(goods.size()) + 1) / 2;
    const float height = std::max(goodsInitialSize_.height, static_cast<float>(rows) * kGoodsCell);
    grid.setInnerSize({goodsInitialSize_.width, height});
    for (int index = 0; index < std::ssize(goods); ++index) {
        // Index 3 is column 1 of row 1: x 300, y 300 below the top.
        const Vec2 at{static_cast<float>(index % 2) * kGoodsCell, height - kGoodsCell * static_cast<float>(index / 2)};
        auto& cell = addAt<ui::Layout>(grid, at, kTopLeft);
        cell.setSize({kGoodsCell, kGoodsCell});
        if (Ref<MarketItem> item = MarketItem::create()) {
            item->setData(goods[index], first_, second_, mode_);
            item->setPosition({kGoodsCell / 2, kGoodsCell / 2});
            cell.addChild(item);
        }
    }
}

Ref<MarketItem> MarketItem::create() { return createNode<MarketItem>("game/nightMarket/MarketItem.csb"); }

void MarketItem::setData(const MutualMarketGoods& goods, int first, int second, int mode) {
    goods_ = goods;
    first_ = first;
    second_ = second;
    mode_ = mode;
}

void MarketItem::bindEvents() {
    onRelease("Panel_bg", [this] {
        Ref<MarketItemPopView> popup = MarketItemPopView::create();
        // The pop-up goes into the parent of this item, so an item outside the tree opens nothing.
        if (popup && parent()) {
            popup->setData(goods_, first_, second_, mode_);
            parent()->addChild(popup);
        }
    });
}

Ref<MarketItemPopView> MarketItemPopView::create() {
    Ref<MarketItemPopView> popup = createNode<MarketItemPopView>("game/nightMarket/MarketItemPopView.csb");
    if (popup) {
        popup->scheduleUpdate();
    }
    return popup;
}

// Asks for `update` in each frame; without it a held button would move no price.
void MarketItemPopView::initUI() { scheduleUpdate(); }

void MarketItemPopView::setData(const MutualMarketGoods& goods, int first, int second, int mode) {
    goods_ = goods;
    first_ = first;
    second_ = second;
    mode_ = mode;
    setText("txt_name", goods.name);
    setPicture("Image_head", goods.frameName);
    if (mode == MarketView::Shelve) {
        setText("txt_cz", "上架");
    } else if (mode == MarketView::Buy) {
        setText("txt_cz", "购买");
    }
}

void MarketItemPopView::bindEvents() {
    onRelease("Panel_root", [this] { close(); });
    // Acts when the finger lifts, so one press sends one request.
    addClickTouchEventListener(&widget("txt_cz"), [this](ui::Widget&, TouchPhase phase) {
        if (phase == TouchPhase::Ended) {
            act();
        }
    });
    // Pairs each button with the flag it drives, so both share one handler.
    for (const auto& [name, held] :
         {std::pair{"txt_jia", &MarketItemPopView::plusHeld_}, {"txt_jian", &MarketItemPopView::minusHeld_}}) {
        widget(name).setTouchHandler([this, flag = held](ui::Widget&, const Touch& touch) {
            if (touch.phase == TouchPhase::Began) {
                // The touch only raises a flag; the counting is left to `update`. A cancelled
                // touch must lower it too, or the price would go on moving after the finger has
                // gone.
                this->*flag = true;
            } else if (touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Cancelled) {
                this->*flag = false;
            }
        });
    }
    auto& field = widget<ui::TextField>("TextField_num");
    field.onChange = [this, &field](ui::TextField::Change change) {
        if (change == ui::TextField::Change::Edited) {
            takeAmount(field.string());
        }
    };
}

void MarketItemPopView::takeAmount(const std::string& typed) {
    // A number below 1, such as a typed 0, becomes 1, so a request asks for at least one piece.
    amount_ = std::max(1, leadingInt(typed));
    setText("txt_price", std::to_string(goods_.totalPrice));
}

void MarketItemPopView::act() {
    // The pop-up stays whatever the market answers.
    if (mode_ == MarketView::Shelve) {
        // Shelving names the kind of goods by item id, while buying names the listing by its own
        // id.
        ShopSystem::instance->uploadMutualMarketGoods(goods_.itemId, amount_, shelfPrice_, 0);
    } else if (mode_ == MarketView::Buy) {
        ShopSystem::instance->buyMutualMarketGoods(goods_.id, amount_);
    }
}

void MarketItemPopView::update(float dt) {
    if (plusHeld_) {
        // Time adds up while the button is down, and nothing moves before 3 seconds. From then on
        // the price moves by one per frame, about 60 a second at 60 frames.
        heldFor_ += dt;
        if (heldFor_ >= kHoldSeconds) {
            ++shelfPrice_;
        }
    }
    if (minusHeld_) {
        heldFor_ += dt;
        if (heldFor_ >= kHoldSeconds) {
            // The price stops at 0 and does not go negative.
            shelfPrice_ = std::max(0, shelfPrice_ - 1);
        }
    }
    // The wait starts over once both buttons are up; they share the one timer.
    if (!plusHeld_ && !minusHeld_) {
        heldFor_ = 0;
    }
}

}  // namespace kyv
