// The squad's three slots and the joystick.

#include <numbers>

#include "engine/ui/Controls.h"
#include "foundation/labels/PLabel.h"
#include "foundation/ui/MsgMgr.h"
#include "foundation/ui/Placing.h"
#include "foundation/ui/UIViewMgr.h"
#include "systems/cards/CharacterSystem.h"
#include "systems/cards/SleepManager.h"
#include "systems/team/SocializeSystem.h"
#include "systems/visits/VisitSystem.h"
#include "views/cards/BedWakeUpView.h"
#include "views/common/Progress.h"
#include "views/hud/MainView.h"
#include "views/social/VisitProgressView.h"

namespace kyv {
namespace {

constexpr float kStickRadius = 106;
constexpr Vec2 kKnobRest{kStickRadius, kStickRadius};
// Lower limit of the speed factor, not of the knob's travel: a short drag moves the knob a little
// but still gives a moveVector of length 0.6.
constexpr float kLeastPush = 0.6f;

// Slots count from 0 in code and from 1 in widget names, so slot 0 of "cardTask" is "cardTask1".
std::string inSlot(std::string_view name, int slot) { return fmt::format("{}{}", name, slot + 1); }

bool isAtWork(const CharacterCard& card) { return card.isBusy() || !card.job.expired(); }

bool isResting(const CharacterCard& card) { return card.taskKind == CardTaskKind::Sleeping; }

// Leaving the squad outranks resting, and resting outranks work: a sleeping card that also leaves
// gets the red picture and "离". The label is made on first use and found by its tag afterwards, so
// repeated refreshes don't stack labels.
void showBadge(ui::Image& badge, const CharacterCard& card) {
    constexpr int kLabelTag = 1;
    badge.setVisible(isAtWork(card) || card.leavesSquad);
    if (!badge.isVisible()) {
        return;
    }
    const bool rests = isResting(card) && !card.leavesSquad;
    badge.setPicture(rests ? "mainUI/cardTaskYellow.png" : "mainUI/cardTaskRed.png");
    auto* label = badge.childByTag<PLabel>(kLabelTag);
    if (!label) {
        label = &addLabel(badge, {}, 20, badge.size().center() - Vec2{3, 0});
        label->setTextColor(kWhite);
        label->setTag(kLabelTag);
    }
    label->setString(card.leavesSquad ? "离" : rests ? "休" : "劳");
}

}  // namespace

// While visiting, the first of all squads stands in for the active one, so that list must not be
// empty then. The result is null without a squad or for an empty slot, and callers have to test
// for it. The slot itself isn't checked and must lie below Squad::kSize.
CharacterCard* MainView::squadCard(int slot) {
    const CharacterSystem& cards = *CharacterSystem::instance;
    const Squad* squad = cards.isVisiting() ? cards.getAllSquads().front() : cards.getActiveSquad();
    return squad ? squad->cards[slot] : nullptr;
}

void MainView::updateActiveSquadBtns() {
    for (int slot = 0; slot < Squad::kSize; ++slot) {
        const CharacterCard* card = squadCard(slot);
        setShown(inSlot("layout_card", slot), card);
        setShown(inSlot("Image_cardHead", slot), card);
        // An empty slot has just been hidden, so its other widgets can keep their old pictures.
        if (!card) {
            continue;
        }
        const bool current = card == CharacterSystem::instance->getCurrentCard();
        setPicture(inSlot("cardRarity", slot), fmt::format("mainUI/cardRarity{}.png", card->rarity));
        setPicture(inSlot("Image_cardHead", slot), current ? "mainUI/currentCardFrame.png" : "mainUI/otherCard.png");
        ui::Image& portrait = widget<ui::Image>(inSlot("cardAvatar", slot));
        portrait.setPicture(card->avatarFrame);
        portrait.useOwnSize();
        portrait.setScale(0.46f);
        showBadge(widget<ui::Image>(inSlot("cardTask", slot)), *card);
    }
}

// One bar per slot serves two purposes: stamina while awake, progress of sleep while resting. The
// picture is therefore set together with the value each time. A resting card without time data
// leaves the bar and text as they were.
void MainView::updateSquadBars() {
    for (int slot = 0; slot < Squad::kSize; ++slot) {
        const CharacterCard* card = squadCard(slot);
        if (!card) {
            continue;
        }
        const auto show = [&](std::string_view picture, float percent, const std::string& text) {
            ui::LoadingBar& bar = widget<ui::LoadingBar>(inSlot("spLoadingBar", slot));
            bar.setPicture(picture);
            bar.setPercent(percent);
            setText(inSlot("cardSpT", slot), text);
        };
        if (!isResting(*card)) {
            show("mainUI/spLoading.png", percentOf(card->sp, card->effectiveSpMax),
                 fmt::format("{}/{}", card->sp, card->effectiveSpMax));
        } else if (const auto sleep = SleepManager::instance->getTimeData(card->id)) {
            // The bar grows with the time slept while the text counts down what is left. With a
            // duration of 3600 and 900 slept, the text is made from 2700. The parts are not
            // padded, so one hour, five minutes and nine seconds reads 1:5:9.
            const HoursToSeconds left = getRecipeTime(sleep->duration - sleep->slept);
            show("mainUI/sleepLoading.png", percentOf(sleep->slept, sleep->duration),
                 fmt::format("{}:{}:{}", left.hours, left.minutes, left.seconds));
        }
    }
}

// The refusals come first, so fishing, the mine and being a guest block the switch whatever the
// slot holds. After that a free card becomes current, a working one only gives a toast, and a
// sleeping one opens the question whether to wake it.
void MainView::switchToCard(int slot) {
    if (refuseWhileFishing()) {
        return;
    }
    if (Player::instance->isInMineMap()) {
        return showToast("矿洞中不能切换人物！");
    }
    if (SocializeSystem::instance->isGuest()) {
        return showToast("串门中不能切换人物！");
    }
    const CharacterCard* card = squadCard(slot);
    if (!card) {
        return;
    }
    // Rest is examined only for a card that already counts as at work; any other card is switched
    // to at once.
    if (!isAtWork(*card)) {
        CharacterSystem::instance->setCurrent(card->id, true);
    } else if (!isResting(*card)) {
        showToast("工作中。");
    } else if (auto* question = UIViewMgr::getInstance()->showView<BedWakeUpView>(UINAME::BedWakeUp)) {
        question->getData(card->id);
    }
}

// The push counts from where the finger landed, not from the middle of the base.
void MainView::initYaoGan() {
    Node& knob = widget<Node>("Image_point");
    knob.setPosition(kKnobRest);
    onTouch(widget("Image_yaogan"), [this, &knob](const Touch& touch) {
        // The first touch only runs the hook. The knob and moveVector stay unchanged until the
        // finger moves.
        if (touch.phase == TouchPhase::Began) {
            return runOnce(joystickHook);
        }
        const bool moved = touch.phase == TouchPhase::Moved;
        // Any phase after Began other than Moved counts as letting go: the drag becomes zero and
        // the knob returns to rest.
        const Vec2 drag = moved ? touch.position - touch.start : Vec2{};
        // Push is the drag as a share of the radius, capped at 1 so the knob can't leave the base.
        // A drag of (30, 40) has length 50, so push is about 0.47 and the knob moves by exactly
        // (30, 40); a drag of 212 moves it by 106.
        const float push = std::min(drag.length() / kStickRadius, 1.f);
        const Vec2 direction = drag.normalized();
        knob.setPosition(kKnobRest + direction * push * kStickRadius);
        // Turns the angle from counterclockwise off the x axis to clockwise off straight up:
        // dragging up gives 0, dragging right gives 90.
        knob.setRotation(moved ? 90 - std::atan2(drag.y, drag.x) * 180 / std::numbers::pi_v<float> : 0);
        // The y axis is flipped for movement. The drag (30, 40) gives (0.6, -0.8) times 0.6, that
        // is (0.36, -0.48). As the factor never falls below 0.6, standing still depends on the
        // direction being zero, not on the push.
        moveVector = Vec2{direction.x, -direction.y} * std::max(push, kLeastPush);
    });
}

void MainView::showVisitProgress() {
    VisitSystem& visits = *VisitSystem::instance;
    // A pending state is settled before the list is read. It is handed to endVisit first and reset
    // to -1 afterwards, so the next call doesn't end the same visit again.
    if (visits.taskState != -1) {
        visits.endVisit(visits.taskState);
        visits.setVisitTaskState(-1);
    }
    if (visits.getTaskList().empty()) {
        return;
    }
    if (auto* progress = UIViewMgr::getInstance()->showView<VisitProgressView>(UINAME::VisitProgress)) {
        progress->initData();
    }
}

}  // namespace kyv
