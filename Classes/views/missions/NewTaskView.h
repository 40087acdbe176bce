#pragma once

#include <array>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "foundation/ui/BaseView.h"

namespace kyv {

struct Mission;
class PLabel;
class TaskTagNode;
class TaskSubTagNode;

/// The task journal of the HUD's task button: the active missions under the main line, settle and story titles, one
/// tab for each or all three, the chosen mission's objectives and rewards, tracking and claiming. It reads the
/// missions afresh at each opening and follows none of their changes. Main thread.
class NewTaskView : public BaseView {
public:
    /// The tab that lists every section.
    static constexpr int kAllSections = 999;
    enum Section { MainLine = 0, Settle = 1, Story = 2 };
    /// The marks that record that a story or a settle mission has once been seen, which opens its tab.
    static constexpr int kStorySeenMark = -1000;
    static constexpr int kSettleSeenMark = -2000;

    static Ref<NewTaskView> create();

    /// Rebuilds the list with every section and selects `mission`, or the first one placed. Nothing happens when the
    /// journal shows that tab already.
    void showAllMission(int tab, Mission* mission);
    /// Shows one section and selects its first mission; the middle argument is not read.
    void selectType(int section, int unused = 0, bool force = false);
    /// Selects the mission's row and fills the detail pane. Null does nothing.
    void selectSubType(Mission* mission);
    /// Opens the item's where-to-get pop-up at that point, or closes the one that is open.
    void itemDesHandler(int itemId, Node& parent, Vec2 position);

    int currentTab() const { return currentTab_; }
    int selectedMissionId() const { return selectedId_; }
    int trackedMissionId() const { return trackedId_; }
    bool hasSourcePopUp() const { return sourcePopUp_.get() != nullptr; }

protected:
    void initUI() override;
    void bindEvents() override;

private:
    struct Counters {
        int titles = 0;
        int groups = 0;
        int rows = 0;
        int rowsInGroup = 0;
    };
    /// The missions of one section, by group in the order in which the active list first names each group.
    using Groups = std::vector<std::vector<Mission*>>;

    void initText();
    void lockUnseenTabs();
    void bindTabs();
    void lightTab(std::string_view tab);
    /// Empties the list for the tab; false, with the notice shown, when no mission is active.
    bool startList(int tab);
    /// Group headings and missions.
    static std::size_t entryCount(const Groups& groups);
    void sizeList(std::size_t entries, float extra);
    /// The active missions that the tab lists, section by section.
    std::array<Groups, 3> collect(int tab, std::optional<int> onlySection) const;
    void fillSection(int section, const Groups& groups);
    void clearAllTitle();
    void createGroupTitle(int section);
    TaskTagNode& createTaskGroupNode(const std::string& groupName, int groupId);
    void createTaskSubNode(Mission& mission, TaskTagNode& group);
    void setSubTypeState(const Mission& mission);

    void showTrackButton(bool tracked);
    void showObjectives(const Mission& mission);
    void showRewards(const Mission& mission);
    void addRewardCell(int slot, std::string_view icon, int count, int sourceId, float countInset);
    void track();
    void claim();
    void close();

    int trackedId_ = 0;
    int selectedId_ = 0;
    int currentTab_ = -1;
    Counters placed_;
    Weak<Node> sourcePopUp_;
    std::map<int, Weak<TaskTagNode>> groupNodes_;
    Weak<PLabel> traceCaption_;
    Weak<PLabel> header_;
    Weak<PLabel> title_;
    Weak<PLabel> description_;
};

}  // namespace kyv
