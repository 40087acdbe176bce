#pragma once

#include <vector>

#include "foundation/ui/BaseView.h"

namespace kyv {

class Bed;
class SquadCardAvatarNode;

/// Puts cards to bed: the bed's rate and places, and the tired cards that live in a house, of which the player picks
/// as many as there are free places. Main thread.
class BedRecoverView : public BaseView {
public:
    static constexpr int kColumns = 5;

    static Ref<BedRecoverView> create();

    /// Shows the bed and its cards afresh, without picks.
    void getData(Bed* bed);
    /// Puts the picked cards to bed, in the order picked, and shows the bed again.
    void yes();
    /// Dims every awake card that is not picked, or shows them all unpicked.
    void resetNodeMask(bool masked);

    int placeCount = 0;
    int sleepingCount = 0;
    const std::vector<Ref<SquadCardAvatarNode>>& selectedNodes() const { return selected_; }
    const std::vector<Ref<SquadCardAvatarNode>>& freeNodes() const { return free_; }

protected:
    void bindEvents() override;

private:
    void showCards();
    void tapCard(const Ref<SquadCardAvatarNode>& node);
    bool isFull() const;

    /// The bed can go with its map at any frame.
    Weak<Bed> bed_;
    std::vector<Ref<SquadCardAvatarNode>> selected_;
    std::vector<Ref<SquadCardAvatarNode>> free_;
};

}  // namespace kyv
