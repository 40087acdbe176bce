#pragma once

#include "foundation/ui/BaseView.h"

namespace kyv {

/// Shows what a new town level unlocks, as soon as no other view and no cut-scene is in the way. Main thread.
class PlayerUpgradeView : public BaseView {
public:
    static Ref<PlayerUpgradeView> create();

    void initData(int level);
    void update(float dt) override;
    /// Closes the pop-up that says where an item comes from, or opens it at that point of "sourceNode".
    void itemDesHandler(int itemId, Vec2 position);

protected:
    void initUI() override;
    void bindEvents() override;

private:
    void addItemCell(int itemId, Vec2 position);

    Ref<Node> sourcePopup_;
};

}  // namespace kyv
