/*
 * Shows construction recipes in a three-column grid, filters them by category and starts a build
 * of the selected one. initLayout makes the cells once, hidden, and records which recipe each
 * belongs to; showall and showLayout then just move, show or hide those cells. A touched cell sets
 * selected_, which the detail panel, isReady and the build button read. Material counts come from
 * tally_, filled by initbackpack when the menu is created, while money is read live from MainGame.
 */
#include "views/crafting/NewBuildView.h"

#include "core/MainGame.h"
#include "engine/core/Log.h"
#include "engine/scene/Action.h"
#include "engine/ui/ScrollView.h"
#include "foundation/ui/MsgMgr.h"
#include "foundation/ui/Placing.h"
#include "foundation/ui/UIViewMgr.h"
#include "systems/crafting/CraftManager.h"
#include "views/crafting/CraftParts.h"
#include "views/crafting/MakingView.h"
#include "views/crafting/SelectCraftView.h"

namespace kyv {
namespace {

constexpr int kColumns = 3;
constexpr float kRowStep = 220;
constexpr float kColumnStep = 300;
constexpr float kSmallFont = 12;
constexpr float kMaterialScale = 0.15f;
constexpr float kCellIconWidth = 90;
constexpr float kDetailIconWidth = 100;
constexpr Size kIntroBox{230, 250};
constexpr Vec2 kTopLeft{0, 1};
constexpr Vec2 kBottomLeft{0, 0};

struct Button {
    std::string_view name;
    NewBuildView::Category category;
};
// Ties the filter buttons of the scene to their categories; bindEvents gives a handler to each
// entry, so a new filter needs an entry here and a case in choose.
constexpr std::array kButtons{
    Button{"btn_all", NewBuildView::Category::All},          Button{"btn_arch", NewBuildView::Category::Buildings},
    Button{"btn_adorn", NewBuildView::Category::Decoration}, Button{"btn_prac", NewBuildView::Category::Practical},
    Button{"btn_furn", NewBuildView::Category::Furniture},
};

ui::Text& addSmallText(Node& parent, std::string_view text, Vec2 at, Vec2 anchor) {
    auto& label = addAt<ui::Text>(parent, at, anchor, text, kGameFont, kSmallFont);
    label.setTextColor(kBlack);
    return label;
}

// A node without a width is left unscaled, which avoids a division by zero. A picture 180 wide
// asked to be 90 gets a scale of 0.5 in both directions.
void scaleToWidth(Node& node, float width) {
    if (node.size().width > 0) {
        node.setScale(width / node.size().width);
    }
}

/// "%d分%d秒", or "%d秒" under a minute.
std::string secondsText(std::int64_t milliseconds) {
    // Part seconds are dropped: 59999 ms reads 59秒, 60000 ms reads 1分0秒 and 125000 ms reads 2分5秒.
    const std::int64_t seconds = milliseconds / 1000;
    return seconds > 59 ? fmt::format("{}分{}秒", seconds / 60, seconds % 60) : fmt::format("{}秒", seconds);
}

// Fills rows from the left and goes down from the top edge. With a height of 640, index 4 is
// column 1 of row 1 and lands at (300, 420).
Vec2 placeOf(std::size_t index, float height) {
    return {kColumnStep * static_cast<float>(index % kColumns),
            height - kRowStep * static_cast<float>(index / kColumns)};
}

}  // namespace

NewBuildView::NewBuildView() = default;

NewBuildView::~NewBuildView() { log::info("~NewBuildView"); }

Ref<NewBuildView> NewBuildView::create() {
    Ref<NewBuildView> menu = createView<NewBuildView>("game/buildView/newBuildView.csb", {"plist/demo.plist"});
    if (menu) {
        menu->initbackpack();
    }
    return menu;
}

void NewBuildView::initUI() {
    widget("panel_").setTouchEnabled(true);
    widget<ui::Text>("text_intro").setBox(kIntroBox);
    initLayout(2, buildings_);
    initLayout(3, decoration_);
    initLayout(1, practical_);
    // showall is called directly because choose(Category::All) would return early, category_ being
    // All already.
    category_ = Category::All;
    showall();
}

void NewBuildView::bindEvents() {
    for (const Button& button : kButtons) {
        onRelease(button.name, [this, category = button.category] { choose(category); });
    }
    onRelease("btn_making", [this] {
        if (Ref<MakingView> jobs = MakingView::create()) {
            addChild(jobs);
        }
    });
    // With nothing selected the button does nothing; otherwise isReady decides between the worker
    // choice and the floating refusal.
    onRelease("btn_build", [this] {
        if (!selected_) {
            return;
        }
        isReady() ? createCraftView() : refuse();
    });
    // Nothing shows the menu by an id of its own, so it leaves its parent.
    widget("panel_box").setTouchEnabled(true);
    widget("panel_box").setTouchHandler([this](ui::Widget&, const Touch&) { removeFromParent(); });
}

// A snapshot: items gained or spent while the menu is open do not show in the needs, or count in
// isReady, until this runs again.
void NewBuildView::initbackpack() { tally_ = backpackTally(); }

// Appends a cell per recipe of the type to both the scroll area and the list. The order of the
// calls in initUI is therefore the order in which showall lays the groups out.
void NewBuildView::initLayout(int recipeType, Cells& list) {
    ui::ScrollView& scroll = widget<ui::ScrollView>("scroll");
    const CraftManager::Recipes recipes = CraftManager::instance->getRecipeListByType(recipeType);
    for (std::size_t index = 0; index < recipes.size(); ++index) {
        CraftRecipe& recipe = *recipes[index];
        Ref<ui::Layout> cell = make<ui::Layout>(kCellSize);
        cell->setBackgroundColor(kWhite);
        cell->setAnchor(kTopLeft);
        // Cells start hidden and without a position; showall or showLayout gives them both.
        cell->setVisible(false);
        cell->setTouchEnabled(true);
        cell->setName(std::to_string(index));
        addEventTouch(cell.get(), TouchPhase::Ended,
                      [this](ui::Widget& sender, TouchPhase phase) { layoutCallBack(sender, phase); });
        ui::Image& icon = addAt<ui::Image>(*cell, Vec2{10, 190}, kTopLeft, recipe.product.frameName);
        scaleToWidth(icon, kCellIconWidth);
        int slot = 0;
        for (const auto& [itemId, amount] : recipe.materials) {
            // Materials run four to a row, upwards from the cell's bottom left: slot 5 is column 1
            // of row 1, at (60, 30).
            const Vec2 corner{60 * static_cast<float>(slot % 4), 30 * static_cast<float>(slot / 4)};
            addAt<ui::Image>(*cell, corner, kBottomLeft, fmt::format("item_{}", itemId)).setScale(kMaterialScale);
            addSmallText(*cell, fmt::format("X{}", amount), corner + Vec2{32, 11}, kBottomLeft);
            ++slot;
        }
        addSmallText(*cell, recipe.name, {220, 180}, kTopLeft);
        // The touch handler receives just the widget, so this map is its way back to the recipe.
        recipes_[cell.get()] = &recipe;
        scroll.addChild(cell);
        list.push_back(cell);
    }
}

// Sizes the inner area for the list, or for the four groups together when all is set, in which
// case the list is ignored. The height does not go below the visible 450.
void NewBuildView::setScroll(const Cells& list, bool all) {
    const std::size_t count =
        all ? buildings_.size() + decoration_.size() + practical_.size() + furniture_.size() : list.size();
    // Rounds up to whole rows: 7 cells give (7 + 2) / 3 = 3 rows. The height is then 3 * 220 - 20
    // = 640, since the last row needs no gap below it, and its cells, hung at 200, end exactly at
    // 0.
    const auto rows = static_cast<float>((count + kColumns - 1) / kColumns);
    const float height = kRowStep * rows > kScrollSize.height ? kRowStep * rows - kCellSpacing : kScrollSize.height;
    ui::ScrollView& scroll = widget<ui::ScrollView>("scroll");
    scroll.setInnerSize({kScrollSize.width, height});
    scroll.scrollToTop();
}

void NewBuildView::showall() {
    setShown("panel_down", false);
    // The height must be set before the cells are placed, as placeOf measures down from it.
    setScroll({}, true);
    ui::ScrollView& scroll = widget<ui::ScrollView>("scroll");
    const float height = scroll.innerSize().height;
    std::size_t index = 0;
    for (const Ref<Node>& child : scroll.inner().children()) {
        child->setPosition(placeOf(index++, height));
        child->setVisible(true);
    }
}

void NewBuildView::showLayout(const Cells& list) {
    ui::ScrollView& scroll = widget<ui::ScrollView>("scroll");
    // Hides the whole grid first, so cells of the previous category do not stay among the new
    // ones.
    for (const Ref<Node>& child : scroll.inner().children()) {
        child->setVisible(false);
    }
    setScroll(list, false);
    const float height = scroll.innerSize().height;
    for (std::size_t index = 0; index < list.size(); ++index) {
        list[index]->setPosition(placeOf(index, height));
        list[index]->setVisible(true);
    }
}

void NewBuildView::choose(Category category) {
    // Pressing the current category again keeps the open detail and the scroll position.
    if (category == category_) {
        return;
    }
    setShown("panel_down", false);
    setShown("text_noselect", true);
    category_ = category;
    switch (category) {
        case Category::All: return showall();
        case Category::Buildings: return showLayout(buildings_);
        case Category::Decoration: return showLayout(decoration_);
        case Category::Practical: return showLayout(practical_);
        case Category::Furniture: return showLayout(furniture_);
    }
}

void NewBuildView::layoutCallBack(ui::Widget& sender, TouchPhase phase) {
    const auto found = recipes_.find(&sender);
    if (phase != TouchPhase::Ended || found == recipes_.end()) {
        return;
    }
    selected_ = found->second;
    showDetail();
}

// Needs selected_ to be set, as it is read without a test; layoutCallBack sets it just before.
void NewBuildView::showDetail() {
    setShown("panel_down", true);
    setShown("text_noselect", false);
    setText("text_intro", selected_->product.description);
    setText("text_name", selected_->name);
    ui::Image& icon = widget<ui::Image>("item_img");
    icon.setPicture(selected_->product.frameName);
    scaleToWidth(icon, kDetailIconWidth);
    setText("text_exp", fmt::format("经验:{}", selected_->expchr));
    setText("text_townExp", fmt::format("小镇经验：{}", selected_->exptown));
    Node& panel = widget<Node>("panel_res");
    // The needs, time and price of the recipe shown before are children of this panel and would
    // pile up under the new ones.
    panel.removeAllChildren();
    int index = 0;
    for (const auto& [itemId, amount] : selected_->materials) {
        addNeed(panel, index++, itemId, amount);
    }
    addSmallText(panel, secondsText(selected_->time), {0, 25}, kBottomLeft);
    // Red starts where money is below the cost, so exactly enough is black, in step with the >= in
    // isReady.
    const int cost = count_ * selected_->money;
    addSmallText(panel, fmt::format("¥{}/{}", MainGame::instance->money, cost), {0, 0}, kBottomLeft)
        .setTextColor(MainGame::instance->money < cost ? kToastRed : kBlack);
}

// Lays needs out two to a row, going down. Index 3 gives column 75 and row 30, so its picture sits
// at (75, 70) and its label at (107, 97).
void NewBuildView::addNeed(Node& panel, int index, int itemId, int amount) {
    const float column = 75 * static_cast<float>(index % 2);
    const float row = 30 * static_cast<float>(index / 2);
    addAt<ui::Image>(panel, Vec2{column, 100 - row}, kBottomLeft, fmt::format("item_{}", itemId))
        .setScale(kMaterialScale);
    const int needed = amount * count_;
    const auto held = tally_.find(itemId);
    // An item missing from the tally counts as none held, so it shows 0 and turns red.
    const int have = held == tally_.end() ? 0 : held->second;
    addSmallText(panel, fmt::format("{}/{}", have, needed), {column + 32, 127 - row}, kTopLeft)
        .setTextColor(have < needed ? kToastRed : kBlack);
}

bool NewBuildView::isReady() const {
    if (!selected_) {
        return false;
    }
    // A material missing from the tally fails the test, even if the amount asked for were 0. A
    // recipe without materials passes and depends on money alone.
    const bool materials = std::ranges::all_of(selected_->materials, [this](const auto& material) {
        const auto held = tally_.find(material.first);
        return held != tally_.end() && held->second >= material.second * count_;
    });
    return materials && MainGame::instance->money >= count_ * selected_->money;
}

void NewBuildView::createCraftView() {
    if (auto* workers = UIViewMgr::getInstance()->showView<SelectCraftView>(UINAME::SelectCraft)) {
        // The order is for one piece and carries no building. showView may give null, and then
        // nothing is ordered.
        workers->setData(selected_, FromView::Craft, nullptr, 1);
    }
}

void NewBuildView::refuse() {
    auto& text = addAt<ui::Text>(widget("btn_build"), Vec2{35, 36}, kCenter, "金钱/材料不足", kGameFont, kSmallFont);
    text.setTextColor(kToastRed);
    // The label rises 20 units in 0.3 seconds and then removes itself, so repeated presses leave
    // nothing behind on the button.
    text.runAction(act::sequence({act::moveBy(0.3f, {0, 20}), act::removeSelf()}));
}

}  // namespace kyv
