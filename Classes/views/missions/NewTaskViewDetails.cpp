// The detail pane of the task journal: the chosen mission's objectives and rewards, tracking and claiming.

#include "engine/ui/ScrollView.h"
#include "foundation/Utilities.h"
#include "foundation/labels/PLabel.h"
#include "foundation/labels/RichLabel.h"
#include "foundation/ui/MsgMgr.h"
#include "foundation/ui/Placing.h"
#include "systems/items/Backpack.h"
#include "systems/missions/MissionSystem.h"
#include "views/common/ComponentMgr.h"
#include "views/common/ItemPictures.h"
#include "views/missions/NewTaskView.h"

namespace kyv {
namespace {

constexpr std::string_view kObjectives = "targetLIst";
constexpr std::string_view kRewards = "rewardList";
constexpr std::string_view kClaimButton = "getReward";
constexpr Color kOpenCount{185, 69, 61, 255};
/// The list holds three objectives in its own height; from the fourth it grows.
constexpr int kObjectivesInView = 3;
constexpr float kObjectivePitch = 80;
constexpr float kRewardPitch = 140;
constexpr float kRewardTop = 135;
// Used in place of an item id when the money and experience cells ask for a pop-up, since those
// rewards have no RewardItem entry.
constexpr int kCopperSource = -1;
constexpr int kExperienceSource = -3;

/// The part of a mission's text before its mark-up.
std::string beforeMarkUp(const std::string& text) {
    // "Go north@x" gives "Go north". The check is needed because calling front on an empty vector
    // is undefined.
    const std::vector<std::string> pieces = splitStringByDelimiter(text, "@");
    return pieces.empty() ? std::string() : pieces.front();
}

void addCount(Node& row, const std::string& text, Color color, float x) {
    addAt<ui::Text>(row, {x, 53}, {0, 1}, text, kGameFont, 30).setTextColor(color);
}

}  // namespace

// Empties both lists, lets setSubTypeState handle the selection, then looks the mission up through
// selectedId_, so the texts, objectives and rewards all come from the mission system's entry for
// that id. If the id finds nothing, the method stops with the lists empty.
void NewTaskView::selectSubType(Mission* mission) {
    if (!mission) {
        return;
    }
    widget(kObjectives).removeAllChildren();
    widget<Node>(kRewards).removeAllChildren();
    // An open pop-up is a child of the reward list and was removed with it. The handle is dropped
    // as well, so the next tap on a reward opens a pop-up instead of closing one.
    sourcePopUp_.reset();
    setSubTypeState(*mission);
    const Mission* selected = MissionSystem::instance->getMissionById(selectedId_);
    if (!selected) {
        return;
    }
    showTrackButton(mission->missionId == trackedId_);
    title_->setString(selected->title);
    description_->setString(beforeMarkUp(selected->description));
    showObjectives(*selected);
    showRewards(*selected);
    // A mission without objectives can be claimed at once. Visibility and touch are switched
    // together, so the hidden button takes no press.
    const bool claimable = selected->objectives.empty() || selected->allObjectivesDone();
    auto& claim = widget(kClaimButton);
    claim.setVisible(claimable);
    claim.setTouchEnabled(claimable);
}

void NewTaskView::showTrackButton(bool tracked) {
    traceCaption_->setString(tracked ? "已追踪" : "追踪任务");
    setPicture("main_trace", tracked ? "common/btn_common_b3.png" : "common/btn_common_b1.png");
}

void NewTaskView::showObjectives(const Mission& mission) {
    auto& list = widget<ui::ScrollView>(kObjectives);
    const int count = static_cast<int>(mission.objectives.size());
    if (count > kObjectivesInView) {
        // Five objectives give (5 - 3) * 100 + 240 = 440, so the rows start at 435 and step down
        // by 80 to 115. The size has to be set before `top` is read, because the rows hang from
        // the upper edge.
        list.setInnerSize({600, static_cast<float>(count - kObjectivesInView) * 100 + 240});
    }
    const float top = list.innerSize().height;
    for (int index = 0; index < count; ++index) {
        const MissionObjective& objective = mission.objectives[index];
        auto& row = addAt<ui::Image>(list, {5, top - 5 - kObjectivePitch * static_cast<float>(index)}, {0, 1},
                                     "task/neirongdi.png");
        row.useOwnSize();
        const Ref<RichLabel> text = RichLabel::create(objective.text);
        text->setAnchor({0, 1});
        text->setPosition({20, 40});
        row.addChild(text);
        // A finished objective shows its full amount on both sides of the slash, whatever its
        // progress says.
        const std::int64_t shown = objective.done ? objective.shownAmount() : objective.progress;
        // From 10 upwards the count starts 16 further left, making room for a second digit before
        // the slash.
        addCount(row, std::to_string(shown), objective.done ? kBlack : kOpenCount,
                 objective.progress >= 10 ? 461 : 477);
        addCount(row, fmt::format("/{}", objective.shownAmount()), kBlack, 495);
    }
}

void NewTaskView::showRewards(const Mission& mission) {
    // A slot is used up only by a reward that exists, so the cells leave no gaps: no money, 50
    // experience and two items take slots 0, 1 and 2, at x 5, 145 and 285.
    int slot = 0;
    if (mission.rewardMoney >= 1) {
        addRewardCell(slot++, "task/ui_task_new_money.png", mission.rewardMoney, kCopperSource, 35);
    }
    if (mission.rewardExp >= 1) {
        addRewardCell(slot++, "task/ui_task_reward_exp.png", mission.rewardExp, kExperienceSource, 40);
    }
    for (const RewardItem& item : mission.rewardItems) {
        addRewardCell(slot++, iconOf(item.itemId), item.amount, item.itemId, 35);
    }
}

void NewTaskView::addRewardCell(int slot, std::string_view icon, int count, int sourceId, float countInset) {
    Node& list = widget<Node>(kRewards);
    const float x = 5 + kRewardPitch * static_cast<float>(slot);
    auto& cell = addAt<ui::Image>(list, {x, kRewardTop}, {0, 1}, "task/tubiao_pu.png");
    cell.useOwnSize();
    cell.setName(fmt::format("reward{}", slot));
    const Size size = cell.size();
    addAt<ui::Image>(cell, {63, 60}, kCenter, icon).setScale(0.7f);
    Ref<PLabel> label = PLabel::create(std::to_string(count), 24);
    label->setTextColor(kWhite);
    label->enableOutline(kBlack, 2);
    label->setAnchor(kCenter);
    label->setPosition({size.width - countInset, 20});
    cell.addChild(label);
    // The cell hangs from its top left corner, so half the width is added and half the height
    // subtracted. The point is in the list's coordinates, because the pop-up becomes a child of
    // the list and not of the cell.
    const Vec2 middle{x + size.width / 2, kRewardTop - size.height / 2};
    onRelease(cell, [this, sourceId, middle] { itemDesHandler(sourceId, widget<Node>(kRewards), middle); });
}

void NewTaskView::itemDesHandler(int itemId, Node& parent, Vec2 position) {
    // One handle serves every reward cell, so while a pop-up is open a tap on another reward only
    // closes it, and a further tap opens the new one.
    if (Node* open = sourcePopUp_) {
        open->removeFromParent();
        sourcePopUp_.reset();
        return;
    }
    if (const Ref<Node> popUp = ComponentMgr::getInstance()->createItemSourceNode(itemId)) {
        popUp->setPosition(position);
        parent.addChild(popUp);
        sourcePopUp_ = popUp;
    }
}

void NewTaskView::track() {
    Mission* selected = MissionSystem::instance->getMissionById(selectedId_);
    if (!selected) {
        return MsgMgr::getInstance()->showMsg("当前任务为空");
    }
    if (selected->missionId == trackedId_) {
        return;
    }
    postEvent(GameCustomEvent::UPDATE_TASK_PANEL_DATA, selected->missionId);
    // The view keeps its own record of the tracked mission. The check above reads it, so a second
    // press for the same mission posts no further event.
    trackedId_ = selected->missionId;
    showTrackButton(true);
}

void NewTaskView::claim() {
    const Mission* selected = MissionSystem::instance->getMissionById(selectedId_);
    if (!selected) {
        return MsgMgr::getInstance()->showMsg("当前任务为空");
    }
    const Backpack& backpack = *Backpack::instance;
    // Each reward entry counts as one slot, whatever its amount. With 20 usable slots and 18 items
    // held, 2 are free, and a mission with three reward items is turned down.
    const auto free = backpack.usableSlotCount() - std::ssize(backpack.getHasItems());
    if (free < std::ssize(selected->rewardItems)) {
        return MsgMgr::getInstance()->showMsg("背包已满");
    }
    // Nothing reads `selected` after this call, as completing the mission may change the mission
    // system's lists.
    MissionSystem::instance->completeMission(selected->missionId);
    close();
}

}  // namespace kyv
