#pragma once

#include <cstdint>
#include <map>

#include "engine/ui/ScrollView.h"
#include "foundation/ui/BaseView.h"

namespace kyv {

class FriendAddView;
class FriendItem;

/// The friends screen: the friends and those who ask to be on one tab, the search on the other. Main thread.
class FriendView : public BaseView {
public:
    static Ref<FriendView> create();
    ~FriendView() override;

    void selectTab(int tab);
    void setShouquRedPoint(bool on);
    void updateScorllData();

    int currentTab() const { return curTab_; }
    /// The list tab's cell of that user, or null.
    FriendItem* cellOf(std::int64_t uid) const;

protected:
    void initUI() override;
    void bindEvents() override;

private:
    void collectAll();

    Size innerSize_;
    int curTab_ = 1;
    Ref<FriendAddView> addPage_;
    std::map<std::int64_t, Ref<FriendItem>> itemByUid_;
};

/// Lays the cells out as both tabs do: 315 x 210 apiece, three a row from the top, in content at least as high as
/// the scene made it. Each cell sits in the middle of a plain layout.
void layOutFriendCells(ui::ScrollView& scroll, Size sceneInner, const std::vector<Ref<FriendItem>>& cells);

}  // namespace kyv
