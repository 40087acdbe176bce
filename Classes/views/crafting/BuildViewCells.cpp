// The build catalogue's pages: the cells, the detail of the one selected, the limit pop-up and the cost tooltips.

#include "core/MainGame.h"
#include "engine/ui/Controls.h"
#include "foundation/ui/Placing.h"
#include "systems/crafting/CraftManager.h"
#include "views/common/ComponentMgr.h"
#include "views/crafting/BuildLimitNode.h"
#include "views/crafting/BuildView.h"
#include "views/crafting/CraftParts.h"

namespace kyv {
namespace {

constexpr Color kLightOutline{250, 243, 230, 255};
constexpr Vec2 kTopLeft{0, 1};
constexpr Vec2 kBottomLeft{0, 0};
// Rows run downwards from the layer's origin, so the y of a cell is negative or zero.
constexpr float kColumnStep = 350;
constexpr float kRowStep = 335;
// Some texts of a cell step down by one pixel more for each row.
constexpr float kTextRowStep = 336;

constexpr float kTitleSize = 30;
// Wide enough for one character of size 30 but not for two, so the title wraps after each
// character and reads downwards.
constexpr float kTitleWidth = 42;
constexpr float kTitleSpacing = -10;
constexpr float kLockSize = 32;
constexpr float kDescriptionSize = 24;
constexpr float kDescriptionWidth = 260;
constexpr float kDescriptionSpacing = -4;
constexpr float kNameSize = 26;
constexpr float kDetailSize = 26;
constexpr float kCostScale = 0.5f;
constexpr float kCopperDrop = 40;
// Where the limits hang in their cell, from its corner: over the picture, under the end of the title's ribbon, or on
// the chosen cell under its costs, so that they cover neither the title nor what the cell is chosen for.
constexpr Vec2 kLimitsOverThePicture{165, -205};
constexpr Vec2 kLimitsUnderTheCosts{165, -305};
constexpr float kMaterialDrop = 37;
constexpr int kCostColumns = 3;

struct Cut {
    Vec2 corner;
    /// Of the texts that step 336 a row.
    float textTop;
};

// Column 2 of row 1 gives the corner (700, -335) and a textTop of -336.
Cut cutOf(int column, int row) {
    const auto c = static_cast<float>(column);
    const auto r = static_cast<float>(row);
    return {{kColumnStep * c, -kRowStep * r}, -kTextRowStep * r};
}

ui::Text& addText(Node& layer, std::string_view text, float size, Vec2 at, Vec2 anchor) {
    auto& label = addAt<ui::Text>(layer, at, anchor, text, kGameFont, size);
    label.setTextColor(kBlack);
    return label;
}

ui::Image& addPicture(Node& layer, std::string_view picture, Vec2 at, Vec2 anchor = kTopLeft) {
    return addAt<ui::Image>(layer, at, anchor, picture);
}

/// The name up to its first "一", which the vertical title shows.
std::string titleOf(const std::string& name) { return name.substr(0, name.find("一")); }

}  // namespace

// Rebuilds the whole page and drops the selection. Everything that refers to the old nodes or
// cells (limits_, sourceTip_, counted_, selected_) is reset along with the layers, and "make" goes
// back to its unready name and picture because no recipe is chosen any more.
void BuildView::createItemImg(int recipeType, int page) {
    for (const Ref<Node>& layer : {pictures_, texts_, decorations_, materials_, details_}) {
        layer->removeAllChildren();
    }
    limits_ = nullptr;
    sourceTip_ = nullptr;
    counted_.clear();
    page_ = page;
    selected_ = nullptr;
    count_ = 1;
    recipeType_ = recipeType;
    ui::Widget& make = widget("make");
    make.setName("NotOk");
    widget<ui::Image>("make").setPicture("ui/buildUI/ummake.png");

    recipes_ = CraftManager::instance->getRecipeListByType(recipeType);
    // A stable sort leaves recipes of equal level in the order of the manager's list, so they
    // don't change places among the pages from one rebuild to the next.
    std::ranges::stable_sort(recipes_, {}, [](const CraftRecipe* recipe) { return recipe->product.level; });
    const int count = static_cast<int>(recipes_.size());
    // Rounds up: 17 recipes give (17 + 7) / 8 = 3 pages. An empty list still counts as one page.
    pageCount_ = std::max(1, (count + kCellsPerPage - 1) / kCellsPerPage);
    setPageState(page);
    caption().setString("制作X1");
    setShown("arrowRight", kCellsPerPage * page < count);
    setShown("arrowLeft", page > 1);
    // Pages count from 1. With 17 recipes, page 3 starts at index 16 and the loop stops at 17, so
    // it gets a single cell in position 0.
    const int first = kCellsPerPage * (page - 1);
    for (int index = first; index < std::min(first + kCellsPerPage, count); ++index) {
        addCell(index - first, *recipes_[index]);
    }
}

void BuildView::addCell(int index, CraftRecipe& recipe) {
    // Position 6 on the page lies in column 2, row 1.
    const Cell cell{.recipe = &recipe, .column = index % kColumns, .row = index / kColumns};
    const auto [corner, textTop] = cutOf(cell.column, cell.row);
    const Item& product = recipe.product;
    ui::Image& picture = addPicture(*pictures_, fmt::format("ui/buildUI/pic_create_{}.png", product.itemId), corner);
    picture.setTouchEnabled(true);
    // The name carries the product's item id and the tag the recipe's own id; the two must not be
    // mixed up in a lookup.
    picture.setName(std::to_string(product.itemId));
    picture.setTag(recipe.id);
    ui::Text& title = addText(*texts_, titleOf(product.name), kTitleSize, {corner.x + 50, textTop - 70}, kCenter);
    title.setBox({kTitleWidth, 0});
    title.setLineSpacing(kTitleSpacing);
    title.setAlignment(HAlign::Center);

    const CatalogueLimit limit = catalogueLimit(recipe, MainGame::instance->townLevel);
    if (limit.locked) {
        // Reading the front entry requires that a locked recipe has at least one entry in its
        // limit list.
        addLockedCell(index, recipe, recipe.amountLimitList.front().townLevel);
    } else {
        ui::Text& description =
            addText(*texts_, product.description, kDescriptionSize, {corner.x + 30, textTop - 300}, kBottomLeft);
        description.setBox({kDescriptionWidth, 0});
        description.setLineSpacing(kDescriptionSpacing);
        description.setOutline(kLightOutline, 2);
        // Measured only after the box and the line spacing are set, since both change the wrapped
        // height. The name then sits 23 above the top of the description: at a height of 60 the
        // description ends at textTop - 240 and the name is centred on textTop - 217.
        const float height = description.textSize().height;
        addText(*texts_, product.name, kNameSize, {corner.x + 30, height + 13 - 290 + textTop}, kLeftMiddle)
            .setOutline(kLightOutline, 2);
        // The copy is completed by addCountLine before it is stored and captured. Captured
        // earlier, its countLine would be null and select would take the made count as 0.
        Cell counted = cell;
        counted.limit = limit.limit;
        addCountLine(counted);
        counted_.push_back(counted);
        onReleaseOf(picture, [this, counted] { select(counted); });
    }
    addPicture(*pictures_, "ui/buildUI/titleBg.png", {corner.x + 15, textTop});
}

// Adds neither a release handler nor an entry in counted_, so a locked recipe can't be selected
// and has no count to follow. The beauty needed is shown only if the recipe asks for some.
void BuildView::addLockedCell(int index, const CraftRecipe& recipe, int firstLevel) {
    const auto [corner, textTop] = cutOf(index % kColumns, index / kColumns);
    addPicture(*pictures_, "ui/buildUI/lockMaskImg.png", corner).setTouchEnabled(true);
    addPicture(*pictures_, "ui/buildUI/suoding.png", corner + Vec2{160, -132}, kCenter);
    addText(*texts_, fmt::format("等级达到{}", firstLevel), kLockSize, corner + Vec2{160, -180}, kCenter)
        .setOutline(kLightOutline, 2);
    if (recipe.beautyLimit != 0) {
        addPicture(*pictures_, "ui/buildUI/flower.png", corner + Vec2{108, -239}, kLeftMiddle);
        addText(*texts_, fmt::format("x{}", recipe.beautyLimit), kLockSize, corner + Vec2{150, -235}, kLeftMiddle)
            .setOutline(kLightOutline, 2);
    }
}

void BuildView::addCountLine(Cell& cell) {
    const CraftRecipe& recipe = *cell.recipe;
    const Vec2 corner = cutOf(cell.column, cell.row).corner;
    auto& line = addAt<ui::Text>(*texts_, corner + Vec2{260, -40}, kLeftMiddle,
                                 fmt::format("{}/{}", recipe.madeCount, cell.limit), kGameFont, kNameSize);
    line.setTextColor(kWhite);
    line.setOutline(kBlack, 1);
    // The tag holds the made count as a number, which select reads back instead of parsing the
    // text. It is set on a hidden line too.
    line.setTag(recipe.madeCount);
    line.setName(fmt::format("lim_text_{}", recipe.id));
    line.setVisible(!recipe.amountLimitList.empty());
    cell.countLine = &line;
    // A recipe without limit entries has nothing to list, so its line stays hidden and takes no
    // taps. The handler's copy of the cell refers to the line weakly, so the line doesn't keep
    // itself alive.
    if (line.isVisible()) {
        onReleaseOf(line, [this, cell] { toggleLimits(cell); });
    }
}

void BuildView::select(const Cell& cell) {
    // Stands before the check for a repeated tap, so the tutorial goes on even if this cell is
    // already selected. The hook is emptied before it is called, so it runs once and may install a
    // successor.
    if (cellGuideCallBack && cell.recipe->id == kMillRecipe) {
        std::exchange(cellGuideCallBack, nullptr)();
    }
    // A second tap on the selected cell keeps the chosen count and the open pop-ups.
    if (cell.recipe == selected_) {
        return;
    }
    closeLimits();
    for (const Ref<Node>& layer : {decorations_, details_, materials_}) {
        layer->removeAllChildren();
    }
    sourceTip_ = nullptr;
    count_ = 1;
    selected_ = cell.recipe;
    const ui::Text* line = cell.countLine.get();
    // The tag of the count line is the made count; 0 if the line is gone.
    selectedMade_ = line ? line->tag() : 0;
    selectedLimit_ = cell.limit;

    const Vec2 corner = cutOf(cell.column, cell.row).corner;
    addPicture(*decorations_, "ui/buildUI/imgSelect.png", corner);
    addPicture(*decorations_, "ui/buildUI/timeIcon.png", corner + Vec2{30, -20});
    addText(*details_, "", kDetailSize, corner + Vec2{80, -35}, kLeftMiddle).setName("time");
    addPicture(*decorations_, "ui/buildUI/bea_icon.png", corner + Vec2{35, -75});
    const std::vector<int>& values = selected_->product.values;
    addText(*details_, fmt::format("+{}", values.empty() ? 0 : values.front()), kDetailSize, corner + Vec2{80, -85},
            kLeftMiddle);
    ui::Image& album = addPicture(*decorations_, "ui/buildUI/tujian.png", corner + Vec2{200, -30});
    // Copied, so that the handler doesn't depend on selected_, which may be null or another recipe
    // by then.
    const int productId = selected_->product.itemId;
    onReleaseOf(album, [productId] { openAlbumAt(productId); });
    showCosts(corner);
    // Comes last, when the time label and the tagged cost labels exist.
    updateTextAmount();
}

// Fills the slots from the left, three to a row. Slot 4 is column 1 of row 1, at (160, -250) from
// the corner. A slot is used up only by a cost that is shown, so without copper the first material
// takes slot 0. The amounts are those of one craft, which fits the count that select has just
// reset to 1.
void BuildView::showCosts(Vec2 corner) {
    int slot = 0;
    const auto next = [&] {
        const Vec2 at = corner + Vec2{65 + 95 * static_cast<float>(slot % kCostColumns),
                                      -150 - 100 * static_cast<float>(slot / kCostColumns)};
        ++slot;
        return at;
    };
    if (selected_->money >= 1) {
        const Vec2 at = next();
        addCostIcon(at, "ui/buildUI/needBg.png", "ui/buildUI/money.png", -1, *decorations_);
        auto& label = addText(*details_, "", kDetailSize, at - Vec2{0, kCopperDrop}, kCenter);
        label.setOutline(kWhite, 2);
        label.setTag(kCopperTag);
        showCost(label, selected_->money, MainGame::instance->money < selected_->money);
    }
    for (const auto& [itemId, amount] : selected_->materials) {
        const Vec2 at = next();
        addCostIcon(at, "ui/niantulu/needBg.png", fmt::format("item_{}", itemId), itemId, *materials_);
        auto& label = addText(*details_, "", kDetailSize, at - Vec2{0, kMaterialDrop}, kCenter);
        label.setOutline(kWhite, 2);
        label.setTag(itemId);
        showCost(label, amount, shortOf(itemId, amount));
    }
}

void BuildView::addCostIcon(Vec2 at, std::string_view background, std::string_view icon, int itemId, Node& iconLayer) {
    addPicture(*decorations_, background, at, kCenter);
    ui::Image& picture = addPicture(iconLayer, icon, at, kCenter);
    picture.setScale(kCostScale);
    onReleaseOf(picture, [this, &picture, itemId] { tapCost(picture, itemId); });
}

// A tap closes whatever pop-up is open and does no more, even if it lands on another icon; it
// takes a second tap to open that one's tooltip.
void BuildView::tapCost(Node& icon, int itemId) {
    if (limits_) {
        return closeLimits();
    }
    if (Node* open = sourceTip_.get()) {
        open->removeFromParent();
        sourceTip_ = nullptr;
        return;
    }
    if (Ref<Node> tooltip = ComponentMgr::getInstance()->createItemSourceNode(itemId)) {
        // The icon lies in another layer than the tooltip, so this relies on the layers sharing
        // one origin.
        tooltip->setPosition(icon.position());
        details_->addChild(tooltip);
        // details_ owns the tooltip and sourceTip_ only watches it, so clearing that layer is
        // enough to let it go.
        sourceTip_ = tooltip;
    }
}

// At most one list is open in the catalogue: a tap on any count line first closes the open one,
// even if that belongs to another cell.
void BuildView::toggleLimits(const Cell& cell) {
    if (limits_) {
        return closeLimits();
    }
    const auto& entries = cell.recipe->amountLimitList;
    limits_ = BuildLimitNode::create(BuildLimitNode::sizeFor(entries.size()));
    if (!limits_) {
        return;
    }
    limits_->setPosition(cutOf(cell.column, cell.row).corner +
                         (cell.recipe == selected_ ? kLimitsUnderTheCosts : kLimitsOverThePicture));
    limits_->showLimits(entries);
    details_->addChild(limits_);
}

void BuildView::closeLimits() {
    // The member is emptied first, while the local reference keeps the node alive until it has
    // left its parent. With no list open nothing happens.
    if (const Ref<BuildLimitNode> open = std::exchange(limits_, nullptr)) {
        open->removeFromParent();
    }
}

}  // namespace kyv
