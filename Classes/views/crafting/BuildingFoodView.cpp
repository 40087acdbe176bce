/*
 * Runs the crafting panel of one production building: it picks a layout by the building's item id,
 * loads the skeleton, and collects the recipes and all buildings with the same item id. The panel
 * needs initUI with a building first, since initData reads building_ and fills recipes_, kind_ and
 * buildingIndex_ for the rest. Choosing another entry of the list moves building_ and the label
 * but keeps the recipes, which were fetched by item id. Buildings are held weakly, so the later
 * steps look again whether theirs still exists before they craft or upgrade.
 */
#include "views/crafting/BuildingFoodView.h"

#include "core/MainGame.h"
#include "engine/animation/Skeleton.h"
#include "foundation/Tables.h"
#include "foundation/Utilities.h"
#include "foundation/ui/Placing.h"
#include "foundation/ui/UIViewMgr.h"
#include "net/WSManager.h"
#include "systems/crafting/CraftManager.h"
#include "views/album/MainCollectionView.h"
#include "views/common/ItemPictures.h"
#include "views/crafting/BulidUpgradeView.h"
#include "views/crafting/CraftParts.h"
#include "world/objects/buildings/Building.h"
#include "world/objects/buildings/BuildingDataProvider.h"

namespace kyv {
namespace {

constexpr Vec2 kHigh{1310, 372};
constexpr Vec2 kLow{1310, 252};
constexpr Vec2 kThreeColumns{1140, 435};
constexpr Vec2 kFiveColumns{1110, 510};
constexpr int kFallbackAnimation = 22062;
constexpr Vec2 kBackdropAt{1307.7f, 843};
constexpr float kNameX = 195;
constexpr Color kEntryColor{111, 96, 69};
constexpr float kEntryWidth = 253;
constexpr float kEntryHeight = 50;
constexpr float kEntryStep = 35;
constexpr float kEntryDrop = 48;
constexpr float kEntryX = 130;
constexpr float kHalf = 0.5f;

struct Kind {
    std::vector<int> ids;
    FoodLayout layout;
};

// The 0 in each row is only a placeholder for the animation id, which foodLayout replaces with the
// building's own item id.
const std::vector<Kind>& kinds() {
    static const std::vector<Kind> table{
        {{36002}, {"initUI_36002", 0, kHigh, 3, kThreeColumns}},
        {{36003}, {"initUI_36003", 0, kHigh, 3, kThreeColumns}},
        {{36004, 36054, 36145, 36153, 36157, 36325, 36450, 36462}, {"initUI_36325", 0, kHigh, 3, kThreeColumns}},
        {{36005, 36454, 36455, 36456, 36457}, {"initUI_ZhiBuJi", 0, kLow, 5, kFiveColumns}},
        {{36129}, {"initUI_36129", 0, kHigh, 3, kThreeColumns}},
        {{36146}, {"initUI_36146", 0, kHigh, 3, {1144, 435}, false, "ui/niantulu/36146_bg2.png"}},
    };
    return table;
}

/// The workshops that have a skeleton of their own in the panel; every other one shows the fallback's.
constexpr std::array kAnimated{22008, 22009, 22012, 22046, 22048, 22050, 22053, 22054, 22061, 22062,
                               22080, 22081, 22083, 22100, 22101, 22102, 22103, 22104, 22106, 22107};

// A building without an entry gives an empty name, so its label shows just the position, such as
// "(1/2)".
std::string nameOf(const Building& building) {
    return building.buildingEntry ? building.buildingEntry->name : std::string();
}

}  // namespace

// Item 36054 gets the layout "initUI_36325" with its own skeleton 36054. An item outside the table
// gets "initUI_MoFang": 22009 with skeleton 22009, as it is listed in kAnimated, but 22010 with
// the fallback 22062.
FoodLayout foodLayout(int buildingItemId) {
    for (const Kind& kind : kinds()) {
        if (contains(kind.ids, buildingItemId)) {
            FoodLayout layout = kind.layout;
            layout.animationId = buildingItemId;
            return layout;
        }
    }
    const int animation = contains(kAnimated, buildingItemId) ? buildingItemId : kFallbackAnimation;
    return {"initUI_MoFang", animation, kLow, 5, kFiveColumns, true};
}

BuildingFoodView::BuildingFoodView() : CraftPanel(Manner{}) {}

Ref<BuildingFoodView> BuildingFoodView::create() {
    return createView<BuildingFoodView>("game/buildingToCraft/buildFoodView.csb",
                                        {"plist/niantulu.plist", "plist/common.plist"});
}

void BuildingFoodView::bindEvents() {
    bindCount();
    onTap("nameBg", [this] { toggleBuildingList(); });
    onRelease("upgrade", [this] { upGrade(); });
    onTap("tujian", [] {
        WSManager::instance->getCollectionData();
        if (auto* album = UIViewMgr::getInstance()->showView<MainCollectionView>(UINAME::MainCollection)) {
            album->initData();
        }
    });
    addEvent(GameCustomEvent::UPDATE_MAKING_TIME, [this] {
        if (selectedRecipe()) {
            craftStarted();
            updateNeedText();
        }
    });
}

// Without a building it returns before anything is set up. It should run once for a panel, because
// each run adds a skeleton to the frame and entries to the building list.
void BuildingFoodView::initUI(Building* building, bool) {
    if (!building) {
        return;
    }
    building_ = building;
    mostCrafts_ = kMostCrafts;
    const FoodLayout layout = foodLayout(building->buildingId);
    Node& frame = widget<Node>("frame");
    animation_ = Skeleton::load(fmt::format("spine/ui/{}", layout.animationId));
    animation_->setPosition(layout.animationAt);
    frame.addChild(animation_);
    // The skeletons of the table's layouts are given no animation here; theirs starts with the
    // first selection.
    if (layout.restsStopped) {
        animation_->play("stop", true);
    }
    if (!layout.backdrop.empty()) {
        addAt<ui::Image>(frame, kBackdropAt, kCenter, layout.backdrop);
    }
    setUpPanel();
    ui::Text& name = widget<ui::Text>("text_name");
    name.setString(nameOf(*building));
    name.setAnchor(kLeftMiddle);
    // The new anchor fixes the left edge at kNameX, so names of different length start at the same
    // place; the height stays as the scene has it.
    name.setPosition({kNameX, name.position().y});
    name.setOutline(kBlack, 1);
    initData();
    scheduleUpdate();
}

void BuildingFoodView::initData() {
    Building& building = *building_;
    recipes_.clear();
    for (CraftRecipe* recipe : CraftManager::instance->getRecipeBybuildingId(building.buildingId)) {
        // Upgrade recipes are not offered as products; the building's own is kept in
        // upgradeRecipe_ for the "upgrade" button.
        if (recipe->type != CraftRecipe::kUpgradeType) {
            recipes_.push_back(recipe);
        }
    }
    std::ranges::stable_sort(recipes_, {}, [](const CraftRecipe* recipe) { return recipe->product.purchaseLevel; });
    kind_.clear();
    for (Building* each : MainGame::instance->getAllBuildingsByItemId(building.buildingId)) {
        if (each == &building) {
            // Taken before the building is appended, so the size is its index: after two others it
            // gets 2, shown as 3.
            buildingIndex_ = static_cast<int>(kind_.size());
        }
        kind_.emplace_back(each);
    }
    upgradeRecipe_ = CraftManager::instance->getUpgradeRecipe(&building);
    initbackpack();
    checkUpGradeVisiable();
    const FoodLayout layout = foodLayout(building.buildingId);
    createImgBg(layout.materialColumns, layout.materialOrigin);
    fillBuildingList();
    updateLayout();
}

void BuildingFoodView::fillBuildingList() {
    ui::Widget& list = widget("select_bg");
    const auto count = static_cast<float>(kind_.size());
    // Up to two entries fit the size from the scene. Three make the list 150 high, with the
    // entries centred at 102, 67 and 32.
    if (kind_.size() > 2) {
        list.setSize({kEntryWidth, kEntryHeight * count});
    }
    const std::string name = nameOf(*building_);
    for (std::size_t index = 0; index < kind_.size(); ++index) {
        const Vec2 at{kEntryX, list.size().height - kEntryDrop - kEntryStep * static_cast<float>(index)};
        auto& entry =
            addAt<ui::Text>(list, at, kCenter, fmt::format("{}({}/{})", name, index + 1, kind_.size()), kGameFont, 28);
        entry.setTextColor(kEntryColor);
        onRelease(entry, [this, index] {
            setShown("select_bg", false);
            // The flag must follow the visibility, or the next tap on the name would only hide a
            // hidden list. buildingIndex_ is set before switchBuilding, which reads it.
            listOpen_ = false;
            buildingIndex_ = static_cast<int>(index);
            switchBuilding();
        });
    }
}

void BuildingFoodView::toggleBuildingList() {
    listOpen_ = !listOpen_;
    setShown("select_bg", listOpen_);
}

void BuildingFoodView::switchBuilding() {
    // An index outside the list, such as the initial -1, or a building that is gone leaves
    // building_ as it was.
    if (buildingIndex_ >= 0 && buildingIndex_ < std::ssize(kind_)) {
        if (Building* chosen = kind_[buildingIndex_].get()) {
            building_ = chosen;
        }
    }
    updateLayout();
}

void BuildingFoodView::updateLayout() {
    if (const Building* building = building_.get()) {
        setText("curName", fmt::format("{}({}/{})", nameOf(*building), buildingIndex_ + 1, kind_.size()));
    }
}

// Starts "idle" once; later selections let it run on instead of starting it over.
void BuildingFoodView::selecting(bool first) {
    if (first && !animationStarted_ && animation_) {
        animationStarted_ = true;
        animation_->play("idle", true);
    }
}

void BuildingFoodView::buildCraft() {
    Building* building = building_.get();
    // The name of the "make" widget serves as its state: anything but "OK" means that the craft
    // isn't ready, and the tap is ignored.
    if (widget("make").name() != "OK" || !building) {
        return;
    }
    // A busy building gets an error message and no worker choice.
    if (building->busy) {
        return showError(fmt::format("该{}正在制造物品！", nameOf(*building)));
    }
    openWorkerChoice(building);
}

void BuildingFoodView::checkUpGradeVisiable() { setShown("upgrade", upgradeRecipe_ != nullptr); }

void BuildingFoodView::yesCallBack(const ui::Widget& cell, TouchPhase phase) {
    // Runs at every phase and before the check, so that a released touch crafts the recipe of this
    // cell.
    updateCurrInfo(cell);
    if (phase == TouchPhase::Ended && selectedRecipe()) {
        buildCraft();
    }
}

void BuildingFoodView::frameCallBack(const ui::Widget& cell, const Touch& touch) {
    // A drag starts afresh and ends with its touch.
    if (touch.phase != TouchPhase::Moved) {
        return removeMoveImg();
    }
    ui::Image* copy = moveImg_.get();
    if (!copy) {
        // The cell's tag is an index into recipes_, so a cell without a matching recipe is never
        // dragged. The leave test applies only until a copy exists; after that the copy follows
        // the finger even back over the cell.
        const int index = cell.tag();
        if (index < 0 || index >= std::ssize(recipes_) || !checkMoveOutFrame(cell, touch.position)) {
            return;
        }
        const Ref<ui::Image> made = loadImg(iconOf(recipes_[index]->product.itemId));
        addChild(made);
        // The view owns the copy as its child, and moveImg_ only watches it.
        moveImg_ = made;
        copy = made.get();
    }
    copy->setPosition(toLocal(cell.toWorld(cell.screenToLocal(touch.position))));
}

bool BuildingFoodView::checkMoveOutFrame(const ui::Widget& cell, Vec2 screen) {
    // Tested in the cell's own coordinates, where it spans from (0, 0) to its size.
    return !Rect{{}, cell.size()}.contains(cell.screenToLocal(screen));
}

void BuildingFoodView::removeMoveImg() {
    if (const Ref<ui::Image> copy = moveImg_.get()) {
        copy->removeFromParent();
    }
    moveImg_ = nullptr;
}

std::vector<ui::Widget*> BuildingFoodView::initNeedImg() const {
    std::vector<ui::Widget*> found;
    // The count found so far names the next widget, so a gap ends the search: with img_1, img_2
    // and img_4 the result has two.
    while (auto* image = findWidget<ui::Widget>(fmt::format("img_{}", found.size() + 1))) {
        found.push_back(image);
    }
    return found;
}

Ref<ui::Image> BuildingFoodView::loadImg(std::string_view path) {
    Ref<ui::Image> picture = make<ui::Image>(path);
    picture->setScale(kHalf);
    picture->setPosition({});
    return picture;
}

void BuildingFoodView::upGrade() {
    Building* building = building_.get();
    if (!upgradeRecipe_ || !building) {
        return;
    }
    if (auto* upgrade = UIViewMgr::getInstance()->showView<BulidUpgradeView>(UINAME::BulidUpgrade)) {
        // The view gets its recipe and building before initdata is called.
        upgrade->getCraftRecipe(upgradeRecipe_, building);
        upgrade->initdata();
    }
}

}  // namespace kyv
