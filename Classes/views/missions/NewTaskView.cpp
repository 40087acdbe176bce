/*
 * Fills the task journal: a scrolling list of section titles, group heads and mission rows, with
 * labels for the chosen mission beside it. Missions pass from the active list through collect,
 * which sorts them into sections and groups, then sizeList, then the create functions, which stack
 * the elements downward by the counts in placed_. startList must come first, because it removes
 * the old nodes and resets those counts and the default selection. Last, selectSubType gets the
 * mission to show. Tabs and dots rest on the marks in CollectionSystem.
 */
#include "views/missions/NewTaskView.h"

#include <algorithm>
#include <functional>

#include "engine/ui/ScrollView.h"
#include "foundation/labels/PLabel.h"
#include "foundation/ui/Placing.h"
#include "foundation/ui/UIViewMgr.h"
#include "systems/collection/CollectionSystem.h"
#include "systems/mailbox/MailBoxSystem.h"
#include "systems/missions/MissionSystem.h"
#include "views/hud/MainView.h"
#include "views/missions/JournalSections.h"
#include "views/missions/TaskTags.h"

namespace kyv {
namespace {

constexpr std::string_view kList = "ScrollView_3";
constexpr std::string_view kSubTagName = "subTag";
constexpr std::string_view kTitleFont = "fonts/SiYuanSongTi.otf";
constexpr float kListWidth = 300;
constexpr float kListLeast = 820;
// How far a group head, a mission row and a section title each push down what follows. The create
// functions share these pitches; changing one in a single place would make elements overlap.
constexpr float kGroupPitch = 85;
constexpr float kRowPitch = 75;
constexpr float kTitlePitch = 40;

struct Tab {
    std::string_view name;
    std::string_view lit;
    std::string_view grey;
};
// bindTabs takes these by index, so the order is fixed: all, main line, settle, story.
constexpr std::array<Tab, 4> kTabs{{
    {"renwu", "task/renwu.png", "task/renwu_hui.png"},
    {"chengchang", "task/zhuxian.png", "task/zhuxian_hui.png"},
    {"anju", "task/anju.png", "task/anju_hui.png"},
    {"juqing", "task/gushi.png", "task/gushi_hui.png"},
}};
// Indexed by section, in the numbering of sectionOfCategory; kSectionHeaders keeps the same order.
constexpr std::array<std::string_view, 3> kSectionTitles{"task/zhuxianrenwu.png", "task/anjurenwu.png",
                                                         "task/gushirenwu.png"};
constexpr std::array<std::string_view, 3> kSectionHeaders{"主线", "安居", "故事"};

PLabel& addBlackLabel(Node& parent, const std::string& text, std::string_view font, float size) {
    Ref<PLabel> label = PLabel::createWithTTF(text, std::string(font), size);
    label->setTextColor(kBlack);
    // The parent keeps the label alive once the local Ref ends, so the returned reference is good
    // for as long as the label stays there.
    parent.addChild(label);
    return *label;
}

/// The section that lists the mission, if any. A daily mission that the mailbox gave is listed only under `mailboxTab`.
std::optional<int> sectionOf(const Mission& mission, bool mailboxTab) {
    if (mission.hide) {
        return std::nullopt;
    }
    // The mailbox decides before the category, so a story mission accepted there is listed in
    // section 1 and not 2. A daily one from there also gets 1 when `mailboxTab` is set, and none
    // otherwise.
    if (MailBoxSystem::instance->isAcceptMission(&mission)) {
        return mission.isDaily() && !mailboxTab ? std::nullopt : std::optional(kMailboxSection);
    }
    return sectionOfCategory(mission.category);
}

void putLock(Node& tab) {
    auto& lock = tab.add<ui::Image>("task/suo.png");
    lock.useOwnSize();
    lock.setAnchor(kCenter);
    lock.setNormalizedPosition({0.5f, 0.5f});
}

}  // namespace

Ref<NewTaskView> NewTaskView::create() {
    return createView<NewTaskView>("game/Task/NewNewTaskView.csb", {"plist/demo.plist"});
}

void NewTaskView::initUI() {
    adaptiveMaskLayer("panel_box");
    widget(kList).setSwallowsTouches(true);
    lockUnseenTabs();
    initText();
    auto& all = widget<ui::Image>("renwu");
    // The first tab is only lit here; the list stays empty until showAllMission or selectType is
    // called.
    all.setPicture(kTabs[0].lit);
    all.useOwnSize();
    if (const auto* hud = UIViewMgr::getInstance()->getView<MainView>(UINAME::Main)) {
        if (const Mission* tracked = hud->trackedMission()) {
            trackedId_ = tracked->missionId;
        }
    }
}

void NewTaskView::lockUnseenTabs() {
    const std::vector<Mission*> active = MissionSystem::instance->getActiveList();
    const auto present = [&](const std::function<bool(const Mission&)>& belongs) {
        // The active list may hold null entries, which collect skips as well.
        return std::ranges::any_of(active, [&](const Mission* mission) { return mission && belongs(*mission); });
    };
    const bool story = present([](const Mission& mission) { return mission.category == 1; });
    const bool settle = present([](const Mission& mission) {
        return mission.category == 4 || MailBoxSystem::instance->isAcceptMission(&mission);
    });
    CollectionSystem& marks = *CollectionSystem::instance;
    for (const auto& [isPresent, mark, tab] :
         {std::tuple{story, kStorySeenMark, "juqing"}, std::tuple{settle, kSettleSeenMark, "anju"}}) {
        // Without an active mission of the kind the tab gets a lock. With one, opening the journal
        // sets the mark that bindTabs tests at each tap.
        if (!isPresent) {
            putLock(widget(tab));
        } else if (marks.checkNewMission(mark)) {
            marks.setMissionUnread(mark, 1);
        }
    }
}

void NewTaskView::initText() {
    Node& bg = widget<Node>("bg");
    PLabel& trace = addBlackLabel(widget<Node>("main_trace"), "追踪任务", kTitleFont, 26);
    trace.setAnchor(kCenter);
    trace.setNormalizedPosition({0.5f, 0.5f});
    traceCaption_ = &trace;
    PLabel& header = addBlackLabel(bg, "任务", kTitleFont, 48);
    header.setAnchor(kCenter);
    header.setPosition({110, 943});
    // Kept because showAllMission and selectType write the heading anew, so initText has to run
    // before either.
    header_ = &header;
    PLabel& claim = addBlackLabel(widget<Node>("getReward"), "领取奖励", kTitleFont, 26);
    claim.setAnchor(kCenter);
    claim.setNormalizedPosition({0.5f, 0.5f});
    PLabel& title = addBlackLabel(bg, "", kTitleFont, 44);
    title.setAnchor(kLeftMiddle);
    title.setPosition({465, 870});
    title_ = &title;
    PLabel& description = addBlackLabel(bg, "", kGameFont, 30);
    // Anchored at its top left corner, the description wraps at 1000 and grows downward from 789.
    description.setAnchor({0, 1});
    description.setPosition({510, 789});
    description.setMaxLineWidth(1000);
    description_ = &description;
}

void NewTaskView::bindEvents() {
    onRelease("panel_box", [this] {
        // An id of 0 stands for no tracked mission, and nothing is posted then. The event goes out
        // before the view closes.
        if (trackedId_ != 0) {
            postEvent(GameCustomEvent::UPDATE_TASK_PANEL_DATA, trackedId_);
        }
        close();
    });
    onRelease("main_trace", [this] { track(); });
    onRelease("getReward", [this] { claim(); });
    bindTabs();
}

void NewTaskView::bindTabs() {
    const auto seen = [](int mark) { return !CollectionSystem::instance->checkNewMission(mark); };
    onRelease(kTabs[0].name, [this] {
        lightTab(kTabs[0].name);
        showAllMission(kAllSections, nullptr);
    });
    onRelease(kTabs[1].name, [this] {
        lightTab(kTabs[1].name);
        selectType(MainLine);
    });
    // A locked tab stays so until the journal has once been opened with a mission of its section.
    onRelease(kTabs[2].name, [this, seen] {
        if (seen(kSettleSeenMark)) {
            lightTab(kTabs[2].name);
            selectType(Settle);
        }
    });
    onRelease(kTabs[3].name, [this, seen] {
        if (seen(kStorySeenMark)) {
            lightTab(kTabs[3].name);
            selectType(Story);
        }
    });
}

void NewTaskView::lightTab(std::string_view lit) {
    for (const Tab& tab : kTabs) {
        auto& image = widget<ui::Image>(tab.name);
        // Tab names differ, so lighting one greys the other three. The size is taken anew because
        // the two pictures may differ in it.
        image.setPicture(tab.name == lit ? tab.lit : tab.grey);
        image.useOwnSize();
    }
}

bool NewTaskView::startList(int tab) {
    // Set even when no mission is active, so a second tap on the same tab returns early in its
    // caller.
    currentTab_ = tab;
    widget(kList).removeAllChildren();
    // Cleared together with the list, since its entries stand for the group heads just removed.
    groupNodes_.clear();
    if (MissionSystem::instance->getActiveList().empty()) {
        clearAllTitle();
        return false;
    }
    // With 0 here, createTaskSubNode takes the first row it places as the default selection.
    selectedId_ = 0;
    placed_ = {};
    return true;
}

std::size_t NewTaskView::entryCount(const Groups& groups) {
    // A group's head counts as an entry beside its missions: groups of 3 and 1 missions make 2 + 4
    // = 6.
    std::size_t entries = groups.size();
    for (const auto& group : groups) {
        entries += group.size();
    }
    return entries;
}

void NewTaskView::sizeList(std::size_t entries, float extra) {
    // Rows are reckoned at the larger group pitch, which leaves 10 to spare for each. Six entries
    // give 510 and are raised to 820; twelve with an extra 50 give 1070.
    widget<ui::ScrollView>(kList).setInnerSize(
        {kListWidth, std::max(kGroupPitch * static_cast<float>(entries) + extra, kListLeast)});
}

std::array<NewTaskView::Groups, 3> NewTaskView::collect(int tab, std::optional<int> onlySection) const {
    std::array<Groups, 3> sections;
    std::array<std::vector<int>, 3> groupIds;
    // Daily missions from the mailbox appear only on these two tabs.
    const bool mailboxListed = tab == kAllSections || tab == Settle;
    for (Mission* mission : MissionSystem::instance->getActiveList()) {
        if (!mission) {
            continue;
        }
        const std::optional<int> section = sectionOf(*mission, mailboxListed);
        if (!section || (onlySection && *section != *onlySection)) {
            continue;
        }
        std::vector<int>& ids = groupIds.at(*section);
        // `ids` runs parallel to the section's groups, so a position found in one serves for the
        // other. Missions with group ids 7, 3, 7 become two groups, the first and third together
        // and the second alone, in order of first appearance.
        const auto found = std::ranges::find(ids, mission->groupId);
        if (found == ids.end()) {
            ids.push_back(mission->groupId);
            sections.at(*section).push_back({mission});
        } else {
            sections.at(*section).at(found - ids.begin()).push_back(mission);
        }
    }
    return sections;
}

void NewTaskView::showAllMission(int tab, Mission* mission) {
    if (tab == currentTab_) {
        return;
    }
    header_->setString("任务");
    if (!startList(tab)) {
        return;
    }
    const std::array<Groups, 3> sections = collect(tab, std::nullopt);
    std::size_t entries = 0;
    for (const Groups& groups : sections) {
        entries += entryCount(groups);
    }
    sizeList(entries, 50);
    for (int section = 0; section < std::ssize(sections); ++section) {
        // Empty sections get no title here, whereas selectType puts its title up even without
        // missions.
        if (!sections.at(section).empty()) {
            createGroupTitle(section);
        }
        fillSection(section, sections.at(section));
    }
    // A mission handed in by the caller wins over the first row, which fillSection has left in
    // selectedId_.
    selectSubType(mission ? mission : MissionSystem::instance->getMissionById(selectedId_));
}

void NewTaskView::selectType(int section, int /*unused*/, bool force) {
    // `force` lets a caller rebuild the tab already shown, for instance once its missions have
    // changed.
    if (section == currentTab_ && !force) {
        return;
    }
    if (section >= 0 && section < std::ssize(kSectionHeaders)) {
        header_->setString(std::string(kSectionHeaders.at(section)));
    }
    if (!startList(section)) {
        return;
    }
    const std::array<Groups, 3> sections = collect(section, section);
    const Groups none;
    // A section outside the range gets an empty list instead of an index error; createGroupTitle
    // likewise skips it.
    const Groups& groups = section >= 0 && section < std::ssize(sections) ? sections.at(section) : none;
    sizeList(entryCount(groups), 0);
    createGroupTitle(section);
    fillSection(section, groups);
    selectSubType(MissionSystem::instance->getMissionById(selectedId_));
}

void NewTaskView::fillSection(int /*section*/, const Groups& groups) {
    for (const std::vector<Mission*>& group : groups) {
        // front() needs no check, because collect makes a group only together with its first
        // mission.
        TaskTagNode& node = createTaskGroupNode(group.front()->groupName, group.front()->groupId);
        placed_.rowsInGroup = 0;
        for (Mission* mission : group) {
            createTaskSubNode(*mission, node);
        }
    }
}

void NewTaskView::clearAllTitle() {
    // The reward picture's visibility tells whether this has been done: it is hidden below, so the
    // next call returns and does not add a second notice.
    if (!widget("jiangli_1").isVisible()) {
        return;
    }
    for (const std::string_view name : {"jiangli_1", "jiangli_0", "jiangli", "getReward", "main_trace"}) {
        setShown(name, false);
    }
    PLabel& notice = addBlackLabel(widget<Node>("bg"), "暂无任务，去城中居民解锁任务吧", kTitleFont, 36);
    notice.setAnchor(kCenter);
    notice.setPosition({1000, 570});
    notice.setOpacity(128);
}

// The list's elements hang from its top: each group, row and title before an element moves it down by its pitch.
void NewTaskView::createGroupTitle(int section) {
    if (section < 0 || section >= std::ssize(kSectionTitles)) {
        return;
    }
    auto& list = widget<ui::ScrollView>(kList);
    const float top = list.innerSize().height;
    auto& title = list.add<ui::Image>(kSectionTitles.at(section));
    title.useOwnSize();
    title.setAnchor({0, 1});
    // The first title hangs 5 below the top. After one title, two groups and three rows the next
    // hangs 5 + 170 + 225 + 40 = 440 below it.
    title.setPosition(
        {13, top - (5 + kGroupPitch * static_cast<float>(placed_.groups) +
                    kRowPitch * static_cast<float>(placed_.rows) + kTitlePitch * static_cast<float>(placed_.titles))});
    ++placed_.titles;
}

TaskTagNode& NewTaskView::createTaskGroupNode(const std::string& groupName, int groupId) {
    auto& list = widget<ui::ScrollView>(kList);
    const float top = list.innerSize().height;
    const Ref<TaskTagNode> node = TaskTagNode::create(groupName);
    node->setTag(groupId);
    // The offset of 75 already includes the section's first title, hence titles - 1. A title must
    // therefore be placed before the first group, or the group would stand 40 too high.
    node->setPosition({140, top - (75 + kGroupPitch * static_cast<float>(placed_.groups) +
                                   kRowPitch * static_cast<float>(placed_.rows) +
                                   kTitlePitch * static_cast<float>(placed_.titles - 1))});
    list.addChild(node);
    ++placed_.groups;
    groupNodes_[groupId] = node;
    return *node;
}

void NewTaskView::createTaskSubNode(Mission& mission, TaskTagNode& group) {
    auto& list = widget<ui::ScrollView>(kList);
    const float top = list.innerSize().height;
    const Ref<TaskSubTagNode> row = TaskSubTagNode::create(mission.title);
    row->setName(kSubTagName);
    row->missionId = mission.missionId;
    row->group = &group;
    // The group's own head is already counted, so the first row lies 65 + 85 = 150 below the top,
    // 75 under its head, and the second at 225. A following group then comes at 75 + 85 + 150 =
    // 310.
    row->setPosition({160, top - (65 + kGroupPitch * static_cast<float>(placed_.groups) +
                                  kRowPitch * static_cast<float>(placed_.rows) +
                                  kTitlePitch * static_cast<float>(placed_.titles - 1))});
    row->dot().setVisible(CollectionSystem::instance->checkNewMission(mission.missionId));
    // The tap keeps the id and looks the mission up again, as the Mission itself may be gone by
    // then.
    const int missionId = mission.missionId;
    onRelease(row->background(),
              [this, missionId] { selectSubType(MissionSystem::instance->getMissionById(missionId)); });
    list.addChild(row);
    ++placed_.rows;
    ++placed_.rowsInGroup;
    if (selectedId_ == 0) {
        selectedId_ = missionId;
    }
}

void NewTaskView::setSubTypeState(const Mission& mission) {
    CollectionSystem& marks = *CollectionSystem::instance;
    for (const Ref<Node>& child : widget(kList).children()) {
        // The list also holds titles and group heads; the cast and the name pass only mission
        // rows.
        auto* row = dynamic_cast<TaskSubTagNode*>(child.get());
        if (!row || row->name() != kSubTagName) {
            continue;
        }
        if (row->missionId == mission.missionId) {
            row->setStateSelect();
            // The mark is set before the dots are refreshed below, so the chosen row's dot follows
            // its new state at once.
            if (marks.checkNewMission(mission.missionId)) {
                marks.setMissionUnread(mission.missionId, 1);
            }
            // Reached only when the mission has a row in the list; otherwise the former selection
            // stays.
            selectedId_ = mission.missionId;
        } else {
            row->setStateNoramal();
        }
        row->dot().setVisible(marks.checkNewMission(row->missionId));
    }
    for (const auto& [groupId, node] : groupNodes_) {
        if (TaskTagNode* group = node) {
            groupId == mission.groupId ? group->setStateSelect() : group->setStateNoramal();
        }
    }
}

void NewTaskView::close() { UIViewMgr::getInstance()->hideView(UINAME::NewTask); }

}  // namespace kyv
