#pragma once

#include "foundation/ui/BaseView.h"

namespace kyv {

struct MutualMarketGoods;
struct NightMarketGoods;

/// Goods on a stall of the player market or of the night market. It hangs from its position and takes no touches.
/// Main thread.
class MutualMarketOnLineItem : public BaseView {
public:
    static Ref<MutualMarketOnLineItem> create();

    /// A place on the player's own stall; null for an empty one.
    void setData(const MutualMarketGoods* goods);
    /// What is left of a listing on a visited stall.
    void setByData(const MutualMarketGoods& goods);
    void setNightData(const NightMarketGoods& goods);

private:
    void show(std::string_view name, std::string_view picture, int amount, std::int64_t price);
    void setOccupied(bool occupied);
};

}  // namespace kyv
