#pragma once

#include <array>

#include "foundation/ui/BaseView.h"

namespace kyv {

class CharacterCard;
class Hotel;

/// The hotel's four rooms, their guests and the days that each rental has left. A free room's tap lists the cards
/// that could stay. Main thread.
class HotelView : public BaseView {
public:
    static constexpr int kRooms = 4;
    static constexpr std::array kDayNumerals = {"壹", "贰", "叁", "肆", "伍", "陆", "柒"};

    static Ref<HotelView> create();

    void initData(Hotel* hotel);
    void updateHotel();
    Hotel* hotel() const { return hotel_.get(); }

protected:
    void initUI() override;
    void bindEvents() override;

private:
    void showBadge(int room, std::int64_t expiry);

    Weak<Hotel> hotel_;
};

/// One card of the hotel's card list. Main thread.
class HotelAvatarNode : public BaseView {
public:
    static Ref<HotelAvatarNode> create();

    void setData(const CharacterCard& card);
};

/// Every owned card, highest level first; one without a home can be chosen for the room. Main thread.
class CheckInHotelView : public BaseView {
public:
    static Ref<CheckInHotelView> create();

    void initData(int room);

protected:
    void initUI() override;
    void bindEvents() override;

private:
    void choose(int cardId);

    int room_ = -1;
};

}  // namespace kyv
