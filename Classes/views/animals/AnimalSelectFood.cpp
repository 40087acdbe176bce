/*
 * Lists the backpack stacks that the current pet eats and turns touches on them into requests to
 * AnimalModel. updateScrollData() fills the grid's cells and slots_ in the same order, and
 * touchCell() goes from a cell to its backpack slot. In trough mode a touch sends the whole stack
 * and hides the view; in feeding mode it sends one unit, and update() sends further ones while the
 * finger is down. held_ and requestPending_ carry that state between the touch, the frame update
 * and the confirmation event.
 */
#include "views/animals/AnimalSelectFood.h"

#include <fmt/format.h>

#include "engine/scene/Input.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollView.h"
#include "foundation/events/EventNames.h"
#include "foundation/ui/Placing.h"
#include "foundation/ui/UIViewMgr.h"
#include "systems/items/Backpack.h"
#include "systems/pets/AnimalModel.h"

namespace kyv {
namespace {

constexpr Size kCell{149, 169};
constexpr float kIconScale = 0.5f;

}  // namespace

AnimalSelectFood::AnimalSelectFood()
    : grid_(GridShape{.columns = 3, .step = kCell, .margin = {20, 0}, .cellSize = kCell, .anchor = {0, 1}}) {}

Ref<AnimalSelectFood> AnimalSelectFood::create() {
    return createView<AnimalSelectFood>("game/animal/AnimalSelectFood.csb");
}

void AnimalSelectFood::initUI() {
    adaptiveMaskLayer("layout_bg");
    auto& scroll = widget<ui::ScrollView>("ScrollView_bg");
    grid_.bind(scroll);
    grid_.onTouch = [this](int index, const Touch& touch) { touchCell(index, touch); };
    // The grid is rebuilt under a held finger; its lifting ends the hold wherever it is.
    releases_ = input::watchReleases([this](const Touch&) { held_ = requestPending_ = false; }, this);
    // Needs the model's pet but not the house's ids, so the list can be drawn before setMapData()
    // is called.
    updateScrollData();
    scheduleUpdate();
}

void AnimalSelectFood::bindEvents() {
    onRelease("layout_bg", [] { UIViewMgr::getInstance()->hideView(UINAME::AnimalSelectFood); });
    addEvent(GameCustomEvent::UPDATE_BACK_PACK, [this] { updateScrollData(); });
    // The confirmation only lifts the block; the next unit is sent by update().
    addEvent(AnimalEvent::UPDATE_EAT_TOUCH_LONG, [this] { requestPending_ = false; });
}

void AnimalSelectFood::setMapData(int buildingId, int itemId, int mapId, Mode mode) {
    houseId_ = buildingId;
    houseItemId_ = itemId;
    mapIndex_ = mapId;
    mode_ = mode;
}

void AnimalSelectFood::updateScrollData() {
    const Pet* pet = AnimalModel::getInstance()->getPetData();
    const std::vector<Item*> stacks =
        pet ? Backpack::instance->getItemListByItemIdMulti(pet->supportFoodList) : std::vector<Item*>{};
    // No pet gives no stacks, and the grid shrinks to zero cells.
    grid_.resize(static_cast<int>(stacks.size()));
    slots_.clear();
    for (int index = 0; index < grid_.count(); ++index) {
        const Item& stack = *stacks[index];
        // Slots are stored instead of Item pointers, so a touch looks the stack up afresh and can
        // find that it has gone.
        slots_.push_back(stack.uniqueId);
        ui::Layout& cell = *grid_.area(index);
        cell.removeAllChildren();
        const Vec2 middle = kCell.center();
        addAt<ui::Image>(cell, middle, kCenter, "animal/kuang1.png");
        addAt<ui::Image>(cell, middle, kCenter, stack.frameName).setScale(kIconScale);
        if (const Ref<AnimalSelectFoodItem> item = AnimalSelectFoodItem::create()) {
            item->setPosition(middle);
            item->setData(&stack);
            cell.addChild(item);
        }
    }
}

void AnimalSelectFood::touchCell(int index, const Touch& touch) {
    if (touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Cancelled) {
        held_ = requestPending_ = false;
        return;
    }
    if (touch.phase != TouchPhase::Began || index >= std::ssize(slots_)) {
        return;
    }
    const Item* stack = Backpack::instance->at(slots_[index]);
    if (!stack) {
        return;
    }
    held_ = true;
    AnimalModel& model = *AnimalModel::getInstance();
    if (mode_ == Mode::FillTrough) {
        // The request carries the slot plus one, so slot 0 goes out as 1; the whole stack goes
        // along as the amount.
        model.reqAddFodderPetHouse(houseId_, mapIndex_, slots_[index] + 1, stack->amount);
        UIViewMgr::getInstance()->hideView(UINAME::AnimalSelectFood);
        return;
    }
    requestPending_ = true;
    // The target is copied, so update() repeats this very feeding even if setMapData() or a refill
    // changes the ids or slots_ meanwhile.
    feedHouseId_ = houseId_;
    feedMapIndex_ = mapIndex_;
    feedSlot_ = slots_[index];
    feedCount_ = 1;
    model.reqPetEatItem(feedHouseId_, feedMapIndex_, feedSlot_ + 1, feedCount_);
    runGuideButtonCallBack();
}

// Times the hold and repeats the feeding. heldTime_ is not reset after a repeat, so the wait of
// three seconds applies once per hold: later units follow as soon as the one before is confirmed.
// The stack is looked up on each held frame, and an empty or vanished one stops the requests.
void AnimalSelectFood::update(float dt) {
    if (mode_ != Mode::FeedPet) {
        return;
    }
    if (!held_) {
        heldTime_ = 0;
        return;
    }
    heldTime_ += dt;
    const Item* stack = Backpack::instance->at(feedSlot_);
    if (heldTime_ >= kHoldSeconds && !requestPending_ && stack && stack->amount >= 1) {
        requestPending_ = true;
        AnimalModel::getInstance()->reqPetEatItem(feedHouseId_, feedMapIndex_, feedSlot_ + 1, feedCount_);
    }
}

Ref<AnimalSelectFoodItem> AnimalSelectFoodItem::create() {
    return createNode<AnimalSelectFoodItem>("game/animal/AnimalSelectFoodItem.csb");
}

void AnimalSelectFoodItem::setData(const Item* stack) {
    if (!stack) {
        return;
    }
    setText("Text_num", fmt::format("{}", stack->amount));
    setText("Text_name", stack->name);
}

}  // namespace kyv
