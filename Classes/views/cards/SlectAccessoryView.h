#pragma once

#include <vector>

#include "foundation/ui/BaseView.h"
#include "views/common/CellGrid.h"
#include "views/common/KeptItem.h"

namespace kyv {

class AccessoryItem;
class CharacterCard;

/// A small pop-up of the accessories in the backpack: a touch puts one on the given card and closes it. The grid is
/// built before the card is known. Main thread.
class SlectAccessoryView : public BaseView {
public:
    static constexpr int kColumns = 3;

    SlectAccessoryView();
    ~SlectAccessoryView() override;
    static Ref<SlectAccessoryView> create();

    /// None when the player owns no such card; then only the close area acts.
    void getData(int cardId);
    void initBackpack();

    const std::vector<KeptItem>& entries() const { return entries_; }
    const std::vector<Ref<AccessoryItem>>& cells() const { return cells_; }

protected:
    void initUI() override;
    void bindEvents() override;

private:
    void pick(int index);

    int cardId_ = 0;
    std::vector<KeptItem> entries_;
    std::vector<Ref<AccessoryItem>> cells_;
    Ref<Node> areas_;
    CellGrid grid_;
};

}  // namespace kyv
