#pragma once

#include <map>

#include "foundation/ui/BaseView.h"
#include "systems/items/Item.h"

namespace kyv {

class Building;
class CharacterCard;
struct CraftRecipe;

/// Upgrades a placed building, or repairs a ruin, through its upgrade recipe. The opener shows view 56, then calls
/// `getCraftRecipe` and `initdata`; the worker choice calls `getCurrentCard` and then `finishBulid`. Main thread.
class BulidUpgradeView : public BaseView {
public:
    ~BulidUpgradeView() override;

    static Ref<BulidUpgradeView> create();

    void getCraftRecipe(const CraftRecipe* recipe, Building* target);
    void initdata();
    void initBuilding();
    void initbackpack();
    void setGroupItem();
    void updataBuildBtn(bool resourcesOk);
    void bulidUp();
    /// Null is the tool worker.
    void getCurrentCard(CharacterCard* card);
    void finishBulid();

    void guideBuildStartHandle();
    /// Fewer than 12 characters.
    static bool findstring(std::string_view text);

    /// Read by the view manager when the panel hides.
    Weak<Building> building;

protected:
    void initUI() override;
    void bindEvents() override;

private:
    /// A card sleeps in a bed of the home or mansion that would be upgraded.
    bool bedInUse() const;
    void tapMaterial(ui::Image& background, int itemId);

    ui::Widget* frame_ = nullptr;
    /// Recipes outlast the views.
    const CraftRecipe* recipe_ = nullptr;
    Item product_;
    /// 0 for the tool worker: the character model may replace its cards while the panel is open.
    int chosenCardId_ = 0;
    std::map<int, int> backpackTotals_;
    bool resourcesOk_ = false;
    Weak<Node> openTip_;
};

}  // namespace kyv
