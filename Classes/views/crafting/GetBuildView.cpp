/*
 * Lists the craft jobs as cells in three groups and refreshes them once a second. A rebuild
 * empties the groups, takes the task ids from the craft manager, and creates and places the cells.
 * Collecting a job empties the list and stops the refresh; the UPDATE_GETITEM_VIEW event then
 * rebuilds it and starts the refresh again. Cells can trigger a collect while they are being
 * created or refreshed, so both loops compare generation_ with the value they started from and
 * stop when it has moved.
 */
#include "views/crafting/GetBuildView.h"

#include "engine/ui/ScrollView.h"
#include "foundation/Tables.h"
#include "foundation/ui/Placing.h"
#include "foundation/ui/UIViewMgr.h"
#include "systems/crafting/CraftManager.h"
#include "systems/items/ItemProvider.h"
#include "views/crafting/CraftParts.h"
#include "views/crafting/GetBuildItem.h"
#include "views/crafting/MakeaccelateView.h"
#include "views/hud/CustomTaskNode.h"

namespace kyv {
namespace {

enum GroupIndex { kGroupA, kGroupB, kGroupC };

constexpr float kInnerWidth = 1100;
constexpr float kHeightPerCell = 150;
constexpr float kColumnStep = 550;
constexpr float kRowStep = 115;
constexpr Vec2 kFirstCell{9, 20};
constexpr Color kEmptyColor{160, 149, 130};
constexpr float kEmptyFontSize = 48;

/// The group of a job in a building, by its recipe type; none for a type that the list does not show.
std::optional<GroupIndex> groupOf(const CraftQueue& job) {
    // A job without a building goes to the first group whatever its type.
    if (!job.building) {
        return kGroupA;
    }
    switch (job.type) {
        case 1:
        case 2:
        case 3:
        case CraftRecipe::kUpgradeType:
        case 10: return kGroupA;
        case 4:
        case 6:
        case 8:
        case 15: return kGroupC;
        case 5:
        case 7:
        case 11:
        case 12:
        case 13:
        case 14: return kGroupB;
        // A job of another type keeps its place in the queue but gets no cell.
        default: return std::nullopt;
    }
}

}  // namespace

Ref<GetBuildView> GetBuildView::create() {
    return createView<GetBuildView>("game/buildView/GetBuildView.csb", {"plist/selectCardUI.plist"});
}

void GetBuildView::initUI() {
    adaptiveMaskLayer("panel_box");
    scroll_ = &widget<ui::ScrollView>("scrollList");
    rebuild();
    scheduleUpdate();
}

void GetBuildView::bindEvents() {
    onRelease("panel_box", [] { UIViewMgr::getInstance()->hideView(UINAME::GetBuild); });
    addEvent(GameCustomEvent::UPDATE_GETITEM_VIEW, [this] {
        // The rebuild leaves the refresh stopped, so it has to be scheduled again afterwards.
        rebuild();
        scheduleUpdate();
    });
    addEvent(GameCustomEvent::UPDATE_CRAFT_BTN, [] {});
}

void GetBuildView::initData() { rebuild(); }

void GetBuildView::rebuild() {
    updateView();
    unscheduleUpdate();
    taskIds_.clear();
    for (const auto& job : CraftManager::instance->getQueueList()) {
        taskIds_.push_back(job->taskId);
    }
    setScroll();
    addItemList();
}

void GetBuildView::setScroll() {
    // The previous label goes first, otherwise each rebuild with no jobs would stack another one.
    // The weak reference reads as null once the label is gone.
    if (Node* label = emptyLabel_) {
        label->removeFromParent();
    }
    if (taskIds_.empty()) {
        ui::Widget& frame = widget("Image_1");
        auto& label =
            addAt<ui::Text>(frame, frame.size().center(), kCenter, "暂无进行中工作", kSerifFont, kEmptyFontSize);
        label.setTextColor(kEmptyColor);
        emptyLabel_ = &label;
    }
}

void GetBuildView::addItemList() {
    const CraftManager& crafts = *CraftManager::instance;
    std::vector<const CraftQueue*> jobs;
    for (const int taskId : taskIds_) {
        if (const CraftQueue* job = crafts.getCraftQueueByTaskId(taskId)) {
            jobs.push_back(job);
        }
    }
    // Finished jobs move to the front and keep their order: running a, done b, running c, done d
    // becomes b, d, a, c. As the groups are laid out one after another, this holds within a group;
    // a running job of kGroupA still comes before a finished one of kGroupC.
    std::ranges::stable_partition(jobs, &CraftQueue::done);
    // Creating a cell can collect a job and so empty the groups. A changed generation then means
    // that the cells made so far are gone and the remaining job pointers must not be used.
    const int build = generation_;
    for (const CraftQueue* job : jobs) {
        if (const std::optional<GroupIndex> group = groupOf(*job)) {
            createItem(groups_[*group], *job);
        }
        // A cell has collected a sped-up job: the list waits, empty, for the server's confirmation.
        if (generation_ != build) {
            return;
        }
    }
    const int cells = static_cast<int>(groups_[kGroupA].size() + groups_[kGroupB].size() + groups_[kGroupC].size());
    // The height has to be set before the cells are placed, since setItemPos measures down from
    // it.
    scroll_->setInnerSize({kInnerWidth, kHeightPerCell * static_cast<float>(cells)});
    int index = 0;
    // The display order is A, C, B and differs from the enum's. The index runs on across the
    // groups, so a group may start in the right column beside the last cell of the one before.
    for (const GroupIndex group : {kGroupA, kGroupC, kGroupB}) {
        setItemPos(groups_[group], index);
    }
}

void GetBuildView::createItem(Group& group, const CraftQueue& job) {
    const Ref<GetBuildItem> cell = GetBuildItem::create();
    if (!cell) {
        return;
    }
    scroll_->addChild(cell);
    // The cell joins its group before setData, because setData may collect a job, and updateView
    // removes only the cells it finds in the groups.
    group.push_back(cell);
    cell->setData(&job);
}

void GetBuildView::setItemPos(const Group& group, int& index) const {
    const float top = scroll_->innerSize().height;
    for (const Ref<GetBuildItem>& cell : group) {
        // Even indices go left and odd ones right. With a height of 600, index 3 lands at x = 9 +
        // 550 = 559 and y = 600 - 20 - 115 = 465.
        cell->setPosition({kFirstCell.x + kColumnStep * static_cast<float>(index % 2),
                           top - kFirstCell.y - kRowStep * static_cast<float>(index / 2)});
        ++index;
    }
}

void GetBuildView::update(float dt) {
    refreshTimer_ -= dt;
    if (refreshTimer_ >= 0) {
        return;
    }
    // The timer restarts at the full second and drops any overshoot. It also starts full, so the
    // first pass comes a second after the cells were drawn by setData.
    refreshTimer_ = kRefreshSeconds;
    for (const GroupIndex group : {kGroupA, kGroupB, kGroupC}) {
        if (!updateItemTime(groups_[group])) {
            // A collect has emptied the list, so the remaining groups have nothing to refresh.
            return;
        }
    }
}

bool GetBuildView::updateItemTime(const Group& group) {
    const int pass = generation_;
    // A copy, since a collect during the pass empties the groups.
    for (const Ref<GetBuildItem>& cell : Group(group)) {
        if (generation_ != pass) {
            return false;
        }
        cell->updateTime();
    }
    // The check inside the loop runs before each cell, so a collect set off by the last one shows
    // up only here.
    return generation_ == pass;
}

void GetBuildView::updateView() {
    unscheduleUpdate();
    // Raised before the cells go, this tells a build or refresh further up the call stack that its
    // cells are no longer the list's.
    ++generation_;
    for (Group& group : groups_) {
        for (const Ref<GetBuildItem>& cell : group) {
            cell->removeFromParent();
        }
        group.clear();
    }
}

void GetBuildView::getBtnCallBack(int taskId) {
    const CraftQueue* job = CraftManager::instance->getCraftQueueByTaskId(taskId);
    // If the product does not fit, the list stays as it is and the job can be tapped again later.
    if (job && collectJob(*job)) {
        updateView();
    }
}

void GetBuildView::accelateSpeed(int taskId) {
    if (auto* speedUp = UIViewMgr::getInstance()->showView<MakeaccelateView>(UINAME::Makeaccelate)) {
        // The job has to be handed over before initdata, which looks it up by the id stored here.
        speedUp->getData(CraftManager::instance->getCraftQueueByTaskId(taskId));
        speedUp->initdata();
    }
}

void GetBuildView::getBtnCallBack(const ui::Widget& sender, TouchPhase phase) {
    // The pointer form of any_cast gives null instead of throwing when the user data is not an
    // int, so such a button is ignored.
    if (const int* taskId = std::any_cast<int>(&sender.userData); taskId && phase == TouchPhase::Ended) {
        getBtnCallBack(*taskId);
    }
}

void GetBuildView::accelateSpeed(const ui::Widget& sender, TouchPhase phase) {
    if (const int* taskId = std::any_cast<int>(&sender.userData); taskId && phase == TouchPhase::Ended) {
        accelateSpeed(*taskId);
    }
}

void GetBuildView::categorizeBuilding() {
    buildingsOf22_.clear();
    buildingsOf36_.clear();
    for (const int itemId : craftInteractList) {
        const Item* item = ItemProvider::instance->getTemplate(itemId);
        if (item && item->type == ItemType::Building) {
            buildingsOf22_.push_back(itemId);
        } else if (item && item->type == ItemType::IndoorBuilding) {
            buildingsOf36_.push_back(itemId);
        }
    }
}

}  // namespace kyv
