#pragma once

#include <vector>

#include "engine/ui/Layout.h"
#include "foundation/ui/BaseView.h"

namespace engine::ui {
class Button;
}

namespace kyv {

class CharacterCard;
class Hotel;
class House;

/// The older stay pop-up: one to seven days in one room of the hotel, its cost, and the rent with the move. Only a
/// room tile makes it, and it is not registered with the view manager. Main thread.
class SelectHotelView : public BaseView {
public:
    static constexpr int kMostDays = 7;

    /// Its node name is the room, as a decimal number.
    static Ref<SelectHotelView> create(Hotel* hotel, CharacterCard* card, int room);
    SelectHotelView(Hotel* hotel, CharacterCard* card, int room);

    void dayBtnCallBack(int days);
    void confirmBtnCallBack();

    int days() const { return days_; }
    bool canConfirm() const;

protected:
    void initUI() override;
    void bindEvents() override;

private:
    CharacterCard* card() const;
    bool shouldRefuse() const;

    Weak<Hotel> hotel_;
    int cardId_ = 0;
    int days_ = 0;
    int dailyPrice_ = 0;
    std::vector<Weak<ui::Button>> dayButtons_;
};

/// One hotel room with its guest and the card that could stay there. No screen lays these out. Main thread.
class HotelLayout : public ui::Layout {
public:
    static Ref<HotelLayout> create(CharacterCard* card, House* house, int room);

    void initUI();
    void setTextString();
    /// The pop-up goes to the node that the tile's parent carries as its user data.
    void TouchCallBack(const Touch& touch);

    ui::Text& timeLabel() { return *timeLabel_; }
    ui::Text& nameText() { return *nameText_; }
    ui::Text& residentText() { return *residentText_; }

private:
    int cardId_ = 0;
    Weak<House> house_;
    int room_ = 0;
    Ref<ui::Text> timeLabel_;
    Ref<ui::Text> nameText_;
    Ref<ui::Text> residentText_;
};

}  // namespace kyv
