#pragma once

#include "foundation/ui/BaseView.h"

namespace kyv {

struct DispatchEntrust;
struct ReWard;

/// What an order pays, kind by kind, as the board and its cells draw it: copper, town experience, jade, favour for
/// cards and for NPCs, then goods. Kinds worth nothing are left out; goods always show.
struct RewardPart {
    std::string picture;
    int amount = 0;
    /// For the source tip: the item id, or the negative id of a currency.
    int tipId = 0;
    bool isGoods = false;
    bool isFavour = false;
};
std::vector<RewardPart> rewardParts(const ReWard& reward);

/// One cell of the order board: who placed the order and what it pays. The board listens on "itemframe". Main thread.
class DispatchItem : public BaseView {
public:
    static Ref<DispatchItem> create();

    void setData(const DispatchEntrust& entrust);
    ui::Image& frame() { return *frame_; }

protected:
    void initUI() override;

private:
    ui::Text* name_ = nullptr;
    ui::Image* frame_ = nullptr;
};

}  // namespace kyv
