#pragma once

#include <string>
#include <vector>

#include "foundation/ui/BaseView.h"

namespace kyv {

struct Mission;
class PLabel;

/// The older task journal, which only scripts open: the ongoing missions in three sections that fold, and on the
/// right the chosen one's story, resident, objectives and rewards with a trace and a claim button. A daily tab is
/// built beside it that no control shows. It reads the missions once, at its opening. Main thread.
class TaskView : public BaseView {
public:
    /// Reward slots that the scene must have: copper, experience and five items.
    static constexpr int kRewardSlots = 7;
    static constexpr float kRowLeft = 50;
    static constexpr float kEntryGap = 25;

    static Ref<TaskView> create();

    void showMainTask();
    void showDailyTask();
    void updateTaskContents();
    void showTaskList(int section);
    void hideTaskList(int section);
    void showTaskCon();

    int selectedMissionId() const { return selectId_; }
    int tracedMissionId() const { return traceId_; }
    int selectedSection() const { return selectedSection_; }
    bool isSectionOpen(int section) const;
    std::size_t sectionCount() const { return sections_.size(); }
    /// The rows of a section, in their order.
    std::vector<ui::Text*> rowsOf(int section) const;
    ui::Image* selectionHighlight() const { return selectBg_; }
    ui::Widget* sectionHeader(int section) const { return sections_.at(section).header; }

protected:
    void initUI() override;
    void bindEvents() override;

private:
    struct Section {
        Weak<ui::Widget> header;
        Weak<Node> openImage;
        Weak<Node> closeImage;
        bool open = false;
        std::vector<Weak<ui::Text>> rows;
        std::vector<Weak<ui::Image>> marks;
    };
    struct Slot {
        Weak<ui::Image> image;
        Weak<ui::Text> text;
    };

    void initTaskBtn();
    void initData();
    void initSections();
    void initTaskList();
    void createTaskListBtn(const Mission& mission, int section);
    void initDailyList();
    void initOpenMainTask();
    void scrollToSelection();
    void taskBtnCallBack(int section);
    void selectRow(int section, ui::Text& row);
    void updateSelectTaskBgPos(ui::Text* row, int section);
    void showNpcLine(const Mission& mission);
    void showTaskReward(const Mission& mission);
    void showTaskGetreward(const Mission& mission);
    void showTaskTraget(const Mission& mission);
    void traceTaskCallBack();
    void traceTaskGetrewardCallBack();
    void guideToNpc();
    void getDailyCallBack(ui::Image& picture);
    void hideNothingSelected();

    int traceId_ = 0;
    int selectId_ = 0;
    bool isDailyShown_ = true;
    bool isMainShown_ = false;
    std::vector<Section> sections_;
    std::vector<Slot> slots_;
    Weak<ui::Image> selectBg_;
    Weak<ui::Text> selectedRow_;
    int selectedSection_ = -1;
    Size listSize_;
    Weak<PLabel> descLabel_;
    std::vector<int> dailyIds_;
    std::vector<int> finishedIds_;
};

/// A row of the daily tab: the first objective with its progress, and the copper it pays. Main thread.
class TaskDailyItem : public BaseView {
public:
    static constexpr float kRowHeight = 130;

    static Ref<TaskDailyItem> create();

    void setData(const Mission& mission);
    /// Where the claim picture goes, in the world.
    Vec2 getRewImgPos() const;

    int missionId() const { return missionId_; }

protected:
    void initUI() override;

private:
    Weak<Node> frame_;
    int missionId_ = 0;
};

}  // namespace kyv
