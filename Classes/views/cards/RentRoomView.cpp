#include "views/cards/RentRoomView.h"

#include "core/MainGame.h"
#include "engine/ui/Text.h"
#include "foundation/ui/UIViewMgr.h"
#include "systems/cards/CharacterSystem.h"
#include "views/cards/HotelView.h"
#include "world/objects/buildings/Hotel.h"

namespace kyv {
namespace {
constexpr Color kRefusal{174, 77, 77};

/// How wide `text` runs in the style of `like`.
float widthIn(const ui::Text& like, std::string_view text) {
    const Ref<ui::Text> probe = make<ui::Text>(text);
    probe->setStyle(like.style());
    return probe->textSize().width;
}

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
    placeCoin();
    updateBtn(dailyPrice());
}

void RentRoomView::chooseDays(int days) {
    const int cost = dailyPrice() * days;
    setText("warningT", fmt::format("花费        ×{}", cost));
    placeCoin();
    widget("selectImg").setPosition(widget(fmt::format("t{}", days - 1)).position());
    days_ = days;
    updateBtn(cost);
}

// The cost leaves four blanks for the coin at first and eight once days are chosen; the coin stands in their middle
// either way, so that it keeps to the word and the sign on both sides.
void RentRoomView::placeCoin() {
    const auto& cost = widget<ui::Text>("warningT");
    const std::string& line = cost.string();
    const std::size_t first = line.find(' ');
    if (first == std::string::npos) {
        return;
    }
    const std::size_t end = line.find_first_not_of(' ', first);
    const float left = cost.x() - cost.anchor().x * cost.size().width;
    const float middle = (widthIn(cost, line.substr(0, first)) + widthIn(cost, line.substr(0, end))) / 2;
    widget("coinImg").setX(left + middle);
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
