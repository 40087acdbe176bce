// The right side of the older task journal, its buttons, and its daily tab.

#include "actors/npc/Npc.h"
#include "actors/player/Player.h"
#include "engine/ui/ScrollView.h"
#include "foundation/labels/PLabel.h"
#include "foundation/ui/Placing.h"
#include "foundation/ui/UIViewMgr.h"
#include "systems/missions/MissionSystem.h"
#include "views/common/ItemPictures.h"
#include "views/missions/TaskView.h"

namespace kyv {
namespace {

// One key for both scheduling and unscheduling, so choosing another mission can cancel the sizing
// still waiting for the last one.
constexpr std::string_view kDescriptionSizing = "descriptionSizing";
constexpr float kDescriptionWidth = 450;
// The scroll area's inner height never goes below this, so a short text still starts at the top of
// the area.
constexpr float kDescriptionLeast = 132;
constexpr float kObjectivePitch = 37;
/// Three lines fit in the objectives' area as the scene has it.
constexpr float kObjectivesLeast = 135;
constexpr float kRewardPitch = 72;
constexpr float kItemScale = 0.35f;
constexpr Color kOpenCount{185, 69, 61, 255};
constexpr Color kOpenDailyCount{181, 69, 61};
// Copper and experience have fixed slots, and the reward items fill the slots after them, so slot
// 2 shows item 0.
constexpr int kMoneySlot = 0;
constexpr int kExperienceSlot = 1;

}  // namespace

// Makes the tapped row the chosen mission. The row must carry its mission id as an int in
// userData, since any_cast throws on any other type. The section is stored even when the mission
// is already chosen; the rest is then skipped, so the right side is not rebuilt.
void TaskView::selectRow(int section, ui::Text& row) {
    selectedSection_ = section;
    const int missionId = std::any_cast<int>(row.userData);
    if (missionId == selectId_) {
        return;
    }
    selectId_ = missionId;
    selectBg_->setVisible(true);
    // An earlier navigation target should not stay on screen for a mission that is no longer chosen.
    if (const Player* player = Player::instance; player && player->compassSprite) {
        player->compassSprite->setVisible(false);
    }
    showTaskCon();
    updateSelectTaskBgPos(&row, section);
}

// Moves the highlight behind a row and remembers that row. Without a row it falls back to the
// first one of the section, after checking that the section exists and has rows; if none is found,
// the highlight stays where it was.
void TaskView::updateSelectTaskBgPos(ui::Text* row, int section) {
    if (!row && section >= 0 && section < std::ssize(sections_) && !sections_[section].rows.empty()) {
        row = sections_[section].rows.front();
    }
    if (!row) {
        return;
    }
    selectedRow_ = row;
    selectBg_->setVisible(true);
    selectBg_->setPosition({row->x() - 7, row->y() + 7});
}

// Refills the whole right side from selectId_, which must be set before the call. An id the
// mission system does not know leaves the earlier content standing.
void TaskView::showTaskCon() {
    const Mission* mission = MissionSystem::instance->getMissionById(selectId_);
    if (!mission) {
        return;
    }
    setText("text_task_title", mission->title);
    setShown("text_task_title", true);

    auto& content = widget<ui::ScrollView>("scroll_content");
    // The pending sizing goes before the old label does, so that only the label created below is
    // measured.
    unschedule(kDescriptionSizing);
    content.removeAllChildren();
    Ref<PLabel> description = PLabel::create(mission->description, 24);
    // The width is fixed and the height is 0, which leaves the height to the wrapped text.
    description->setDimensions(kDescriptionWidth, 0);
    description->setTextColor(kBlack);
    description->setAnchor({0, 1});
    content.addChild(description);
    descLabel_ = description;
    // The label knows its height once it has been laid out.
    scheduleOnce(kDescriptionSizing, 0.1f, [this] {
        auto& scroll = widget<ui::ScrollView>("scroll_content");
        PLabel* label = descLabel_;
        // A text 90 high gives an area of 132, and one 300 high gives 300. The label may be gone
        // by now, since it is held weakly; the least height then applies.
        const float height = std::max(kDescriptionLeast, label ? label->size().height : 0);
        scroll.setInnerSize({kDescriptionWidth, height});
        if (label) {
            // The anchor is the top left corner and y grows upwards, so y = height puts the text
            // against the top edge.
            label->setPosition({0, height});
        }
    });

    showNpcLine(*mission);
    auto& trace = widget<ui::Image>("main_trace");
    // The trace button is offered only for a mission that is not traced yet, so its picture is set
    // just in that case.
    const bool traced = mission->missionId == traceId_;
    trace.setVisible(!traced);
    trace.setTouchEnabled(!traced);
    if (!traced) {
        trace.setPicture("ui/task/trace.png");
    }
    showTaskReward(*mission);
    showTaskGetreward(*mission);
    showTaskTraget(*mission);
}

// Shows the resident's name and its two pictures, or hides all three when the mission has no
// npcId. A daily mission names the resident in finishTarget instead, the same choice that
// guideToNpc makes.
void TaskView::showNpcLine(const Mission& mission) {
    const bool hasNpc = mission.npcId != 0;
    for (const std::string_view name : {"ui_task_man_1", "text_npc_name", "ui_task_xiahengxian_1"}) {
        setShown(name, hasNpc);
    }
    setText("text_npc_name",
            hasNpc ? Npc::getNpcNameById(mission.isDaily() ? mission.finishTarget : mission.npcId) : std::string("-"));
}

// Writes the amounts into the slots, hides the slots without a reward, then closes the gaps
// between the visible ones. A slot may lack a text, so each use of it is checked.
void TaskView::showTaskReward(const Mission& mission) {
    const auto show = [this](int slot, bool shown) {
        slots_.at(slot).image->setVisible(shown);
        if (ui::Text* text = slots_.at(slot).text) {
            text->setVisible(shown);
        }
    };
    const auto write = [this](int slot, int value) {
        if (ui::Text* text = slots_.at(slot).text) {
            text->setString(std::to_string(value));
        }
    };
    // No more than kRewardSlots are used, even if more slots were collected; the item loop below
    // hides the surplus.
    const int usable = std::min<int>(kRewardSlots, std::ssize(slots_));
    for (const auto& [slot, value] :
         {std::pair{kMoneySlot, mission.rewardMoney}, {kExperienceSlot, mission.rewardExp}}) {
        if (slot < usable) {
            write(slot, value);
            show(slot, value >= 1);
        }
    }
    // With seven slots, slots 2 to 6 take items 0 to 4, and a sixth item is not shown.
    for (int slot = kExperienceSlot + 1; slot < std::ssize(slots_); ++slot) {
        const std::size_t item = slot - kExperienceSlot - 1;
        const bool shown = item < mission.rewardItems.size() && slot < usable;
        show(slot, shown);
        if (shown) {
            ui::Image& image = *slots_[slot].image;
            image.setPicture(iconOf(mission.rewardItems[item].itemId));
            // The slot is reused for icons of different sizes, so the size is taken anew from each
            // picture before scaling.
            image.useOwnSize();
            image.setScale(kItemScale);
            write(slot, mission.rewardItems[item].amount);
        }
    }
    if (usable == 0) {
        return;
    }
    // Slot 0 is the origin of the row. It never moves: when visible it is placed first with a step
    // of 0, and when hidden it is passed over. That keeps the origin the same from one mission to
    // the next.
    const Vec2 first = slots_[0].image->position();
    const Vec2 firstText = slots_[0].text ? slots_[0].text->position() : Vec2{};
    // Only visible slots advance the count. With no copper, some experience and two items, slots
    // 1, 2 and 3 land at steps 0, 72 and 144 from slot 0's place.
    for (int slot = 0, placed = 0; slot < usable; ++slot) {
        if (slots_[slot].image->isVisible()) {
            const float step = kRewardPitch * static_cast<float>(placed++);
            slots_[slot].image->setPosition({first.x + step, first.y});
            if (ui::Text* text = slots_[slot].text) {
                text->setPosition({firstText.x + step, firstText.y});
            }
        }
    }
}

// The claim button appears only when all objectives are done and the mission does not finish by
// itself. traceTaskGetrewardCallBack refuses autoFinish missions as well.
void TaskView::showTaskGetreward(const Mission& mission) {
    if (mission.objectives.empty()) {
        return;
    }
    const bool claimable = mission.allObjectivesDone() && !mission.autoFinish;
    auto& claim = widget<ui::Image>("main_getreward");
    claim.setPicture(claimable ? "ui/task/get_reward_traceyes.png" : "ui/task/get_reward_traceyesno.png");
    claim.setTouchEnabled(claimable);
    claim.setVisible(claimable);
}

// Lines are 37 apart, so the area grows by as much for each: at 32 a line, the fourth and later fell outside it.
void TaskView::showTaskTraget(const Mission& mission) {
    Node& lines = widget<Node>("panel_traget");
    lines.removeAllChildren();
    const float count = static_cast<float>(mission.objectives.size());
    const float height = std::max(kObjectivesLeast, kObjectivePitch * count);
    widget<ui::ScrollView>("scroll_need").setInnerSize({kDescriptionWidth, height});
    for (std::size_t index = 0; index < mission.objectives.size(); ++index) {
        const MissionObjective& objective = mission.objectives[index];
        const float y = height - kObjectivePitch * static_cast<float>(index);
        float x = 0;
        // Each part starts where the one before ended, because x grows by the width of the text
        // just added. Three separate texts are needed so that the count alone can take another
        // colour.
        const auto add = [&](const std::string& text, Color color) {
            auto& part = addAt<ui::Text>(lines, {x, y}, {0, 1}, text, kGameFont, 32);
            part.setTextColor(color);
            part.setLocalOrder(4);
            x += part.size().width;
        };
        add(fmt::format("{}: ", objective.text), kBlack);
        // A finished objective shows its full amount instead of the stored progress, so it reads
        // as 5/5 whatever progress holds. An open one shows its progress in red.
        add(std::to_string(objective.done ? objective.shownAmount() : objective.progress),
            objective.done ? kBlack : kOpenCount);
        add(fmt::format("/{}", objective.shownAmount()), kBlack);
    }
}

// Hands the chosen mission to the task panel through an event and keeps its id. A second tap on
// the same mission ends at the guard, so the event is not posted again.
void TaskView::traceTaskCallBack() {
    const Mission* mission = MissionSystem::instance->getMissionById(selectId_);
    if (!mission || mission->missionId == traceId_) {
        return;
    }
    postEvent(GameCustomEvent::UPDATE_TASK_PANEL_DATA, mission->missionId);
    traceId_ = mission->missionId;
    setPicture("main_trace", "ui/task/trace_disabled.png");
}

// Completes the chosen mission and closes the journal, whose lists are read only at opening and
// would still contain it. The mission pointer is not used after completeMission.
void TaskView::traceTaskGetrewardCallBack() {
    const Mission* mission = MissionSystem::instance->getMissionById(selectId_);
    if (!mission || mission->autoFinish) {
        return;
    }
    MissionSystem::instance->completeMission(mission->missionId);
    UIViewMgr::getInstance()->hideView(UINAME::Task);
}

void TaskView::guideToNpc() {
    const Mission* mission = MissionSystem::instance->getMissionById(selectId_);
    if (mission && Player::instance) {
        Player::instance->setCompassTarget(mission->isDaily() ? mission->finishTarget : mission->npcId);
    }
}

// Builds one row and one claim picture for each daily mission. The area keeps at least its present
// height and grows to 130 a row, so six missions need 780. An id without a mission is skipped, but
// its place is still counted.
void TaskView::initDailyList() {
    auto& list = widget<ui::ScrollView>("scroll_daily");
    const float height = std::max(list.innerSize().height, TaskDailyItem::kRowHeight * std::ssize(dailyIds_));
    list.setInnerSize({list.innerSize().width, height});
    Node& rows = widget<Node>("daily_other_parent");
    Node& pictures = widget<Node>("daily_img_parent");
    MissionSystem& missions = *MissionSystem::instance;
    for (std::size_t index = 0; index < dailyIds_.size(); ++index) {
        const Mission* mission = missions.getMissionById(dailyIds_[index]);
        const Ref<TaskDailyItem> row = mission ? TaskDailyItem::create() : nullptr;
        if (!row) {
            continue;
        }
        row->setData(*mission);
        row->setPosition({0, height - TaskDailyItem::kRowHeight * static_cast<float>(index)});
        // The row has to be placed and added before getRewImgPos is asked, since a world position
        // depends on the parents.
        rows.addChild(row);

        const bool claimable =
            missions.isInOngoingList(mission->missionId) || missions.isMissionCompletable(mission->missionId);
        const bool claimed = std::ranges::find(finishedIds_, mission->missionId) != finishedIds_.end();
        auto& picture = pictures.add<ui::Image>(claimed     ? "ui/task/get_reward_finish.png"
                                                : claimable ? "ui/task/get_reward_yes.png"
                                                            : "ui/task/get_reward_no.png");
        // Pictures have a parent apart from the rows, so the place is carried from the row through
        // world coordinates into the list's inner area.
        picture.setPosition(list.inner().toLocal(row->getRewImgPos()) + Vec2{0, 10});
        // getDailyCallBack reads the mission id back from here, as an int.
        picture.userData = mission->missionId;
        if (claimable) {
            onRelease(picture, [this, &picture] { getDailyCallBack(picture); });
        }
    }
}

// Marks the reward as taken at once, without waiting for any result, and turns touch off so that
// the same picture cannot claim twice.
void TaskView::getDailyCallBack(ui::Image& picture) {
    MissionSystem::instance->completeMission(std::any_cast<int>(picture.userData));
    picture.setPicture("ui/task/get_reward_finish.png");
    picture.setTouchEnabled(false);
}

Ref<TaskDailyItem> TaskDailyItem::create() {
    return createNode<TaskDailyItem>("game/Task/DailyTaskItem.csb", {"plist/taskUI.plist"});
}

void TaskDailyItem::initUI() { frame_ = &widget<Node>("frame"); }

// Adds new texts and pictures to the frame and removes none, so it is meant to be called once for
// a row, as initDailyList does. Without objectives or copper the matching part is left out.
void TaskDailyItem::setData(const Mission& mission) {
    missionId_ = mission.missionId;
    Node& frame = *frame_;
    if (!mission.objectives.empty()) {
        const MissionObjective& objective = mission.objectives.front();
        auto& name = widget<ui::Text>("text_task_name");
        name.setString(objective.text);
        // The progress starts 10 to the right of the name, so the name's text must be set before
        // its width is read.
        auto& progress = addAt<ui::RichText>(frame, {name.x() + name.size().width + 10, name.y()}, kLeftMiddle);
        const auto style = [](Color color) {
            return TextStyle{.fontFile = "fonts/font.otf", .fontSize = 36, .color = color};
        };
        progress.addRun("(", style(kBlack));
        progress.addRun(std::to_string(objective.done ? objective.shownAmount() : objective.progress),
                        style(objective.done ? kBlack : kOpenDailyCount));
        progress.addRun(fmt::format("/{})", objective.shownAmount()), style(kBlack));
    }
    if (mission.rewardMoney != 0) {
        const Vec2 at = widget<Node>("text").position();
        addAt<ui::Image>(frame, {at.x + 70, at.y}, kLeftMiddle, "ui/task/new_money.png").setScale(0.3f);
        auto& money =
            addAt<ui::Text>(frame, {at.x + 110, at.y}, kLeftMiddle, std::to_string(mission.rewardMoney), kGameFont, 30);
        money.setTextColor(kBlack);
    }
}

// Gives the world position of the scene's img_get widget, or the zero point if the widget or its
// parent is absent.
Vec2 TaskDailyItem::getRewImgPos() const {
    const Node* picture = findWidget<Node>("img_get");
    return picture && picture->parent() ? picture->parent()->toWorld(picture->position()) : Vec2{};
}

}  // namespace kyv
