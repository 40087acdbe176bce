/*
 * Holds the jewelry box's compartments and switch state for the views, and talks to the server
 * about them. A list reply replaces the compartments, then shows the pop-up and raises the event
 * that makes an open view read again. Putting and taking a piece first check the compartment and
 * the backpack, then send the request and change the local data at once, without waiting for an
 * answer. A compartment is named by its index in grids_ throughout.
 */
#include "systems/furniture/JewelryBoxModel.h"

#include "core/MainGame.h"
#include "engine/io/Json.h"
#include "foundation/events/EventNames.h"
#include "foundation/ui/UIViewMgr.h"
#include "net/WSManager.h"
#include "systems/items/Backpack.h"
#include "systems/items/ItemProvider.h"

namespace kyv {
namespace {

bool hasFittingSides(const BoxGrid& grid) {
    const auto fits = [](int side) { return side >= 1 && side <= JewelryBoxModel::kLargestSide; };
    return fits(grid.width) && fits(grid.height);
}

// An unknown item counts as 0. Put adds this value and take subtracts it, so the two cancel out
// for the same piece.
int beautyOf(int itemId) {
    const Item* item = ItemProvider::instance->getTemplate(itemId);
    return item ? item->value(0) : 0;
}

}  // namespace

JewelryBoxModel* JewelryBoxModel::getInstance() {
    static JewelryBoxModel model;
    return &model;
}

JewelryBoxModel::JewelryBoxModel() {
    bindNetCommandEventCallBack({
        {WSCommand::GET_JEWELRY_BOX_LIST, [this](const std::string& body) { parseJewelryBoxJson(body); }},
    });
}

void JewelryBoxModel::parseJewelryBoxJson(const std::string& body) {
    const Json reply = Json::parse(body);
    const Json& list = reply["boxGrid"];
    if (!reply.isObject() || !list.isArray() || list.size() > kMostCompartments) {
        logRejected(WSCommand::GET_JEWELRY_BOX_LIST, body);
    }
    clearData();
    for (const Json& record : list.items()) {
        const BoxGrid grid{.itemId = record["itemId"].asInt(),
                           .shape = record["shape"].asInt(),
                           .width = record["width"].asInt(),
                           .height = record["height"].asInt()};
        // A compartment of no size, or of a size no box has, would lay out a list without end.
        if (!hasFittingSides(grid) || grids_.size() == kMostCompartments) {
            logRejected(WSCommand::GET_JEWELRY_BOX_LIST, record.dump());
            continue;
        }
        addGridDataList(grid);
    }
    // Set before the view is shown and the event is sent, because JewelryBoxView copies the switch
    // state when it reads the model.
    boxId = reply["id"].asInt();
    switchState = reply["boxSwitch"].asInt();
    // Each list opens the pop-up, or tells the open one.
    UIViewMgr::getInstance()->showView(UINAME::JewelryBox);
    sendEvent(JewelryBoxEvent::GET_JEWELRY_BOX_LIST);
}

// Gives null for an index outside the list, which callers use as their range check.
const BoxGrid* JewelryBoxModel::grid(int index) const {
    return index >= 0 && index < std::ssize(grids_) ? &grids_[index] : nullptr;
}

// Reuses the range check of grid(). Casting const away is sound here, since this method is not
// const and so grids_ is not either.
BoxGrid* JewelryBoxModel::editGrid(int index) { return const_cast<BoxGrid*>(grid(index)); }

void JewelryBoxModel::reqGetJewelryBoxList(int id, int mapId) {
    WSManager::instance->request(WSCommand::GET_JEWELRY_BOX_LIST, id, mapId);
}

void JewelryBoxModel::boxSwitch(int table, int box) {
    WSManager::instance->request(WSCommand::JEWELRY_BOX_SWITCH, table, box);
}

// The state flips locally as soon as the request is sent: 0 becomes 1, and a value other than 0
// becomes 0.
void JewelryBoxModel::boxOpenandClose() {
    boxSwitch(tableId, boxId);
    switchState = switchState == 0 ? 1 : 0;
}

void JewelryBoxModel::putandtakeJewelry(int operation, int box, int index, int value) {
    WSManager::instance->request(WSCommand::JEWELRY_BOX, operation, box, index, value);
}

void JewelryBoxModel::putJewelry(int index, int slot, int itemId) {
    BoxGrid* target = editGrid(index);
    const Item* stack = Backpack::instance->at(slot);
    // A full compartment keeps its piece, and what is no longer in the backpack cannot go in.
    if (!target || target->itemId != 0 || !stack || stack->itemId != itemId) {
        return;
    }
    // Slots count from 0 here and from 1 in the request, so slot 4 is sent as 5. A take sends the
    // item id in this place instead.
    putandtakeJewelry(kPut, boxId, index, slot + 1);
    Backpack::instance->consumeItemByUniqueId(slot, 1, true);
    MainGame::instance->addBeauty(beautyOf(itemId), true);
    target->itemId = itemId;
}

void JewelryBoxModel::takeJewelry(int index, int itemId) {
    BoxGrid* source = editGrid(index);
    std::unique_ptr<Item> piece = ItemProvider::instance->spawnItem(itemId);
    // tryPut stands last, so the backpack is asked only once the compartment is known to hold this
    // very piece. Nothing has changed yet when a test fails.
    if (!source || itemId == 0 || source->itemId != itemId || !piece || !Backpack::instance->tryPut(*piece)) {
        return;
    }
    // The move leaves `piece` empty, so the lines below work from itemId.
    Backpack::instance->putAndClean(std::move(piece));
    MainGame::instance->addBeauty(-beautyOf(itemId), true);
    putandtakeJewelry(kTake, boxId, index, itemId);
    source->itemId = 0;
    MainGame::instance->backpackCheckPending = true;
}

// The sum of the compartments' areas: one of 2 by 1 and one of 1 by 3 give 5.
int JewelryBoxModel::getGridAmount() const {
    int cells = 0;
    for (const BoxGrid& each : grids_) {
        cells += each.width * each.height;
    }
    return cells;
}

// Also true when there are no compartments at all.
bool JewelryBoxModel::isEmpty() const {
    return std::ranges::all_of(grids_, [](const BoxGrid& each) { return each.itemId == 0; });
}

}  // namespace kyv
