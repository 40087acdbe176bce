/*
 * Draws the store's grid of products and carries a tap on a cell through to a purchase. Choosing a
 * tab asks the model for that tab's list, and the grid is rebuilt when the model's update event
 * comes. On the package tab a tap opens a pop-up; on another tab it asks a question, and the OK
 * button spends the currency or opens the payment choice. The view counts tabs from 1 while
 * requests count them from 0. shown_ and cells_ run in parallel, so one index must always fit
 * both.
 */
#include "views/trade/RechargeView.h"

#include "core/MainGame.h"
#include "core/screens/popups/CommomPopView.h"
#include "engine/ui/ScrollView.h"
#include "foundation/ui/MsgMgr.h"
#include "foundation/ui/UIViewMgr.h"
#include "views/trade/RechargePopups.h"

namespace kyv {
namespace {

constexpr int kTabs = 4;
/// Only the first tab is offered; the others stay hidden.
constexpr int kShownTabs = 1;
constexpr int kPackageTab = 2;
constexpr int kWideTab = 4;
constexpr float kRowHeight = 265;
constexpr float kPopDepth = -3;
constexpr Color kTabColor{0, 0, 0};
constexpr Color kSelectedTabColor{185, 69, 61};
constexpr std::string_view kMonthCardName = "月卡礼包";

// The number of columns and the width of one: 4 of 273 take 1092 across, 3 of 356 take 1068.
struct Columns {
    int count;
    float width;
};
constexpr Columns kNarrow{4, 273};
constexpr Columns kWide{3, 356};

std::string tabLabel(int tab) { return fmt::format("txt_tab{}", tab); }

std::string_view priceIcon(std::string_view type) {
    if (type == priceType::kWillowBranches) {
        return "recharge/img3.png.png";
    }
    if (type == priceType::kJade) {
        return "common/baoyu.png";
    }
    // An unknown type gives an empty path, with which placeCell still adds its image node.
    return type == priceType::kMoney ? "recharge/money.png" : "";
}

/// Spends the willow branches or jade; a money product opens the payment choice.
void buy(const IRechargeProduct& product, int tabIndex, Node& store) {
    MainGame& game = *MainGame::instance;
    // A balance equal to the price is enough here and for jade: 60 buys a product that costs 60.
    if (product.priceType == priceType::kWillowBranches) {
        // The server lowers the count and tells of it.
        return game.friendCoins < product.price
                   ? showToast("柳枝不足。")
                   : RechargeModel::getInstance()->reqBuyProduct(tabIndex, product.productId, PayType::WillowBranches);
    }
    if (product.priceType == priceType::kJade) {
        if (game.diamond < product.price) {
            return showToast("宝玉不足。");
        }
        // Unlike willow branches, jade is taken from the local count before the request goes out,
        // and the price travels with the request.
        game.addDiamond(-product.price, false);
        return RechargeModel::getInstance()->reqBuyProduct(tabIndex, product.productId, PayType::Jade, product.price);
    }
    // Reached by whatever type is neither of the two above; confirmPurchase lets only money come
    // this far.
    if (Ref<RechargePaySelectView> choice = RechargePaySelectView::create()) {
        choice->setData(product, tabIndex);
        store.addChild(choice);
    }
}

}  // namespace

Ref<RechargeItem> RechargeItem::create() { return createNode<RechargeItem>("game/recharge/rechargeItem.csb"); }

void RechargeItem::setSelected(bool selected) {
    selected_ = selected;
    setShown("Image_select", selected);
}

void RechargeItem::setData(const IRechargeProduct& product, int, int) {
    setText("txt_price", std::to_string(shownPrice(product)));
    setText("txt_name", product.name);
}

Ref<RechargeView> RechargeView::create() {
    return createView<RechargeView>("game/recharge/rechargeView.csb", {"plist/recharge.plist"});
}

void RechargeView::initUI() {
    adaptiveMaskLayer("layout_bg");
    // Read before a list can enlarge the inner size: it is the width of the scroll area and its
    // least height.
    sceneSize_ = widget<ui::ScrollView>("ScrollView_bg").innerSize();
    showCounters();
    // selectedTab_ already holds the first tab, so this colours its label and asks for its list.
    selectTab(selectedTab_);
    scheduleUpdate();
}

void RechargeView::bindEvents() {
    constexpr float kTabDepth = -2;
    onRelease("layout_bg", [this] { close(); });
    for (int tab = 1; tab <= kTabs; ++tab) {
        auto& label = widget(tabLabel(tab));
        label.setZ(kTabDepth);
        label.setVisible(tab <= kShownTabs);
        // The handler keeps its own copy of the tab number, since the loop variable moves on.
        // Hidden labels are bound too, so raising kShownTabs is enough to offer them.
        onTap(label, [this, tab] { selectTab(tab); });
    }
    addEvent(RechargeEvent::UPDATE_RECHARGE_GOODS_LIST_VIEW, [this] { updateScorllData(); });
}

// Reads the balances afresh on each frame, so a change made elsewhere shows without an event. It
// relies on the scheduleUpdate in initUI.
void RechargeView::update(float) { showCounters(); }

void RechargeView::showCounters() {
    // The widget names don't match the contents: Text_yuanbao shows willow branches and
    // Text_tongqian shows jade.
    setText("Text_yuanbao", std::to_string(MainGame::instance->friendCoins));
    setText("Text_tongqian", std::to_string(MainGame::instance->diamond));
}

void RechargeView::selectTab(int tab) {
    RechargeModel::getInstance()->reqGetProductList(tab - 1);
    // The old label loses its colour before the new one gains it, so choosing the current tab
    // again still leaves it highlighted.
    if (selectedTab_ > 0) {
        widget<ui::Text>(tabLabel(selectedTab_)).setTextColor(kTabColor);
    }
    auto& label = widget<ui::Text>(tabLabel(tab));
    label.setTextColor(kSelectedTabColor);
    widget("Image_tab").setY(label.y());
    selectedTab_ = tab;
    selectedCell_ = -1;
}

// Clears the grid before looking at the new list, so an empty list leaves an empty grid and no
// selection pointing into old cells.
void RechargeView::updateScorllData() {
    widget("Panel_scrollother").removeAllChildren();
    widget("Panel_scrollimg").removeAllChildren();
    cells_.clear();
    selectedCell_ = -1;
    shown_ = RechargeModel::getInstance()->getGoodsListData();
    if (shown_.empty()) {
        return;
    }
    // Sorts the view's own copy; products with the same id keep the model's order.
    std::ranges::stable_sort(shown_, {}, &IRechargeProduct::productId);
    const Columns columns = selectedTab_ == kWideTab ? kWide : kNarrow;
    // Rounds up, so a part-filled row counts: 9 products in 4 columns give (9 + 3) / 4 = 3 rows,
    // which need 795 in height. A taller scene keeps its own height.
    const int rows = (static_cast<int>(shown_.size()) + columns.count - 1) / columns.count;
    const float height = std::max(sceneSize_.height, static_cast<float>(rows) * kRowHeight);
    widget<ui::ScrollView>("ScrollView_bg").setInnerSize({sceneSize_.width, height});
    for (int i = 0; i < static_cast<int>(shown_.size()); ++i) {
        placeCell(i, columns.count, columns.width, height);
    }
}

// Places one product, counting rows down from the top while y grows upwards. Index 5 in 4 columns
// of 273 is column 1, row 1: left is 273, top is height - 265, and the centre is 409.5, height -
// 397.5. The touch area and cell go on one panel, the pictures and dividers on another.
void RechargeView::placeCell(int index, int columns, float width, float height) {
    constexpr Vec2 kIconOffset{-21, -71};
    constexpr float kPictureScale = 0.5f;
    const IRechargeProduct& product = shown_[index];
    const int column = index % columns;
    const int row = index / columns;
    const float top = height - kRowHeight * static_cast<float>(row);
    const float left = static_cast<float>(column) * width;
    const Vec2 centre{left + width / 2, top - kRowHeight / 2};
    auto& touches = widget<Node>("Panel_scrollother");
    auto& pictures = widget<Node>("Panel_scrollimg");

    auto& area = touches.add<ui::Layout>(Size{width, kRowHeight});
    area.setAnchor({0, 1});
    area.setPosition({left, top});
    area.setTouchEnabled(true);
    // The touch is passed on, so a drag that begins on a cell can still scroll the list.
    area.setSwallowsTouches(false);
    Ref<RechargeItem> cell = RechargeItem::create();
    if (cell) {
        cell->setPosition(centre);
        cell->setData(product, selectedTab_ - 1, index);
        touches.addChild(cell);
    }
    // Added even when the cell could not be created, to keep cells_ in step with shown_; tapCell
    // checks for null.
    cells_.emplace_back(cell);
    pictures.add<ui::Image>(priceIcon(product.priceType)).setPosition(centre + kIconOffset);
    auto& picture = pictures.add<ui::Image>(fmt::format("iap_{}", product.imageId));
    picture.setPosition(centre);
    picture.setScale(kPictureScale);

    // A horizontal line closes each row but the last. Of 6 products in 4 columns, index 3 draws it
    // and index 5 does not.
    const bool lastOfRow = column == columns - 1 || index == static_cast<int>(shown_.size()) - 1;
    if (lastOfRow && index + 1 < static_cast<int>(shown_.size())) {
        auto& divider = pictures.add<ui::Image>("bg/img2.png");
        divider.setAnchor({0, 0.5f});
        divider.setPosition({0, top - kRowHeight});
    }
    // Only even rows draw vertical lines, hung from the row's top edge, and none follows the last
    // column. A full row of 4 draws them at 273, 546 and 819.
    if (row % 2 == 0 && column < columns - 1) {
        auto& divider = pictures.add<ui::Image>("recharge/img13.png.png");
        divider.setAnchor({0, 1});
        divider.setPosition({static_cast<float>(column + 1) * width, top});
    }
    onRelease(area, [this, index] { tapCell(index); });
}

// The index was fixed when the cell was placed, so it is checked against the list shown now. The
// old cell is deselected first, which leaves a cell tapped twice selected.
void RechargeView::tapCell(int index) {
    if (index >= static_cast<int>(shown_.size())) {
        return;
    }
    if (RechargeItem* old = selectedCell_ >= 0 ? cells_[selectedCell_].get() : nullptr) {
        old->setSelected(false);
    }
    if (RechargeItem* cell = cells_[index].get()) {
        cell->setSelected(true);
    }
    selectedCell_ = index;
    const IRechargeProduct& product = shown_[index];
    if (selectedTab_ != kPackageTab) {
        return confirmPurchase(product);
    }
    // The month card is told from other packages by its exact name alone.
    if (product.name == kMonthCardName) {
        if (Ref<RechargeBuyMonthCard> pop = RechargeBuyMonthCard::create()) {
            pop->setData(&product, 1);
            pop->setZ(kPopDepth);
            // WSManager::showStoreBuyButton looks for a pop-up among the store's children by name,
            // so this name and "BigPackage" must match what its callers pass.
            pop->setName("MonthCard");
            addChild(pop);
        }
    } else if (Ref<RechargeBuyPop> pop = RechargeBuyPop::create()) {
        pop->setData(product, 1);
        pop->setZ(kPopDepth);
        pop->setName("BigPackage");
        addChild(pop);
    }
}

void RechargeView::confirmPurchase(const IRechargeProduct& product) {
    constexpr int kBothButtons = 2;
    constexpr int kFontSize = 30;
    std::string_view currency;
    if (product.priceType == priceType::kWillowBranches) {
        currency = "柳枝";
    } else if (product.priceType == priceType::kJade) {
        currency = "宝玉";
    } else if (product.priceType == priceType::kMoney) {
        currency = "人民币";
    } else {
        // A product of an unknown price type is never offered for sale.
        return;
    }
    auto* question = UIViewMgr::getInstance()->showView<CommomPopView>(UINAME::CommomPop);
    if (!question) {
        return;
    }
    question->setContent(fmt::format("确定花费{}{}购买{}？", shownPrice(product), currency, product.name),
                         kBothButtons);
    question->setZ(kPopDepth);
    question->setContentFontSize(kFontSize);
    // The question may outlive the store, and shown_ may be replaced while it is open. The
    // callback therefore holds a weak reference, a copy of the product and the tab as it was when
    // the question was asked.
    const Weak<RechargeView> store = this;
    question->setOkButtonCallBack([store, product, tabIndex = selectedTab_ - 1] {
        if (RechargeView* view = store.get()) {
            buy(product, tabIndex, *view);
        }
    });
}

}  // namespace kyv
