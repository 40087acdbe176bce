/*
 * Runs the bench panel's tabs, recipe list and build limits on top of CraftPanel. Each change of
 * tab or sub-tab goes through updateScrollView, which stores the choice, repaints the tabs,
 * fetches and sorts the recipes and then has the cells made. Selecting a limited recipe puts a
 * "made/allowed" text on the frame, and update() compares the recipe's made count with the one
 * shown there. The tab labels have to be added before the first updateScrollView, because it finds
 * them by name to fill them.
 */
#include "views/crafting/WorkingTableView.h"

#include "core/MainGame.h"
#include "engine/ui/ScrollView.h"
#include "foundation/RunOnce.h"
#include "foundation/ui/Placing.h"
#include "foundation/ui/UIViewMgr.h"
#include "systems/crafting/CraftManager.h"
#include "views/crafting/BuildLimitNode.h"
#include "views/crafting/CraftParts.h"
#include "views/guides/GuideSystemController.h"

namespace kyv {
namespace {

// What allowedCrafts answers for a recipe that benchAllowed gives no limit.
constexpr int kWithoutLimits = 49;
constexpr int kCostColumns = 4;
constexpr Vec2 kOrigin{1110, 510};
constexpr Vec2 kLimitAt{1386, 736};
constexpr int kLimitPopUpTag = 99;
// Beside the count, to its right, where the detail panel is clear: under it would lie the product's name.
constexpr Vec2 kLimitPopUpAt{225, -25};
constexpr Size kGuideArea{173, 175};
constexpr Vec2 kTabLabelAt{0.45f, 0.55f};
constexpr Vec2 kSubTabLabelAt{0.5f, 0.5f};
constexpr std::array kSubTabs{"subTag_1", "subTag_2", "subTag_3"};

struct TabRow {
    const char* widget;
    const char* label;
    int type;
    std::array<const char*, 3> subTabs;
};
// rowOf picks rows by position, so the indoor row must stay first and the outdoor row second. The
// widget numbers run against the types: type 1 sits on "tag_2" and type 2 on "tag_1".
constexpr std::array kTabs{
    TabRow{"tag_2", "室内", WorkingTableView::kIndoor, {"用具", "烹饪", "装饰"}},
    TabRow{"tag_1", "室外", WorkingTableView::kOutdoor, {"用具", "栏杆和路", "装饰"}},
};

// A type other than kOutdoor falls back to the indoor row.
const TabRow& rowOf(int type) { return type == WorkingTableView::kOutdoor ? kTabs[1] : kTabs[0]; }

// `share` is a fraction of the tab's size: on a tab of 200 by 100, {0.45, 0.55} puts the label's
// middle at (90, 55). The name "label" is the one that updateScrollView looks for.
ui::Text& addTabLabel(ui::Widget& tab, std::string_view text, float fontSize, Vec2 share) {
    const Size size = tab.size();
    auto& label =
        addAt<ui::Text>(tab, Vec2{size.width * share.x, size.height * share.y}, kCenter, text, kGameFont, fontSize);
    label.setTextColor(kBlack);
    label.setName("label");
    return label;
}

}  // namespace

WorkingTableView::WorkingTableView()
    : CraftPanel(Manner{.countsCrafts = true,
                        .benchGrid = true,
                        .boxTitle = "箱子格子",
                        .titleAt = {1470, 595},
                        .titleAnchor = {1, 0.5f},
                        .moneyCell = true}) {}

Ref<WorkingTableView> WorkingTableView::create() {
    return createView<WorkingTableView>("game/buildView/newBuildWork.csb",
                                        {"plist/niantulu.plist", "plist/common.plist", "plist/buildUI.plist"});
}

void WorkingTableView::initUI() {
    setUpPanel();
    mostCrafts_ = 1;
    ui::Text& name = widget<ui::Text>("text_name");
    name.setString("工作台");
    name.setAnchor(kLeftMiddle);
    name.setOutline(kBlack, 1);
    initData();
    scheduleUpdate();
}

void WorkingTableView::initData() {
    initbackpack();
    for (const TabRow& row : kTabs) {
        addTabLabel(widget(row.widget), row.label, 36, kTabLabelAt);
    }
    // These start empty, since their words depend on the main tab and are set by updateScrollView.
    for (const char* subTab : kSubTabs) {
        addTabLabel(widget(subTab), "", 30, kSubTabLabelAt);
    }
    const GuideSystemController* guides = GuideSystemController::getInstance(true);
    if (guides && guides->runningGuides.contains(kBenchGuide)) {
        return updateScrollView(kOutdoor, 3);
    }
    // Called directly rather than through the tap handlers: tab_ and subTab_ already start at
    // these values, so a handler would take the list for shown and do nothing.
    updateScrollView(kIndoor, 1);
}

void WorkingTableView::bindEvents() {
    bindCount();
    for (const TabRow& row : kTabs) {
        // A tap on the tab already shown is ignored, which keeps its list and sub-tab. A change of
        // tab starts at sub-tab 1 again.
        onTap(row.widget, [this, type = row.type] {
            if (tab_ != type) {
                updateScrollView(type, 1);
            }
        });
    }
    // Sub-types count from 1 and the widget array from 0, hence the shift by one.
    for (int subtype = 1; subtype <= std::ssize(kSubTabs); ++subtype) {
        onTap(kSubTabs[subtype - 1], [this, subtype] {
            if (subTab_ != subtype) {
                updateScrollView(tab_, subtype);
            }
        });
    }
    onTap("tujian", [this] { openAlbum(); });
    addEvent(GameCustomEvent::UPDATE_BUILD_INFO, [this] {
        CraftRecipe* recipe = recipes_.empty() || selectedIndex_ < 0 ? nullptr : recipes_[selectedIndex_];
        if (!recipe) {
            return;
        }
        craftStarted();
        // The crafts are counted before the cell is selected again, so what the selection shows is
        // worked out after the count.
        CraftManager::instance->countMade(*recipe, crafts());
        selectHandler(selectedCell_.get(), false);
    });
}

void WorkingTableView::updateScrollView(int type, int subtype) {
    guideFlag = false;
    tab_ = type;
    subTab_ = subtype;
    const TabRow& shown = rowOf(type);
    for (int each = 0; each < std::ssize(kSubTabs); ++each) {
        ui::Image& subTab = widget<ui::Image>(kSubTabs[each]);
        if (auto* label = subTab.childByName<ui::Text>("label")) {
            label->setString(shown.subTabs[each]);
        }
        subTab.setPicture(each + 1 == subtype ? "ui/niantulu/title_select.png" : "ui/niantulu/title_auto.png");
    }
    for (const TabRow& row : kTabs) {
        setPicture(row.widget, row.type == type ? "ui/niantulu/select_Bg.png" : "ui/niantulu/noSelect_Bg.png");
    }
    recipes_ = CraftManager::instance->getRecipeListByTypeAndSubtype(type, subtype);
    // Lowest product level first. The sort is stable, so recipes of one level keep the manager's
    // order: levels 3, 1, 3, 2 become 1, 2, 3, 3 with the earlier 3 still ahead.
    std::ranges::stable_sort(recipes_, {}, [](const CraftRecipe* recipe) { return recipe->product.level; });
    createImgBg(kCostColumns, kOrigin);
}

// What is left under the limit: with 5 allowed and 3 made, 2.
int WorkingTableView::allowedCrafts(const CraftRecipe& recipe) {
    const std::optional<int> allowed = benchAllowed(recipe, MainGame::instance->townLevel);
    // A made count past what is allowed, as when the limits change, blocks the recipe as one at its limit does.
    return allowed ? std::max(*allowed - recipe.madeCount, 0) : kWithoutLimits;
}

// Needs a selected recipe, which it dereferences unchecked. The previous recipe's text goes first,
// so a recipe without a limit ends up with none.
void WorkingTableView::selecting(bool) {
    if (const Ref<ui::Text> old = limitText_.get()) {
        old->removeFromParent();
    }
    const CraftRecipe& recipe = *selectedRecipe();
    const std::optional<int> allowed = benchAllowed(recipe, MainGame::instance->townLevel);
    if (!allowed) {
        return;
    }
    auto& text = addAt<ui::Text>(widget<Node>("frame"), kLimitAt, kCenter,
                                 fmt::format("{}/{}", recipe.madeCount, *allowed), kGameFont, 26);
    text.setName("lim_text");
    text.setTextColor(kWhite);
    text.setOutline(kBlack, 1);
    text.setTag(recipe.id);
    onRelease(text, [this] { toggleLimits(); });
    limitText_ = &text;
    // Remembered together with the text, so that followMadeCount acts when the count moves away
    // from what is shown.
    limitMade_ = recipe.madeCount;
}

void WorkingTableView::update(float dt) {
    followMadeCount();
    CraftPanel::update(dt);
}

// Called from update(), so it leaves early unless the made count differs from the shown one. If
// "2/5" is shown and the count becomes 3, the text turns to "3/5".
void WorkingTableView::followMadeCount() {
    ui::Text* text = limitText_.get();
    const CraftRecipe* recipe = selectedRecipe();
    if (!text || !recipe || recipe->madeCount == limitMade_) {
        return;
    }
    const std::optional<int> allowed = benchAllowed(*recipe, MainGame::instance->townLevel);
    if (!allowed) {
        return;
    }
    limitMade_ = recipe->madeCount;
    text->setString(fmt::format("{}/{}", limitMade_, *allowed));
    // allowedCrafts is worked out from the same made count, so the panel has to follow the change
    // too.
    followAllowedCrafts();
}

void WorkingTableView::toggleLimits() {
    ui::Text* text = limitText_.get();
    if (!text) {
        return;
    }
    // The open pop-up is a child of the text and is found by its tag, so a second tap closes it.
    // The panel's slot must be cleared along with it.
    if (Node* open = text->childByTag(kLimitPopUpTag)) {
        open->removeFromParent();
        return forgetPopUp();
    }
    // The slot holds one pop-up: a source tip that was open goes, rather than stay on with nothing to close it.
    closePopUp();
    const auto& limits = selectedRecipe()->amountLimitList;
    const Ref<BuildLimitNode> popUp = BuildLimitNode::create(BuildLimitNode::sizeFor(limits.size()));
    if (!popUp) {
        return;
    }
    popUp->showLimits(limits);
    popUp->setPosition(kLimitPopUpAt);
    popUp->setTag(kLimitPopUpTag);
    text->addChild(popUp);
    // Registers the new pop-up in the slot, where closePopUp can reach it later.
    keepPopUp(popUp);
}

// A cell's name is its recipe id as text, the same name that getGuideNodeById searches for. The
// hook runs first, and the tap then still takes its normal course.
void WorkingTableView::cellTapped(ui::Widget& cell) {
    if (cellGuideCallBack && cell.name() == "40") {
        runOnce(cellGuideCallBack);
    }
    CraftPanel::cellTapped(cell);
}

void WorkingTableView::buildCraft() {
    // The button is looked up as "make", but its current name serves as its state. With a name
    // other than "OK" nothing happens, and the tutorial hook is not used up.
    if (widget("make").name() != "OK") {
        return;
    }
    runOnce(makeGuideCallBack);
    openWorkerChoice(nullptr);
}

void WorkingTableView::openAlbum() {
    if (const CraftRecipe* recipe = selectedRecipe()) {
        openAlbumAt(recipe->product.itemId);
    }
}

// The cell is looked up before anything changes, so a failed search leaves an earlier guide node
// and guideFlag as they were. The cell's position is used unchanged in the guide layer, so both
// layers must share an origin.
Node* WorkingTableView::getGuideNodeById(int recipeId) {
    const Node* cell = layer(kCells).childByName(std::to_string(recipeId));
    if (!cell) {
        return nullptr;
    }
    layer(kGuides).removeAllChildren();
    guideFlag = true;
    auto& area = addAt<ui::Layout>(layer(kGuides), cell->position(), Vec2{0, 1});
    area.setSize(kGuideArea);
    return &area;
}

}  // namespace kyv
