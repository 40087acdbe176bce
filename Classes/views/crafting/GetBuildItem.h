#pragma once

#include "foundation/ui/BaseView.h"

namespace kyv {

struct CraftQueue;

/// One running or finished job in the progress list: its product, the time left and a bar. Its button collects a
/// finished job or offers to speed up a running one. It keeps the task id, so a job collected meanwhile is passed
/// over. Main thread.
class GetBuildItem : public BaseView {
public:
    static Ref<GetBuildItem> create();

    void setData(const CraftQueue* job);
    /// Until the cell has shown its job finished.
    void updateTime();
    void updateBar(const CraftQueue& job);

    int taskId() const { return taskId_; }

    /// The font sizes of the product line and of the time left, by their length in characters.
    static float checkTextLong(std::string_view text);
    static float checkTimeLong(std::string_view text);

    // Nothing calls these two.
    void setTip(std::string_view picture);
    void setBuildingUpgrade();

protected:
    void initUI() override;
    void bindEvents() override;

private:
    void showFinished(const CraftQueue& job);
    void showRunning(const CraftQueue& job);

    int taskId_ = -1;
    bool finishedShown_ = false;
};

}  // namespace kyv
