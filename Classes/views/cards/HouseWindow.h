#pragma once

#include <vector>

#include "foundation/ui/BaseView.h"

namespace engine::ui {
class RichText;
class ScrollView;
}  // namespace engine::ui

namespace kyv {

class CharacterCard;
class Hotel;
class House;

/// The older living screen: the houses of every loaded map, the rooms of the chosen one, and how full the hotel is.
/// A tap on a room opens the older confirmation of a move. Only the older card screen opens it. Main thread.
class HouseWindow : public BaseView {
public:
    static constexpr int kRoomImages = 4;

    static Ref<HouseWindow> create();
    ~HouseWindow() override;

    void setCurrCard(CharacterCard* card);
    void initData();
    /// The panel that a player without houses sees.
    void hideView();
    void addHouseList();
    void addHouseRoomsText(float top);
    void setScroll();
    void initHotelText();
    void initFourRoomList();
    void updateHotelRoomText();
    void updateHouseInfo(int index);
    void houseToTwoRoom();
    void houseToThreeRoom();
    void houseToFourRoom();
    void updateRoomInfo();
    void showCardAvatar(ui::Text& text, const CharacterCard* card);
    void updateHouseText();

    int selectedIndex() const { return selected_; }
    const std::vector<Weak<House>>& houses() const { return houses_; }

protected:
    void initUI() override;
    void bindEvents() override;

private:
    ui::ScrollView& scroll();
    CharacterCard* card() const;
    /// One row's touch area, icon and name; `i` is its tag.
    ui::Text& addRow(int i, float top, const std::string& name, float nameX);
    void houseCallBack(int index, TouchPhase phase);
    void roomCallBack(int room);
    /// True when a refusal was shown.
    bool refuse(int room);
    void fillCount(ui::RichText& count, const House& house);
    void hideHotel();

    int cardId_ = 0;
    std::vector<Weak<House>> houses_;
    Weak<Hotel> hotel_;
    int selected_ = -1;
    Weak<House> selectedHouse_;
    std::vector<Weak<ui::Text>> rowNames_;
    std::vector<Weak<ui::RichText>> rowCounts_;
    std::vector<Weak<ui::Text>> hotelTexts_;
    std::vector<Weak<ui::Image>> roomImages_;
    std::vector<Weak<ui::Text>> roomTexts_;
    std::vector<Weak<Node>> roomCovers_;
};

}  // namespace kyv
