/*
 * Shows where one card can live: initData records the card's id, orders the houses, splits off the
 * hotel and builds the list of rows. Choosing a row stores its house in currentHouse_ and redraws
 * the rooms from it, and a tap on a room goes through the refusals before the check-in
 * confirmation opens. The UPDATE_HOUSE_VIEW event leads to refresh, which rewrites the rows
 * concerned and the rooms. The card is kept by id and the houses and the hotel by weak reference,
 * so code that uses them has to cope with their being gone.
 */
#include "views/cards/NewHouseView.h"

#include <array>

#include "core/screens/popups/CommonPop_Small.h"
#include "engine/ui/ScrollView.h"
#include "foundation/Tables.h"
#include "foundation/events/EventNames.h"
#include "foundation/ui/Placing.h"
#include "foundation/ui/UIViewMgr.h"
#include "systems/cards/CharacterSystem.h"
#include "systems/items/HouseDataProvider.h"
#include "views/cards/CheckInHouseView.h"
#include "views/cards/HotelView.h"
#include "views/cards/Housing.h"
#include "views/cards/NewCardView.h"
#include "views/cards/ResidentNode.h"
#include "world/objects/buildings/Hotel.h"

namespace kyv {
namespace {

constexpr Size kRowSize{322, 85};
constexpr float kRowGap = 8;
// Row height plus gap, 85 + 8 = 93. It has to change with either of them: addRow places the rows
// by this step, while initHouse computes the list's height from the other two.
constexpr float kRowStep = 93;
// From this many rows up, initHouse sets the height of the scrolled area; with fewer rows the area
// keeps the size it has.
constexpr int kRowsInView = 7;
constexpr float kIconX = 327;
constexpr int kHousePictureTag = 1;
constexpr Vec2 kHousePictureAt{0, -40};
constexpr Color kLockedSlot{134, 131, 126};
// Item ids that fill the list when the player has no house at all.
constexpr std::array kHousesToCome = {50008, 50009, 50011, 50012};

/// A room layout: its panel, the names of its slots and the picture that says which it is.
struct RoomPanel {
    const char* panel;
    // The panel to hide when this one is shown.
    const char* other;
    // Format of the slots' widget names, which count from 1 while slots count from 0: slot 0 of
    // "fp{}" is the widget fp1.
    const char* slotName;
    int slots;
    const char* picture;
};
constexpr RoomPanel kFourRooms{"four", "six", "fp{}", 4, "ui/newCardView/fourPersonType.png"};
constexpr RoomPanel kSixRooms{"six", "four", "sp{}", 6, "ui/newCardView/sixPersonType.png"};

/// The refusals, in the order in which they are tried.
constexpr const char* kCardInUse = "正在使用中的角色不能退房！";
constexpr const char* kCardInSquad = "角色正在当前队伍，不能退住。";
constexpr const char* kResidentInSquad = "角色正在当前队伍，不能更换。";
constexpr const char* kResidentInUse = "当前卡牌不能更换！";
constexpr const char* kResidentWorking = "卡牌正在工作中！";

void refuse(const char* text) {
    if (auto* popup = UIViewMgr::getInstance()->showView<CommonPop_Small>(UINAME::CommonPopSmall)) {
        popup->setCardContent(text, false);
    }
}

/// Most valued first; then every house without a card is swapped to the front in turn.
void orderHouses(std::vector<Weak<House>>& houses) {
    // Has to come first, since the sort and the loop below dereference the references without a
    // check.
    std::erase_if(houses, [](const Weak<House>& house) { return !house; });
    std::sort(houses.begin(), houses.end(),
              [](const Weak<House>& a, const Weak<House>& b) { return a->sortOrder > b->sortOrder; });
    // Each swap sends the previous front house to the place of the empty one. With A occupied and
    // B and C empty, in that order, i = 1 gives B, A, C and i = 2 gives C, A, B: the last empty
    // house leads the list and so becomes the row selected at first.
    for (std::size_t i = 0; i < houses.size(); ++i) {
        if (houses[i]->checkRoomEmpty()) {
            std::swap(houses[i], houses[0]);
        }
    }
}

}  // namespace

Ref<HouseNode> HouseNode::create() { return createNode<HouseNode>("game/vudize/houseNode.csb"); }

void HouseNode::setData(int houseItemId) { setText("houseName", itemNameOf(houseItemId)); }

void HouseNode::setData(const House& house) { setText("houseName", occupancyOf(house)); }

void HouseNode::resetBg(bool selected) {
    setPicture("frame", selected ? "ui/newCardView/houseNodeSelectBg.png" : "ui/newCardView/houseNoSelectBg.png");
}

Ref<NewHouseView> NewHouseView::create() { return createView<NewHouseView>("game/vudize/newHouseView.csb"); }

void NewHouseView::initUI() {
    adaptiveMaskLayer("hidebg");
    widget<Node>("four").setLocalOrder(9999);
}

void NewHouseView::bindEvents() {
    onRelease("hidebg", [this] { backToCard(); });
    onRelease("hotelTouch", [this] {
        // A hotel taken down meanwhile has no rooms to show.
        if (!hotel_) {
            return;
        }
        if (auto* hotel = UIViewMgr::getInstance()->showView<HotelView>(UINAME::Hotel)) {
            hotel->initData(hotel_.get());
        }
        UIViewMgr::getInstance()->hideView(UINAME::NewHouse);
    });
    addEvent(GameCustomEvent::UPDATE_HOUSE_VIEW, [this] { refresh(); });
}

ui::ScrollView& NewHouseView::scroll() { return widget<ui::ScrollView>("scroll"); }

// Looks the card up by id at each call instead of keeping a pointer, so callers check for null.
CharacterCard* NewHouseView::card() const { return CharacterSystem::instance->getById(cardId_); }

// The order matters: initHouse reads the card through cardId_ and builds its rows from houses_ as
// takeHotelOut leaves it, and initHotel reads hotel_. A null card leaves the view as it was.
void NewHouseView::initData(CharacterCard* card) {
    if (!card) {
        return;
    }
    cardId_ = card->id;
    houses_ = houseListOfLoadedMaps();
    orderHouses(houses_);
    hotel_ = takeHotelOut(houses_);
    initHouse();
    initHotel();
}

// Adds one row and a separate touch area at the same place. Rows have to be added in order of
// index, because the tap hands index to selectRow, which uses it as the position in rows_. Without
// a house the row shows the name of houseItemId.
void NewHouseView::addRow(int index, float top, const Weak<House>& house, int houseItemId) {
    // The row's upper edge: with top at 643, row 2 starts at 643 - 186 = 457.
    const float y = top - kRowStep * static_cast<float>(index);
    const Ref<HouseNode> node = HouseNode::create();
    if (!node) {
        return;
    }
    node->setPosition({0, y});
    if (house) {
        node->setData(*house);
    } else {
        node->setData(houseItemId);
    }
    node->resetBg(false);
    scroll().addChild(node.get());
    // The list owns the node as its child; rows_ holds it weakly, hence the checks on node before
    // use.
    rows_.push_back({node, house, houseItemId});
    auto& area = addAt<ui::Layout>(scroll().inner(), {0, y}, {0, 1});
    area.setSize(kRowSize);
    area.setName(fmt::format("cell{}", index));
    onReleaseOf(area, [this, index] { selectRow(index); });
}

void NewHouseView::initHouse() {
    ui::ScrollView& list = scroll();
    list.removeAllChildren();
    rows_.clear();
    const int count = static_cast<int>(houses_.size());
    if (count >= kRowsInView) {
        const float rows = static_cast<float>(count);
        // Seven rows take 7 * 85 + 6 * 8 = 643, as there is no gap after the last one.
        list.setInnerSize({list.innerSize().width, rows * kRowSize.height + (rows - 1) * kRowGap});
    }
    const float top = list.innerSize().height;
    // removeAllChildren took the old icon away, so it is made anew, and before selectRow, which
    // finds it by its name.
    addAt<ui::Image>(list.inner(), {kIconX, top - kRowSize.height / 2}, kLeftMiddle, "ui/newCardView/selectIcon.png")
        .setName("icon");
    const House* home = card() ? card()->getHouse() : nullptr;
    if (houses_.empty()) {
        for (int i = 0; i < std::ssize(kHousesToCome); ++i) {
            addRow(i, top, nullptr, kHousesToCome.at(static_cast<std::size_t>(i)));
        }
    }
    for (int i = 0; i < count; ++i) {
        addRow(i, top, houses_[static_cast<std::size_t>(i)], houses_[static_cast<std::size_t>(i)]->buildingId);
        // Remembers the row of the card's present house, so that refresh can rewrite it once the
        // card has moved out. A card without a house matches no row.
        if (houses_[static_cast<std::size_t>(i)].get() == home) {
            homeRow_ = i;
            homeHouse_ = houses_[static_cast<std::size_t>(i)];
        }
    }
    selectRow(0);
}

void NewHouseView::selectRow(int index) {
    if (index < 0 || index >= std::ssize(rows_)) {
        return;
    }
    // Takes the highlight off the old row before the new one gets it, so that choosing the same
    // row again leaves it highlighted.
    if (selectedRow_ >= 0 && rows_[static_cast<std::size_t>(selectedRow_)].node) {
        rows_[static_cast<std::size_t>(selectedRow_)].node->resetBg(false);
    }
    Row& row = rows_[static_cast<std::size_t>(index)];
    selectedRow_ = index;
    if (row.node) {
        row.node->resetBg(true);
        if (Node* icon = scroll().inner().childByName("icon")) {
            icon->setY(row.node->y() - kRowSize.height / 2);
        }
    }
    // With no houses the rows are mere names and currentHouse_ is left alone. It has to be set
    // before setCurrentHouse, which draws the rooms from it.
    if (!houses_.empty()) {
        currentHouse_ = row.house;
    }
    setCurrentHouse(row.houseItemId);
}

// Without a hotel both the label and its touch area are switched off. With 3 residents in 10 rooms
// the label reads 驿站（3/10）.
void NewHouseView::initHotel() {
    const Hotel* hotel = hotel_.get();
    setShown("hotelNode", hotel != nullptr);
    widget("hotelTouch").setTouchEnabled(hotel != nullptr);
    if (hotel) {
        setText("hotelPersonTs", fmt::format("驿站（{}/{}）", hotel->residentCount, hotel->roomCount));
    }
}

void NewHouseView::setCurrentHouse(int houseItemId) {
    auto& name = widget<ui::Text>("houseNameT");
    name.setString(itemNameOf(houseItemId));
    name.setOutline(kWhite, 2);
    name.setLocalOrder(1);
    const std::string picture = fmt::format("item_{}", houseItemId);
    Node& holder = widget<Node>("curHouse");
    // The picture is created once and found again by its tag; later calls swap the image instead
    // of stacking a new one on top.
    if (auto* shown = holder.childByTag<ui::Image>(kHousePictureTag)) {
        shown->setPicture(picture);
    } else {
        addAt<ui::Image>(holder, kHousePictureAt, kCenter, picture).setTag(kHousePictureTag);
    }
    setPersonData();
}

// Redraws the rooms of currentHouse_. Houses in privateHouseList use the four-slot panel and the
// others the six-slot one.
void NewHouseView::setPersonData() {
    const House* house = currentHouse_.get();
    if (!house) {
        setPicture("houseTypeImg", "ui/newCardView/houseNoPerson.png");
        return;
    }
    const RoomPanel& layout = contains(privateHouseList, house->buildingId) ? kFourRooms : kSixRooms;
    setPicture("houseTypeImg", layout.picture);
    setShown(layout.other, false);
    setShown(layout.panel, true);
    const auto& levels = HouseDataProvider::instance->houseValues[house->buildingId];
    Node& panel = widget<Node>(layout.panel);
    for (int slot = 0; slot < layout.slots; ++slot) {
        // Resident nodes are tagged with their slot, so this removes the one left by the previous
        // drawing before a new one is added.
        panel.removeChildByTag(slot);
        auto& area = widget<ui::Layout>(fmt::format(fmt::runtime(layout.slotName), slot + 1));
        const Ref<ResidentNode> node = ResidentNode::create();
        // Slots below roomCount are open. With roomCount 2 in the four-slot panel, slots 0 and 1
        // show their rooms, while 2 and 3 turn grey and show the level found under keys 2 and 3,
        // or 0 when there is none.
        if (slot < house->roomCount) {
            area.setBackgroundColor(kTransparent);
            const HouseRoom& room = house->rooms.at(static_cast<std::size_t>(slot));
            node->setData(room.kind, CharacterSystem::instance->getById(room.residentId), 0);
        } else {
            area.setBackgroundColor(kLockedSlot);
            const auto level = levels.find(slot);
            node->setData(RoomKind::LOCKED, nullptr, level == levels.end() ? 0 : level->second);
        }
        node->setPosition(area.position());
        node->setTag(slot);
        panel.addChild(node.get());
        // The guide moves on when the tap opened the confirmation and the panel is the four-slot
        // one.
        onReleaseOf(area, [this, slot, guided = layout.slots == kFourRooms.slots] {
            if (tapRoom(slot) && guided) {
                runGuideButtonCallBack();
            }
        });
    }
}

bool NewHouseView::checkCard(const CharacterCard* roomCard) {
    const CharacterCard* current = CharacterSystem::instance->getCurrentCard();
    const Squad* squad = playingSquad();
    const CharacterCard* mine = card();
    // All five conditions are evaluated here, before the loop picks one, so a condition added to
    // the table has to tolerate a null roomCard.
    const std::array<std::pair<bool, const char*>, 5> rules{{
        {mine && mine == current, kCardInUse},
        {fillsSlotOf(squad, mine), kCardInSquad},
        {fillsSlotOf(squad, roomCard), kResidentInSquad},
        {roomCard && roomCard == current, kResidentInUse},
        {roomCard && roomCard->isBusy(), kResidentWorking},
    }};
    for (std::size_t i = 0; i < rules.size(); ++i) {
        // The rules from index 2 on concern the resident; with nobody to replace, passing the
        // first two is enough. Inserting a rule above them means moving this index too.
        if (i == 2 && !roomCard) {
            return true;
        }
        if (rules.at(i).first) {
            refuse(rules.at(i).second);
            return false;
        }
    }
    return true;
}

bool NewHouseView::tapRoom(int slot) {
    House* house = currentHouse_.get();
    CharacterCard* mine = card();
    if (!house || !mine) {
        return false;
    }
    const HouseRoom* room = slot < house->roomCount ? &house->rooms.at(static_cast<std::size_t>(slot)) : nullptr;
    const CharacterCard* roomCard =
        room && room->kind == RoomKind::CARD ? CharacterSystem::instance->getById(room->residentId) : nullptr;
    // An NPC cannot be replaced, but the player still sees a refusal that concerns the card
    // itself.
    if (room && room->kind == RoomKind::NPC) {
        checkCard(nullptr);
        return false;
    }
    // checkCard runs before the test for a room, so a tap on a locked slot can show a refusal as
    // well. A card living in the hotel is turned away without a message.
    if (!checkCard(roomCard) || !room || livesInHotel(*mine)) {
        return false;
    }
    auto* confirmation = UIViewMgr::getInstance()->showView<CheckInHouseView>(UINAME::CheckInHouse);
    if (confirmation) {
        confirmation->setData(mine, house, slot);
    }
    return confirmation != nullptr;
}

void NewHouseView::refresh() {
    const CharacterCard* mine = card();
    if (selectedRow_ >= 0 && rows_[static_cast<std::size_t>(selectedRow_)].node && currentHouse_) {
        rows_[static_cast<std::size_t>(selectedRow_)].node->setData(*currentHouse_);
    }
    // The card is taken to have moved into the selected house, the one tapRoom hands to the
    // confirmation. If home was row 0 and row 2 is selected, row 2 has been rewritten above, row 0
    // is rewritten here, and row 2 becomes the home row.
    if (mine && mine->getHouse() != homeHouse_.get()) {
        if (homeRow_ >= 0 && homeHouse_ && rows_[static_cast<std::size_t>(homeRow_)].node) {
            rows_[static_cast<std::size_t>(homeRow_)].node->setData(*homeHouse_);
        }
        homeRow_ = selectedRow_;
        homeHouse_ = currentHouse_;
    }
    setPersonData();
}

// Goes back to the card's details and passes them the card first, so that they show a house
// changed here.
void NewHouseView::backToCard() {
    UIViewMgr& views = *UIViewMgr::getInstance();
    auto* details = views.showView<NewCardView>(UINAME::NewCard);
    if (const CharacterCard* mine = card(); details && mine) {
        details->updateCardHouse(*mine);
    }
    views.hideView(UINAME::NewHouse);
}

}  // namespace kyv
