#pragma once

#include <vector>

#include "foundation/ui/BaseView.h"
#include "systems/game/BillboardExchange.h"

namespace kyv {

class Building;
struct CraftRecipe;

/// The bulletin board's exchange side (view 50): the server's offers, each giving items for items. Main thread.
class ShowBoardTradeView : public BaseView {
public:
    static Ref<ShowBoardTradeView> create();
    ~ShowBoardTradeView() override;

    void getData(int itemId, const CraftRecipe* recipe, Building* building);
    void initData();
    void updataItem();
    void setItem(int index);
    void checkUpGradeVisiable();

    void upGrade();
    void exChange(int index);

    const std::vector<BillboardExchange>& offers() const { return offers_; }
    int shownOffers() const { return shown_; }

protected:
    void initUI() override;

private:
    int itemId_ = -1;
    const CraftRecipe* recipe_ = nullptr;
    Weak<Building> building_;
    std::vector<BillboardExchange> offers_;
    int shown_ = 0;
};

}  // namespace kyv
