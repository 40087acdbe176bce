/*
 * Shows one journey's progress and lets the player go home or enter the town once the time is up.
 * getData must succeed first, as it copies the task's times, card and name; updateVisitInformate
 * then draws them and starts the countdown if time is left. From there update reads the clock
 * again about once a second until arrival.
 */
#include "views/social/VisitRecoverView.h"

#include "engine/render/SpriteFrame.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Controls.h"
#include "foundation/Utilities.h"
#include "foundation/events/EventMgr.h"
#include "foundation/labels/PLabel.h"
#include "foundation/ui/MsgMgr.h"
#include "foundation/ui/Placing.h"
#include "foundation/ui/UIViewMgr.h"
#include "systems/visits/VisitSystem.h"
#include "views/social/VisitProgressView.h"

namespace kyv {
namespace {

// Marks the card picture, so that a redraw finds and removes the former one without touching the
// frame's other children.
constexpr int kCardPictureTag = -20;

}  // namespace

Ref<VisitRecoverView> VisitRecoverView::create() {
    return createView<VisitRecoverView>("game/PierVisit/VisitRecover.csb", {"plist/VisitRecover.plist"});
}

void VisitRecoverView::initUI() { adaptiveMaskLayer("hide_bg"); }

void VisitRecoverView::bindEvents() {
    onRelease("hide_bg", [] { UIViewMgr::getInstance()->hideView(UINAME::VisitRecover, true); });
    onTap("yes", [this] { gohome(); });
    onTap("add", [this] { enterVisit(); });
}

// The fields are copied and the task pointer is not kept. A missing task returns false and leaves
// the earlier values unchanged.
bool VisitRecoverView::getData(int taskId) {
    const VisitingTask* task = VisitSystem::instance->getTaskById(taskId);
    if (!task) {
        return false;
    }
    startTime_ = task->startTime;
    totalSeconds_ = std::max(task->distance, kLeastVisitSeconds);
    cardId_ = task->cardId;
    taskId_ = task->id;
    targetName_ = task->username;
    readClock();
    return true;
}

// The journey's time is read from the clock, not counted a second at a time, so that it holds after a pause.
void VisitRecoverView::readClock() {
    // A start ahead of the clock counts as zero seconds gone. The cap makes elapsed equal to total
    // mean arrival, and it is applied before the cast so that the value fits an int.
    const std::int64_t gone = std::max<std::int64_t>(currentTimeMillis() - startTime_, 0) / 1000;
    elapsedSeconds_ = static_cast<int>(std::min<std::int64_t>(gone, totalSeconds_));
}

void VisitRecoverView::updateVisitInformate() {
    Node& shade = widget<Node>("shade");
    addLabel(shade, targetName_, 30, {shade.size().width / 2, shade.size().height / 2 + 2});
    Node& frame = widget<Node>("frame");
    if (Node* old = frame.childByTag(kCardPictureTag)) {
        old->removeFromParent();
    }
    // Card 7 asks for "chr7_d1"; a card without such a frame gets "chr2_d1".
    const std::string figure = fmt::format("chr{}_d1", cardId_);
    auto& picture = addAt<Sprite>(frame, Vec2{200, 120}, kCenter, frames::find(figure) ? figure : "chr2_d1");
    picture.setScale(0.7f);
    picture.setTag(kCardPictureTag);
    widget<ui::LoadingBar>("LoadingBar_goingto")
        .setPercent(static_cast<float>(elapsedSeconds_) * 100 / static_cast<float>(totalSeconds_));
    secondTimer_ = 1;
    // A journey already over needs no updates, so no countdown is started for it.
    if (elapsedSeconds_ < totalSeconds_) {
        scheduleUpdate();
    }
}

void VisitRecoverView::update(float dt) {
    secondTimer_ -= dt;
    if (secondTimer_ > 0) {
        return;
    }
    // The timer restarts at a full second whatever dt was. After a frame of 90 seconds there is
    // one tick, and readClock makes up the whole gap.
    secondTimer_ = 1;
    readClock();
    widget<ui::LoadingBar>("LoadingBar_goingto")
        .setPercent(static_cast<float>(elapsedSeconds_) * 100 / static_cast<float>(totalSeconds_));
    if (elapsedSeconds_ < totalSeconds_) {
        return showRemaining();
    }
    // On arrival the updates stop and the last countdown text is removed, leaving the full bar.
    unscheduleUpdate();
    widget<Node>("loadingbar").removeAllChildren();
}

void VisitRecoverView::showRemaining() {
    Node& holder = widget<Node>("loadingbar");
    holder.removeAllChildren();
    // With 3725 seconds left the text reads 1时2分5秒.
    const int left = totalSeconds_ - elapsedSeconds_;
    addLabel(holder, fmt::format("{}时{}分{}秒", left / 3600, left % 3600 / 60, left % 60), 26,
             {holder.size().width / 2, holder.size().height / 2 + 2});
}

void VisitRecoverView::gohome() {
    showToast("回家！");
    VisitSystem& visits = *VisitSystem::instance;
    if (visits.isGuest()) {
        visits.leaveVisit();
        // The task ends once the HUD is built again at home.
        visits.setVisitTaskState(taskId_);
    } else {
        visits.endVisit(taskId_);
    }
    // The view is hidden in both cases, and the event then makes the progress slots read the task
    // list again.
    UIViewMgr::getInstance()->hideView(UINAME::VisitRecover, true);
    postEvent(GameCustomEvent::UPDATE_VISIT_PROGRESS_VIEW);
}

void VisitRecoverView::enterVisit() {
    if (VisitSystem::instance->isGuest()) {
        return showToast("你已经到达。");
    }
    // The stored time can be up to a second old, so it is read again before deciding; at 1799 of
    // 1800 seconds the player is still refused.
    readClock();
    if (elapsedSeconds_ < totalSeconds_) {
        return showToast("还没到达！");
    }
    VisitSystem::instance->enterVisit(taskId_);
    showToast("进入对方城镇！");
}

}  // namespace kyv
