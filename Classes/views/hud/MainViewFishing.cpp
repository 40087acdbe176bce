// The bar on which a fish is reeled in.

#include "engine/scene/Action.h"
#include "engine/scene/Stage.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Image.h"
#include "foundation/Tables.h"
#include "foundation/events/EventMgr.h"
#include "systems/items/Backpack.h"
#include "systems/items/Item.h"
#include "systems/items/ItemProvider.h"
#include "views/hud/MainView.h"

namespace kyv {
namespace {

// Runs the bar on which a fish is won or lost. setFinishUIActive() opens it at a starting
// percentage or closes it with a result picture, reelIn() raises it for a tap, and drainFishBar()
// lowers it on each step of the HUD until an end is reached. They share fishBarIdle_, which stops
// both taps and drain once a run is decided or closed. They also share fishBarWidth_, which has to
// be set before a pull is turned into percent or the arrow is placed. The remaining methods drive
// a separate circle indicator and its result word.
constexpr float kStartPercent = 30;
// Both limits are inclusive: at 1 percent or less the fish is lost, at 99 percent or more it is
// landed.
constexpr float kLostPercent = 1;
constexpr float kLandedPercent = 99;
/// What the bar loses on each run of the HUD's step, which runs twice a frame.
constexpr float kDrainPercent = 0.062111802f;
// In percent. The arrow is placed from the value read before the drain: at 30 the bar drops to
// about 29.938 while the arrow goes to about 29.999.
constexpr float kArrowLag = 0.000621118f;
constexpr float kPictureY = 12.24f;
constexpr float kFishInset = 55;
constexpr float kFishScale = 0.5f;
// Points past the bar's right end; kFailBefore is measured from its left end. On a bar 300 wide
// the result sits at x 342 or -41.56.
constexpr float kSuccessBeyond = 42;
constexpr float kFailBefore = -41.56f;
constexpr float kResultSeconds = 1;
constexpr std::string_view kFishImage = "fishImage";
constexpr std::string_view kFishResult = "fishResult";

constexpr float kCircleSize = 533;
constexpr float kSmallScaleBelow = 0.4f;
constexpr Vec2 kResultWordAt{130, 320};
constexpr float kResultFadeSeconds = 0.8f;
constexpr std::string_view kResultWord = "img_res";

/// How far a tap on the fish button pulls, in points of the bar, by the rod in hand.
constexpr std::pair<int, float> kReelSteps[] = {{5001, 20}, {5002, 25}, {5003, 30}, {5004, 40}, {5005, 50}};

// Any held item is looked up, so an empty hand and an item missing from the table both give 0, and
// the tap pulls nothing.
float reelStep() {
    const Item* rod = Backpack::instance->heldItem();
    // Null means an empty hand and std::end() an unlisted item, so both must be ruled out before
    // the step is read.
    const auto* step = rod ? std::ranges::find(kReelSteps, rod->itemId, &std::pair<int, float>::first) : nullptr;
    return step && step != std::end(kReelSteps) ? step->second : 0;
}

}  // namespace

void MainView::setFinishUIActive(bool on, bool landed) {
    auto& bar = widget<ui::LoadingBar>("fishBar");
    auto& track = widget<ui::Image>("fishBarBg");
    // Taken once, before the code below resizes the bar for a fish. Read later, it would be the
    // width of the previous fish, and the fallback for fish without a width would be wrong.
    if (!sceneFishBarWidth_) {
        sceneFishBarWidth_ = bar.size().width;
    }
    if (!on) {
        // Set first, so that neither a tap nor the drain moves the bar while the result is on
        // display.
        fishBarIdle_ = true;
        setShown("fishIcon", false);
        bar.removeChildByName(kFishResult);
        auto& result = bar.add<ui::Image>(landed ? "mainUI/success.png" : "mainUI/dfall.png");
        result.setName(kFishResult);
        result.setAnchor(kCenter);
        result.setPosition({landed ? fishBarWidth_ + kSuccessBeyond : kFailBefore, kPictureY});
        // The wait runs on the result picture itself, which the callback finally removes along
        // with the fish. Opening the bar again also removes that picture by name.
        result.runAction(act::sequence({act::delay(kResultSeconds), act::call([this] {
                                            setShown("fishBarBg", false);
                                            setShown("fishBar", false);
                                            auto& shown = widget<ui::LoadingBar>("fishBar");
                                            shown.removeChildByName(kFishImage);
                                            shown.removeChildByName(kFishResult);
                                        })}));
        return;
    }

    fishBarIdle_ = false;
    const int fishId = Player::instance->fishItemId;
    const Player::FishInfo* fish = findValue(Player::instance->fishInfoMap, fishId);
    fishDrain_ = fish ? fish->attenuationDt : 0;
    fishBarWidth_ = fish ? static_cast<float>(fish->barWidth) : 0;
    // reelIn() divides by this width, so zero must not get past this point.
    if (fishBarWidth_ <= 0) {
        log::warning("fish {} has no bar width; its bar keeps the scene's", fishId);
        fishBarWidth_ = *sceneFishBarWidth_;
    }
    bar.stopAllActions();
    bar.removeChildByName(kFishResult);
    bar.removeChildByName(kFishImage);
    bar.setPercent(kStartPercent);
    placeFishArrow(kStartPercent);
    setShown("fishBarBg", true);
    setShown("fishIcon", true);
    setShown("fishBar", true);
    // Centres the bar in the window: with a window 1280 wide and a bar of 300, left is 490. Bar
    // and track share width and x, and each keeps its own height and y.
    const float left = windowSize().width / 2 - fishBarWidth_ / 2;
    for (Node* node : {static_cast<Node*>(&bar), static_cast<Node*>(&track)}) {
        node->setSize({fishBarWidth_, node->size().height});
        node->setPosition({left, node->position().y});
    }
    const Item* fishItem = ItemProvider::instance->getTemplate(fishId);
    auto& picture = bar.add<ui::Image>(fishItem ? std::string_view{fishItem->frameName} : std::string_view{});
    picture.setName(kFishImage);
    picture.setAnchor(kCenter);
    picture.setScale(kFishScale);
    // Measured back from the right end, so the fish moves with the bar's width: 300 puts it at x
    // 245.
    picture.setPosition({fishBarWidth_ - kFishInset, kPictureY});
}

void MainView::reelIn() {
    if (fishBarIdle_ || Player::instance->state != Player::PlayerState::FISHING_PROGRESS) {
        return;
    }
    auto& bar = widget<ui::LoadingBar>("fishBar");
    // Turns points into percent of this fish's bar. A pull of 30 adds 10 percent on a bar 300 wide
    // but 5 on one of 600, so wider bars need more taps.
    bar.setPercent(bar.percent() + reelStep() * 100 / fishBarWidth_);
    placeFishArrow(bar.percent());
}

// update() calls this while the avatar is reeling and the bar is not idle. The ends are tested on
// the percent found on entry, so the effect of a tap is judged at the next step, before that
// step's drain.
void MainView::drainFishBar() {
    auto& bar = widget<ui::LoadingBar>("fishBar");
    const float percent = bar.percent();
    if (percent <= kLostPercent || percent >= kLandedPercent) {
        // The event carries 1 for a landed fish and 0 for a lost one. The idle flag set next keeps
        // later steps from posting it again.
        postEvent(GameCustomEvent::RESTART_FISH, percent >= kLandedPercent ? 1 : 0);
        fishBarIdle_ = true;
    }
    bar.setPercent(percent - kDrainPercent);
    placeFishArrow(percent - kArrowLag);
}

void MainView::setCircleActive(bool on) {
    setShown("node_finish_circle", on);
    setShown("node_finish_circle_s", on);
}

void MainView::setFinishSilder(int done, int total) {
    // The indicator never saw a total of nothing; it counts as done.
    finishSlider_ = total == 0 ? 100 : std::min(static_cast<float>(done) * 100 / static_cast<float>(total), 100.f);
}

void MainView::setFinishScale(float scale) {
    // The second circle is to be 3 points smaller than the first, or 1.5 when small. For a picture
    // 533 wide, scale 1 gives 530/533, about 0.994, and scale 0.3 gives 158.4/533, about 0.297.
    const float inset = scale < kSmallScaleBelow ? -1.5f : -3;
    widget<Node>("node_finish_circle").setScale(scale);
    widget<Node>("node_finish_circle_s").setScale((kCircleSize * scale + inset) / kCircleSize);
}

void MainView::showFishResult(const std::string& result) {
    // The text is compared exactly, and whatever matches neither word gets picture 1.
    const int picture = result == "一般" ? 2 : result == "完美" ? 3 : 1;
    Node& icon = widget<Node>("finish_icon");
    auto& word = icon.add<ui::Image>(fmt::format("mainUI/fish_{}.png", picture));
    word.setName(kResultWord);
    word.setAnchor(kCenter);
    word.setPosition(kResultWordAt);
    word.runAction(act::sequence({act::fadeOut(kResultFadeSeconds),
                                  act::call([this] { widget<Node>("finish_icon").removeChildByName(kResultWord); })}));
}

// Needs fishBarWidth_ to be set: 30 percent of a bar 300 wide puts the arrow at x 90. Its height
// stays as the scene has it.
void MainView::placeFishArrow(float percent) {
    Node& arrow = widget<Node>("fishArrow");
    arrow.setPosition({percent * fishBarWidth_ / 100, arrow.position().y});
}

}  // namespace kyv
