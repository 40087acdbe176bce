// The strip of items at the bottom of the HUD, the held item, the automatic tool and the seed picker.

#include "core/MainGame.h"
#include "engine/ui/ScrollView.h"
#include "foundation/Tables.h"
#include "foundation/ui/Placing.h"
#include "systems/items/Backpack.h"
#include "systems/items/ItemProvider.h"
#include "views/guides/GuideSystemController.h"
#include "views/hud/MainView.h"
#include "views/hud/QuickBagTabs.h"
#include "world/mines/LightSystemController.h"
#include "world/mines/MineSystemController.h"

namespace kyv {
namespace {

// Runs the strip of item cells and what depends on the held item. The cells are built once and
// hold no items: cell i stands for item i of itemsOnShow(), which is the current tab or, with
// showsAllItems_ set, the whole backpack. A touch passes from onCellTouch() to pressCell(), which
// changes the Backpack, then the highlight, the seed picker, the listeners and finally the held
// picture. That picture depends on the held item, selectedCell_ and terrainSelection_, so
// showHeldItem() has to follow a change to any of them.
constexpr int kCellCount = 99;
constexpr Size kCellSize{92, 92};
constexpr float kIconScale = 0.5f;
constexpr float kTraySide = 141;
constexpr float kTipDelay = 0.2f;
constexpr float kAutoToolSeconds = 1;
// Indexed by slot from 0, while the scene's widgets are numbered from 1.
constexpr std::array kSeedPatterns{1, 3, 9};

std::vector<Item*> itemsOfTab(int tab) { return Backpack::instance->getItemListByTypeIdMulti(quickBagTypes(tab)); }

/// -1 when there is none.
template <class Value, class Field>
std::ptrdiff_t indexOf(const std::vector<Item*>& items, Value value, Field field) {
    // The field is a projection: an item's id, its type, or the pointer itself when the held item
    // is sought.
    const auto found = std::ranges::find(items, value, field);
    return found == items.end() ? -1 : found - items.begin();
}

/// Of the items of that type, the place of the one with the highest id, or -1.
std::ptrdiff_t bestOfType(const std::vector<Item*>& items, ItemType type) {
    std::ptrdiff_t best = -1;
    for (std::ptrdiff_t index = 0; index < std::ssize(items); ++index) {
        // The comparison is strict, so of equal ids the first one stays.
        if (items[index]->type == type && (best < 0 || items[index]->itemId > items[best]->itemId)) {
            best = index;
        }
    }
    return best;
}

/// The tool of that type with the highest id, or null.
const Item* bestTool(ItemType type) {
    // The list holds pointers only, so the item returned outlives it, but not a rebuilding of the
    // backpack.
    const std::vector<Item*> tools = itemsOfTab(kToolsTab);
    const std::ptrdiff_t best = bestOfType(tools, type);
    return best < 0 ? nullptr : tools[best];
}

float waterShare(const Item& can) {
    // 15 uses left of 60 give 0.25. A can without capacity counts as empty, which avoids the
    // division by zero, and a surplus is cut to 1.
    return can.value(0) > 0 ? std::clamp(static_cast<float>(can.useLeft) / static_cast<float>(can.value(0)), 0.f, 1.f)
                            : 0;
}

void showIcon(ui::Image& image, std::string_view picture, float scale) {
    image.setPicture(picture);
    // One image serves many items in turn, so its size must be taken again from each new picture
    // before scaling.
    image.useOwnSize();
    image.setScale(scale);
}

ui::Image& addHidden(Node& cell, std::string_view name, std::string_view picture) {
    ui::Image& image = addAt<ui::Image>(cell, kCellSize.center(), kCenter, picture);
    image.setName(name);
    image.setVisible(false);
    return image;
}

}  // namespace

// Meant to run once, before the cells are filled: each run would append another 99 entries to
// bagCells_.
void MainView::initScroll() {
    ui::ScrollView& strip = widget<ui::ScrollView>("ScrollView_bag");
    // The grounds come before all the icons, so that each kind is drawn in one call.
    for (int index = 0; index < kCellCount; ++index) {
        addAt<ui::Image>(strip, {index * kCellSize.width, 0}, {}, "mainUI/quickCell.png");
    }
    for (int index = 0; index < kCellCount; ++index) {
        ui::Layout& cell = addAt<ui::Layout>(strip, {index * kCellSize.width, 0}, {}, kCellSize);
        ui::Image& water = addHidden(cell, "img_iconMask", "mainUI/spmb.png");
        // Anchored at its foot, so that the vertical scale set in fillCells() lowers the water
        // from the top.
        water.setAnchor({0.5f, 0});
        // Makes up for that anchor and keeps the full picture centred: one 60 high in a cell of 92
        // starts at y 16.
        water.setY((kCellSize.height - water.size().height) / 2);
        addHidden(cell, "img_icon", {}).setVisible(true);
        addHidden(cell, "img_select", "mainUI/select_prop.png");
        // The handler keeps the index and not an item, so it stays right when the cell is filled
        // with something else.
        onTouch(cell, [this, index](const Touch& touch) { onCellTouch(index, touch.phase); });
        bagCells_.emplace_back(&cell);
    }

    const Ref<ui::Image> tip = make<ui::Image>("mainUI/info.png");
    tip->setName("layout_bagTips");
    tip->setAnchor({0.5f, 0});
    tip->setVisible(false);
    ui::Text& text = addAt<ui::Text>(*tip, tip->size().center() + Vec2{0, 10}, kCenter, "", kGameFont, 30);
    text.setName("txt_tips");
    text.setTextColor(kBlack);
    // Hung on the strip's parent, so the tip does not scroll with the cells.
    if (Node* holder = strip.parent()) {
        holder->addChild(tip, 10);
    }
    serializeNodeChild(tip);
}

void MainView::setItemTypeBagScroll(int tab) {
    // Item id 0 tells the listeners that a tab was chosen, not an item. It is sent before
    // currentTab_ changes.
    notifySelectListeners(0, tab);
    for (int each = 0; each < kQuickBagTabCount; ++each) {
        ui::Image& icon = widget<ui::Image>(fmt::format("itemType{}", each + 1));
        icon.setPicture(each == tab ? "mainUI/itemTypeIcon.png" : "mainUI/itemTypeGreey.png");
        icon.setScale(each == tab ? 1 : 0.8f);
    }
    currentTab_ = tab;
    // Also leaves the whole-backpack view, so the cells below are filled from the tab.
    showsAllItems_ = false;
    fillCells();
}

void MainView::showTabOfHeldItem() {
    const Item* held = Backpack::instance->heldItem();
    setItemTypeBagScroll(held ? quickBagTabOf(held->type) : kToolsTab);
}

void MainView::updateBagScroll() {
    // currentTab_ is kept, but the cells and pressCell() disregard it until a tab is set again.
    showsAllItems_ = true;
    fillCells();
}

// Asked afresh at each use: the server may have rebuilt the backpack since the cells were filled.
std::vector<Item*> MainView::itemsOnShow() const {
    std::vector<Item*> items = showsAllItems_ ? Backpack::instance->getHasItems() : itemsOfTab(currentTab_);
    // Never more items than cells: of 120 items the first 99 are shown, and the callers may use an
    // item's index as a cell's.
    items.resize(std::min(items.size(), bagCells_.size()));
    return items;
}

void MainView::fillCells() {
    const std::vector<Item*> items = itemsOnShow();
    for (std::size_t index = 0; index < bagCells_.size(); ++index) {
        Node& cell = *bagCells_[index];
        cell.setVisible(index < items.size());
        if (index < items.size()) {
            const Item& item = *items[index];
            showIcon(*cell.childByName<ui::Image>("img_icon"), item.frameName, kIconScale);
            Node& water = *cell.childByName("img_iconMask");
            water.setVisible(item.type == ItemType::WateringCan);
            // Written for other items too, but their water is hidden by the line above.
            water.setScaleY(waterShare(item));
        }
    }
    ui::ScrollView& strip = widget<ui::ScrollView>("ScrollView_bag");
    // The scroll range follows the items, not the 99 cells: 10 items make it 920 wide.
    strip.setInnerSize({std::ssize(items) * kCellSize.width, strip.innerSize().height});
    // The held item is found by pointer. If it is not in this list, the index is -1 and no cell is
    // marked. showHeldItem() comes after this because it reads selectedCell_.
    highlightCell(static_cast<int>(indexOf(items, Backpack::instance->heldItem(), std::identity())));
    showHeldItem();
}

void MainView::highlightCell(int index) {
    // The list is evaluated from left to right: the exchange stores the new index and yields the
    // old one. Going from 3 to 5 clears cell 3 and marks cell 5; a -1 on either side is skipped.
    for (const int cell : {std::exchange(selectedCell_, index), index}) {
        if (cell >= 0) {
            bagCells_[cell]->childByName("img_select")->setVisible(cell == index);
        }
    }
}

void MainView::showHeldItem() {
    const Item* held = Backpack::instance->heldItem();
    // The shovel's own controls need a marked cell and no terrain choice. Without them a held
    // shovel is drawn like any other item.
    const bool shovel = held && held->type == ItemType::Shovel && selectedCell_ >= 0 && !terrainSelection_;
    setShown("Node_cz", shovel);
    ui::Image& picture = widget<ui::Image>("Image_gongju");
    // A chosen ground takes precedence over the held item. Other terrain choices are backpack
    // items that chooseTerrain() has equipped, so they fall through to the next case.
    if (terrainSelection_ && terrainSelection_->kind == TerrainSelectData::Kind::Ground) {
        showIcon(picture, terrainModifierList[terrainSelection_->index].layerKey, kIconScale);
    } else if (held && !shovel) {
        showIcon(picture, held->frameName, kIconScale);
    } else {
        showIcon(picture, shovel ? "mainUI/btn_chanzi.png" : "mainUI/pic_maininterface_fk.png", 1);
    }

    ui::Widget& tray = widget("Panel_shuipan");
    const bool watering = held && held->type == ItemType::WateringCan;
    tray.setVisible(watering);
    if (watering) {
        // The tray's height follows the water: at a quarter it is 35.25 of 141.
        tray.setSize({kTraySide, kTraySide * waterShare(*held)});
    }
}

void MainView::onCellTouch(int index, TouchPhase phase) {
    ui::Widget& tip = widget("layout_bagTips");
    if (phase == TouchPhase::Ended || phase == TouchPhase::Cancelled) {
        bagTipsPending_ = false;
        tip.setVisible(false);
        return;
    }
    if (phase == TouchPhase::Began) {
        // A refused press, or one on a cell without an item, returns false and so brings up no
        // tip.
        bagTipsPending_ = pressCell(index);
    }
    if (const Node* holder = tip.parent()) {
        const Node& icon = *bagCells_[index]->childByName("img_icon");
        // Tip and icon have different parents, so the place goes through world coordinates, which
        // also takes in how far the strip has scrolled.
        tip.setPosition(holder->toLocal(icon.toWorld(icon.position())) +
                        Vec2{kCellSize.width / 2, 50 + kCellSize.height});
    }
}

// Pressing an item equips it, and pressing the held one puts it down. In the whole-backpack view
// the press stops there: charges, seed picker, listeners and hook are left alone.
bool MainView::pressCell(int index) {
    const bool inTab = !showsAllItems_;
    if (inTab) {
        // Happens before the refusals below, so even a press that is turned down ends a built-up
        // charge.
        hoeCharge = waterCharge = 1;
        toolButtonReleased = false;
    }
    const std::vector<Item*> items = itemsOnShow();
    if (refuseWhileFishing() || index >= std::ssize(items)) {
        return false;
    }
    // A copy, as the item is still read after equip() and the guide callback, by which time the
    // backpack's own object may have been replaced.
    const Item item = *items[index];
    setText("txt_tips", item.stackable ? fmt::format("{} {}", item.name, item.amount) : item.name);

    // Settled before the hand changes; asked after equip(), the answer would be reversed.
    const bool selects = Backpack::instance->heldSlot() != item.uniqueId;
    highlightCell(selects ? index : -1);
    if (selects) {
        Backpack::instance->equip(item.uniqueId);
    } else {
        Backpack::instance->clearHeld();
    }
    if (inTab && selects) {
        equipFromTab(item);
    } else if (inTab) {
        selectSeedNodeHandle(false, -1);
    }

    // Must be gone before showHeldItem() below, or a chosen ground would still be drawn in place
    // of the item.
    terrainSelection_.reset();
    runGuideButtonCallBack();
    if (inTab) {
        // Listeners hear of a selection only, whereas the hook after this runs for putting down as
        // well.
        if (selects) {
            notifySelectListeners(item.itemId, currentTab_);
        }
        runOnce(selectFlagHook, true);
    }
    showHeldItem();
    return true;
}

void MainView::equipFromTab(const Item& item) {
    guideSelectedItemHandle(item.itemId);
    // These types open the picker; for any other item the same call closes it.
    const bool sown = contains(std::array{ItemType::Seed, ItemType::FlowerSeed, ItemType::Wallpaper}, item.type);
    selectSeedNodeHandle(sown, item.itemId);
    // Lights up only if the current map is one of the mine's layers. Elsewhere the item is merely
    // held.
    if (item.type == ItemType::FireStarter &&
        MineSystemController::getInstance()->mapLayerMap.contains(MainGame::instance->getCurrentMapId())) {
        LightSystemController::getInstance()->usePlayerFire(item.itemId);
        showLitTorch(item.itemId);
    }
}

void MainView::showLitTorch(int itemId) {
    ui::Widget& slot = widget("fireBg");
    // The slot holds one torch, so a new one replaces the last.
    slot.removeAllChildren();
    ui::Image& torch = addAt<ui::Image>(slot, {175, 88}, kCenter, fmt::format("mainUI/{}_on.png", itemId));
    torch.setTag(itemId);
    torch.setScale(0.7f);
    torch.setOpacity(200);
}

void MainView::guideSelectedItemHandle(int itemId) {
    constexpr int kWorkbench = 36202;
    GuideSystemController& guides = *GuideSystemController::getInstance();
    // Independent of the tests below: an item from the buildings tab can set off this guide and
    // one of theirs.
    if (itemId != kWorkbench && currentTab_ == kBuildingsTab) {
        guides.guideChecker(51);
    }
    if (itemId == 37003) {
        guides.guideChecker(34);
    } else if (itemId >= 65001 && itemId <= 65004) {
        guides.guideChecker(38);
    }
}

void MainView::notifySelectListeners(int itemId, int tab) {
    // The list is emptied before the calls, so each listener is told once, and one that registers
    // again while being called waits for the next selection.
    for (auto& listener : std::exchange(selectListeners, {})) {
        runOnce(listener, itemId, tab);
    }
}

void MainView::updateBagTips(float dt) {
    // Counts while a press is pending and returns to zero otherwise, so a touch shorter than 0.2
    // seconds shows no tip.
    bagTipsTime_ = bagTipsPending_ ? bagTipsTime_ + dt : 0;
    if (bagTipsTime_ >= kTipDelay) {
        setShown("layout_bagTips", true);
    }
}

// Empties the hand without telling the listeners or running the hook, unlike a press on the held
// item's cell.
void MainView::guideUnequipItem() {
    highlightCell(-1);
    Backpack::instance->clearHeld();
    showHeldItem();
}

void MainView::chooseTerrain(TerrainSelectData choice) {
    if (choice.kind == TerrainSelectData::Kind::Ground) {
        // A ground's index points into terrainModifierList, and one out of range leaves everything
        // as it was. For other kinds the index is a backpack slot.
        if (choice.index < 0 || choice.index >= std::ssize(terrainModifierList)) {
            return;
        }
        terrainSelection_ = choice;
        highlightCell(-1);
        showHeldItem();
    } else if (Backpack::instance->at(choice.index)) {
        // Set before the strip is refilled, since that refill ends in showHeldItem(), which reads
        // the choice.
        terrainSelection_ = choice;
        Backpack::instance->equip(choice.index);
        updateBagScroll();
    }
}

// The automatic tool

void MainView::updateAutoToolsChecker(ItemType type) {
    // Offers the tool only if one of its type is not in hand already. Each call renews the full
    // second on show.
    if (const Item* held = Backpack::instance->heldItem(); !held || held->type != type) {
        updateAutoTools(type);
        autoToolTime_ = kAutoToolSeconds;
    }
}

void MainView::updateAutoTools(ItemType type) {
    // The tag holds the tool's type. The same offer keeps its button, and the caller just extends
    // the time.
    if (autoToolButton_ && autoToolButton_->tag() == static_cast<int>(type)) {
        return;
    }
    // The member is cleared first, so if no tool is found below it stays null and fadeAutoTools()
    // hides the plate.
    if (const Ref<Node> old = std::exchange(autoToolButton_, nullptr)) {
        old->removeFromParent();
    }
    const QuickItem best = getBagQuickItemMaxByItemType(std::string(quickBagTabName(kToolsTab)), type);
    // No cell means that no tool of this type has a place in the strip, and then no button is
    // made.
    if (const Item* tool = best.cell ? ItemProvider::instance->getTemplate(best.itemId) : nullptr) {
        ui::Image& button = addAt<ui::Image>(widget("autoTools"), {45, 45}, kCenter, tool->frameName);
        button.setTag(static_cast<int>(type));
        button.setScale(0.47f);
        button.setColor({50, 50, 50});
        button.setOpacity(204);
        autoToolButton_ = &button;
        // The whole plate takes the touch, not only the small icon on it.
        onTouch(widget("autoTools"), [this, type](const Touch& touch) {
            // The handler keeps the type and not the tool, so equipAutoTool() picks the best one
            // at the moment of the touch.
            if (touch.phase == TouchPhase::Began) {
                equipAutoTool(type);
            }
        });
    }
}

void MainView::fadeAutoTools(float dt) {
    ui::Widget& plate = widget("autoTools");
    if (autoToolButton_) {
        autoToolTime_ -= dt;
        if (autoToolTime_ < 0) {
            std::exchange(autoToolButton_, nullptr)->removeFromParent();
        } else {
            // Fades with the time left: half a second gives 127 of 255.
            plate.setOpacity(static_cast<int>(autoToolTime_ * 255));
        }
    }
    plate.setVisible(autoToolButton_ != nullptr);
}

void MainView::equipAutoTool(ItemType type) {
    const Item* tool = bestTool(type);
    // Nothing to do while fishing refuses it, when there is no such tool, or when the best one is
    // already held.
    if (refuseWhileFishing() || !tool || tool == Backpack::instance->heldItem()) {
        return;
    }
    // Kept from before equip(), since the tool pointer is not to be relied on once the backpack
    // may have changed.
    const int itemId = tool->itemId;
    Backpack::instance->equip(tool->uniqueId);
    selectSeedNodeHandle(false, -1);
    terrainSelection_.reset();
    runGuideButtonCallBack();
    // Comes before the tab is set below. That call notifies with item id 0, and the listeners,
    // being told once, would get it in place of the tool's id.
    notifySelectListeners(itemId, kToolsTab);
    runOnce(selectFlagHook, true);
    setItemTypeBagScroll(kToolsTab);
}

// The seed picker

void MainView::selectSeedNodeHandle(bool show, int itemId) {
    setShown("seedNode", show);
    // The picker and the guide icon take turns: one is shown exactly when the other is not.
    setShown("guideIconNode", !show);
    // Each opening or closing returns to the first slot, so a wider pattern does not carry over to
    // the next seed.
    chooseSeedPattern(0);
    // On closing, or for an id without a template, the slots keep their last icons.
    if (const Item* seed = show ? ItemProvider::instance->getTemplate(itemId) : nullptr) {
        for (std::size_t slot = 1; slot <= kSeedPatterns.size(); ++slot) {
            showIcon(widget<ui::Image>(fmt::format("seedItem_{}", slot)), seed->frameName, kIconScale);
        }
    }
}

void MainView::chooseSeedPattern(int slot) {
    // The slot must be 0 to 2, as it is not checked here. Slot 1 sets the pattern to 3 and lights
    // seed_2.
    seedPattern = kSeedPatterns[slot];
    for (int each = 0; each < std::ssize(kSeedPatterns); ++each) {
        setPicture(fmt::format("seed_{}", each + 1), each == slot ? "mainUI/seedOn.png" : "mainUI/seedBg.png");
    }
}

// Finding cells, for the tutorials

MainView::QuickCell MainView::cellAt(std::ptrdiff_t index) const {
    // An index of -1 or one past the cells gives an empty result, so the finders can pass on what
    // a search returns untested.
    return index >= 0 && index < std::ssize(bagCells_) ? QuickCell{bagCells_[index], static_cast<int>(index)}
                                                       : QuickCell{};
}

MainView::QuickCell MainView::scrolltoQuickBagByItemType(const std::string& tabName, int itemId, bool onlyFind,
                                                         bool scroll) {
    // On another tab, a mere search gives up. Otherwise the tab is switched if scrolling is
    // allowed, and if not, the search goes through what the strip shows now.
    if (const int tab = quickBagTabNamed(tabName); tab != currentTab_) {
        if (onlyFind) {
            return {};
        }
        if (scroll) {
            setItemTypeBagScroll(tab);
        }
    }
    const QuickCell found = cellAt(indexOf(itemsOnShow(), itemId, &Item::itemId));
    if (found.cell && scroll && !onlyFind) {
        ui::ScrollView& strip = widget<ui::ScrollView>("ScrollView_bag");
        // The percent is the cell's share of the inner width: x 460 in a strip 1840 wide gives 25.
        strip.scrollToPercentHorizontal(100 * found.cell->x() / strip.innerSize().width);
    }
    return found;
}

// Takes the first item of that type in the strip as it stands, without switching tabs.
MainView::QuickCell MainView::scrolltoQuickBagByItemType(ItemType type) {
    return cellAt(indexOf(itemsOnShow(), type, &Item::type));
}

MainView::QuickCell MainView::getBagQuickItemByItemId(const std::string& tabName, int itemId) {
    // The place is that within the named tab, so the cell shows this item only while the strip is
    // on that tab.
    return cellAt(indexOf(itemsOfTab(quickBagTabNamed(tabName)), itemId, &Item::itemId));
}

MainView::QuickItem MainView::getBagQuickItemMaxByItemType(const std::string& tabName, ItemType type) const {
    const std::vector<Item*> items = itemsOfTab(quickBagTabNamed(tabName));
    const std::ptrdiff_t best = bestOfType(items, type);
    if (best < 0) {
        return {};
    }
    // The cell can be empty here even though id and place are set, when the item lies beyond the
    // last cell.
    return {cellAt(best).cell, items[best]->itemId, static_cast<int>(best)};
}

}  // namespace kyv
