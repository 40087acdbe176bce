#pragma once

#include <vector>

#include "foundation/ui/BaseView.h"

namespace engine::ui {
class ScrollView;
class Widget;
}  // namespace engine::ui

namespace kyv {

class GetBuildItem;
struct CraftQueue;

/// The running and finished jobs of the craft model, two to a row, finished ones first. A cell collects a finished
/// job or opens the speed-up for a running one; a job sped up while the list is open is collected by the list.
/// Main thread.
class GetBuildView : public BaseView {
public:
    static constexpr float kRefreshSeconds = 1;

    static Ref<GetBuildView> create();

    void update(float dt) override;

    void setScroll();
    void addItemList();
    /// Empties the list until the next confirmed collect rebuilds it.
    void updateView();
    /// Rebuilds the list, without starting the refresh.
    void initData();

    /// Collects the job into the backpack, if its product fits.
    void getBtnCallBack(int taskId);
    void accelateSpeed(int taskId);
    /// The same at a released touch on a button that carries the job's task id as its user data.
    void getBtnCallBack(const ui::Widget& sender, TouchPhase phase);
    void accelateSpeed(const ui::Widget& sender, TouchPhase phase);
    /// The cells' places follow from their groups alone.
    void setTipItemPos() {}

    /// The building ids of the interaction list of types 22 and 36, which nothing reads.
    void categorizeBuilding();

    using Group = std::vector<Ref<GetBuildItem>>;
    const Group& group(int index) const { return groups_[index]; }

protected:
    void initUI() override;
    void bindEvents() override;

private:
    void rebuild();
    void createItem(Group& group, const CraftQueue& job);
    void setItemPos(const Group& group, int& index) const;
    /// False when a collect has emptied the list meanwhile.
    bool updateItemTime(const Group& group);

    std::vector<int> taskIds_;
    ui::ScrollView* scroll_ = nullptr;
    std::array<Group, 3> groups_;
    Weak<Node> emptyLabel_;
    float refreshTimer_ = kRefreshSeconds;
    /// Moves on with each emptying of the list, so that a refresh knows when a collect has ended it.
    int generation_ = 0;
    std::vector<int> buildingsOf22_;
    std::vector<int> buildingsOf36_;
};

}  // namespace kyv
