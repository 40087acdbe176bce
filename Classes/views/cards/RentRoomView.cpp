#include "views/cards/RentRoomView.h"

#include "core/MainGame.h"
#include "foundation/ui/UIViewMgr.h"
#include "systems/cards/CharacterSystem.h"
#include "views/cards/HotelView.h"
#include "world/objects/buildings/Hotel.h"

namespace kyv {
namespace {
constexpr Color kRefusal{174, 77, 77};

Hotel* openHotel() {
    auto* view = UIViewMgr::getInstance()->getView<HotelView>(UINAME::Hotel);
    return view ? view->hotel() : nullptr;
}
}  // namespace

Ref<RentRoomView> RentRoomView::create() { return createView<RentRoomView>("game/vudize/HotelCheckInDayView.csb"); }

void RentRoomView::initUI() { adaptiveMaskLayer("hidebg"); }

void RentRoomView::bindEvents() {
    for (int k = 0; k < kMostDays; ++k) {
        onRelease(fmt::format("t{}", k), [this, k] { chooseDays(k + 1); });
    }
    onTap("yesBtn", [this] { rent(); });
    onRelease("hidebg", [this] { close(); });
}

int RentRoomView::dailyPrice() {
    const Hotel* hotel = openHotel();
    return hotel ? hotel->rentPerDay : 0;
}

void RentRoomView::initData(CharacterCard* card, int room) {
    cardId_ = card ? card->id : 0;
    room_ = room;
    setText("warningT", fmt::format("花费    ×{}", dailyPrice()));
    updateBtn(dailyPrice());
}

void RentRoomView::chooseDays(int days) {
    const int cost = dailyPrice() * days;
    setText("warningT", fmt::format("花费        ×{}", cost));
    widget("selectImg").setPosition(widget(fmt::format("t{}", days - 1)).position());
    days_ = days;
    updateBtn(cost);
}

void RentRoomView::updateBtn(int cost) {
    canPay_ = MainGame::instance->getMoney() >= cost;
    widget<ui::Text>("warningT").setTextColor(canPay_ ? kBlack : kRefusal);
    setPicture("yesBtn", canPay_ ? "ui/newCardView/greenBtn.png" : "ui/newCardView/greyBtn.png");
}

void RentRoomView::rent() {
    Hotel* hotel = openHotel();
    CharacterCard* card = CharacterSystem::instance->getById(cardId_);
    // Without the hotel's own view there is no hotel to rent from.
    if (!canPay_ || !hotel || !card) {
        return;
    }
    hotel->rentRoom(room_, days_);
    hotel->setCard(card, room_, true);
    if (auto* view = UIViewMgr::getInstance()->getView<HotelView>(UINAME::Hotel)) {
        view->updateHotel();
    }
    close();
}

}  // namespace kyv
