/*
 * Lets the player rent one hotel room for a card: a day button sets the length and the cost text,
 * and the confirm button rents, moves the card and announces the change. The pop-up keeps the
 * hotel weakly and the card by id, so both are looked up again before use and may be gone by then.
 * The room number travels as the node's name and is parsed back where it is needed. The tile class
 * opens the pop-up on a node found through its parent's user data, and its texts are filled by a
 * separate call after creation.
 */
#include "views/cards/SelectHotelView.h"

#include "core/MainGame.h"
#include "engine/ui/Controls.h"
#include "foundation/Fields.h"
#include "foundation/events/EventMgr.h"
#include "foundation/events/EventNames.h"
#include "foundation/ui/Placing.h"
#include "systems/cards/CharacterSystem.h"
#include "views/cards/Housing.h"
#include "world/objects/buildings/Hotel.h"

namespace kyv {
namespace {

constexpr Size kDayButton{46, 36};
constexpr float kDayStep = 22.5f;
constexpr float kDayRow = 230;
constexpr float kDayFontSize = 20;
constexpr Color kRefused{255, 0, 0};

constexpr Size kTileArea{250, 250};
constexpr Color kTileColour{232, 213, 168};
constexpr float kTileFontSize = 20;

}  // namespace

Ref<SelectHotelView> SelectHotelView::create(Hotel* hotel, CharacterCard* card, int room) {
    return createView<SelectHotelView>("game/vudize/SelectHotelView.csb", {}, hotel, card, room);
}

// The daily price is copied once, so the cost text and canConfirm work from the same figure for as
// long as the pop-up is open. Without a hotel it is 0.
SelectHotelView::SelectHotelView(Hotel* hotel, CharacterCard* card, int room)
    : hotel_(hotel), cardId_(card ? card->id : 0), dailyPrice_(hotel ? hotel->rentPerDay : 0) {
    // shouldRefuse and confirmBtnCallBack read the room back from this name, so renaming the node
    // would change the room that is rented. A negative room such as -1 falls outside the parsed
    // range and is refused.
    setName(std::to_string(room));
}

CharacterCard* SelectHotelView::card() const { return CharacterSystem::instance->getById(cardId_); }

// Decides once, while the UI is built, whether confirming is possible at all. A hotel or card that
// no longer exists counts as a refusal.
bool SelectHotelView::shouldRefuse() const {
    const Hotel* hotel = hotel_.get();
    const CharacterCard* mine = card();
    if (!hotel || !mine) {
        return true;
    }
    // With 8 rooms, names "0" to "7" give a room and anything else gives an empty result. The test
    // for that comes first in roomTaken, so the lookups after it can dereference the value.
    const std::optional<int> room = parseIntInRange(name(), 0, hotel->roomCount - 1);
    // The tile's own room must be free too, since the card is seated there.
    const bool roomTaken = !room || hotel->rooms.at(static_cast<std::size_t>(*room)).kind == RoomKind::CARD ||
                           hotel->rooms.at(static_cast<std::size_t>(*room)).kind == RoomKind::NPC;
    // A card that already lives in this hotel is refused as well, even when other rooms are free.
    const bool full = hotel->residentCount == hotel->roomCount || mine->getHouse() == hotel || roomTaken;
    return full || fillsSlotOf(playingSquad(), mine);
}

void SelectHotelView::initUI() {
    adaptiveMaskLayer("panel_box");
    Node& panel = widget<Node>("panel_hotel");
    for (int d = 1; d <= kMostDays; ++d) {
        // The gap before each button is 22.5 and a button is 46 wide, so day 1 starts at 22.5, day
        // 2 at 91 and day 7 at 433.5. A change to the button size or to kMostDays shifts the right
        // end of the row, now 479.5.
        const float x = kDayStep * static_cast<float>(d) + kDayButton.width * static_cast<float>(d - 1);
        auto& button = addAt<ui::Button>(panel, {x, kDayRow}, kLeftMiddle, "theme/secondary");
        button.setSize(kDayButton);
        button.setName(std::to_string(d));
        button.setTitle(fmt::format("{}天", d));
        button.title().setFontSize(kDayFontSize);
        button.title().setTextColor(kBlack);
        // The lambda holds its own copy of d, since the loop variable is gone by the time of a
        // touch.
        button.setTouchHandler([this, d](ui::Widget&, const Touch&) { dayBtnCallBack(d); });
        dayButtons_.emplace_back(&button);
    }
    if (shouldRefuse()) {
        auto& confirm = widget<ui::Button>("btn_queding");
        confirm.setTouchEnabled(false);
        confirm.setTitle("no");
        confirm.title().setTextColor(kRefused);
    }
}

void SelectHotelView::bindEvents() {
    widget("panel_box").setTouchHandler([this](ui::Widget&, const Touch&) { removeFromParent(); });
    widget("btn_queding").setTouchHandler([this](ui::Widget&, const Touch& touch) {
        if (touch.phase == TouchPhase::Ended) {
            confirmBtnCallBack();
        }
    });
}

// Records the choice and shows its price: 3 days at 30 a day show 90. The purse is not checked
// here but in canConfirm.
void SelectHotelView::dayBtnCallBack(int days) {
    days_ = days;
    setText("text_money", fmt::format("花费的金钱：{}", days_ * dailyPrice_));
}

// days_ is 0 until a day button is pressed, so confirming without a choice does nothing. A purse
// that holds exactly the cost is enough.
bool SelectHotelView::canConfirm() const { return days_ != 0 && MainGame::instance->getMoney() >= days_ * dailyPrice_; }

void SelectHotelView::confirmBtnCallBack() {
    Hotel* hotel = hotel_.get();
    CharacterCard* mine = card();
    const std::optional<int> room = hotel ? parseIntInRange(name(), 0, hotel->roomCount - 1) : std::nullopt;
    // Nothing is rented that the purse cannot pay.
    if (!canConfirm() || !hotel || !mine || !room) {
        return;
    }
    // Every check is done by now, so an early return above leaves hotel, card and old house
    // untouched.
    hotel->rentRoom(*room, days_);
    // The stay is in the tile's room; the old house is left on the client only, as a move into the first free room
    // would leave it.
    if (House* old = mine->getHouse()) {
        old->removeCard(mine, false);
    }
    hotel->setCard(mine, *room, true);
    // Sent after the move, so that listeners which read the houses find the card in its new room.
    EventMgr::getInstance()->sendEvent(GameCustomEvent::UPDATE_HOUSE_BTN);
    EventMgr::getInstance()->sendEvent(GameCustomEvent::UPDATE_HOTEL_DATA);
    // Comes last because leaving the parent may destroy this view, and no member may be used after
    // that.
    removeFromParent();
}

// Builds the tile with its labels still empty; setTextString fills them from the room's current
// state. initUI runs here, and a second call would add another set of labels.
Ref<HotelLayout> HotelLayout::create(CharacterCard* card, House* house, int room) {
    Ref<HotelLayout> tile = make<HotelLayout>();
    tile->cardId_ = card ? card->id : 0;
    tile->house_ = house;
    tile->room_ = room;
    tile->initUI();
    return tile;
}

void HotelLayout::initUI() {
    setSize(kTileArea);
    setAnchor({0, 0});
    setBackgroundColor(kTileColour);
    setTouchEnabled(true);
    const auto text = [this](Vec2 at, Vec2 anchor) {
        auto& made = addAt<ui::Text>(*this, at, anchor);
        made.setFontSize(kTileFontSize);
        made.setTextColor(kBlack);
        return Ref<ui::Text>(&made);
    };
    timeLabel_ = text({140, 20}, kLeftMiddle);
    nameText_ = text({10, 20}, kLeftMiddle);
    residentText_ = text({125, 230}, kCenter);
    setTouchHandler([this](ui::Widget&, const Touch& touch) { TouchCallBack(touch); });
}

// Can be called again whenever the room changes. A vanished house or a room number outside 0 to
// roomCount - 1 leaves the texts as they were, as does a room of townsfolk.
void HotelLayout::setTextString() {
    const House* house = house_.get();
    if (!house || room_ < 0 || room_ >= house->roomCount) {
        return;
    }
    const HouseRoom& room = house->rooms.at(static_cast<std::size_t>(room_));
    const CharacterCard* mine = CharacterSystem::instance->getById(cardId_);
    switch (room.kind) {
        case RoomKind::LOCKED:
            timeLabel_->setString("");
            nameText_->setString("");
            residentText_->setString("");
            break;
        case RoomKind::CARD: {
            // The guest is the card in the room, while nameText_ names the tile's own card, the
            // one that could move in. A guest that is not found gives an empty text.
            const CharacterCard* resident = CharacterSystem::instance->getById(room.residentId);
            residentText_->setString(resident ? resident->name : "");
            timeLabel_->setString("剩余时间");
            nameText_->setString(mine ? mine->name : "");
            break;
        }
        case RoomKind::FREE:
            residentText_->setString("");
            timeLabel_->setString("剩余时间");
            nameText_->setString(mine ? mine->name : "");
            break;
        case RoomKind::NPC: break;
    }
}

void HotelLayout::TouchCallBack(const Touch& touch) {
    if (touch.phase != TouchPhase::Ended || !parent()) {
        return;
    }
    // The pointer form of any_cast gives null instead of throwing when the user data is empty or
    // of another type. The type must match exactly: a plain Node* stored there would not be found.
    auto* holder = std::any_cast<Weak<Node>>(&parent()->userData);
    // house_ may be any kind of house; one that is not a Hotel ends the touch here.
    auto* hotel = dynamic_cast<Hotel*>(house_.get());
    if (!holder || !holder->get() || !hotel) {
        return;
    }
    if (const Ref<SelectHotelView> stay =
            SelectHotelView::create(hotel, CharacterSystem::instance->getById(cardId_), room_)) {
        holder->get()->addChild(stay.get());
    }
}

}  // namespace kyv
