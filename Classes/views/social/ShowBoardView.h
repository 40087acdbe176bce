#pragma once

#include "foundation/ui/BaseView.h"

namespace kyv {

class Building;
struct CraftRecipe;

/// The bulletin board. Main thread.
class ShowBoardView : public BaseView {
public:
    void getBuildid(int itemId, const CraftRecipe* recipe, Building* building);
    void getInvited(int buildingId, int mapId);
    void initData();
};

}  // namespace kyv
