/*
 * Queues short messages and starts them one at a time, so that a burst does not pile up in one
 * spot. `showMsg` decides whether a message enters the queue, and the scheduled `update` takes it
 * out and hands it to `show`. The two also share a window of time during which throttled messages
 * are refused. The schedule starts with the first `getInstance` and ends with `endGame`.
 */
#include "foundation/ui/MsgMgr.h"

#include <algorithm>

#include "engine/scene/Scheduler.h"
#include "engine/scene/Stage.h"
#include "engine/ui/Image.h"
#include "foundation/labels/PLabel.h"
#include "foundation/ui/UIViewMgr.h"

namespace kyv {
namespace {

constexpr float kThrottleSeconds = 2;
constexpr float kLifeSeconds = 2;
constexpr Vec2 kRise{0, 180};
constexpr float kPlateMargin = 28;

void launch(Node& node) {
    node.setAnchor(kCenter);
    node.setZ(uiDepth::kAboveLoading);
    node.setPosition(windowSize().center());
    UIViewMgr::getInstance()->getUIUPLayer()->addChild(&node);
    // Rise and fade run side by side for the same time, and only then does the node remove itself.
    node.runAction(
        act::sequence({act::spawn({act::moveBy(kLifeSeconds, kRise), act::fadeOut(kLifeSeconds)}), act::removeSelf()}));
}

}  // namespace

MsgMgr& MsgMgr::shared() {
    static MsgMgr manager;
    return manager;
}

MsgMgr* MsgMgr::getInstance() {
    MsgMgr& manager = shared();
    if (!manager.running_) {
        manager.running_ = true;
        scheduler::every(kUpdateKey, 0, [&manager](float dt) { manager.update(dt); });
    }
    return &manager;
}

void MsgMgr::endGame() {
    // Goes through `shared`, because `getInstance` would start the schedule that is to be stopped
    // here.
    MsgMgr& manager = shared();
    if (manager.running_) {
        // The engine's end drops the schedule too; a game started after this one in the same process starts the
        // pace and the window of dropped toasts over, with none of this one's waiting.
        scheduler::cancel(kUpdateKey);
        // Assigned in place, so pointers handed out earlier still point to the manager. It also
        // clears `running_`, which lets the next `getInstance` schedule again.
        manager = MsgMgr();
    }
}

void MsgMgr::showMsg(const std::string& text, Color textColor, Color outlineColor, bool throttled) {
    if (throttled && !windowOver_) {
        return;
    }
    // A new text starts the window if it was over; if one is already running, its age carries on.
    if (text != lastText_) {
        lastText_ = text;
        windowOver_ = false;
    }
    log::info("toast: {}", text);
    queue_.push_back({text, textColor, outlineColor});
}

void MsgMgr::update(float dt) {
    updateMsgState(dt, kThrottleSeconds);
    sinceLastShown_ += dt;
    // The time starts at the full pace and grows while idle, so a toast after a quiet spell starts
    // at the next update. Three queued together start about 0, 0.5 and 1 s later.
    if (sinceLastShown_ >= kPaceSeconds && !queue_.empty()) {
        sinceLastShown_ = 0;
        show(queue_.front());
        // Removed only after `show`, which reads the message by reference.
        queue_.pop_front();
    }
}

void MsgMgr::updateMsgState(float dt, float windowSeconds) {
    if (windowOver_) {
        return;
    }
    if (windowAge_ >= windowSeconds) {
        windowOver_ = true;
        windowAge_ = 0;
        // Forgetting the text lets the same one open a window again. A throttled toast repeated on
        // every frame thus appears about once in 2 s.
        lastText_.clear();
    }
    windowAge_ += dt;
}

void MsgMgr::show(const Message& message) {
    const Ref<PLabel> label = PLabel::create(message.text, 23);
    label->setTextColor(message.textColor);
    label->enableOutline(message.outlineColor, 2);

    // A line longer than the plate widens it, so that no character stands off its edge.
    const Ref<ui::Image> plate = make<ui::Image>("common/bg_Msg.png");
    // A label 600 wide needs a plate of at least 656.
    plate->setSize({std::max(plate->size().width, label->size().width + 2 * kPlateMargin), plate->size().height});
    // Plate and label are separate nodes, but share start, path and duration, so the text stays on
    // its plate.
    launch(*plate);
    launch(*label);
}

void showToast(const std::string& text, Color textColor) { MsgMgr::getInstance()->showMsg(text, textColor); }

void showThrottledToast(const std::string& text, Color textColor) {
    MsgMgr::getInstance()->showMsg(text, textColor, kBlack, true);
}

}  // namespace kyv
