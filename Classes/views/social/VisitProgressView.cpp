/*
 * Shows the running visits as slots with a progress bar each and opens the arrival view on a tap.
 * initData copies the task list, sets up the slots and starts the frame updates, which then only
 * move the bars. A slot's frame carries its task's id as a tag, and this tag links a later tap to
 * the task. UPDATE_VISIT_PROGRESS_VIEW makes the view read the list again.
 */
#include "views/social/VisitProgressView.h"

#include "engine/scene/Sprite.h"
#include "engine/ui/Controls.h"
#include "foundation/Utilities.h"
#include "foundation/labels/PLabel.h"
#include "foundation/ui/Placing.h"
#include "foundation/ui/UIViewMgr.h"
#include "systems/cards/CharacterSystem.h"
#include "views/social/VisitRecoverView.h"

namespace kyv {
namespace {

// The first slot's widgets have no suffix: slot 0 is "frame" and slot 1 is "frame_1".
constexpr std::string_view kSuffixes[VisitProgressView::kSlots] = {"", "_1", "_2"};

std::string slotName(std::string_view base, int slot) { return fmt::format("{}{}", base, kSuffixes[slot]); }

/// A start that lies ahead of the clock counts as one second gone.
int elapsedSince(std::int64_t startTime) {
    const std::int64_t now = currentTimeMillis();
    return startTime > now ? 1 : static_cast<int>(std::min<std::int64_t>((now - startTime) / 1000, INT32_MAX));
}

}  // namespace

Ref<VisitProgressView> VisitProgressView::create() {
    return createView<VisitProgressView>("game/PierVisit/VisitProcess.csb");
}

void VisitProgressView::initUI() {
    // Beneath every other view.
    setLocalOrder(-1);
}

void VisitProgressView::bindEvents() {
    // Each tap is bound once to a slot number, and the task is found through the frame's tag only
    // at the tap, so the bindings stay valid when the list changes.
    for (int slot = 0; slot < kSlots; ++slot) {
        onTap(slotName("frame", slot), [this, slot] { openArrival(slot); });
    }
    addEvent(GameCustomEvent::UPDATE_VISIT_PROGRESS_VIEW, [this] { initData(); });
}

void VisitProgressView::initData() {
    tasks_ = VisitSystem::instance->getTaskList();
    // Cutting the copy to kSlots keeps shownCount_ within the widgets and totalSeconds_.
    if (std::ssize(tasks_) > kSlots) {
        tasks_.resize(kSlots);
    }
    shownCount_ = static_cast<int>(tasks_.size());
    cardIds_.clear();
    for (int slot = 0; slot < kSlots; ++slot) {
        const bool shown = slot < shownCount_;
        for (const std::string_view part : {"frame", "loadingbar", "loadingframe"}) {
            setShown(slotName(part, slot), shown);
        }
        auto& frame = widget<ui::Widget>(slotName("frame", slot));
        frame.setTouchEnabled(shown);
        widget<ui::LoadingBar>(slotName("loadingbar", slot)).setPercent(0);
        if (!shown) {
            continue;
        }
        const VisitingTask& task = tasks_[slot];
        // The distance is used as seconds and raised to the least visit time, so barPercent never
        // divides by zero for a shown slot.
        totalSeconds_[slot] = std::max(task.distance, kLeastVisitSeconds);
        frame.setTag(task.id);
        cardIds_.push_back(task.cardId);
        frame.removeAllChildren();
        const CharacterCard* card = CharacterSystem::instance->getById(task.cardId);
        addAt<Sprite>(frame, Vec2{50, 5}, Vec2{0.5f, 0}, card ? card->avatarFrame : std::string("card_avatar_1"))
            .setScale(0.45f);
        addLabel(frame, fmt::format("去往:{}", task.username), 29, {200, 47}, {0.5f, 0});
    }
    scheduleUpdate();
    // Drawing at once replaces the zero set above without waiting for the next frame.
    showBars();
}

void VisitProgressView::update(float) { showBars(); }

// Each bar follows the clock by itself, so that it stands right after any pause and reaches 100 at the total.
void VisitProgressView::showBars() {
    for (int slot = 0; slot < shownCount_; ++slot) {
        widget<ui::LoadingBar>(slotName("loadingbar", slot)).setPercent(barPercent(slot));
    }
}

float VisitProgressView::barPercent(int slot) const {
    // The range test comes before any indexing, since totalSeconds_ may hold old values beyond
    // shownCount_ and tasks_ has no entries there.
    if (slot < 0 || slot >= shownCount_) {
        return 0;
    }
    // Capping at the total holds the bar at 100 after arrival. A distance of 600 counts as 1800
    // seconds, so a visit begun 450 seconds ago stands at 25.
    const int elapsed = std::min(elapsedSince(tasks_[slot].startTime), totalSeconds_[slot]);
    return static_cast<float>(elapsed) * 100 / static_cast<float>(totalSeconds_[slot]);
}

void VisitProgressView::openArrival(int slot) {
    const int taskId = widget<ui::Widget>(slotName("frame", slot)).tag();
    // A task that a newer list has dropped is gone: the panel shows what is left.
    if (!VisitSystem::instance->getTaskById(taskId)) {
        return initData();
    }
    if (auto* arrival = UIViewMgr::getInstance()->showView<VisitRecoverView>(UINAME::VisitRecover)) {
        // getData looks the task up again and fills the view's fields; drawing before it, or after
        // it failed, would show no valid journey.
        if (arrival->getData(taskId)) {
            arrival->updateVisitInformate();
        }
    }
}

}  // namespace kyv
