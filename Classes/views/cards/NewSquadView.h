#pragma once

#include <vector>

#include "foundation/ui/BaseView.h"

namespace kyv {

class SquadCardNode;
struct Squad;

/// The player's squads, one at a time: its three slots, browsing, adding, breaking up, making it the active squad,
/// and the card picker for a slot or for the whole squad. The squads themselves are the card model's. Main thread.
class NewSquadView : public BaseView {
public:
    static constexpr int kMaxSquads = 10;

    static Ref<NewSquadView> create();

    /// Shows the active squad, or the guest squad during a visit.
    void initData();
    /// Shows the squad at that index.
    void initData(int squadIndex);
    /// 1 when a card with that id is in one of the squad's slots, 2 otherwise.
    static int checkSquad(int cardId, const Squad* squad);

    void addSquad();
    void deleteSquad();
    /// The picker for the whole squad.
    void fast();
    void setCurrent();
    void leftBtn();
    void rightBtn();
    /// Opens or closes the list of squad names.
    void renameBtn();

    int shownIndex() const { return shownIndex_; }
    /// Null when the squads have changed under the screen.
    Squad* shownSquad() const;

protected:
    void initUI() override;
    void bindEvents() override;

private:
    void show(int index, bool rebuildNumerals);
    void createSquadIndexText(int index);
    void updateSquadIndexText(int index);
    void updateBtn();
    void showSlots();
    void createSelectNode(SquadCardNode& panel, int slot);
    void updateSelectIcon(int slot);
    void createMask();
    void openPicker(int slot);
    void closeDropDownList();
    /// Whether the shown squad may not be broken up or made active: the active one, or the guest squad.
    bool isShownActive() const;

    int shownIndex_ = 0;
    bool dropDownOpen_ = false;
    Weak<SquadCardNode> highlighted_;
    std::vector<Ref<ui::Text>> numerals_;
};

}  // namespace kyv
