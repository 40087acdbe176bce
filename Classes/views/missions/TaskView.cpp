/*
 * Runs the task window: a scroll list of collapsible sections with mission rows, and a pane for
 * the selected mission. Opening collects the section headers from the scene, creates a hidden row
 * and a mark for each listed mission, selects one mission and then lays the list out. Each
 * section's open flag decides which rows take part in the layout, so a change to it must be
 * followed by updateTaskContents. Rows carry mission ids, and missions are looked up again by id
 * when needed.
 */
#include "views/missions/TaskView.h"

#include <algorithm>

#include "engine/ui/ScrollView.h"
#include "foundation/labels/PLabel.h"
#include "foundation/ui/Placing.h"
#include "foundation/ui/UIViewMgr.h"
#include "net/WSManager.h"
#include "systems/mailbox/MailBoxSystem.h"
#include "systems/missions/MissionSystem.h"
#include "views/missions/JournalSections.h"

namespace kyv {
namespace {

constexpr std::string_view kList = "main_scroll";
constexpr int kRowFontSize = 30;

/// Numbered widgets, from 1 while the scene has them.
std::string numbered(std::string_view format, int number) { return fmt::format(fmt::runtime(format), number); }

/// The section that lists the mission, if any.
std::optional<int> sectionOf(const Mission& mission) {
    if (mission.isDaily()) {
        // A daily mission is listed only once the mailbox counts it as accepted, and then under
        // the mailbox section whatever its category.
        return MailBoxSystem::instance->isAcceptMission(&mission) ? std::optional(kMailboxSection) : std::nullopt;
    }
    return sectionOfCategory(mission.category);
}

}  // namespace

Ref<TaskView> TaskView::create() { return createView<TaskView>("game/Task/newTaskView.csb", {"plist/demo.plist"}); }

void TaskView::initUI() {
    adaptiveMaskLayer("panel_box");
    Node& highlight = widget<Node>("select_task");
    // The highlight stays beneath the bar in both orders: -2 against -1, and 0 against 1.
    highlight.setZ(-2);
    highlight.setGlobalOrder(0);
    Node& bar = widget<Node>("split_bar");
    bar.setZ(-1);
    bar.setGlobalOrder(1);
    // The engine's scroll views draw no bar, so there is none to turn off.
    auto& frame = widget("img_frame");
    frame.setTouchEnabled(true);
    // A touch on the frame goes no further, so it does not reach a widget beneath it; a release on
    // panel_box would close the window.
    frame.setSwallowsTouches(true);
    // Remembers the scene's own inner size before any layout changes it. updateTaskContents uses
    // it as the smallest size, so the list can shrink back when sections close.
    listSize_ = widget<ui::ScrollView>(kList).innerSize();
    initTaskBtn();
    // The order matters from here: initData creates the highlight that showMainTask switches on,
    // the layout then places the rows, and only after that can the list scroll to the selected
    // one.
    initData();
    showMainTask();
    updateTaskContents();
    scrollToSelection();
}

void TaskView::initTaskBtn() {
    for (int number = 1; auto* button = findWidget<ui::Widget>(numbered("btn_{}", number)); ++number) {
        // Tags count from 0 while the names count from 1, so btn_2, the main tab, has tag 1.
        button->setTag(number - 1);
        button->setTouchEnabled(true);
        addClickTouchEventListener(button, [this](ui::Widget& sender, TouchPhase phase) {
            // Only the main tab's button does anything: the daily one is hidden once the main tab shows.
            if (phase == TouchPhase::Ended && sender.tag() == 1) {
                showMainTask();
            }
        });
    }
}

void TaskView::initData() {
    MissionSystem& missions = *MissionSystem::instance;
    if (const std::vector<int>& tracking = missions.getMissionTrackingList(); !tracking.empty()) {
        // Only the first tracked mission counts, and only while it is ongoing; otherwise traceId_
        // is left as it was.
        if (const Mission* traced = missions.getOngoingMissionById(tracking.front())) {
            traceId_ = traced->missionId;
        }
    }
    initSections();
    for (int number = 1; auto* image = findWidget<ui::Image>(numbered("{}_reward_img", number)); ++number) {
        // The text may be missing for a picture, so users of a slot check it for null.
        slots_.push_back({image, findWidget<ui::Text>(numbered("text_reward_{}", number))});
    }
    // Has to exist before initOpenMainTask, which places it at the first selection. Its local
    // order of 3 keeps it under the rows, which have 4.
    auto& highlight = widget<ui::ScrollView>(kList).add<ui::Image>("ui/task/select_task_bg.png");
    highlight.setAnchor({0, 1});
    highlight.setVisible(false);
    highlight.setLocalOrder(3);
    selectBg_ = &highlight;
    initTaskList();
    initDailyList();
    initOpenMainTask();
}

void TaskView::initSections() {
    for (int number = 1; auto* header = findWidget<ui::Widget>(numbered("{}_btn", number)); ++number) {
        const int section = number - 1;
        sections_.push_back(
            {header, &widget<Node>(numbered("{}_open_img", number)), &widget<Node>(numbered("{}_close_img", number))});
        // The scene name is replaced by the section's index, so the header can no longer be found
        // as "1_btn" after this.
        header->setName(std::to_string(section));
        onRelease(*header, [this, section] { taskBtnCallBack(section); });
    }
}

void TaskView::initTaskList() {
    MissionSystem& missions = *MissionSystem::instance;
    for (const Mission* mission : missions.getActiveList()) {
        if (!mission) {
            continue;
        }
        const std::optional<int> section = sectionOf(*mission);
        // The scene may have fewer headers than there are sections; missions of a section without
        // a header get no row.
        if (!section || *section >= std::ssize(sections_)) {
            continue;
        }
        if (!mission->isDaily()) {
            // A section with an ordinary mission starts open. Accepted daily missions alone leave
            // theirs closed.
            sections_.at(*section).open = true;
        }
        createTaskListBtn(*mission, *section);
    }
    for (const Mission* mission : missions.getDailyList()) {
        dailyIds_.push_back(mission->missionId);
    }
    for (const Mission* mission : missions.getFinishedList()) {
        finishedIds_.push_back(mission->missionId);
    }
}

void TaskView::createTaskListBtn(const Mission& mission, int section) {
    Section& rows = sections_.at(section);
    auto& row = widget<ui::ScrollView>(kList).add<ui::Text>(mission.title, kGameFont, kRowFontSize);
    row.setTextColor(kBlack);
    row.setAnchor({0, 1});
    row.setVisible(false);
    row.setLocalOrder(4);
    row.setName(std::to_string(rows.rows.size()));
    // Stored as an int inside std::any. The readers use any_cast<int>, which throws if the stored
    // type is ever changed without them.
    row.userData = mission.missionId;
    onRelease(row, [this, section, &row] { selectRow(section, row); });
    rows.rows.emplace_back(&row);

    auto& mark = widget<Node>("img_parent").add<ui::Image>("ui/task/red_point.png");
    mark.setAnchor(kCenter);
    mark.setLocalOrder(3);
    // Rows and marks are filled in step, one of each per mission, because updateTaskContents pairs
    // them by index.
    rows.marks.emplace_back(&mark);
}

// Prefers the tracked mission. Without one it takes the first row of the first section that has
// rows, and with no mission at all it hides the detail pane.
void TaskView::initOpenMainTask() {
    MissionSystem& missions = *MissionSystem::instance;
    const Mission* mission = missions.getMissionById(traceId_);
    for (const Section& section : sections_) {
        if (mission) {
            break;
        }
        if (!section.rows.empty()) {
            mission = missions.getMissionById(std::any_cast<int>(section.rows.front()->userData));
        }
    }
    if (!mission) {
        return hideNothingSelected();
    }
    const std::optional<int> section = sectionOf(*mission);
    if (!section || *section >= std::ssize(sections_)) {
        return;
    }
    // Set before the loop below, which finds the row to highlight by this id.
    selectId_ = mission->missionId;
    Section& shown = sections_.at(*section);
    shown.open = true;
    shown.openImage->setVisible(false);
    shown.closeImage->setVisible(true);
    showTaskList(*section);
    showTaskCon();
    ui::Text* row = nullptr;
    for (const Weak<ui::Text>& each : shown.rows) {
        if (std::any_cast<int>(each->userData) == selectId_) {
            row = each;
        }
    }
    updateSelectTaskBgPos(row, *section);
    // updateTaskContents reads this to decide whether the highlight may show, so it has to be set
    // before the layout in initUI.
    selectedSection_ = *section;
    // With no objectives, neither tracking nor claiming is offered for the mission selected at
    // opening.
    if (mission->objectives.empty()) {
        setShown("main_trace", false);
        setShown("main_getreward", false);
    }
}

void TaskView::hideNothingSelected() {
    // Bounded by both numbers, as the scene may hold fewer reward pictures than kRewardSlots.
    for (int slot = 0; slot < std::min<int>(kRewardSlots, std::ssize(slots_)); ++slot) {
        slots_[slot].image->setVisible(false);
        if (ui::Text* text = slots_[slot].text) {
            text->setVisible(false);
        }
    }
    for (const std::string_view name : {"ui_task_man_1", "text_npc_name", "ui_task_xiahengxian_1", "text_task_title",
                                        "text_task_content", "main_trace", "main_getreward", "main_reward"}) {
        setShown(name, false);
    }
}

// The list is laid out only after the first selection, so the selected row is brought into view here.
void TaskView::scrollToSelection() {
    const ui::Text* row = selectedRow_;
    auto& list = widget<ui::ScrollView>(kList);
    const float inner = list.innerSize().height;
    // Row positions count from the bottom, so inner - y is the depth below the top. With an inner
    // height of 1000, a view of 600 and a row at y 300, the depth is 700, which is out of view,
    // and the list is sent to 70 percent.
    if (row && list.size().height < inner - row->y()) {
        list.scrollToPercentVertical((inner - row->y()) / inner * 100);
    }
}

void TaskView::bindEvents() {
    onRelease("main_trace", [this] { traceTaskCallBack(); });
    onRelease("main_getreward", [this] { traceTaskGetrewardCallBack(); });
    onRelease("text_npc_name", [this] { guideToNpc(); });
    onRelease("panel_box", [] {
        WSManager::instance->getUnread();
        UIViewMgr::getInstance()->hideView(UINAME::Task);
    });
}

void TaskView::showMainTask() {
    if (isMainShown_) {
        return;
    }
    isDailyShown_ = false;
    isMainShown_ = true;
    auto& daily = widget<ui::Image>("btn_1");
    daily.setPicture("ui/task/daily.png");
    daily.setVisible(false);
    setPicture("btn_2", "ui/task/select_main.png");
    widget<Node>("select_task").setPosition(widget<Node>("btn_2").position());
    setShown("scroll_daily", false);
    setShown("panel_main", true);
    // Only provisional at opening: the layout that follows hides the highlight again if the
    // selected section is closed or there is none.
    selectBg_->setVisible(true);
}

void TaskView::showDailyTask() {
    if (isDailyShown_) {
        return;
    }
    // The flags change as a pair, which lets a later showMainTask get past its early return.
    isDailyShown_ = true;
    isMainShown_ = false;
    setPicture("btn_1", "ui/task/select_daily.png");
    setPicture("btn_2", "ui/task/main.png");
    widget<Node>("select_task").setPosition(widget<Node>("btn_1").position());
    setShown("scroll_daily", true);
    setShown("panel_main", false);
    selectBg_->setVisible(false);
}

bool TaskView::isSectionOpen(int section) const {
    // An index outside the list counts as closed, so selectedSection_ can be passed in without a
    // check.
    return section >= 0 && section < std::ssize(sections_) && sections_[section].open;
}

std::vector<ui::Text*> TaskView::rowsOf(int section) const {
    std::vector<ui::Text*> rows;
    for (const Weak<ui::Text>& row : sections_.at(section).rows) {
        rows.push_back(row);
    }
    return rows;
}

// Works in two passes, because positions are measured down from the top of the inner area, whose
// height depends on the sum of all entries. With heights of 60, 40 and 40, a gap of 10 and a
// smallest height of 500, the total of 170 leaves 500, and the entries land at y 500, 430 and 380.
void TaskView::updateTaskContents() {
    struct Entry {
        Node* node;
        bool isRow;
    };
    std::vector<Entry> entries;
    for (Section& section : sections_) {
        const bool shown = section.header->isVisible();
        // The close picture belongs to an open section and the open picture to a closed one. A
        // hidden header shows neither, yet still takes its space in the layout.
        section.closeImage->setVisible(shown && section.open);
        section.openImage->setVisible(shown && !section.open);
        entries.push_back({section.header, false});
        if (section.open) {
            for (const Weak<ui::Text>& row : section.rows) {
                row->setVisible(true);
                entries.push_back({row, true});
            }
        }
    }
    float total = 0;
    for (const Entry& entry : entries) {
        total += entry.node->size().height + kEntryGap;
    }
    auto& list = widget<ui::ScrollView>(kList);
    list.setInnerSize({listSize_.width, std::max(listSize_.height, total)});
    if (entries.empty()) {
        selectBg_->setVisible(false);
        return;
    }
    const float inner = list.innerSize().height;
    float offset = 0;
    for (const Entry& entry : entries) {
        entry.node->setPosition({entry.isRow ? kRowLeft : entry.node->x(), inner - offset});
        offset += entry.node->size().height + kEntryGap;
    }
    for (Section& section : sections_) {
        for (std::size_t index = 0; index < section.rows.size(); ++index) {
            const ui::Text& row = *section.rows[index];
            section.marks[index]->setPosition({row.x() - 20, row.y() - 18});
        }
        const Node& header = *section.header;
        // Headers are placed by their upper edge, so half the height down is their middle.
        section.openImage->setY(header.y() - header.size().height / 2);
        section.closeImage->setY(header.y() - header.size().height / 2);
    }
    // The selected row may just have moved, so the highlight is placed again from its new
    // position.
    if (const ui::Text* row = selectedRow_) {
        selectBg_->setPosition({row->x() - 7, row->y() + 7});
    }
    selectBg_->setVisible(isSectionOpen(selectedSection_));
}

void TaskView::showTaskList(int section) {
    for (const Weak<ui::Text>& row : sections_.at(section).rows) {
        row->setVisible(true);
    }
    for (const Weak<ui::Image>& mark : sections_.at(section).marks) {
        mark->setVisible(true);
    }
}

// Hides the highlight along with the selected row but keeps the selection, so updateTaskContents
// can bring the highlight back when the section is opened again.
void TaskView::hideTaskList(int section) {
    const Section& rows = sections_.at(section);
    for (const Weak<ui::Text>& row : rows.rows) {
        row->setVisible(false);
        if (row.get() == selectedRow_.get()) {
            selectBg_->setVisible(false);
        }
    }
    for (const Weak<ui::Image>& mark : rows.marks) {
        mark->setVisible(false);
    }
}

void TaskView::taskBtnCallBack(int section) {
    Section& toggled = sections_.at(section);
    // Both pictures are set from the state before the flip: closing an open section shows the open
    // picture and hides the close one.
    toggled.openImage->setVisible(toggled.open);
    toggled.closeImage->setVisible(!toggled.open);
    toggled.open = !toggled.open;
    toggled.open ? showTaskList(section) : hideTaskList(section);
    // Comes after the flip, since the layout takes in rows only from sections whose flag is set.
    // The headers below then move up or down.
    updateTaskContents();
}

}  // namespace kyv
