// The tracked mission's panel with the banners that stand in for it, and the strip of guide icons.

#include <algorithm>

#include "actors/npc/Npc.h"
#include "engine/scene/Stage.h"
#include "engine/ui/ScrollView.h"
#include "foundation/Fields.h"
#include "foundation/events/EventMgr.h"
#include "foundation/ui/Placing.h"
#include "foundation/ui/UIViewMgr.h"
#include "systems/collection/CollectionSystem.h"
#include "systems/missions/MissionSystem.h"
#include "views/guides/NewGuideView.h"
#include "views/hud/CustomTaskNode.h"
#include "views/hud/MainView.h"

namespace kyv {
namespace {

// Objectives beyond the third get no line in the panel, so objectiveLines_ never holds more than
// three.
constexpr std::size_t kMostLines = 3;
constexpr float kFirstLineDepth = 65;
// Seconds of quiet after the latest new mission before its banner may come up, and below it the
// pause between two banners.
constexpr float kFirstBannerDelay = 5;
constexpr float kNextBannerDelay = 2;
constexpr Color kBannerOutline{255, 243, 230};
constexpr float kGuideIconPitch = 140;
/// What the strip keeps clear of the buttons beside it.
constexpr float kGuideIconClearance = 8;

/// Puts a sheet of paper behind the top of `parent`, so that what is written there can be read over any ground.
void addPaper(Node& parent, float width, float depth) {
    constexpr float kMargin = 14;
    // The sheet sticks out by the margin on all four sides: for a width of 200 and a depth of 80
    // it is 228 by 108, with its top left corner 14 left of and above the parent's.
    ui::Image& paper = addAt<ui::Image>(parent, {-kMargin, parent.size().height + kMargin}, {0, 1}, "mainUI/paper.png");
    paper.setSize({width + 2 * kMargin, depth + 2 * kMargin});
    paper.setLocalOrder(-1);
}

/// How far right a button reaches on the screen, with what hangs from it and shows, such as a context guide's tip.
float rightmostShown(const Node& node) {
    const Rect box = node.worldBox();
    // A box without area counts as 0, so a bare container reaches only as far as its visible
    // children.
    float reach = box.size().width > 0 && box.size().height > 0 ? box.maxX() : 0;
    for (const Ref<Node>& child : node.children()) {
        if (child->isVisible()) {
            reach = std::max(reach, rightmostShown(*child));
        }
    }
    return reach;
}

}  // namespace

// Only the id is kept and the mission is looked up anew each time, so callers must expect null. Id
// 0 means that nothing is tracked.
Mission* MainView::trackedMission() const { return MissionSystem::instance->getMissionById(trackedMissionId_); }

// Restores tracking from the first stored id; further ids are ignored. The last call draws the
// panel even where setTraceTask leaves it alone, as it does for a finished mission without
// objectives.
void MainView::initTaskPanel() {
    MissionSystem& missions = *MissionSystem::instance;
    const std::vector<int>& tracking = missions.getMissionTrackingList();
    setTraceTask(tracking.empty() ? nullptr : missions.getOngoingMissionById(tracking.front()));
    createTaskNode();
}

// Keeps trackedMissionId_ and the mission system's list in step: the list gets exactly this id, or
// becomes empty for null.
void MainView::track(const Mission* mission) {
    trackedMissionId_ = mission ? mission->missionId : 0;
    MissionSystem::instance->setMissionTrackingList(mission ? std::vector{trackedMissionId_} : std::vector<int>{});
}

// Null, a hidden mission, or a finished one that has objectives ends the tracking and empties the
// panel. A finished mission without objectives is still tracked, but the panel isn't redrawn here.
void MainView::setTraceTask(Mission* mission) {
    if (!mission || mission->hide || (mission->finished && !mission->objectives.empty())) {
        track(nullptr);
        createTaskNode();
        return;
    }
    track(mission);
    if (!mission->finished) {
        createTaskNode();
    }
}

// Rebuilds the panel from nothing. The members that refer to the old lines are reset along with
// the children, so later updates can't reach a line of the previous mission. Without a tracked
// mission the panel stays empty.
void MainView::createTaskNode() {
    ui::Widget& panel = widget("task_bg");
    panel.removeAllChildren();
    objectiveLines_.clear();
    taskNpcText_ = nullptr;
    traceTargetId_ = 0;
    // The arrow is hidden on the strength of the pin alone, so the two have to exist together.
    if (tracePin_) {
        tracePin_->setVisible(false);
        traceArrow_->setVisible(false);
    }
    const Mission* mission = trackedMission();
    if (!mission) {
        return;
    }

    const float top = panel.size().height;
    addTaskText(panel, mission->title, 28, {33, top}).setName("taskTitle");
    // Depth is measured downwards from the panel's top and grows by each line's real height. Two
    // lines of height 30 stand at 65 and 95, which leaves 125 for the NPC line. The paper is then
    // 141 deep with an NPC and 111 without.
    float depth = kFirstLineDepth;
    for (std::size_t index = 0; index < std::min(mission->objectives.size(), kMostLines); ++index) {
        const MissionObjective& objective = mission->objectives[index];
        CustomTaskNode& line = addAt<CustomTaskNode>(panel, {16, top - depth}, {0, 1}, objective.text);
        line.setName(fmt::format("objective{}", index + 1));
        if (objective.done) {
            line.setComplete();
        }
        objectiveLines_.emplace_back(&line);
        depth += line.lineHeight();
    }
    if (mission->npcId > 0) {
        addTaskNpcLine(*mission, depth);
    }
    addPaper(panel, panel.size().width, mission->npcId > 0 ? depth + 16 : depth - 14);
    traceTargetId_ = Fields(mission->description, '@').intAt(1);
}

void MainView::addTaskNpcLine(const Mission& mission, float depth) {
    ui::Widget& panel = widget("task_bg");
    const float y = panel.size().height - depth;
    addAt<ui::Image>(panel, {16, y}, kCenter, "mainUI/biaoshi.png").setSize({30, 30});
    taskNpcText_ = &addAt<ui::Text>(panel, {33, y}, kLeftMiddle, Npc::getNpcNameById(mission.npcId), kSerifFont, 20);
    taskNpcText_->setTextColor({255, 218, 148});
    taskNpcText_->setOutline(kBlack, 2);
    // The touch area runs from 12 below the NPC line up to 32 below the panel's top, whatever the
    // depth: at 125 it is 105 tall and starts at 137. The handler keeps the id and looks the
    // mission up on release, so one that is gone by then leaves the compass alone.
    onRelease(addAt<ui::Layout>(panel, {0, y - 12}, {}, Size{200, depth - 20}), [this, id = mission.missionId] {
        runOnce(taskTapHook);
        if (const Mission* shown = MissionSystem::instance->getMissionById(id)) {
            Player::instance->setCompassTarget(shown->isDaily() ? shown->finishTarget : shown->npcId);
        }
    });
}

// Lines count from 1, as in the objective names. Numbers outside the shown lines, such as a fourth
// objective, are ignored.
void MainView::updateTaskNode(int line) {
    if (line >= 1 && line <= std::ssize(objectiveLines_) && objectiveLines_[line - 1]) {
        objectiveLines_[line - 1]->setComplete();
    }
}

// Swaps the panel for a completion banner that lasts one second, half of it fading. If the
// finished mission was the tracked one, the panel is emptied while hidden, so it doesn't come back
// with old objectives.
void MainView::completeMissionUI(Mission* mission) {
    if (!mission) {
        return;
    }
    setShown("task_bg", false);
    if (mission->missionId == trackedMissionId_) {
        trackedMissionId_ = 0;
        createTaskNode();
    }
    Node& banner = widget<Node>("completeTaskNode");
    banner.setVisible(true);
    banner.removeAllChildren();
    ui::Text& label = addAt<ui::Text>(banner, {-10, 0}, {}, "完成：" + mission->title, kSerifFont, 30);
    label.setTextColor(kBlack);
    addPaper(label, label.size().width, label.size().height);
    const auto end = [this, &banner] {
        banner.removeAllChildren();
        banner.setVisible(false);
        // If a new mission's banner is up by now, the panel stays hidden, and endNewMissionBanner
        // brings it back later.
        setShown("task_bg", !widget("startMissionNode").isVisible());
    };
    label.runAction(act::sequence({act::delay(0.5f), act::fadeOut(0.5f), act::call(end)}));
}

// Newly started missions

void MainView::startMissionUI(Mission* mission) {
    // New missions are announced only while another one is tracked. Each arrival restarts the full
    // wait: a second mission three seconds after the first puts the first banner off until second
    // eight.
    if (mission && trackedMissionId_ != 0 && mission->missionId != trackedMissionId_ && !mission->hide) {
        newMissionQueue_.push_back(mission->missionId);
        newMissionDelay_ = kFirstBannerDelay;
    }
}

void MainView::updateNewMissionBanner(float dt) {
    // A delay of zero or less means that no countdown is running; the queue is looked at only in
    // the frame in which the countdown runs out.
    if (newMissionDelay_ <= 0) {
        return;
    }
    newMissionDelay_ -= dt;
    if (newMissionDelay_ > 0 || newMissionQueue_.empty()) {
        return;
    }
    const Mission* mission = MissionSystem::instance->getMissionById(newMissionQueue_.front());
    // The entry leaves the queue before it is judged, so a mission that has vanished or is tracked
    // by now can't block those behind it.
    newMissionQueue_.pop_front();
    if (mission && mission->missionId != trackedMissionId_) {
        showNewMissionBanner(*mission);
    } else if (!widget("startMissionNode").isVisible()) {
        endNewMissionBanner();
    }
}

void MainView::showNewMissionBanner(const Mission& mission) {
    setShown("task_bg", false);
    ui::Widget& banner = widget("startMissionNode");
    // An earlier banner may be halfway through its fade. Stopping its actions keeps its closing
    // call from ending the new banner, and the opacity has to be put back to full.
    banner.stopAllActions();
    banner.removeAllChildren();
    banner.setVisible(true);
    banner.setOpacity(255);

    const float top = banner.size().height;
    addTaskText(banner, "点击追踪新任务", 28, {16, top}, kBannerOutline);
    // A title that wraps makes the paper deeper and moves the touch area down. At a height of 26
    // the paper is 70 deep, and the area spans from 21 to 101 below the top.
    const float nameHeight = addTaskText(banner, mission.title, 22, {16, top - 40}, kBannerOutline).size().height;
    addPaper(banner, banner.size().width, 44 + nameHeight);
    onRelease(addAt<ui::Layout>(banner, {0, top - nameHeight - 75}, {}, Size{200, 80}), [this, id = mission.missionId] {
        // The mission may have become the tracked one while the banner was up; then there is
        // nothing to request.
        if (id != trackedMissionId_) {
            postEvent(GameCustomEvent::UPDATE_TASK_PANEL_DATA, id);
        }
    });
    banner.runAction(
        act::sequence({act::delay(1.5f), act::fadeOut(1.5f), act::call([this] { endNewMissionBanner(); })}));
}

// The panel returns only once the queue is empty. Otherwise it is left as it is, and the next
// countdown of two seconds starts.
void MainView::endNewMissionBanner() {
    ui::Widget& banner = widget("startMissionNode");
    banner.removeAllChildren();
    banner.setVisible(false);
    if (newMissionQueue_.empty()) {
        setShown("task_bg", true);
    } else {
        newMissionDelay_ = kNextBannerDelay;
    }
}

// Guide icons

void MainView::addGuideIcon(int id) {
    CollectionSystem& marks = *CollectionSystem::instance;
    // Only an id that counts as new gets an icon. Marking it unread afterwards lets
    // initGuideIconData bring the icon back.
    if (marks.checkNewCollection(UnReadType::GuideTips, id)) {
        showGuideIcon(id);
        marks.setGuideTipsUnread(id, true);
    }
}

void MainView::initGuideIconData() {
    for (const int id : CollectionSystem::instance->unreadIds(UnReadType::GuideTips)) {
        showGuideIcon(id);
    }
}

// The icon's tag is its guide id, which keeps a guide from appearing twice and lets openGuide find
// the icon to remove.
void MainView::showGuideIcon(int id) {
    Node& strip = widget<Node>("guideIconNode");
    if (strip.childByTag(id)) {
        return;
    }
    ui::Image& icon = addAt<ui::Image>(strip, {}, kLeftMiddle, fmt::format("icon/g_{}.png", id));
    icon.setTag(id);
    onTap(icon, [this, id] { openGuide(id); });
    updateGuideIcon();
}

// Runs from the icon's own tap handler, which goes away with the icon; the id is passed by value
// and so remains usable. The layout comes last, to close the gap.
void MainView::openGuide(int id) {
    if (auto* page = UIViewMgr::getInstance()->showView<NewGuideView>(UINAME::NewGuide)) {
        page->setData(id);
    }
    widget<Node>("guideIconNode").removeChildByTag(id);
    CollectionSystem::instance->setGuideTipsUnread(id, false);
    updateGuideIcon();
}

float MainView::topLeftReach() {
    float reach = 0;
    for (const char* name : {"townBtn", "mailbox", "partyMark", "party_time_img"}) {
        reach = std::max(reach, rightmostShown(widget(name)));
    }
    return reach;
}

// Lays the icons side by side and then places the scroll view around them. Three icons are 420
// wide; in a window 1334 wide they start at 457 and end at 877, and stay centred if both ends lie
// within the gap.
void MainView::updateGuideIcon() {
    Node& strip = widget<Node>("guideIconNode");
    float width = 0;
    for (Node* icon : strip.children()) {
        icon->setX(width);
        width += kGuideIconPitch;
    }
    // The strip stands in the middle of the window. When that would take it over the buttons of the top row, on
    // either side, it keeps to the gap between them and scrolls there, so that every icon can still be reached.
    auto& scroll = widget<ui::ScrollView>("guideIconScroll");
    const Node& holder = *scroll.parent();
    guideStripReach_ = topLeftReach();
    const float left = holder.toLocal({guideStripReach_, 0}).x + kGuideIconClearance;
    float right = windowSize().width;
    for (const char* name : {"Image_daily_reward", "btn_chongzhi", "btn_vudize", "btn_kachi"}) {
        // World positions are converted to the holder's space, because the scroll view is placed
        // there. The button furthest left sets the limit.
        right = std::min(right, holder.toLocal({widget(name).worldBox().x, 0}).x - kGuideIconClearance);
    }
    const float start = (windowSize().width - width) / 2;
    const bool fits = start >= left && start + width <= right;
    const float height = scroll.size().height;
    scroll.setX(fits ? start : left);
    // If the buttons leave no gap, the width stops at 0 instead of turning negative. The inner
    // size keeps the icons' full width, which is what makes the strip scroll.
    scroll.setSize({fits ? width : std::max(right - left, 0.f), height});
    scroll.setInnerSize({width, height});
    strip.setX(0);
}

}  // namespace kyv
