/*
 * Runs the build catalogue: tabs and pages choose which recipes `createItemImg` lays out, and the
 * count buttons set how many of the selected one to make. `updateTextAmount` turns the selection,
 * `count_` and `tally_` into costs and the state of the make button. `tapMake` acts on that state
 * and opens the choice of workers. When the build event arrives, `started` takes the materials off
 * the tally and shows a tip, which `update` keeps current along with the made counts.
 */
#include "views/crafting/BuildView.h"

#include "core/MainGame.h"
#include "engine/ui/Controls.h"
#include "foundation/Utilities.h"
#include "foundation/ui/MsgMgr.h"
#include "foundation/ui/Placing.h"
#include "foundation/ui/UIViewMgr.h"
#include "systems/crafting/CraftManager.h"
#include "views/crafting/BuildLimitNode.h"
#include "views/crafting/CraftParts.h"
#include "views/crafting/SelectCraftView.h"
#include "views/hud/MainView.h"

namespace kyv {
namespace {

constexpr Vec2 kLayersAt{270.7f, 854};
constexpr Vec2 kTipAt{966, 743};
constexpr float kCaptionSize = 26;
constexpr std::array<std::string_view, 3> kTabs{"shengchan", "zhuzhai", "zhuangshi"};

}  // namespace

BuildView::BuildView() = default;

BuildView::~BuildView() = default;

Ref<BuildView> BuildView::create() {
    return createView<BuildView>("game/buildView/BuildView.csb", {"plist/buildUI.plist", "plist/niantulu.plist"});
}

void BuildView::initUI() {
    // Opening the catalogue clears the HUD's red point, if the HUD is there.
    if (auto* hud = UIViewMgr::getInstance()->getView<MainView>(UINAME::Main)) {
        hud->redPoint_yingZao(false);
    }
    adaptiveMaskLayer("panel_box");
    Node& holder = widget<Node>("Node_2");
    // The five layers share one position, so a point means the same place on each of them.
    for (Ref<Node>* layer : {&pictures_, &texts_, &decorations_, &materials_, &details_}) {
        *layer = make<ui::Layout>();
        (*layer)->setPosition(kLayersAt);
        holder.addChild(*layer);
    }
    widget("arrowRight").setTouchEnabled(true);
    widget("arrowLeft").setTouchEnabled(true);
    // The tally has to be filled before costs are judged, since `shortOf` takes a material without
    // an entry as short.
    initbackpack();
    setPicture(kTabs[0], "ui/buildUI/title_select.png");
    tab_ = 0;
    createItemImg(kTabTypes[0], 1);
    scheduleUpdate();
}

void BuildView::bindEvents() {
    bindPaging();
    for (int tab = 0; tab < std::ssize(kTabs); ++tab) {
        onTap(kTabs[tab], [this, tab] { showTab(tab); });
    }
    onTap("add", [this] { changeCount(1); });
    onTap("sub", [this] { changeCount(-1); });
    onTap("make", [this] { tapMake(); });
    onRelease("panel_box", [] { UIViewMgr::getInstance()->hideView(UINAME::Build); });
    addEvent(GameCustomEvent::UPDATE_BUILD_INFO, [this](const Event& event) { started(event.valueOr(0)); });
}

void BuildView::bindPaging() {
    for (int page = 1; page <= kPageButtons; ++page) {
        onTap(fmt::format("P_{}", page), [this, page] {
            // A tap on the current page or on one past the last does nothing, so it does not
            // rebuild the cells.
            if (page <= pageCount_ && page != page_) {
                createItemImg(recipeType_, page);
            }
        });
    }
    onTap("arrowRight", [this] {
        if (page_ < pageCount_) {
            createItemImg(recipeType_, page_ + 1);
        }
    });
    onTap("arrowLeft", [this] {
        if (page_ > 1) {
            createItemImg(recipeType_, page_ - 1);
        }
    });
}

void BuildView::showTab(int tab) {
    // A tap on the open tab keeps its page; another tab starts from page 1.
    if (tab == tab_) {
        return;
    }
    for (int each = 0; each < std::ssize(kTabs); ++each) {
        setPicture(kTabs[each], each == tab ? "ui/buildUI/title_select.png" : "ui/buildUI/title_auto.png");
    }
    tab_ = tab;
    createItemImg(kTabTypes[tab], 1);
}

void BuildView::setPageState(int page) {
    for (int each = 1; each <= kPageButtons; ++each) {
        ui::Image& button = widget<ui::Image>(fmt::format("P_{}", each));
        button.setPicture(each == page ? fmt::format("ui/buildUI/P_{}_2.png", each)
                                       : fmt::format("ui/buildUI/P_{}.png", each));
        // Buttons past the last page are hidden: with 2 pages, only `P_1` and `P_2` show.
        button.setVisible(each <= pageCount_);
    }
}

ui::Text& BuildView::caption() {
    ui::Widget& make = widget("make");
    // The label is made on the first call and found by its name afterwards, so repeated updates
    // write to the same one.
    if (auto* label = make.childByName<ui::Text>("text")) {
        return *label;
    }
    auto& label = addAt<ui::Text>(make, Vec2{make.size().width / 2, make.size().height / 2}, kCenter, "", kGameFont,
                                  kCaptionSize);
    label.setName("text");
    label.setTextColor(kBlack);
    return label;
}

// Must run after each change of the count, the tally or the made count, because costs, button and
// caption are computed only here.
void BuildView::updateTextAmount() {
    if (!selected_) {
        return;
    }
    closeLimits();
    if (auto* copper = details_->childByTag<ui::Text>(kCopperTag)) {
        showCost(*copper, count_ * selected_->money, MainGame::instance->money < count_ * selected_->money);
    }
    if (auto* time = details_->childByName<ui::Text>("time")) {
        // The recipe's time is in milliseconds: 120000 is 2 minutes, so 3 crafts show 6.
        time->setString(fmt::format("{}分钟", count_ * (selected_->time / 1000 / 60)));
    }
    bool enough = true;
    // The loop goes on after the first short material, because each label needs its own amount and
    // colour. Labels are found by item id, which is their tag.
    for (const auto& [itemId, amount] : selected_->materials) {
        const bool short_ = shortOf(itemId, amount * count_);
        enough = enough && !short_;
        if (auto* label = details_->childByTag<ui::Text>(itemId)) {
            showCost(*label, amount * count_, short_);
        }
    }
    const bool ready =
        selectedMade_ < selectedLimit_ && enough && MainGame::instance->money >= count_ * selected_->money;
    ui::Widget& make = widget("make");
    // The name carries the result to `tapMake`, which compares it with "OK"; change both together.
    make.setName(ready ? "OK" : "NotOK");
    widget<ui::Image>("make").setPicture(ready ? "ui/buildUI/makeimg.png" : "ui/buildUI/ummake.png");
    caption().setString(fmt::format("制作X{}", count_));
}

bool BuildView::shortOf(int itemId, int amount) const {
    const auto held = tally_.find(itemId);
    // With 6 held and 2 needed for each craft, 3 crafts are covered and a fourth, needing 8, is
    // short.
    return held == tally_.end() || held->second < amount;
}

void BuildView::changeCount(int by) {
    if (!selected_) {
        return;
    }
    // Only the sign of `by` counts. With a limit of 5 and 3 already made, the count stops at 2,
    // and it never falls below 1. A refused step returns before the texts are redone.
    if (by > 0 && count_ < kMostCrafts && count_ + selectedMade_ < selectedLimit_) {
        ++count_;
    } else if (by < 0 && count_ > 1) {
        --count_;
    } else {
        return;
    }
    updateTextAmount();
}

void BuildView::tapMake() {
    if (!selected_) {
        return;
    }
    if (widget("make").name() != "OK") {
        // The same words as the count picker's for what is short.
        return showToast(selectedMade_ >= selectedLimit_ ? "已达到数量上限！" : "材料不够或者金钱不够！");
    }
    if (makeGuideCallBack) {
        // The callback is cleared before it is called, so it runs once, and a new one that it sets
        // while running is kept.
        std::exchange(makeGuideCallBack, nullptr)();
    }
    createCraftView();
}

void BuildView::createCraftView() {
    if (auto* workers = UIViewMgr::getInstance()->showView<SelectCraftView>(UINAME::SelectCraft)) {
        workers->setData(selected_, FromView::Craft, nullptr, count_);
    }
}

void BuildView::started(int recipeId) {
    // A recipe that is not in `recipes_` is ignored, and neither the tally nor the tip changes.
    const auto found = std::ranges::find(recipes_, recipeId, &CraftRecipe::id);
    if (found == recipes_.end()) {
        return;
    }
    CraftRecipe& recipe = **found;
    for (const auto& [itemId, amount] : recipe.materials) {
        // The tally is reduced here by hand, as the backpack is read only in `initbackpack`.
        tally_[itemId] -= amount * count_;
    }
    // The tip keeps its own start, count and recipe, so later changes of `count_` or of the
    // selection do not alter its running time.
    tipStart_ = currentTimeMillis();
    tipCount_ = count_;
    tipRecipe_ = &recipe;
    createBuildSuccessNode();
    CraftManager::instance->countMade(recipe, count_);
    updateTextAmount();
    if (auto* line = texts_->childByName<ui::Text>(fmt::format("lim_text_{}", recipeId))) {
        const CatalogueLimit limit = catalogueLimit(recipe, MainGame::instance->townLevel);
        line->setString(fmt::format("{}/{}", recipe.madeCount, limit.limit));
        // The tag holds the count that the line shows. `followMadeCounts` compares it with the
        // recipe and would otherwise write the line again.
        line->setTag(recipe.madeCount);
        selectedMade_ = recipe.madeCount;
    }
    // The made count may just have reached the limit, so the button has to be judged again with
    // the new value.
    updateTextAmount();
}

void BuildView::createBuildSuccessNode() {
    // The earlier tip is taken down first, so that two do not lie on the same spot.
    if (StartedTip* earlier = tip_.get()) {
        earlier->removeFromParent();
    }
    if (!tipRecipe_) {
        return;
    }
    Ref<StartedTip> tip = StartedTip::create(tipRecipe_->product.frameName, tipRecipe_->name, tipCount_);
    tip->setPosition(kTipAt);
    // The tip runs for the whole batch: the count times the time of one craft.
    tip->show(tipStart_, tipCount_ * tipRecipe_->time, currentTimeMillis());
    widget<Node>("Node_2").addChild(tip);
    tip_ = tip;
}

// Picks up counts that changed without passing through `started`. Comparing with the tag keeps
// unchanged lines from being written on every frame, and a cell whose line is gone is skipped.
void BuildView::followMadeCounts() {
    for (const Cell& cell : counted_) {
        ui::Text* line = cell.countLine.get();
        const int made = cell.recipe->madeCount;
        if (!line || line->tag() == made) {
            continue;
        }
        line->setString(fmt::format("{}/{}", made, catalogueLimit(*cell.recipe, MainGame::instance->townLevel).limit));
        line->setTag(made);
        if (cell.recipe == selected_) {
            selectedMade_ = made;
            // A new count for the selected recipe can open or close the make button.
            updateTextAmount();
        }
    }
}

void BuildView::update(float dt) {
    followMadeCounts();
    StartedTip* tip = tip_.get();
    if (!tip || !tipRecipe_) {
        return;
    }
    tipTimer_ -= dt;
    // Redraws the tip about once a second instead of on each frame.
    if (tipTimer_ < 0) {
        tip->show(tipStart_, tipCount_ * tipRecipe_->time, currentTimeMillis());
        tipTimer_ = 1;
    }
}

void BuildView::initbackpack() {
    for (const auto& [itemId, amount] : backpackTally()) {
        // Adds to what is there, so a second call on the same view would count the backpack twice.
        tally_[itemId] += amount;
    }
}

// False while nothing is selected, as is `levelLimit`.
bool BuildView::limitBeauty() const { return selected_ && MainGame::instance->beauty >= selected_->beautyLimit; }

bool BuildView::levelLimit() const { return selected_ && MainGame::instance->townLevel >= selected_->product.level; }

// Finds a picture by its tag; null before the layers exist or when no picture on the layer has
// that tag.
Node* BuildView::getGuideNodeByItemId(int id) { return pictures_ ? pictures_->childByTag(id) : nullptr; }

}  // namespace kyv
