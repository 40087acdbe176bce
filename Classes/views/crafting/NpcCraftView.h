#pragma once

#include <vector>

#include "foundation/ui/BaseView.h"

namespace engine {
class Skeleton;
}

namespace kyv {

struct CraftRecipe;

/// The workshop of a townsperson: the NPC's recipes in a grid, the chosen one's product, materials, copper and time
/// for a count of 1 to 99. One button starts a craft, opens the speed-up while it runs, or collects it when it is
/// done. It keeps the job's task id, and `Weak`s of its tooltip and tip. Main thread.
class NpcCraftView : public BaseView {
public:
    static constexpr int kMaxCount = 99;

    struct Workshop {
        int npcId;
        int recipeType;
        std::string_view title;
        std::string_view frame;
    };
    /// Null for an NPC without a workshop.
    static const Workshop* workshopOf(int npcId);

    static Ref<NpcCraftView> create();

    void initData(int npcId);
    void updateData();
    void initShopData();
    void setCurrentData(const CraftRecipe* recipe);
    void createBuildSuccessNode();
    void updateNum();
    /// Follows a finger on the bar: the count is the share of its width, from 1 to 99.
    void moveBarHandler(Vec2 screen);
    void touchBarHandler(Vec2 screen);
    /// Opens the item's tooltip on the cell, or closes the one that is open. -1 is copper.
    void itemDesHandler(int itemId, Node& cell, Vec2 position);
    void recipeLayoutCallBack();

    void update(float dt) override;

    int count() const { return count_; }
    int taskId() const { return taskId_; }
    const CraftRecipe* selected() const { return selected_; }
    bool craftable() const { return craftable_; }

protected:
    void initUI() override;
    void bindEvents() override;

private:
    static bool isLocked(const CraftRecipe& recipe, int townLevel);
    void selectCell(int index);
    void setCount(int count);
    void addCostCell(int index, int itemId, Node* cell);
    void playAnimation(bool loop);
    void showDone();

    int npcId_ = 0;
    const Workshop* workshop_ = nullptr;
    int townLevel_ = 1;
    std::vector<const CraftRecipe*> recipes_;
    const CraftRecipe* selected_ = nullptr;
    int taskId_ = -1;
    int count_ = 1;
    bool craftable_ = false;
    Weak<Skeleton> animation_;
    Weak<Node> tooltip_;
    Weak<Node> startedTip_;
};

}  // namespace kyv
