#pragma once

#include "foundation/ui/BaseView.h"

namespace kyv {

/// A cost cell: a picture on its background with "×%d" under it, red while the player has less than that. It hangs
/// from its position, its middle there. Owners fill it once. Main thread.
class CollectionDetailNode : public BaseView {
public:
    static Ref<CollectionDetailNode> create();

    void setData(int itemId, int amount);
    /// Copper.
    void setMoney(int amount);
    /// The picture alone.
    void setMine(int itemId);
    /// Replaces a picture that the cell has; one without stays without.
    void resetMine(int itemId);

protected:
    void initUI() override;

private:
    void showPicture(std::string_view frame, float scale, float lift);
    void showAmount(int amount, int held);
};

}  // namespace kyv
