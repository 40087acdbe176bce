/*
 * Lists the player's houses with their occupancy, shows the rooms of the selected one and starts a
 * move when a room is tapped. `setCurrCard` stores the card's id and runs `initData`, which
 * gathers the houses, splits off the hotel, builds the rows and collects the room widgets before
 * it selects a house. `houses_`, `rowNames_` and `rowCounts_` share one index, and the selection
 * is kept both as that index and as a weak pointer. Without houses, the same list shows names of
 * houses to come. A room tap passes through `refuse` before the replacement view opens.
 */
#include "views/cards/HouseWindow.h"

#include <array>

#include "actors/npc/Npc.h"
#include "actors/npc/NpcTemplate.h"
#include "core/MainGame.h"
#include "engine/core/Utf8.h"
#include "engine/ui/ScrollView.h"
#include "foundation/events/EventNames.h"
#include "foundation/ui/Placing.h"
#include "foundation/ui/UIViewMgr.h"
#include "systems/cards/CharacterSystem.h"
#include "views/cards/CardView.h"
#include "views/cards/CheckInHouseView.h"
#include "views/cards/Housing.h"
#include "views/cards/TipErrorView.h"
#include "world/objects/buildings/Hotel.h"

namespace kyv {
namespace {

// The distance between rows. Row positions, the scroll height and the selection mark are computed
// from it, so they stay aligned when it changes.
constexpr float kRowStep = 78;
constexpr Size kRowArea{270, 45};
constexpr float kNameSize = 30;
constexpr float kCountSize = 20;
constexpr Color kFull{185, 69, 61};
// Marks the portrait under a room's parent node, so it can be found and removed before the room is
// drawn again.
constexpr int kAvatarTag = 50;
constexpr float kAvatarScale = 0.5f;
// The first two rooms have no cover; names start at "shield_3", so `roomCovers_[0]` lies over the
// third room.
constexpr int kFirstCover = 3;
constexpr std::array kHousesToCome = {50008, 50009, 50011, 50012};
constexpr std::array kHotelWidgets = {"Image_28",     "layout_hotel", "text_hotel_1",
                                      "text_hotel_2", "text_hotel_3", "img_yizhan"};

// The style shared by the brackets and the numbers of a count; the colour is the part that varies.
TextStyle countStyle(Color color) { return {.fontSize = kCountSize, .color = color}; }

}  // namespace

Ref<HouseWindow> HouseWindow::create() {
    return createView<HouseWindow>("game/vudize/HouseView.csb", {"plist/LivingUI.plist"});
}

HouseWindow::~HouseWindow() { log::info("~HouseWindow()"); }

ui::ScrollView& HouseWindow::scroll() { return widget<ui::ScrollView>("scroll"); }

// Looked up again at each call, so no pointer to a card is kept between events. The result can be
// null.
CharacterCard* HouseWindow::card() const { return CharacterSystem::instance->getById(cardId_); }

void HouseWindow::initUI() {
    adaptiveMaskLayer("panel_box");
    widget("panel_box").setSwallowsTouches(true);
    // Touches on the frame stop there, so they do not fall through to a widget beneath it.
    widget("frame").setSwallowsTouches(true);
    widget<Node>("split_bar");
    setShown("house_name_alter", false);
}

void HouseWindow::bindEvents() {
    // Closing the window leads back to the card screen, set to the card this window was opened
    // for.
    onRelease("panel_box", [this] {
        UIViewMgr& views = *UIViewMgr::getInstance();
        if (auto* cards = views.showView<CardView>(UINAME::Card)) {
            cards->updateCardInfoByCard(card());
        }
        views.hideView(UINAME::HouseWindow);
    });
    // Refreshes the counts and the rooms in place; the rows and the selection stay.
    addEvent(GameCustomEvent::UPDATE_HOUSE_BTN, [this] {
        updateHouseText();
        updateRoomInfo();
    });
}

// A null card is kept as id 0, and the window then opens on the first house.
void HouseWindow::setCurrCard(CharacterCard* card) {
    cardId_ = card ? card->id : 0;
    initData();
}

void HouseWindow::initData() {
    houses_ = houseListOfLoadedMaps();
    // Expired entries go first, because `addHouseList` reads through each pointer without a test.
    std::erase_if(houses_, [](const Weak<House>& house) { return !house; });
    // The hotel is taken out before the empty test: it has its own texts and does not count as a
    // house in the list.
    hotel_ = takeHotelOut(houses_);
    if (houses_.empty()) {
        return hideView();
    }
    const House* home = card() ? card()->getHouse() : nullptr;
    const auto found = std::ranges::find(houses_, home, [](const Weak<House>& house) { return house.get(); });
    // Falls back to the first row when the card has no home or its home is not in the list.
    const int index = home && found != houses_.end() ? static_cast<int>(found - houses_.begin()) : 0;
    // The rows and the room widgets must exist before `updateHouseInfo`, which reads `rowNames_`
    // with a checked index that throws on an empty list, and which shows or hides the covers and
    // images.
    addHouseList();
    initHotelText();
    initFourRoomList();
    updateHotelRoomText();
    updateHouseInfo(index);
    ui::ScrollView& list = scroll();
    // The lower edge of the home's row. For index 7 it is 78 * 7 + 78 = 624; in a visible height
    // of 500 that row would be cut off, so with an inner height of 780 the list scrolls to 80
    // percent.
    const float reach = kRowStep * static_cast<float>(index) + kRowStep;
    if (home && found != houses_.end() && reach > list.size().height) {
        list.scrollToPercentVertical(reach / list.innerSize().height * 100);
    }
}

// Places one row below `top`, measured in the inner container. The caller must append the returned
// text to `rowNames_` at position `i`, since the touch handler passes `i` on to find the name
// again.
ui::Text& HouseWindow::addRow(int i, float top, const std::string& name, float nameX) {
    Node& inner = scroll().inner();
    auto& area = addAt<ui::Layout>(inner, {25, top - 10}, {0, 1});
    area.setSize(kRowArea);
    area.setTag(i);
    area.setName(fmt::format("cell{}", i));
    area.setTouchEnabled(true);
    area.setTouchHandler([this, i](ui::Widget&, const Touch& touch) { houseCallBack(i, touch.phase); });
    addAt<ui::Image>(inner, {21, top - 14}, {0, 1}, "ui/LivingUI/icon_civilian_house.png");
    auto& text = addAt<ui::Text>(inner, {nameX, top - 35}, kCenter, name);
    text.setFontSize(kNameSize);
    text.setTextColor(kBlack);
    text.setTag(i);
    return text;
}

// Despite its name this leaves the window open: it swaps the house panel for the one without
// houses and fills the list with the houses to come. `houses_` is empty and `selected_` has not
// been set by a house, which `houseCallBack` relies on to tell this mode apart.
void HouseWindow::hideView() {
    setShown("panel_house_info", false);
    setShown("house_no", true);
    setShown("house_no_modify", false);
    setShown("text_no", true);
    setText("text_no", itemNameOf(kHousesToCome.front()));
    const float top = scroll().innerSize().height;
    const float nameX = scroll().size().width * 0.5f + 15;
    for (int i = 0; i < std::ssize(kHousesToCome); ++i) {
        const std::string name = itemNameOf(kHousesToCome.at(static_cast<std::size_t>(i)));
        rowNames_.emplace_back(&addRow(i, top - kRowStep * static_cast<float>(i), name, nameX));
    }
    if (!hotel_) {
        hideHotel();
    }
}

void HouseWindow::setScroll() {
    ui::ScrollView& list = scroll();
    const float needed = kRowStep * static_cast<float>(houses_.size());
    // The height grows but does not shrink: 12 houses need 936, while 2 need 156 and keep the
    // larger height already there.
    list.setInnerSize({list.innerSize().width, std::max(list.innerSize().height, needed)});
}

void HouseWindow::addHouseList() {
    setScroll();
    // Read after `setScroll`, since rows hang from the top of the inner container and a later
    // resize would leave them out of place.
    const float height = scroll().innerSize().height;
    const float nameX = scroll().size().width * 0.5f - 5;
    for (int i = 0; i < std::ssize(houses_); ++i) {
        // With a height of 600 the row at index 2 has its top at 600 - 156 = 444.
        const float top = height - kRowStep * static_cast<float>(i);
        rowNames_.emplace_back(&addRow(i, top, itemNameOf(houses_[static_cast<std::size_t>(i)]->buildingId), nameX));
        addHouseRoomsText(top);
    }
}

// Clears the text first, so the same label serves for the first fill and for updates. The brackets
// are separate runs and stay black; 3/4 is black too, while 4/4 takes the full colour.
void HouseWindow::fillCount(ui::RichText& count, const House& house) {
    count.clearRuns();
    count.addRun("（", countStyle(kBlack));
    count.addRun(fmt::format("{}/{}", house.residentCount, house.roomCount),
                 countStyle(house.residentCount == house.roomCount ? kFull : kBlack));
    count.addRun("）", countStyle(kBlack));
}

// The house is found by the number of counts added so far, so this must be called once for each
// row and in row order. A call beyond the last house throws from `at`.
void HouseWindow::addHouseRoomsText(float top) {
    auto& count = addAt<ui::RichText>(scroll().inner(), {230, top - 24}, {0, 1});
    if (const House* house = houses_.at(rowCounts_.size()).get()) {
        fillCount(count, *house);
    }
    // Added even when the house is gone, so that later counts keep the index of their house.
    rowCounts_.emplace_back(&count);
}

void HouseWindow::initHotelText() {
    // The layout numbers these texts from 1, and the first missing number ends the search. The
    // list starts at 0, so `hotelTexts_[1]` is the second text.
    for (int n = 1;; ++n) {
        auto* text = findWidget<ui::Text>(fmt::format("text_hotel_{}", n));
        if (!text) {
            break;
        }
        text->setName(std::to_string(n - 1));
        hotelTexts_.emplace_back(text);
    }
}

void HouseWindow::hideHotel() {
    for (const char* name : kHotelWidgets) {
        setShown(name, false);
    }
}

void HouseWindow::updateHotelRoomText() {
    const Hotel* hotel = hotel_.get();
    if (!hotel) {
        return hideHotel();
    }
    // The three texts form one line, and each position depends on the one before, so nothing is
    // moved unless they are all present.
    if (hotelTexts_.size() < 3 || !hotelTexts_[0] || !hotelTexts_[1] || !hotelTexts_[2]) {
        return;
    }
    ui::Text& count = *hotelTexts_[1];
    // The string is set before the widths are read: going from 9/10 to 10/10 widens the count, and
    // the third text has to move along.
    count.setString(fmt::format("{}/{}", hotel->residentCount, hotel->roomCount));
    count.setX(hotelTexts_[0]->x() + hotelTexts_[0]->size().width);
    hotelTexts_[2]->setX(count.x() + count.size().width);
    count.setTextColor(hotel->residentCount < hotel->roomCount ? kBlack : kFull);
}

void HouseWindow::initFourRoomList() {
    for (int n = 1;; ++n) {
        auto* image = findWidget<ui::Image>(fmt::format("four_room_{}", n));
        auto* text = findWidget<ui::Text>(fmt::format("text_name{}", n));
        // Stops when either half of a pair is missing, which keeps images and names at the same
        // length and index.
        if (!image || !text) {
            break;
        }
        image->setTag(n - 1);
        // The layout counts rooms from 1 and the house from 0, so the image "four_room_3" reports
        // room 2.
        onReleaseOf(*image, [this, room = n - 1] { roomCallBack(room); });
        roomImages_.emplace_back(image);
        roomTexts_.emplace_back(text);
    }
    for (int n = kFirstCover; Node* cover = findWidget<Node>(fmt::format("shield_{}", n)); ++n) {
        roomCovers_.emplace_back(cover);
    }
}

// Selects a row and redraws what depends on it. An index out of range or a house that no longer
// exists changes nothing, so the previous selection remains.
void HouseWindow::updateHouseInfo(int index) {
    if (index < 0 || index >= std::ssize(houses_) || !houses_[static_cast<std::size_t>(index)]) {
        return;
    }
    widget<Node>("select_house").setY(scroll().innerSize().height - kRowStep * static_cast<float>(index));
    // The old row turns black before the new one is coloured. When the same index is selected
    // again there is no old row to reset.
    if (selected_ >= 0 && selected_ != index && rowNames_.at(static_cast<std::size_t>(selected_))) {
        rowNames_.at(static_cast<std::size_t>(selected_))->setTextColor(kBlack);
    }
    if (ui::Text* name = rowNames_.at(static_cast<std::size_t>(index))) {
        name->setTextColor(kFull);
    }
    selected_ = index;
    selectedHouse_ = houses_[static_cast<std::size_t>(index)];
    const House& house = *selectedHouse_;
    auto& title = widget<ui::Text>("text_house_name");
    const std::string name = itemNameOf(house.buildingId);
    const float size = title.style().fontSize;
    // One character wide and as many high, so the name runs downwards: three characters at size 24
    // give a box of 24 by 72. The length is counted in characters, because a Chinese one takes
    // three bytes in UTF-8 and a byte count would make the box too tall.
    title.setBox({size, size * static_cast<float>(utf8::length(name))});
    title.setString(name);
    Node& rename = widget<Node>("house_name_alter");
    // Uses the title's height, so it must follow the new box and text.
    rename.setY(title.y() - title.size().height / 2);
    // Sets which room images and covers are visible; a count other than 2, 3 or 4 leaves them as
    // they were.
    switch (house.roomCount) {
        case 2: houseToTwoRoom(); break;
        case 3: houseToThreeRoom(); break;
        case 4: houseToFourRoom(); break;
        default: break;
    }
    updateRoomInfo();
}

// Covers the third and fourth places and hides their images. Images 0 and 1 are not touched, since
// the three layouts all use them.
void HouseWindow::houseToTwoRoom() {
    for (const Weak<Node>& cover : roomCovers_) {
        if (cover) {
            cover->setVisible(true);
        }
    }
    for (std::size_t i = 2; i < roomImages_.size(); ++i) {
        if (roomImages_[i]) {
            roomImages_[i]->setVisible(false);
        }
    }
}

void HouseWindow::houseToThreeRoom() {
    // Cover 0 belongs to the third room and cover 1 to the fourth, while the images are counted
    // from the first room, hence the indexes 2 and 3 below.
    if (roomCovers_.size() >= 2 && roomCovers_[0] && roomCovers_[1]) {
        roomCovers_[0]->setVisible(false);
        roomCovers_[1]->setVisible(true);
    }
    if (roomImages_.size() >= kRoomImages && roomImages_[2] && roomImages_[3]) {
        roomImages_[2]->setVisible(true);
        roomImages_[3]->setVisible(false);
    }
}

// The reverse of `houseToTwoRoom`; it also undoes what a smaller house chosen earlier has hidden.
void HouseWindow::houseToFourRoom() {
    for (const Weak<Node>& cover : roomCovers_) {
        if (cover) {
            cover->setVisible(false);
        }
    }
    for (std::size_t i = 2; i < roomImages_.size(); ++i) {
        if (roomImages_[i]) {
            roomImages_[i]->setVisible(true);
        }
    }
}

void HouseWindow::updateRoomInfo() {
    const House* house = selectedHouse_.get();
    if (!house) {
        return;
    }
    // Rooms past the screen's four are never shown.
    const int rooms = std::min(house->roomCount, static_cast<int>(roomTexts_.size()));
    for (int i = 0; i < rooms; ++i) {
        ui::Text* text = roomTexts_[static_cast<std::size_t>(i)].get();
        if (!text) {
            continue;
        }
        const HouseRoom& room = house->rooms.at(static_cast<std::size_t>(i));
        switch (room.kind) {
            case RoomKind::FREE:
                text->setString("");
                text->setVisible(false);
                // A null card just removes the portrait of the guest who was there before.
                showCardAvatar(*text, nullptr);
                break;
            case RoomKind::CARD: {
                const CharacterCard* resident = CharacterSystem::instance->getById(room.residentId);
                // The name is filled in although the text stays hidden: `showCardAvatar` draws a
                // portrait only when the string is not empty.
                text->setString(resident ? resident->name : "");
                text->setVisible(false);
                showCardAvatar(*text, resident);
                break;
            }
            case RoomKind::NPC: {
                // For an NPC the resident's id is a key of the template map, not a card id. An id
                // that is not found gives an empty name.
                const auto found = Npc::npcTemplateMap.find(room.residentId);
                text->setString(found == Npc::npcTemplateMap.end() ? "" : found->second.name);
                text->setVisible(true);
                // An NPC is shown by name, so a portrait left by an earlier card must go.
                if (Node* parent = text->parent()) {
                    parent->removeChildByTag(kAvatarTag);
                }
                break;
            }
            case RoomKind::LOCKED: break;
        }
    }
}

void HouseWindow::showCardAvatar(ui::Text& text, const CharacterCard* card) {
    Node* parent = text.parent();
    if (!parent) {
        return;
    }
    // The old portrait is removed before the test, so a room without a card ends up without one.
    parent->removeChildByTag(kAvatarTag);
    if (!text.string().empty() && card) {
        auto& avatar = addAt<ui::Image>(*parent, text.position(), kCenter, card->avatarFrame);
        avatar.setScale(kAvatarScale);
        avatar.setTag(kAvatarTag);
    }
}

void HouseWindow::updateHouseText() {
    // Bounded by both lists, because the event may arrive when there are no rows, as in the panel
    // without houses.
    for (std::size_t i = 0; i < rowCounts_.size() && i < houses_.size(); ++i) {
        if (rowCounts_[i] && houses_[i]) {
            fillCount(*rowCounts_[i], *houses_[i]);
        }
    }
}

void HouseWindow::houseCallBack(int index, TouchPhase phase) {
    // The selected row does not react. Without houses `selected_` is still -1, so no row is
    // excluded there.
    if (index == selected_ || index >= std::ssize(rowNames_) || !rowNames_[static_cast<std::size_t>(index)]) {
        return;
    }
    ui::Text& name = *rowNames_[static_cast<std::size_t>(index)];
    switch (phase) {
        // The name grows while pressed; both ways of ending the touch must set it back to 1.
        case TouchPhase::Began: name.setScale(1.2f); break;
        case TouchPhase::Cancelled: name.setScale(1); break;
        case TouchPhase::Ended:
            name.setScale(1);
            if (houses_.empty()) {
                // The houses to come: only the highlight and the name move.
                widget<Node>("select_house").setY(scroll().innerSize().height - kRowStep * static_cast<float>(index));
                setText("text_no", name.string());
            } else {
                updateHouseInfo(index);
            }
            break;
        default: break;
    }
}

// Decides whether a move into the room is stopped. Some refusals are silent: a room the house
// lacks and one held by an NPC return true without a message. The checks on the card to be moved
// come first, so their message wins when several reasons apply.
bool HouseWindow::refuse(int room) {
    const CharacterCard* mine = card();
    const House* house = selectedHouse_.get();
    // The screen can have more room images than the house has rooms, so the index is tested
    // against the house before the room is read.
    const HouseRoom* chosen =
        house && room < house->roomCount ? &house->rooms.at(static_cast<std::size_t>(room)) : nullptr;
    const CharacterCard* occupant =
        chosen && chosen->kind == RoomKind::CARD ? CharacterSystem::instance->getById(chosen->residentId) : nullptr;
    const CharacterCard* current = CharacterSystem::instance->getCurrentCard();
    // Puts the tip on this window itself, as a child.
    const auto tell = [this](const char* text) { addChild(TipErrorView::create(text).get()); };
    if (mine && mine == current) {
        if (auto* tip = UIViewMgr::getInstance()->showView<TipErrorView>(UINAME::TipError)) {
            tip->setText("text_tip", "正在使用中的角色不能退房！");
        }
        return true;
    }
    // Neither the card that moves nor the one it would replace may be in the playing squad. Empty
    // places in the squad are null and are skipped, so they cannot match a missing card.
    if (const Squad* squad = playingSquad()) {
        for (const CharacterCard* member : squad->cards) {
            if (member && member == mine) {
                tell("卡牌正在当前队伍！");
                return true;
            }
            if (member && member == occupant) {
                tell("即将更换的卡牌正在当前队伍！");
                return true;
            }
        }
    }
    // A room that the house does not have is never addressed.
    if (!chosen) {
        return true;
    }
    if (chosen->kind == RoomKind::FREE || !occupant) {
        // A free room gives false and the move goes on. So does a card's room whose resident can
        // no longer be found, while a room held by an NPC is refused.
        return chosen->kind == RoomKind::NPC;
    }
    if (occupant == current) {
        tell("当前卡牌不能更换！");
        return true;
    }
    if (occupant->isBusy()) {
        tell("卡牌正在工作中！");
        return true;
    }
    return false;
}

void HouseWindow::roomCallBack(int room) {
    // Past this point the selected house exists and has the room, since `refuse` returns true
    // otherwise.
    if (refuse(room)) {
        return;
    }
    if (auto* replace = UIViewMgr::getInstance()->showView<ReplaceView>(UINAME::Replace)) {
        replace->setData(card(), selectedHouse_.get(), room);
    }
}

}  // namespace kyv
