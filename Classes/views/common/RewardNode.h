#pragma once

#include "foundation/ui/BaseView.h"

namespace kyv {

class Item;

/// A framed cell with one reward, hanging from the middle of its upper edge. It takes no touches. One setter fills a
/// new cell; an unknown item leaves it empty. Main thread.
class RewardNode : public BaseView {
public:
    static constexpr Size kSize{108, 109};

    static Ref<RewardNode> create();

    /// These three show a name.
    void setData(const Item* item);
    void setNewProduct(int itemId);
    void setAnimal(int animalId);

    /// These three show an amount.
    void setReward(int itemId, int amount);
    void setMoney(int amount);
    void setDiamond(int amount);

    /// Greys the icon.
    void receiveState();

protected:
    void initUI() override;

private:
    void showFramed(std::string_view icon, float scale, std::string_view frame);
    ui::Text& showName(std::string_view name);
};

}  // namespace kyv
