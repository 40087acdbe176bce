/*
 * Fills a grid with one cell per kind of animal whose first fodder the silo accepts, and tracks
 * the selected one. initData() counts the animals on the silo's map, builds the cells and selects
 * the first; select() then caches the fodder's id, capacity and amount, which putFodder() checks
 * before it opens the picker. cells_ and fodderIds_ are filled together and share an index. An
 * UPDATE_GRANARY_VIEW event rebuilds the whole panel, which also refreshes the cached numbers.
 */
#include "views/animals/GranaryView.h"

#include <algorithm>

#include "foundation/Tables.h"
#include "foundation/ui/MsgMgr.h"
#include "foundation/ui/UIViewMgr.h"
#include "views/animals/FodderNode.h"
#include "views/animals/SelectFodderView.h"
#include "world/GameMap.h"
#include "world/objects/animals/AnimalHouse.h"
#include "world/objects/animals/AnimalProvider.h"
#include "world/objects/animals/Granary.h"

namespace kyv {
namespace {

/// Five cells of 243 × 285 to a row, each hanging from the middle of its top edge. The list is as high as its rows with
/// 15 px between them, which passes the scene's height only from 11 kinds on.
constexpr GridShape kCells{
    .columns = 5, .step = {261, 300}, .margin = {121.5f, 0}, .cellSize = {243, 285}, .endsAtCells = true};

// The first fodder listed stands for the animal; the 0 for an empty list never reaches a cell, as
// initData() removes such kinds beforehand.
int firstFodderOf(const AnimalData& animal) { return animal.fodderList.empty() ? 0 : animal.fodderList.front(); }

}  // namespace

GranaryView::GranaryView() : grid_(kCells) {}

// Defined here because the header only declares FodderNode, and destroying the cells needs the
// whole type.
GranaryView::~GranaryView() = default;

Ref<GranaryView> GranaryView::create() {
    return createView<GranaryView>("game/granary/Granary.csb", {"plist/granary.plist"});
}

void GranaryView::bindEvents() {
    adaptiveMaskLayer("hideBg");
    grid_.bind(widget<ui::ScrollView>("scroll"));
    onRelease("hideBg", [] { UIViewMgr::getInstance()->hideView(UINAME::Granary); });
    onTap("addBtn", [this] { putFodder(); });
    grid_.onTouch = [this](int index, const Touch& touch) {
        // Only the end of a touch selects, so a cancelled one changes nothing.
        if (touch.phase == TouchPhase::Ended) {
            select(index);
        }
    };
    addEvent(GameCustomEvent::UPDATE_GRANARY_VIEW, [this] {
        if (Granary* granary = granary_.get()) {
            initData(granary);
        }
    });
}

// Rebuilds the panel for a silo, or empties it for null. The selection goes back to the first
// cell, even when another was selected before the refresh.
void GranaryView::initData(Granary* granary) {
    granary_ = granary;
    for (const Ref<FodderNode>& cell : cells_) {
        cell->removeFromParent();
    }
    cells_.clear();
    fodderIds_.clear();
    animalCounts_.clear();
    // With all four at -1, putFodder() finds -1 >= -1 and opens no picker while no cell is
    // selected.
    selectedIndex_ = selectedFodderId_ = selectedCapacity_ = selectedAmount_ = -1;
    if (!granary) {
        return grid_.resize(0);
    }
    // Without a map the counts stay empty and the cells show 0 days.
    if (const GameMap* map = granary->parentMap.get()) {
        for (const Building* building : map->getBuildingList()) {
            if (const auto* house = dynamic_cast<const AnimalHouse*>(building)) {
                for (const int kind : house->getAnimalList()) {
                    // Each entry adds one to its kind, so a kind listed three times counts as
                    // three animals.
                    ++animalCounts_[kind];
                }
            }
        }
    }
    std::vector<const AnimalData*> kinds = AnimalProvider::instance->getAllAnimalDataList();
    // Kinds without fodder go, and so do those whose fodder checkFodder() turns down; only the
    // rest get cells, ordered by level.
    std::erase_if(kinds, [granary](const AnimalData* animal) {
        return animal->fodderList.empty() || !granary->checkFodder(firstFodderOf(*animal));
    });
    std::ranges::sort(kinds, {}, &AnimalData::level);

    const int count = static_cast<int>(kinds.size());
    grid_.resize(count);
    ui::ScrollView& scroll = widget<ui::ScrollView>("scroll");
    for (int index = 0; index < count; ++index) {
        const AnimalData& animal = *kinds[index];
        const int fodderId = firstFodderOf(animal);
        const int amount = granary->getFodderAmount(fodderId);
        const int animals = valueOr(animalCounts_, animal.animalId, 0);
        const Ref<FodderNode> cell = FodderNode::create();
        if (!cell) {
            continue;
        }
        cell->setPosition(grid_.position(index));
        // Whole days at one unit per animal: 50 units for 20 animals give 2. No animals is a case
        // of its own, since it would divide by zero.
        cell->setData(animal, amount, valueOr(granary->fodderKinds, fodderId, 0), animals > 0 ? amount / animals : 0);
        cell->resetBg(false);
        scroll.addChild(cell);
        cells_.push_back(cell);
        fodderIds_.push_back(fodderId);
    }
    // With no cells this returns at once and the selection stays at -1.
    select(0);
}

void GranaryView::select(int index) {
    Granary* granary = granary_.get();
    if (!granary || index < 0 || index >= std::ssize(cells_)) {
        return;
    }
    if (selectedIndex_ >= 0 && selectedIndex_ < std::ssize(cells_)) {
        cells_[selectedIndex_]->resetBg(false);
    }
    cells_[index]->resetBg(true);
    selectedIndex_ = index;
    selectedFodderId_ = fodderIds_[index];
    selectedCapacity_ = valueOr(granary->fodderKinds, selectedFodderId_, 0);
    selectedAmount_ = granary->getFodderAmount(selectedFodderId_);
}

// Works from the numbers cached by select(), so it relies on the refresh event to follow changes
// in the silo.
void GranaryView::putFodder() {
    Granary* granary = granary_.get();
    if (!granary || selectedAmount_ >= selectedCapacity_) {
        return showToast("饲料仓已满");
    }
    if (auto* picker = UIViewMgr::getInstance()->showView<SelectFodderView>(UINAME::SelectFodder)) {
        picker->initData(granary, selectedFodderId_, selectedAmount_, selectedCapacity_);
    }
}

}  // namespace kyv
