/*
 * Lays out recipes as a scrolling grid and keeps the chosen one's details, costs, craft count and
 * make button in step. `setUpPanel` has to run first, because the other steps draw into the layers
 * it makes; `createImgBg` then builds the grid from `recipes_` and selects the first cell.
 * `selectHandler` resets the count and redraws the details, while later changes of the count pass
 * through `updateNeedText` and `updateBar`. Costs are compared with a stock table taken by
 * `initbackpack` and lowered by `craftStarted`, not with the live backpack. Derived panels steer
 * the flow through `allowedCrafts`, `selecting`, `cellTapped` and `buildCraft`.
 */
#include "views/crafting/CraftPanel.h"

#include <cmath>

#include "core/MainGame.h"
#include "engine/render/SpriteFrame.h"
#include "engine/ui/Controls.h"
#include "engine/ui/ScrollView.h"
#include "foundation/Tables.h"
#include "foundation/Utilities.h"
#include "foundation/ui/MsgMgr.h"
#include "foundation/ui/Placing.h"
#include "foundation/ui/UIViewMgr.h"
#include "systems/crafting/CraftManager.h"
#include "systems/items/ItemProvider.h"
#include "views/cards/TipErrorView.h"
#include "views/common/ComponentMgr.h"
#include "views/common/ItemPictures.h"
#include "views/common/Progress.h"
#include "views/crafting/CraftParts.h"
#include "views/crafting/SelectCraftView.h"

