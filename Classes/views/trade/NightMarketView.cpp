/*
 * Shows the night market's lots beside the backpack, with a countdown to the next renewal.
 * `setMapData` reads the stall's level and capacity from its item template and fills both grids;
 * the market event calls it again with the remembered values. Touching a lot copies it into
 * `selected_`, and the buy button hands that copy to the shared market dialog. The countdown runs
 * apart from this, redrawn by `update` once `setMapData` has scheduled it.
 */
#include "views/trade/NightMarketView.h"

#include <ctime>

#include "core/MainGame.h"
#include "engine/ui/ScrollView.h"
#include "foundation/Utilities.h"
#include "foundation/ui/Placing.h"
#include "foundation/ui/UIViewMgr.h"
#include "net/WSManager.h"
#include "systems/crafting/CraftManager.h"
#include "systems/items/Backpack.h"
#include "systems/items/ItemProvider.h"
#include "views/common/CellGrid.h"
#include "views/common/cells/MutualMarketOnLineItem.h"
#include "views/common/cells/RecycleItemNode.h"
#include "views/crafting/BulidUpgradeView.h"
#include "views/trade/MutualMarketPutawayView.h"
#include "world/objects/buildings/Building.h"

namespace kyv {
namespace {

constexpr GridShape kLots{.columns = 4, .step = {184, 236}, .margin = {77.5f, 0}, .cellSize = {155, 200}};
constexpr GridShape kBackpack{.columns = 5, .step = {153, 170}, .margin = {69, 0}};
/// The lots and backpack stacks that the scene's grids hold without growing.
constexpr int kLotsInView = 12;
// Four rows of five stacks, as the lots' 12 are three rows of four; a change of columns has to be
// followed in these counts.
constexpr int kStacksInView = 20;
constexpr int kSelectionTag = 1;
constexpr std::int64_t kRenewalHour = 8;

constexpr std::string_view kLevelNames[] = {"夜市 一级", "夜市 二级", "夜市 三级", "夜市 四级", "夜市 五级"};

// Levels count from 1 to 5; any other, such as the 0 of a stall without a template, gives an empty
// label.
std::string_view levelName(int level) {
    return level >= 1 && level <= std::ssize(kLevelNames) ? kLevelNames[level - 1] : std::string_view{};
}

/// Rows of `height` apart from the next by `gap`, for a grid that has outgrown its scene.
float grownHeight(int cells, const GridShape& shape, float height, float gap, int inView, float sceneHeight) {
    // The last row has no gap after it, hence the subtraction. Lots that take four rows need 4 *
    // (200 + 36) - 36 = 908; `height` plus `gap` has to equal the shape's vertical step, here 236,
    // or the rows and the grid's height drift apart.
    return cells > inView ? static_cast<float>(shape.rowsFor(cells)) * (height + gap) - gap : sceneHeight;
}

}  // namespace

NightMarketView::~NightMarketView() = default;

Ref<NightMarketView> NightMarketView::create() {
    return createView<NightMarketView>("game/nightMarket/NightMarketView.csb", {"plist/nightMarket.plist"});
}

void NightMarketView::initUI() { adaptiveMaskLayer("layout_bg"); }

void NightMarketView::bindEvents() {
    onRelease("layout_bg", [this] { close(); });
    onRelease("buyBtn", [this] { buy(); });
    onRelease("sortBtn", [] { WSManager::instance->getSortBackpack(); });
    onRelease("upgrade", [this] { upgrade(); });
    // `mapId_` is -1 until the first `setMapData`, so an event that arrives earlier has nothing to
    // redraw.
    addEvent(GameCustomEvent::UPDATE_NIGHT_MARKET_VIEW, [this] {
        if (mapId_ != -1) {
            setMapData(itemId_, mapId_, building_.get());
        }
    });
}

void NightMarketView::setMapData(int itemId, int mapId, Building* building) {
    scheduleUpdate();
    itemId_ = itemId;
    mapId_ = mapId;
    building_ = building;
    upgradeRecipe_ = CraftManager::instance->getUpgradeRecipe(building);
    setShown("upgrade", upgradeRecipe_ != nullptr);
    const Item* stall = ItemProvider::instance->getTemplate(itemId);
    // In the template's values, index 1 is the level and index 2 the capacity. Without a template
    // both read 0, which leaves the label empty and the capacity shown as 0.
    const auto valueAt = [stall](std::size_t index) { return stall ? stall->value(index) : 0; };
    capacity_ = valueAt(2);
    setText("txt_level", levelName(valueAt(1)));
    setText("moneyT", std::to_string(MainGame::instance->getMoney()));
    setText("backpackT", fmt::format("{}/{}", Backpack::instance->getHasItems().size(), Backpack::kMaxSlots));
    initData();
}

void NightMarketView::initData() {
    updateBagScroll();
    updateScorllData();
}

void NightMarketView::updateBagScroll() {
    ui::ScrollView& grid = widget<ui::ScrollView>("ScrollView_bg");
    grid.inner().removeAllChildren();
    const std::vector<Item*> stacks = Backpack::instance->getHasItems();
    const int count = static_cast<int>(stacks.size());
    const float height = grownHeight(count, kBackpack, 165, 5, kStacksInView, grid.innerSize().height);
    // The height is set before the cells are placed, since `position` works from the same height.
    grid.setInnerSize({grid.innerSize().width, height});
    for (int index = 0; index < count; ++index) {
        Ref<RecycleItemNode> cell = RecycleItemNode::create();
        if (!cell) {
            return;
        }
        cell->setPosition(kBackpack.position(index, height));
        cell->setBagData(stacks[index]);
        grid.addChild(cell);
    }
}

void NightMarketView::updateScorllData() {
    ui::ScrollView& grid = widget<ui::ScrollView>("scrollMarket");
    grid.inner().removeAllChildren();
    // A copy, so that the indices in the touch handlers below keep matching what is drawn until
    // the next fill, even if `ShopSystem` changes its lots.
    shown_ = ShopSystem::instance->getNightMarketEntries();
    const int count = static_cast<int>(shown_.size());
    empty_ = shown_.empty();
    setText("shopT", fmt::format("{}/{}", count, capacity_));
    const float height = grownHeight(count, kLots, 200, 36, kLotsInView, grid.innerSize().height);
    grid.setInnerSize({grid.innerSize().width, height});
    for (int index = 0; index < count; ++index) {
        const Vec2 place = kLots.position(index, height);
        ui::Layout& area = addAt<ui::Layout>(grid, place, kLots.anchor, kLots.cellSize);
        area.setTouchEnabled(true);
        onRelease(area, [this, index] { select(index); });
        Ref<MutualMarketOnLineItem> cell = MutualMarketOnLineItem::create();
        if (!cell) {
            return;
        }
        cell->setPosition(place);
        cell->setNightData(shown_[index]);
        grid.addChild(cell);
    }
    // The frame goes with the old cells when the grid is cleared, so each fill makes a new one on
    // the first lot. It is added last, after the cells.
    if (!empty_) {
        ui::Image& frame = addAt<ui::Image>(grid, kLots.position(0, height) - Vec2{0, 3}, kLots.anchor);
        frame.setPicture("ui/npcshop/selectFrame.png");
        frame.setTag(kSelectionTag);
        selected_ = shown_.front();
    }
}

// The frame is found by its tag, not kept in a member. Its place uses the grid's present inner
// height, the one the cells were laid out with, and the same drop of 3.
void NightMarketView::select(int index) {
    ui::ScrollView& grid = widget<ui::ScrollView>("scrollMarket");
    if (index < 0 || index >= std::ssize(shown_)) {
        return;
    }
    if (Node* frame = grid.childByTag<Node>(kSelectionTag)) {
        frame->setPosition(kLots.position(index, grid.innerSize().height) - Vec2{0, 3});
    }
    selected_ = shown_[index];
}

// The selection always starts on the first lot, so an empty market is the only case with nothing
// to buy.
void NightMarketView::buy() {
    if (empty_) {
        return;
    }
    if (auto* dialog = UIViewMgr::getInstance()->showView<MutualMarketPutawayView>(UINAME::MutualMarketPutaway)) {
        dialog->setNightGood(selected_);
    }
}

void NightMarketView::upgrade() {
    if (!upgradeRecipe_) {
        return;
    }
    if (auto* panel = UIViewMgr::getInstance()->showView<BulidUpgradeView>(UINAME::BulidUpgrade)) {
        panel->getCraftRecipe(upgradeRecipe_, building_.get());
        panel->initdata();
    }
}

void NightMarketView::update(float) { setText("txt_downTime", countdownText(currentTimeMillis())); }

// Counts to the next 8 o'clock in the device's local time. At 21:30:15 the target is tomorrow and
// the text ends in 10:29:45; at 7:59:30 it is today's, 30 seconds away.
std::string NightMarketView::countdownText(std::int64_t now) {
    const std::time_t seconds = now / 1000;
    std::tm target{};
    localtime_r(&seconds, &target);
    // At 8:00:00 exactly the target is already the next day. The day may run past the month's end,
    // such as 32, because `mktime` carries it over.
    if (target.tm_hour >= kRenewalHour) {
        ++target.tm_mday;
    }
    target.tm_hour = kRenewalHour;
    target.tm_min = target.tm_sec = 0;
    // Lets `mktime` decide whether summer time holds at the target, which may differ from now.
    target.tm_isdst = -1;
    // The clamp also covers a failed `mktime`: its -1 makes the difference negative, and the text
    // shows zeros.
    const std::int64_t left = std::max<std::int64_t>(std::int64_t{std::mktime(&target)} * 1000 - now, 0);
    // Milliseconds split into hours, minutes and seconds: 5,025,000 gives 1, then 1,425,000 /
    // 60,000 = 23, then 45,000 / 1000 = 45.
    return fmt::format("刷新时间{}:{}:{}", left / 3'600'000, left % 3'600'000 / 60'000, left % 60'000 / 1000);
}

}  // namespace kyv
