/*
 * Runs a cage by the clock: `update` bobs it and compares the time since `startTime` with
 * `duration`, and `showSpr` then shows either a countdown with a bar or a bubble with the catch.
 * `setItemId` takes the duration from the item's template, and `checkResultAmount` turns elapsed
 * time into an amount. `retrieve` only passes the cage on to the request hooks.
 */
#include "world/objects/props/Crabcage.h"

#include "engine/ui/Controls.h"
#include "foundation/Utilities.h"
#include "foundation/labels/PLabel.h"
#include "systems/game/RequestHooks.h"
#include "systems/items/Backpack.h"
#include "systems/items/ItemProvider.h"

namespace kyv {

// The cage counts from its creation until someone sets another `startTime`.
Crabcage::Crabcage()
    : startTime(currentTimeMillis()),
      bubble_(make<Sprite>()),
      progressFrame_(make<Sprite>("common/harvestLoadFrame.png")),
      progressBar_(make<ui::LoadingBar>("common/harvestLoading.png")),
      label_(PLabel::create("", 22)) {
    showFrame("prop_crabcage");
    bubble_->setPosition({64, 128});
    bubble_->setScale(0.6f);
    for (Node* bar : std::array<Node*, 2>{progressFrame_, progressBar_}) {
        bar->setPosition({0, 128});
        bar->setScale(0.6f);
        bar->setAnchor({0, 0.5f});
    }
    label_->setPosition({64, 130});
    label_->setTextColor(kBlack);
    // The children stay hidden until the first `showSpr`.
    for (Node* child : std::array<Node*, 4>{bubble_, progressFrame_, progressBar_, label_}) {
        child->setVisible(false);
        addChild(child);
    }
    scheduleUpdate(Stepping::Always);
}

Crabcage::~Crabcage() = default;

void Crabcage::setItemId(int cageItemId) {
    itemId = cageItemId;
    // Without a template the former duration stays, at first ten minutes.
    if (const Item* item = ItemProvider::instance->getTemplate(cageItemId)) {
        duration = item->value(1);
    }
}

void Crabcage::setBait(int bait, int filler) {
    baitId = bait;
    fillerId = filler;
}

void Crabcage::update(float dt) {
    animTimer += dt;
    setY(-(mapPos.y + std::sin(animTimer) * 8));
    showSpr(currentTimeMillis() - startTime < duration || startTime == 0);
}

void Crabcage::showSpr(bool inProgress) {
    constexpr std::int64_t kMinute = 60'000;
    bubble_->setFrame(inProgress ? "common/harvestFrame.png" : "qipao_xielong_1");
    bubble_->setPosition(inProgress ? Vec2{64, 128} : Vec2{90, 156});
    bubble_->setVisible(true);
    progressFrame_->setVisible(inProgress);
    progressBar_->setVisible(inProgress);
    label_->setFontSize(inProgress ? 22 : 26);
    label_->setPosition(inProgress ? Vec2{64, 130} : Vec2{110, 170});
    label_->setVisible(true);
    if (!inProgress) {
        label_->setString(fmt::format("×{}", checkResultAmount()));
        return;
    }
    const std::int64_t elapsed = currentTimeMillis() - startTime;
    // With 474,500 ms left the label shows 7 minutes and 54 seconds.
    const std::int64_t left = std::max<std::int64_t>(duration - elapsed, 0) % (60 * kMinute);
    progressBar_->setPercent(duration > 0 ? static_cast<float>(elapsed) * 100 / static_cast<float>(duration) : 0);
    label_->setString(fmt::format("{}分{}秒", left / kMinute, left % kMinute / 1000));
}

int Crabcage::checkResultAmount() const {
    if (duration <= 0) {
        return 0;
    }
    // Multiplying first keeps the fraction until the end: 5 caught at 300,000 of 600,000 ms gives
    // 1,500,000 / 600,000, cut to 2. The clamp holds the result at `catchAmount` once the time is
    // over.
    return static_cast<int>(catchAmount * std::clamp<std::int64_t>(currentTimeMillis() - startTime, 0, duration) /
                            duration);
}

bool Crabcage::tryRetrieve() const { return !Backpack::instance->isFull(); }

void Crabcage::retrieve() { RequestHooks::instance->finishCatching(objectId, this); }

}  // namespace kyv
