/*
 * Shows a board's unfinished orders as a grid and lets the player submit the selected one, refresh
 * the board or upgrade the building. getData comes first, as it supplies the building, its ids and
 * its recipe; initData then tallies the backpack and builds the grid. openIds_ ties each cell's
 * index to an order id, and selecting a cell stores that id and redraws the detail panels through
 * currentNeed. Submitting and refreshing go to DispatchCenterModel, and the update event runs
 * initData again.
 */
#include "views/trade/DispatchCenterView.h"

#include "core/MainGame.h"
#include "engine/ui/Controls.h"
#include "engine/ui/ScrollView.h"
#include "foundation/ui/MsgMgr.h"
#include "foundation/ui/Placing.h"
#include "foundation/ui/UIViewMgr.h"
#include "systems/crafting/CraftManager.h"
#include "systems/items/ItemProvider.h"
#include "systems/trade/DispatchCenterModel.h"
#include "views/crafting/BulidUpgradeView.h"
#include "views/crafting/CraftParts.h"
#include "views/trade/DispatchItem.h"
#include "world/GameMap.h"
#include "world/objects/buildings/Building.h"

namespace kyv {
namespace {

constexpr std::string_view kCaptionFont = "fonts/SiYuanSongTi.otf";
constexpr std::string_view kSelectedFrame = "ui/dispatchCenter/frame_shop_3.png";
constexpr std::string_view kNormalFrame = "ui/dispatchCenter/frame_shop_2.png";
constexpr Color kRefreshColor{203, 75, 64, 255};
constexpr Vec2 kGuideStep{53, 37};

struct Caption {
    std::string_view text;
    float size;
    Vec2 at;
};
constexpr std::array kFrameCaptions{
    Caption{"daz所需货物", 38, {965, 659.28f}},
    Caption{"任务完成奖励", 38, {965, 848.57f}},
    Caption{"货栈", 48, {75, 948}},
};

void addCaption(Node& parent, std::string_view text, float size, Vec2 at) {
    auto& caption = addAt<ui::Text>(parent, at, kCenter, text, kCaptionFont, size);
    caption.setTextColor(kBlack);
}

// Runs the action when the touch ends and ignores its other phases. The action is moved into the
// listener, which outlives this call.
void onEnded(BaseView& view, std::string_view name, std::function<void()> action) {
    view.addClickTouchEventListener(&view.widget(name), [action = std::move(action)](ui::Widget&, TouchPhase phase) {
        if (phase == TouchPhase::Ended) {
            action();
        }
    });
}

}  // namespace

Ref<DispatchCenterView> DispatchCenterView::create() {
    return createView<DispatchCenterView>("game/dispatchCenter/dispatchcenter.csb", {"plist/dispatchCenter.plist"});
}

void DispatchCenterView::initUI() {
    adaptiveMaskLayer("bglayout");
    for (const std::string_view button : {"upgrade", "finish"}) {
        ui::Widget& widget = this->widget(button);
        addCaption(widget, button == "upgrade" ? "升级" : "提交", 26, widget.size().center());
    }
    Node& frame = widget<Node>("frame");
    for (const Caption& caption : kFrameCaptions) {
        addCaption(frame, caption.text, caption.size, caption.at);
    }
}

void DispatchCenterView::bindEvents() {
    onRelease("bglayout", [] { UIViewMgr::getInstance()->hideView(UINAME::DispatchCenter, true); });
    onEnded(*this, "upgrade", [this] { upgrade(); });
    onEnded(*this, "finish", [this] { submit(); });
    onEnded(*this, "refreshbtn", [this] { refresh(); });
    // The whole screen is rebuilt, so the selection goes back to the first open order.
    addEvent(GameCustomEvent::UPDATE_DISPATH_CENTER_VIEW, [this] { initData(); });
}

// Accepts a null building: both ids become 0 and the recipe null, which hides the upgrade button.
void DispatchCenterView::getData(Building* building, int itemId) {
    building_ = building;
    itemId_ = itemId;
    buildingObjectId_ = building ? building->getId() : 0;
    const GameMap* map = building ? building->parentMap.get() : nullptr;
    mapId_ = map ? map->mapId : 0;
    recipe_ = building ? CraftManager::instance->getUpgradeRecipe(building) : nullptr;
    checkUpgrade();
    initItemData();
}

// The order matters. initDispatchItem selects an order, whose panel reads the tally from
// initBackpack, and initItemData prints the refresh counts that initDispatchItem has just read.
void DispatchCenterView::initData() {
    checkUpgrade();
    initBackpack();
    initDispatchItem();
    initItemData();
}

void DispatchCenterView::checkUpgrade() { setShown("upgrade", recipe_ != nullptr); }

// A snapshot: the goods shown as held and tested by checkRequireNeed stay as they were at the last
// initData.
void DispatchCenterView::initBackpack() { goodsTotals_ = backpackTally(); }

void DispatchCenterView::initDispatchItem() {
    auto& grid = widget<ui::ScrollView>("scrollview");
    grid.removeAllChildren();
    openIds_.clear();
    selectedIndex_ = -1;
    touchedIndex_ = -1;
    const std::vector<DispatchEntrust*> board = DispatchCenterModel::getInstance()->getEntrustList();
    // Every order of a board carries the same numbers, finished or not.
    if (!board.empty()) {
        refreshesAllowed_ = board.front()->count;
        // With 3 allowed and 1 used, 2 are left and the line reads 2/3. An empty board keeps the
        // former counts.
        refreshesLeft_ = board.front()->count - board.front()->refreshCount;
    }
    const float height = grid.innerSize().height;
    for (const DispatchEntrust* entrust : board) {
        if (entrust->finish) {
            continue;
        }
        // Counts open orders only. If order 7 is finished while 8 and 9 are not, openIds_ is {8,
        // 9} and cell 0 stands for order 8.
        const int index = static_cast<int>(openIds_.size());
        // Stored before the cell is created, so a cell that fails leaves a gap in the grid without
        // shifting the later indices.
        openIds_.push_back(entrust->id);
        const Ref<DispatchItem> cell = DispatchItem::create();
        if (!cell) {
            continue;
        }
        cell->setTag(index);
        // Rows are counted down from the top of the scrolled area, hence the subtraction from its
        // height.
        cell->setPosition({static_cast<float>(index % kColumns) * kCellStep.width + kCellX,
                           height - static_cast<float>(index / kColumns) * kCellStep.height - kCellDrop});
        grid.addChild(cell);
        cell->setData(*entrust);
        onReleaseOf(cell->frame(), [this, index] { touchCell(index); });
    }
    // With no open order this passes null, which empties the detail panels.
    selectLayout(openIds_.empty() ? nullptr : DispatchCenterModel::getInstance()->getTaskById(openIds_.front()));
    if (!openIds_.empty()) {
        markCell(0, true);
        selectedIndex_ = 0;
    }
}

void DispatchCenterView::touchCell(int index) {
    runGuideButtonCallBack();
    // Tested because the index was fixed when the cell was built, while openIds_ is refilled by
    // each initDispatchItem.
    if (index >= std::ssize(openIds_)) {
        return;
    }
    selectLayout(DispatchCenterModel::getInstance()->getTaskById(openIds_[index]));
    touchedIndex_ = index;
    markCell(index, true);
    // Touching the selected cell again must not take its frame away, so only a different cell is
    // unmarked.
    if (selectedIndex_ != -1 && selectedIndex_ != index) {
        markCell(selectedIndex_, false);
    }
    selectedIndex_ = index;
}

void DispatchCenterView::markCell(int index, bool selected) {
    // Cells carry their index as tag; an index without a cell is passed over.
    if (auto* cell = widget<ui::ScrollView>("scrollview").childByTag<DispatchItem>(index)) {
        cell->frame().setPicture(selected ? kSelectedFrame : kNormalFrame);
    }
}

void DispatchCenterView::initItemData() {
    const Item* storehouse = ItemProvider::instance->getTemplate(itemId_);
    auto& title = widget<ui::Text>("buildname");
    title.setString(storehouse ? storehouse->name : std::string());
    title.setTextColor(kBlack);
    title.setFontSize(36);
    auto& line = widget<ui::Text>("refresh");
    line.setString(fmt::format("(免费刷新次数{}/{})", refreshesLeft_, refreshesAllowed_));
    line.setTextColor(kRefreshColor);
}

void DispatchCenterView::selectLayout(const DispatchEntrust* entrust) {
    // Keeps the id and not the pointer, so each later use looks the order up in the model again.
    selectedId_ = entrust ? std::optional<int>(entrust->id) : std::nullopt;
    currentNeed();
}

const DispatchEntrust* DispatchCenterView::selectedEntrust() const {
    const DispatchEntrust* entrust =
        selectedId_ ? DispatchCenterModel::getInstance()->getTaskById(*selectedId_) : nullptr;
    // An order finished since its selection counts as none: its panels stay blank and submit does
    // nothing.
    return entrust && !entrust->finish ? entrust : nullptr;
}

// Money and diamonds are read at the moment of the call, goods from the last tally. An order that
// asks for no goods passes on the coins alone.
bool DispatchCenterView::checkRequireNeed() const {
    const DispatchEntrust* entrust = selectedEntrust();
    if (!entrust) {
        return false;
    }
    const ReWard& need = entrust->require;
    const MainGame& game = *MainGame::instance;
    if (game.getMoney() < need.money || game.diamond < need.rechargeableCoin) {
        return false;
    }
    return std::ranges::all_of(need.itemList, [this](const idAndAmount& line) {
        const auto held = goodsTotals_.find(line.id);
        return (held == goodsTotals_.end() ? 0 : held->second) >= line.amount;
    });
}

void DispatchCenterView::submit() {
    if (submitGuideCallBack) {
        // Emptied before it is called, so it runs once and may set a successor without losing it.
        // It runs even when no order is selected.
        std::exchange(submitGuideCallBack, nullptr)();
    }
    const DispatchEntrust* entrust = selectedEntrust();
    if (!entrust) {
        return;
    }
    if (!checkRequireNeed()) {
        return showToast("所需资源不够!");
    }
    // Nothing is redrawn here; the screen follows when the update event arrives.
    DispatchCenterModel::getInstance()->submit(buildingObjectId_, entrust->id, mapId_);
}

// Does not lower refreshesLeft_ itself; the count is read from the board again in
// initDispatchItem.
void DispatchCenterView::refresh() {
    if (refreshesLeft_ <= 0) {
        return showToast("刷新次数不足!");
    }
    DispatchCenterModel::getInstance()->refreshEntrust(buildingObjectId_, mapId_);
}

void DispatchCenterView::upgrade() {
    if (auto* panel = UIViewMgr::getInstance()->showView<BulidUpgradeView>(UINAME::BulidUpgrade)) {
        // The panel is given its recipe and building before initdata is called on it.
        panel->getCraftRecipe(recipe_, building_);
        panel->initdata();
    }
}

Node* DispatchCenterView::scrolltoQuickDispathCenter() {
    Node& guide = widget<Node>("guideNode");
    guide.setPosition(guide.position() + kGuideStep);
    return &guide;
}

}  // namespace kyv
