/*
 * Carries out a move into or out of a house room once the player has agreed to it. setData keeps
 * the card's id, the house and the room, then picks the question from what the room holds; the
 * move itself waits for confirm, which looks the card and the house up again. So setData has to
 * run before the buttons can move anyone. The two views share confirm and evictResident, and
 * differ in their texts, in how the card is seated and in the events they send.
 */
#include "views/cards/CheckInHouseView.h"

#include "foundation/events/EventMgr.h"
#include "foundation/events/EventNames.h"
#include "foundation/ui/UIViewMgr.h"
#include "systems/cards/CharacterSystem.h"
#include "world/objects/buildings/House.h"

namespace kyv {

CharacterCard* RoomMoveView::card() const { return CharacterSystem::instance->getById(cardId_); }

CharacterCard* RoomMoveView::resident() const {
    const House* house = house_.get();
    if (!house || room_ < 0 || room_ >= House::kMaxRooms) {
        return nullptr;
    }
    const HouseRoom& room = house->rooms.at(static_cast<std::size_t>(room_));
    return room.kind == RoomKind::CARD ? CharacterSystem::instance->getById(room.residentId) : nullptr;
}

// The card is kept by its id and the house weakly, so the dialog keeps neither alive and each use
// has to allow for one that is gone. A null card is kept as id 0.
void RoomMoveView::keep(CharacterCard* card, House* house, int room) {
    cardId_ = card ? card->id : 0;
    house_ = house;
    room_ = room;
}

// Does nothing when no card lives in the room, so a plain check-in can run it as well. Finding a
// resident also proves that house_ is still there for the last line.
void RoomMoveView::evictResident() {
    CharacterCard* leaving = resident();
    if (!leaving) {
        return;
    }
    CharacterSystem& cards = *CharacterSystem::instance;
    for (Squad* squad : cards.getAllSquads()) {
        // The slot is emptied, not erased, so the squad's other cards keep their places.
        if (const auto slot = std::ranges::find(squad->cards, leaving); slot != squad->cards.end()) {
            *slot = nullptr;
        }
    }
    cards.saveSquadList();
    house_->removeCard(leaving, true);
}

void RoomMoveView::confirm() {
    // Holds the view until the method ends, even if close() lets go of the last other reference.
    Ref<RoomMoveView> self(this);
    CharacterCard* mine = card();
    if (quitting_) {
        // The card may have left the room meanwhile; then no house changes.
        if (mine && resident() == mine) {
            house_->removeCard(mine, true);
        }
    } else if (mine && house_) {
        cardReplaceCallBack();
    }
    // Sent even when the card or the house was gone and nothing changed.
    tellOthers();
    close();
}

Ref<CheckInHouseView> CheckInHouseView::create() {
    return createView<CheckInHouseView>("game/vudize/checkInHouseView.csb");
}

void CheckInHouseView::initUI() { adaptiveMaskLayer("hideBg"); }

void CheckInHouseView::bindEvents() {
    // In this scene "noBtn" carries the move out and "yesBtn" calls it off.
    onRelease("noBtn", [this] { confirm(); });
    onRelease("yesBtn", [this] { close(); });
    onRelease("hideBg", [this] { close(); });
}

void CheckInHouseView::setData(CharacterCard* card, House* house, int room) {
    keep(card, house, room);
    if (!card || !house || room < 0 || room >= house->roomCount) {
        return;
    }
    const HouseRoom& chosen = house->rooms.at(static_cast<std::size_t>(room));
    if (chosen.kind == RoomKind::CARD) {
        // With card 12 given, a room where 12 lives asks about checking out, and a room where 30
        // lives asks about replacing 30.
        chosen.residentId == card->id ? cardQuit() : replaceLiving();
    } else if (chosen.kind == RoomKind::FREE) {
        cardLiving();
    }
}

void CheckInHouseView::cardLiving() {
    if (const CharacterCard* mine = card()) {
        setText("title", fmt::format("是否安排{}入住 ", mine->name));
    }
}

void CheckInHouseView::cardQuit() {
    // This flag, not the text, makes confirm remove the card instead of seating it.
    quitting_ = true;
    setText("nBtnName", "退住");
    if (const CharacterCard* mine = card()) {
        setText("title", fmt::format("是否安排{}退住", mine->name));
    }
}

void CheckInHouseView::replaceLiving() {
    const CharacterCard* mine = card();
    const CharacterCard* other = resident();
    if (mine && other) {
        setText("title", fmt::format("是否安排{}替换{}入住", mine->name, other->name));
    }
}

void CheckInHouseView::cardReplaceCallBack() {
    evictResident();
    CharacterCard* mine = card();
    // The card leaves its former room, be it in this house or another, before it is seated in the
    // new one. confirm has already checked that the card and the house exist.
    if (House* old = mine->getHouse()) {
        old->removeCard(mine, true);
    }
    house_->setCard(mine, room_, true);
}

void CheckInHouseView::tellOthers() { EventMgr::getInstance()->sendEvent(GameCustomEvent::UPDATE_HOUSE_VIEW); }

Ref<ReplaceView> ReplaceView::create() {
    // The check-out picture is the card screens'.
    return createView<ReplaceView>("game/vudize/replace.csb", {"plist/LivingUI.plist", "plist/vudizeUI.plist"});
}

void ReplaceView::initUI() {
    adaptiveMaskLayer("panel_box");
    // Without this a touch on the dialog itself could reach "panel_box" behind it, whose release
    // closes the view.
    widget("frame").setSwallowsTouches(true);
}

void ReplaceView::bindEvents() {
    onRelease("yes_btn", [this] { confirm(); });
    onRelease("no_btn", [this] { close(); });
    onRelease("panel_box", [this] { close(); });
}

void ReplaceView::setData(CharacterCard* card, House* house, int room) {
    keep(card, house, room);
    if (!card || !house || room < 0 || room >= house->roomCount) {
        return;
    }
    const HouseRoom& chosen = house->rooms.at(static_cast<std::size_t>(room));
    if (chosen.kind == RoomKind::FREE) {
        cardLiving();
    } else if (chosen.kind == RoomKind::CARD) {
        chosen.residentId == card->id ? cardQuit() : replaceLiving();
    }
}

void ReplaceView::cardLiving() {
    setText("text_title", "入住");
    if (const CharacterCard* mine = card()) {
        setText("text_content", fmt::format("（{} 将入住）", mine->name));
    }
}

void ReplaceView::cardQuit() {
    quitting_ = true;
    setText("text_title", "退住");
    if (const CharacterCard* mine = card()) {
        setText("text_content", fmt::format("（{} 将退住）", mine->name));
    }
    setPicture("yes_btn", "ui/vudizeUI/btn_quit.png");
}

void ReplaceView::replaceLiving() {
    setText("text_title", "替换入住");
    if (const CharacterCard* other = resident()) {
        setText("text_content", fmt::format("（{} 将退住）", other->name));
    }
}

// placeCard is given no room, so room_ only decides who has to leave. A card that already lives in
// this house checks out first, which frees its old room before a place is sought.
void ReplaceView::cardReplaceCallBack() {
    evictResident();
    CharacterCard* mine = card();
    if (mine->getHouse() == house_.get()) {
        house_->removeCard(mine, true);
    }
    house_->placeCard(mine);
}

void ReplaceView::tellOthers() {
    EventMgr::getInstance()->sendEvent(GameCustomEvent::UPDATE_HOUSE_BTN);
    EventMgr::getInstance()->sendEvent(GameCustomEvent::UPDATE_INN_PERSON_VIEW);
}

}  // namespace kyv
