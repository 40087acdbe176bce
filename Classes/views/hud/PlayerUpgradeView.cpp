/*
 * Shows what a new level has unlocked, as a scrolling grid of items followed by animals. The view
 * starts hidden, and its update decides in every frame whether it may be seen, so it can be filled
 * while a cutscene is still running. initData takes the ids from the collection system's
 * levelPrompts and lays out the cells. Item cells also get a touch area, and all of these share a
 * single source popup.
 */
#include "views/hud/PlayerUpgradeView.h"

#include "actors/cutscenes/MovieShowMgr.h"
#include "engine/ui/ScrollView.h"
#include "foundation/Tables.h"
#include "foundation/ui/Placing.h"
#include "foundation/ui/UIViewMgr.h"
#include "systems/collection/CollectionSystem.h"
#include "systems/items/ItemProvider.h"
#include "views/common/ComponentMgr.h"
#include "views/common/RewardNode.h"

namespace kyv {
namespace {

constexpr int kColumns = 6;
constexpr Size kPitch{143, 154};

RewardNode& addCell(Node& grid, Vec2 position) {
    const Ref<RewardNode> cell = RewardNode::create();
    cell->setPosition(position);
    grid.addChild(cell);
    return *cell;
}

}  // namespace

Ref<PlayerUpgradeView> PlayerUpgradeView::create() {
    return createView<PlayerUpgradeView>("game/main/playerUpgrade.csb", {"plist/mainUI.plist"});
}

void PlayerUpgradeView::initUI() {
    adaptiveMaskLayer("hidebg");
    setShown("btn", false);
    setVisible(false);
    scheduleUpdate();
}

void PlayerUpgradeView::bindEvents() {
    onRelease("hidebg", [this] { close(); });
}

void PlayerUpgradeView::update(float) {
    setVisible(!UIViewMgr::getInstance()->isShownPlayerUpgradeView() &&
               MovieShowMgr::getInstance()->getCurShowId() == 0);
}

void PlayerUpgradeView::initData(int level) {
    setText("levelT", std::to_string(level));
    ui::ScrollView& grid = widget<ui::ScrollView>("scroll");
    grid.removeAllChildren();

    const auto& unlocked = CollectionSystem::instance->levelPrompts;
    const std::vector<int> items = valueOr(unlocked, CollectionType::Item);
    const std::vector<int> animals = valueOr(unlocked, CollectionType::Animal);
    // Rounds up to whole rows: 13 cells make 3. The inner height is then two pitches of 154 plus
    // one cell. One or two rows leave the inner size alone.
    if (const auto rows = (std::ssize(items) + std::ssize(animals) + kColumns - 1) / kColumns; rows > 2) {
        grid.setInnerSize({grid.innerSize().width, (rows - 1) * kPitch.height + RewardNode::kSize.height});
    }

    // Copies the top, so the inner size must be final by now. The index lives on between calls,
    // which lets the animals continue in the row where the items end. Index 7 is row 1, column 1:
    // one pitch right and one down.
    auto nextPlace = [top = grid.innerSize().height, index = 0]() mutable {
        const auto [row, column] = std::div(index++, kColumns);
        return Vec2{column * kPitch.width + RewardNode::kSize.width / 2, top - row * kPitch.height};
    };
    for (const int itemId : items) {
        addItemCell(itemId, nextPlace());
    }
    for (const int animalId : animals) {
        addCell(grid, nextPlace()).setAnimal(animalId);
    }
}

void PlayerUpgradeView::addItemCell(int itemId, Vec2 position) {
    ui::ScrollView& grid = widget<ui::ScrollView>("scroll");
    addCell(grid, position).setData(ItemProvider::instance->getTemplate(itemId));
    ui::Layout& area = addAt<ui::Layout>(grid, position, {0.5f, 1}, RewardNode::kSize);
    // The area stands in the grid's inner container, which moves as the grid scrolls.
    onRelease(area, [this, itemId, &grid, &area] {
        itemDesHandler(itemId, widget<Node>("sourceNode").toLocal(grid.inner().toWorld(area.position())));
    });
}

// A tap while a popup is open only closes it, even on another item; the next tap opens the new
// one. The member is cleared as the popup is removed, and it stays null if no node is created.
void PlayerUpgradeView::itemDesHandler(int itemId, Vec2 position) {
    if (sourcePopup_) {
        return std::exchange(sourcePopup_, nullptr)->removeFromParent();
    }
    sourcePopup_ = ComponentMgr::getInstance()->createItemSourceNode(itemId);
    if (sourcePopup_) {
        sourcePopup_->setPosition(position);
        widget<Node>("sourceNode").addChild(sourcePopup_);
    }
}

}  // namespace kyv
