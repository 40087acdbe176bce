/*
 * Gives the crafting panels their shared widgets and arithmetic. Text and limits are worked out
 * from a recipe, a job or a time handed in, and a panel passes the results on to the cost cells
 * and the started tip. A cost cell is built with an empty label, so showCost has to follow before
 * an amount appears. Collecting a job and opening the album go further, acting on the backpack,
 * the craft manager, the squads and the collection through their singletons.
 */
#include "views/crafting/CraftParts.h"

#include "foundation/Tables.h"
#include "foundation/events/EventMgr.h"
#include "foundation/ui/BaseView.h"
#include "foundation/ui/MsgMgr.h"
#include "foundation/ui/Placing.h"
#include "foundation/ui/UIViewMgr.h"
#include "net/WSManager.h"
#include "systems/cards/CharacterSystem.h"
#include "systems/collection/CollectionSystem.h"
#include "systems/crafting/CraftManager.h"
#include "systems/items/Backpack.h"
#include "views/album/MainCollectionView.h"
#include "views/common/Progress.h"

namespace kyv {
namespace {

constexpr Vec2 kIconAt{75, 70};
constexpr Vec2 kNameAt{122, 87.7f};
constexpr Vec2 kBarAt{125, 51.72f};
constexpr Vec2 kTimeAt{34, 12};
constexpr float kIconScale = 0.5f;
constexpr float kNameSize = 30;
constexpr float kTimeSize = 24;
// Equals the default of CatalogueLimit::limit in the header, so the two have to change together.
constexpr int kCraftsWithoutLimits = 10;

ui::Text& addText(Node& parent, std::string_view text, float fontSize, Vec2 at, Vec2 anchor) {
    auto& label = addAt<ui::Text>(parent, at, anchor, text, kGameFont, fontSize);
    label.setTextColor(kBlack);
    return label;
}

}  // namespace

std::map<int, int> backpackTally() {
    std::map<int, int> tally;
    const Backpack& backpack = *Backpack::instance;
    for (int slot = 0; slot < backpack.usableSlotCount(); ++slot) {
        if (const Item* item = backpack.at(slot)) {
            // Stacks of one item in several slots add up: slots with 5 and 3 give 8. An item that
            // is not carried gets no key at all, rather than a 0.
            tally[item->itemId] += item->amount;
        }
    }
    return tally;
}

std::string minutesAndSeconds(std::int64_t ms) {
    const std::int64_t left = std::max<std::int64_t>(ms, 0);
    // Both divisions drop the remainder: 125999 ms gives 2 minutes and 125 - 120 = 5 seconds, and
    // anything below 1000 ms reads as 0分0秒.
    return fmt::format("{}分{}秒", left / 60000, left / 1000 - 60 * (left / 60000));
}

Ref<StartedTip> StartedTip::create(std::string_view productIcon, std::string_view name, int crafts) {
    Ref<StartedTip> tip = make<StartedTip>();
    tip->setPicture("ui/niantulu/starttips.png");
    auto& icon = addAt<ui::Image>(*tip, kIconAt, kCenter, productIcon);
    icon.setScale(kIconScale);
    addText(*tip, fmt::format("{}X{}", name, crafts), kNameSize, kNameAt, kLeftMiddle);
    addAt<ui::Image>(*tip, kBarAt, kLeftMiddle, "ui/niantulu/makeBarBg.png");
    tip->bar_ = &addAt<ui::LoadingBar>(*tip, kBarAt, kLeftMiddle, "ui/niantulu/makeBar.png", 0.0f);
    tip->bar_->setName("bar");
    // The time is a child of the bar, so kTimeAt counts from the bar's origin and not from the
    // tip's. Both show methods rely on the two pointers set here.
    tip->time_ = &addText(*tip->bar_, "", kTimeSize, kTimeAt, kLeftMiddle);
    tip->time_->setName("time");
    return tip;
}

void StartedTip::onEnter() {
    scheduleOnce("gone", kLifetime, [this] {
        if (onGone) {
            // The callback is moved out of the member before it runs, so it fires once per
            // assignment and may itself set a new onGone without overwriting the function being
            // executed.
            std::exchange(onGone, nullptr)();
        }
        removeFromParent();
    });
}

void StartedTip::show(float percent, std::string_view timeLeft) {
    bar_->setPercent(percent);
    time_->setString(timeLeft);
}

void StartedTip::show(std::int64_t startedAt, std::int64_t duration, std::int64_t now) {
    // With a start at 1000, a duration of 60000 and now at 31000, 30000 ms are left: the bar gets
    // percentOf(30000, 60000) and the text is 0分30秒.
    const std::int64_t left = startedAt + duration - now;
    show(percentOf(now - startedAt, duration), left < 1 ? "已完成" : minutesAndSeconds(left));
}

CostCell addCostCell(const CostLayers& layers, Vec2 at, std::string_view icon, const CostLook& look) {
    CostCell cell;
    // All three layers are dereferenced, so none may be null. The same position is used in each,
    // so separate layers need a common origin for the parts to line up.
    cell.background = &addAt<ui::Image>(*layers.background, at, kCenter, look.background);
    cell.icon = &addAt<ui::Image>(*layers.icon, at, kCenter, icon);
    cell.icon->setScale(look.iconScale);
    cell.icon->setTouchEnabled(true);
    cell.label = &addText(*layers.label, "", look.fontSize, at - Vec2{0, look.labelDrop}, kCenter);
    cell.label->setOutline(kWhite, 2);
    return cell;
}

void showCost(ui::Text& label, int amount, bool shortOf) {
    label.setString(fmt::format("X{}", amount));
    // The colour is set on both outcomes, so a label that was red turns black again once the
    // caller reports enough stock.
    label.setTextColor(shortOf ? kToastRed : kBlack);
}

CatalogueLimit catalogueLimit(const CraftRecipe& recipe, int townLevel) {
    const auto& limits = recipe.amountLimitList;
    if (limits.empty()) {
        return {.locked = false, .limit = kCraftsWithoutLimits};
    }
    // Only the front entry decides the lock, while the loop keeps the last match in list order, so
    // the entries have to ascend by town level. With levels 2, 4, 6 and counts 1, 3, 5, town level
    // 4 gives 3, and town level 1 gives locked with limit 0.
    CatalogueLimit reading{.locked = townLevel < limits.front().townLevel, .limit = 0};
    for (const auto& entry : limits) {
        if (townLevel >= entry.townLevel) {
            reading.limit = entry.maxCount;
        }
    }
    return reading;
}

std::optional<int> benchAllowed(const CraftRecipe& recipe, int townLevel) {
    if (recipe.amountLimitList.empty()) {
        return std::nullopt;
    }
    // Starting at 1 is the difference from catalogueLimit: below the first entry the bench still
    // allows one craft where the catalogue reports 0.
    int allowed = 1;
    for (const auto& entry : recipe.amountLimitList) {
        if (entry.townLevel <= townLevel) {
            allowed = entry.maxCount;
        }
    }
    return allowed;
}

float progressOf(const CraftQueue& job, std::int64_t now) {
    // The done flag wins over the clock, so a finished job shows full even if the local time has
    // not reached endTime.
    return job.done ? 100 : percentOf(now - job.startTime, job.endTime - job.startTime);
}

std::string timeLeftOf(const CraftQueue& job) { return fmt::format("{}分{}秒", job.minutesLeft, job.secondsLeft); }

bool collectJob(const CraftQueue& job) {
    if (!Backpack::instance->tryPut(job.product)) {
        return false;
    }
    // The card is fetched before finishQueue, and the job is not touched after that call, so
    // nothing below depends on the job still being in the queue.
    const CharacterCard* card = job.card();
    CraftManager::instance->finishQueue(&job);
    const CharacterSystem& cards = *CharacterSystem::instance;
    const std::vector<Squad*> squads = cards.getAllSquads();
    // During a visit the first of all squads stands in for the active one, and an empty list gives
    // null.
    const Squad* squad = cards.isVisiting() ? (squads.empty() ? nullptr : squads.front()) : cards.getActiveSquad();
    if (card && cards.getCardIndex(card, squad) >= 0) {
        postEvent(GameCustomEvent::UPDATE_DUIWU_LIST_VIEW, 1);
    }
    return true;
}

void openAlbumAt(int itemId) {
    CollectionSystem& collection = *CollectionSystem::instance;
    collection.codexLoaded = false;
    WSManager::instance->getCollectionData();
    if (auto* album = UIViewMgr::getInstance()->showView<MainCollectionView>(UINAME::MainCollection)) {
        // The page jump comes after initData, and takes the page from codexItems as it stands now;
        // nothing here waits for the collection request.
        album->initData();
        album->jumpCollectionFrame(valueOr(collection.codexItems, itemId), itemId);
    }
}

}  // namespace kyv