namespace kyv {
namespace {

constexpr float kTopBand = 700;
// With cells 188 apart, the columns at x 564 and 752 fall in the right half, and those at 0, 188
// and 376 in the left.
constexpr float kRightHalf = 550;
constexpr float kNearBand = 84;
constexpr float kCostStep = 100;
constexpr float kProductScale = 0.8f;
constexpr Vec2 kProductInCell{86.5f, -85};
constexpr Vec2 kLockInCell{86.5f, -86};
constexpr Vec2 kNameInCell{90, -190};
constexpr Vec2 kLockLabelInCell{90, -130};
constexpr Vec2 kTooltipBeside{200, 0};
// Anywhere in the list the started tip would hide recipes for its four seconds, since the cells fill the list's width
// from its top and its rows run on below. So it stands in the frame's bottom row, between "add" and "make", and a tab
// change, which rebuilds the list, leaves it be.
constexpr Vec2 kStartedTipAt{1100, 82};
constexpr Vec2 kProductAt{1307.7f, 805};
constexpr Vec2 kNameAt{1072, 710};
constexpr Vec2 kDescriptionAt{1072, 675};
constexpr Size kDescriptionBox{450, 0};
constexpr float kDescriptionSpacing = -13;
constexpr Vec2 kTimeTitleAt{1072, 595};
constexpr Vec2 kMinutesAt{1210, 595};
constexpr Vec2 kValueAt{1475, 595};
constexpr Vec2 kTopLeft{0, 1};
constexpr std::string_view kCell = "ui/niantulu/Img.png";
constexpr std::string_view kSelectedCell = "ui/niantulu/selectImg.png";
constexpr std::string_view kNoPicture = "item_workshop_wutu";

struct TitleRange {
    int first;
    int last;
    std::string_view title;
};
// Both ends of a range belong to it. An empty title stands for the caller's box title, so 35000 to
// 35999 takes whatever `boxTitle` holds.
constexpr std::array kTitleRanges{
    TitleRange{14000, 14999, "体力"},   TitleRange{23000, 23999, "美观度"}, TitleRange{25000, 26999, "美观度"},
    TitleRange{36000, 38999, "美观度"}, TitleRange{55000, 55999, "美观度"}, TitleRange{35000, 35999, ""},
};

ui::Text& addText(Node& parent, std::string_view text, float fontSize, Vec2 at, Vec2 anchor) {
    auto& label = addAt<ui::Text>(parent, at, anchor, text, kGameFont, fontSize);
    label.setTextColor(kBlack);
    return label;
}

}  // namespace

float tooltipBand(float innerHeight, float visibleHeight, float percentVertical) {
    if (innerHeight <= visibleHeight || std::isnan(percentVertical)) {
        return kTopBand;
    }
    // A percentage that is not a number has already led to the fixed band above; an infinite one
    // counts as the top of the list.
    const float percent = std::isinf(percentVertical) ? 0 : percentVertical;
    // For an inner height of 2180, 0 percent gives 2180, 50 gives 1440 and 100 gives 700, so the
    // band moves down the list as it scrolls.
    return kTopBand + (100 - percent) / 100 * (innerHeight - kTopBand);
}

// The order of the cases decides the result. Right-hand cells in the top band come first, then
// left-hand ones together with cells just under the band, and what remains goes beside its cell.
TooltipPlace placeTooltip(Vec2 cell, float band, bool scrolls) {
    const auto [x, y] = cell;
    if (y >= band && x >= kRightHalf) {
        return {{x - 300, y - 100}, "common/fram_common_tips_4.png", {0, -8}};
    }
    // The second half applies to both columns' halves: with a band of 2000, a cell at y 1962 is 38
    // below it, within 84, so its tooltip drops to the right even at x 564.
    if ((y >= band && x < kRightHalf) || (scrolls && band - y <= kNearBand)) {
        return {{x + 100, y - 100}, "common/fram_common_tips_3.png", {8, -8}};
    }
    if (x >= kRightHalf) {
        return {{x - 250, y}, "common/fram_common_tips_2.png", {}};
    }
    // The empty frame name tells `showTooltip` to leave the tooltip's own picture.
    return {cell + kTooltipBeside, "", {}};
}

std::string getStringTilit(int itemId, std::string_view boxTitle) {
    for (const auto& [first, last, title] : kTitleRanges) {
        if (itemId >= first && itemId <= last) {
            return std::string(title.empty() ? boxTitle : title);
        }
    }
    return {};
}

CraftPanel::~CraftPanel() { log::info("~BuilingFoodView"); }

void CraftPanel::setUpPanel() {
    adaptiveMaskLayer("panel_box");
    ui::Image& makeButton = widget<ui::Image>("make");
    makeButton.setName("NotOK");
    makeButton.setPicture("ui/niantulu/unmake.png");
    widget("add").setTouchEnabled(true);
    widget("sub").setTouchEnabled(true);
    list_ = &widget<ui::ScrollView>("itemList");
    // The layers are made in the order of the enums, because `layer` uses the enum value as the
    // index.
    for (int each = 0; each < kListLayers; ++each) {
        listLayers_.emplace_back(&list_->add<Node>());
    }
    for (int each = 0; each < kFrameLayers; ++each) {
        frameLayers_.emplace_back(&widget<Node>("frame").add<Node>());
    }
}

void CraftPanel::bindCount() {
    onTap("add", [this] {
        // A limit of 0 means that nothing can be crafted, and the count then stays where it is;
        // otherwise it moves between 1 and the limit.
        if (selected_ && mostCrafts_ > 0 && crafts_ < mostCrafts_) {
            changeCrafts(crafts_ + 1);
        }
    });
    onTap("sub", [this] {
        if (selected_ && mostCrafts_ > 0 && crafts_ > 1) {
            changeCrafts(crafts_ - 1);
        }
    });
    ui::Widget& bar = widget("jinduBg");
    bar.setTouchEnabled(true);
    // The weak reference lets a touch that arrives after the panel is gone pass without effect.
    bar.setTouchHandler([panel = Weak<CraftPanel>(this)](ui::Widget& sender, const Touch& touch) {
        if (panel) {
            panel->touchBarHandler(sender, touch);
        }
    });
    onRelease("panel_box", [this] { close(); });
}

void CraftPanel::touchBarHandler(ui::Widget& bar, const Touch& touch) {
    // The first contact alone changes nothing; the count follows once the finger moves or lifts.
    if (touch.phase == TouchPhase::Moved || touch.phase == TouchPhase::Ended) {
        moveBarHandler(bar, touch.position);
    }
}

void CraftPanel::moveBarHandler(ui::Widget& bar, Vec2 screen) {
    // A bar without width would mean a division by zero, and a limit below 1 would give
    // `std::clamp` crossed bounds.
    if (!selected_ || mostCrafts_ <= 0 || bar.size().width <= 0) {
        return;
    }
    const float share = bar.screenToLocal(screen).x / bar.size().width;
    // On a bar 400 wide with a limit of 99, a finger at 100 gives 24.75, which the cast cuts to
    // 24. Places beyond the ends give 1 and 99.
    const float crafts = std::clamp(share * static_cast<float>(mostCrafts_), 1.0f, static_cast<float>(mostCrafts_));
    changeCrafts(static_cast<int>(crafts));
}

void CraftPanel::changeCrafts(int crafts) {
    crafts_ = crafts;
    updateNeedText();
    updateBar();
}

void CraftPanel::followAllowedCrafts() {
    if (!selected_) {
        return;
    }
    mostCrafts_ = allowedCrafts(*selected_);
    // A count of 7 under a new limit of 5 becomes 5, and under 0 it becomes 0. If the limit later
    // rises again, the clamp lifts that 0 back to 1.
    crafts_ = mostCrafts_ > 0 ? std::clamp(crafts_, 1, mostCrafts_) : 0;
    updateNeedText();
    updateBar();
}

void CraftPanel::updateBar() {
    // Three crafts of a recipe that yields 2 show as 6, or as 3 where the panel counts crafts.
    const int shown = manner_.countsCrafts || !selected_ ? crafts_ : crafts_ * selected_->product.amount;
    setText("barText", std::to_string(shown));
    // The share is taken from crafts, not from the number shown: 3 of 10 fills 30 percent, and the
    // arrow stands at the same share of the bar's width. The test for 0 avoids a division by zero.
    const float percent = mostCrafts_ > 0 ? static_cast<float>(crafts_) * 100 / static_cast<float>(mostCrafts_) : 0;
    auto& bar = widget<ui::LoadingBar>("bar");
    bar.setPercent(percent);
    Node& arrow = widget<Node>("jinduarrpw");
    arrow.setPosition({percent * bar.size().width / 100, arrow.position().y});
}

// `recipes_` must be filled and sorted beforehand, because the cells store positions in it.
// Changing that order later calls for another run.
void CraftPanel::createImgBg(int columns, Vec2 origin) {
    columns_ = columns;
    origin_ = origin;
    for (const Ref<Node>& each : listLayers_) {
        each->removeAllChildren();
    }
    for (const Ref<Node>& each : frameLayers_) {
        each->removeAllChildren();
    }
    closePopUp();
    // The old choice is dropped together with its cell; its index would otherwise be compared with
    // the tags of the new cells.
    selected_ = nullptr;
    selectedCell_ = nullptr;
    selectedIndex_ = -1;

    const int count = static_cast<int>(recipes_.size());
    // For 10 recipes the bench grid gets 3 rows and the other 2; for 12 both get 3.
    const int rows = manner_.benchGrid ? count / kColumns + 1 : (count + kColumns - 1) / kColumns;
    list_->setInnerSize({list_->innerSize().width, kCellStep.height * static_cast<float>(rows)});
    // The height is read back from the list, so that the cells hang from the top of the size it
    // really took.
    const float height = list_->innerSize().height;
    for (int index = 0; index < count; ++index) {
        // Index 7 is column 2, row 1. With 12 recipes the height asked for is 654, which puts that
        // cell at x 376, y 436.
        addCell(index, {kCellStep.width * static_cast<float>(index % kColumns),
                        height - kCellStep.height * static_cast<float>(index / kColumns)});
    }
    onRelease(widget("make"), [this] {
        // The button's ready state is not tested here, so `buildCraft` also runs for a recipe that
        // is locked or short of materials and has to handle that itself.
        if (selected_) {
            buildCraft();
        }
    });
    if (count > 0) {
        // Passing true keeps the tooltip of a locked first recipe from opening unasked.
        selectHandler(layer(kCells).childByTag<ui::Widget>(0), true);
    }
}

void CraftPanel::addCell(int index, Vec2 at) {
    const CraftRecipe& recipe = *recipes_[index];
    auto& cell = addAt<ui::Image>(layer(kCells), at, kTopLeft, kCell);
    // The tag leads back to `recipes_` in `selectHandler`; the id in the user data lets
    // `updateCurrInfo` check that the cell still matches that entry.
    cell.setTag(index);
    cell.userData = recipe.id;
    if (manner_.benchGrid) {
        cell.setName(std::to_string(recipe.id));
    }
    onRelease(cell, [this, &cell] { cellTapped(cell); });

    const bool locked = !recipe.unlocked;
    // A locked recipe shows its blueprint if it has one, and otherwise the product, as an unlocked
    // one does.
    std::string picture = iconOf(locked && recipe.blueprintItemId ? recipe.blueprintItemId : recipe.product.itemId);
    if (manner_.benchGrid && !frames::find(picture)) {
        picture = kNoPicture;
    }
    addAt<ui::Image>(layer(locked ? kLocked : kUnlocked), at + kProductInCell, kCenter, picture)
        .setScale(kProductScale);
    addText(layer(kLabels), recipe.product.name, 30, at + kNameInCell, kCenter);
    if (locked) {
        addAt<ui::Image>(layer(kLocks), at + kLockInCell, kCenter, "ui/niantulu/lockImg.png");
        addText(layer(kLabels), "图纸解锁", 26, at + kLockLabelInCell, kCenter).setOutline(kWhite, 2);
    }
}

void CraftPanel::cellTapped(ui::Widget& cell) { selectHandler(&cell, false); }

void CraftPanel::selectHandler(ui::Widget* cell, bool first) {
    // The tag is used as an index below, so a missing cell or a tag outside `recipes_` ends the
    // call with the old selection untouched.
    if (!cell || cell->tag() < 0 || cell->tag() >= std::ssize(recipes_)) {
        return;
    }
    closePopUp();
    const int index = cell->tag();
    // This has to be found out before the index is overwritten and the tooltip layer emptied. It
    // makes a second tap on the same locked cell close its tooltip instead of opening it again.
    const bool closesTooltip = index == selectedIndex_ && layer(kTooltips).childByTag(index);
    // The old cell is reset before the new one is marked, so that a tap on the cell already chosen
    // leaves it marked.
    if (auto* previous = dynamic_cast<ui::Image*>(selectedCell_.get())) {
        previous->setPicture(kCell);
    }
    if (auto* image = dynamic_cast<ui::Image*>(cell)) {
        image->setPicture(kSelectedCell);
    }
    selectedIndex_ = index;
    selectedCell_ = cell;
    selected_ = recipes_[index];
    mostCrafts_ = allowedCrafts(*selected_);
    // Each selection starts again at one craft, or at 0 when the recipe allows none.
    crafts_ = mostCrafts_ > 0 ? 1 : 0;
    updateBar();
    for (const Ref<Node>& each : frameLayers_) {
        each->removeAllChildren();
    }
    layer(kTooltips).removeAllChildren();
    forgetPopUp();

    // The frame layers are already empty at this point, so whatever a derived panel adds to them
    // in `selecting` stays until the next selection.
    selecting(first);
    showDetails();
    addCosts();
    // Must follow `showDetails` and `addCosts`: it looks up the labels that they create and writes
    // the amounts into them.
    updateNeedText();
    if (!selected_->unlocked && !first && !closesTooltip) {
        showTooltip(*cell);
    }
}

void CraftPanel::updateCurrInfo(const ui::Widget& cell) {
    const int index = cell.tag();
    const int* recipeId = std::any_cast<int>(&cell.userData);
    // The pointer form of `any_cast` gives null when the user data holds no int. Comparing the ids
    // refuses a cell whose tag now points at a different recipe.
    if (index < 0 || index >= std::ssize(recipes_) || !recipeId || recipes_[index]->id != *recipeId) {
        return;
    }
    selectedIndex_ = index;
    selected_ = recipes_[index];
    if (auto* name = layer(kCostLabels).childByName<ui::Text>("productName")) {
        name->setString(selected_->product.name);
    }
}

void CraftPanel::showDetails() {
    const CraftRecipe& recipe = *selected_;
    Node& labels = layer(kCostLabels);
    addText(labels, recipe.product.name, 30, kNameAt, kTopLeft).setName("productName");
    ui::Text& description = addText(labels, recipe.product.description, 28, kDescriptionAt, kTopLeft);
    description.setBox(kDescriptionBox);
    description.setLineSpacing(kDescriptionSpacing);
    addText(labels, "制作时间", 30, kTimeTitleAt, kLeftMiddle);
    addText(labels, fmt::format("{}分钟", recipe.time / 1000 / 60), 28, kMinutesAt, kLeftMiddle);
    const Item* product = ItemProvider::instance->getTemplate(recipe.product.itemId);
    const std::string title = getStringTilit(recipe.product.itemId, manner_.boxTitle);
    // The bonus line needs a title for the product's id range and at least one value in its
    // template; without either it is left out.
    if (!title.empty() && product && !product->values.empty()) {
        addText(labels, title, 30, manner_.titleAt, manner_.titleAnchor);
        addText(labels, fmt::format(" +{}", product->value(0)), 28, kValueAt, kLeftMiddle);
    }
    addAt<ui::Image>(layer(kPictures), kProductAt, kCenter, iconOf(recipe.product.itemId)).setScale(kProductScale);
}

void CraftPanel::addCosts() {
    const CraftRecipe& recipe = *selected_;
    const CostLayers layers{&layer(kBackgrounds), &layer(kPictures), &layer(kCostLabels)};
    int slot = 0;
    const auto slotAt = [this](int at) {
        // Slots fill a row and then wrap downward: with 4 columns, slot 5 stands 100 to the right
        // of the origin and 100 below it.
        return origin_ +
               Vec2{kCostStep * static_cast<float>(at % columns_), -kCostStep * static_cast<float>(at / columns_)};
    };
    // The copper cell takes the first slot when shown, which moves the materials on by one.
    if (manner_.moneyCell && recipe.money >= 1) {
        addMoneyCell(slotAt(slot++));
    }
    for (const auto& [itemId, amount] : recipe.materials) {
        const Vec2 at = slotAt(slot++);
        const CostCell cell = addCostCell(layers, at, iconOf(itemId));
        // `updateNeedText` finds the label by this tag.
        cell.label->setTag(itemId);
        onRelease(*cell.icon, [this, itemId, at] { toggleSourceTip(itemId, at); });
    }
}

void CraftPanel::addMoneyCell(Vec2 at) {
    const CostLook look{.background = "ui/buildUI/needBg.png"};
    const CostCell cell =
        addCostCell({&layer(kBackgrounds), &layer(kPictures), &layer(kCostLabels)}, at, "ui/buildUI/money.png", look);
    cell.label->setName("money");
    onRelease(*cell.icon, [this, at] { toggleSourceTip(kMoneyItemId, at); });
}

void CraftPanel::toggleSourceTip(int itemId, Vec2 at) {
    // Any open pop-up takes the tap and closes, so the source of another item needs a second tap.
    if (hasPopUp()) {
        return closePopUp();
    }
    if (const Ref<Node> tip = ComponentMgr::getInstance()->createItemSourceNode(itemId)) {
        tip->setPosition(at);
        // The tip lies in a frame layer, which the next selection or rebuild empties along with
        // the costs.
        layer(kCostLabels).addChild(tip);
        keepPopUp(tip);
    }
}

void CraftPanel::closePopUp() {
    // The strong reference keeps the node alive until its removal has finished.
    if (const Ref<Node> open = popUp_.get()) {
        open->removeFromParent();
    }
    forgetPopUp();
}

void CraftPanel::showTooltip(const ui::Widget& cell) {
    const Ref<Node> tooltip = ComponentMgr::getInstance()->createPeiFangDesNode(selected_->blueprintItemId);
    if (!tooltip) {
        return;
    }
    const float inner = list_->innerSize().height;
    const bool scrolls = inner > list_->size().height;
    const TooltipPlace place =
        placeTooltip(cell.position(), tooltipBand(inner, list_->size().height, list_->percentVertical()), scrolls);
    // The cell's index as tag is how `selectHandler` recognises that this cell's tooltip is open.
    tooltip->setTag(cell.tag());
    // The list cuts off what lies beyond its sides, as a tooltip by its first or its last column would: such a
    // tooltip moves in just far enough.
    const float width = tooltip->size().width;
    const float left = place.at.x - tooltip->anchor().x * width;
    // A tooltip 400 wide with its anchor in the middle, placed at x 164, starts at -36 and is
    // moved 36 to the right. The inner `max` keeps the bounds in order when a tooltip is wider
    // than the list.
    const float inside = std::clamp(left, 0.0f, std::max(list_->innerSize().width - width, 0.0f));
    tooltip->setPosition(place.at + Vec2{inside - left, 0});
    if (auto* frame = dynamic_cast<ui::Image*>(tooltip.get()); frame && !place.frame.empty()) {
        frame->setPicture(place.frame);
    }
    if (Node* content = tooltip->childByName("moveLayout")) {
        content->setPosition(content->position() + place.contentMove);
    }
    layer(kTooltips).addChild(tooltip);
}

bool CraftPanel::moneyEnough(int crafts) const {
    // The product is taken in 64 bits, so a high price times the count does not overflow an int. A
    // recipe must be selected.
    return MainGame::instance->money >= std::int64_t{selected_->money} * crafts;
}

void CraftPanel::updateNeedText() {
    if (!selected_) {
        return;
    }
    // With a count of 0 every need is 0 and nothing is short, so it is the test of the limit that
    // keeps the button unready.
    bool ready = selected_->unlocked && mostCrafts_ > 0 && moneyEnough(crafts_);
    Node& labels = layer(kCostLabels);
    for (const auto& [itemId, amount] : selected_->materials) {
        const int needed = amount * crafts_;
        const auto held = stock_.find(itemId);
        const bool shortOf = (held == stock_.end() ? 0 : held->second) < needed;
        ready = ready && !shortOf;
        // A material without a label still counts towards readiness, which was settled just
        // before.
        if (auto* label = labels.childByTag<ui::Text>(itemId)) {
            showCost(*label, needed, shortOf);
        }
    }
    if (auto* money = labels.childByName<ui::Text>("money")) {
        showCost(*money, selected_->money * crafts_, !moneyEnough(crafts_));
    }
    showMakeState(ready);
}

void CraftPanel::showMakeState(bool ready) {
    ui::Image& button = widget<ui::Image>("make");
    button.setName(ready ? "OK" : "NotOk");
    button.setPicture(ready ? "ui/niantulu/make.png" : "ui/niantulu/unmake.png");
}

bool CraftPanel::checkIsOk(int count) {
    // The results of the previous check are dropped first, so `shortfall` and `moneyShort`
    // describe the latest call alone.
    shortfall_.clear();
    moneyShort_ = 0;
    if (!selected_) {
        return false;
    }
    const std::int64_t price = std::int64_t{selected_->money} * count;
    if (MainGame::instance->money < price) {
        moneyShort_ = static_cast<int>(price - MainGame::instance->money);
    }
    for (const auto& [itemId, amount] : selected_->materials) {
        const auto held = stock_.find(itemId);
        // At 3 per craft and a count of 4, holding 10 leaves 2 missing. Items held in full get no
        // entry.
        const int missing = amount * count - (held == stock_.end() ? 0 : held->second);
        if (missing > 0) {
            shortfall_[itemId] = missing;
        }
    }
    // A locked recipe fails even with empty shortfalls, so a caller has to look at the lock to
    // tell the two cases apart.
    return shortfall_.empty() && moneyShort_ == 0 && selected_->unlocked;
}

int CraftPanel::findPaperId(int recipeId) {
    for (const Item* paper : ItemProvider::instance->getItemListByType(ItemType::Blueprint)) {
        if (contains(paper->values, recipeId)) {
            // The first blueprint that lists the recipe decides, should several do so.
            return paper->level;
        }
    }
    return 0;
}

void CraftPanel::sort() {
    // Recipes that no blueprint teaches have level 0 and so come before those with a positive
    // level.
    std::ranges::stable_sort(recipes_, {}, [](const CraftRecipe* recipe) { return findPaperId(recipe->id); });
}

void CraftPanel::initbackpack() { stock_ = backpackTally(); }

void CraftPanel::showError(const std::string& message) {
    if (const Ref<TipErrorView> error = TipErrorView::create(message)) {
        addChild(error);
    }
}

void CraftPanel::openWorkerChoice(Building* building) {
    // Reads the selection without a null test, so it may be called only with a recipe chosen, as
    // `buildCraft` is from the make button.
    if (!selected_->unlocked) {
        return showError("需要解锁图纸！");
    }
    if (auto* choice = UIViewMgr::getInstance()->showView<SelectCraftView>(UINAME::SelectCraft)) {
        choice->setData(selected_, FromView::Craft, building, crafts_);
    }
}

// Has to run while the selection and the count still describe the craft that was started. It
// changes the stock table but not the cost labels, which show the new holdings at the next
// `updateNeedText`.
void CraftPanel::craftStarted() {
    for (const auto& [itemId, amount] : selected_->materials) {
        stock_[itemId] -= amount * crafts_;
    }
    startedAt_ = currentTimeMillis();
    // The recipe and count are copied for the tip, which goes on showing this craft after another
    // recipe is selected.
    startedRecipe_ = selected_;
    startedCrafts_ = crafts_;
    createBuildSuccessNode();
}

void CraftPanel::createBuildSuccessNode() {
    if (const Ref<StartedTip> previous = startedTip_.get()) {
        previous->removeFromParent();
    }
    const Ref<StartedTip> tip =
        StartedTip::create(iconOf(startedRecipe_->product.itemId), startedRecipe_->name, startedCrafts_);
    tip->setPosition(kStartedTipAt);
    // The start time is also passed as the current time, so the tip begins with no time elapsed.
    tip->show(startedAt_, startedCrafts_ * startedRecipe_->time, startedAt_);
    widget<Node>("frame").addChild(tip);
    startedTip_ = tip;
    tipTimer_ = 1;
}

void CraftPanel::update(float dt) {
    // The tip is held weakly: once it has been removed and freed this reads as null, and the
    // updates stop.
    StartedTip* tip = startedTip_.get();
    if (!tip || !startedRecipe_) {
        return;
    }
    tipTimer_ -= dt;
    if (tipTimer_ < 0) {
        // About once a second the tip is given the clock's time, not a sum of frame times, so
        // uneven frames do not make its progress drift.
        tip->show(startedAt_, startedCrafts_ * startedRecipe_->time, currentTimeMillis());
        tipTimer_ = 1;
    }
}

}  // namespace kyv
