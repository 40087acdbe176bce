#pragma once

#include "foundation/ui/BaseView.h"

namespace kyv {

class CharacterCard;
class House;

/// What the two confirmations of a move share: the card, the room, and the resident that makes way. Main thread.
class RoomMoveView : public BaseView {
public:
    /// Chooses the mode by what the room holds, and shows its question.
    virtual void setData(CharacterCard* card, House* house, int room) = 0;
    bool isQuitting() const { return quitting_; }

protected:
    CharacterCard* card() const;
    /// The card in the room, or null.
    CharacterCard* resident() const;
    /// Leaves the room and then carries out the mode.
    void confirm();
    /// The resident leaves every squad, the squads are saved, and it checks out.
    void evictResident();
    virtual void cardReplaceCallBack() = 0;
    virtual void tellOthers() = 0;

    void keep(CharacterCard* card, House* house, int room);

    int cardId_ = 0;
    Weak<House> house_;
    int room_ = -1;
    bool quitting_ = false;
};

/// Confirms a move chosen in the house choice: into the chosen room, out of it, or in place of its resident. Main
/// thread.
class CheckInHouseView : public RoomMoveView {
public:
    static Ref<CheckInHouseView> create();

    void setData(CharacterCard* card, House* house, int room) override;
    void cardLiving();
    void cardQuit();
    void replaceLiving();
    void cardReplaceCallBack() override;

protected:
    void initUI() override;
    void bindEvents() override;
    void tellOthers() override;
};

/// The older screen's confirmation. Unlike its twin it seats the card in the house's first free room. Main thread.
class ReplaceView : public RoomMoveView {
public:
    static Ref<ReplaceView> create();

    void setData(CharacterCard* card, House* house, int room) override;
    void cardLiving();
    void cardQuit();
    void replaceLiving();
    void cardReplaceCallBack() override;

protected:
    void initUI() override;
    void bindEvents() override;
    void tellOthers() override;
};

}  // namespace kyv
