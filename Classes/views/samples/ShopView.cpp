/*
 * Fills a scroll area with a fixed grid of numbered cells at its opening, and closes when
 * txt_close is touched.
 */
#include "views/samples/ShopView.h"

#include "engine/ui/ScrollView.h"

namespace kyv {
namespace {

constexpr int kCells = 20;
constexpr int kColumns = 4;
constexpr int kCellSide = 200;

}  // namespace

Ref<ShopView> ShopView::create() { return createView<ShopView>("game/shop/shopView.csb"); }

ShopView::~ShopView() { log::info("into ShopView::~ShopView()"); }

void ShopView::initUI() {
    widget("layout_bg").setSwallowsTouches(true);

    auto& scroll = widget<ui::ScrollView>("ScrollView_shop");
    // Twenty cells in four columns make five rows, so the area is at least 1000 high.
    const float height = std::max<float>(scroll.innerSize().height, kCells / kColumns * kCellSide);
    scroll.removeAllChildren();
    scroll.setInnerSize({scroll.innerSize().width, height});
    for (int i = 0; i < kCells; ++i) {
        auto& cell = scroll.add<ui::Layout>(Size{kCellSide, kCellSide});
        cell.setAnchor({0, 1});
        // Cells hang from their top left corner. Cell 5 is in column 1 of row 1, so it sits at x =
        // 200 and y = height - 200.
        cell.setPosition({i % kColumns * kCellSide, height - i / kColumns * kCellSide});
        cell.add<ui::Text>(std::to_string(i + 1), "", 30).setAnchor({0, 0.5f});
    }
}

void ShopView::bindEvents() {
    widget("txt_close").setTouchHandler([this](ui::Widget&, const Touch&) { close(); });
}

}  // namespace kyv
