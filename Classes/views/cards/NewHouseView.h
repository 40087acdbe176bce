#pragma once

#include <functional>
#include <vector>

#include "foundation/ui/BaseView.h"

namespace engine::ui {
class ScrollView;
}

namespace kyv {

class CharacterCard;
class Hotel;
class House;

/// One row of the house list. Main thread.
class HouseNode : public BaseView {
public:
    static Ref<HouseNode> create();

    /// A house the player does not have yet: its name only.
    void setData(int houseItemId);
    void setData(const House& house);
    void resetBg(bool selected);
};

/// Where a card lives: the player's houses, the rooms of the one chosen, and the way to the hotel. A tap on a room
/// opens the check-in, check-out or replacement confirmation. Main thread.
class NewHouseView : public BaseView {
public:
    static Ref<NewHouseView> create();

    void initData(CharacterCard* card);
    void initHouse();
    void initHotel();
    void setCurrentHouse(int houseItemId);
    void setPersonData();
    /// Shows the first refusal that applies; true when there is none.
    bool checkCard(const CharacterCard* roomCard);

    const std::vector<Weak<House>>& houses() const { return houses_; }

protected:
    void initUI() override;
    void bindEvents() override;

private:
    struct Row {
        Weak<HouseNode> node;
        Weak<House> house;
        int houseItemId = 0;
    };

    ui::ScrollView& scroll();
    CharacterCard* card() const;
    void addRow(int index, float top, const Weak<House>& house, int houseItemId);
    void selectRow(int index);
    /// True when it opened the confirmation.
    bool tapRoom(int slot);
    void refresh();
    void backToCard();

    int cardId_ = 0;
    std::vector<Weak<House>> houses_;
    Weak<Hotel> hotel_;
    Weak<House> currentHouse_;
    std::vector<Row> rows_;
    int selectedRow_ = -1;
    int homeRow_ = -1;
    Weak<House> homeHouse_;
};

}  // namespace kyv
