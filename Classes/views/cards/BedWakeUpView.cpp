/*
 * Fills the wake-up question with the rest a card still needs and hands the answer on: yes passes
 * the stored card id to SleepManager, no only hides the view, so getData has to run first to set
 * that id.
 */
#include "views/cards/BedWakeUpView.h"

#include "foundation/ui/UIViewMgr.h"
#include "systems/cards/SleepManager.h"

namespace kyv {
namespace {

constexpr std::int64_t kHour = 3'600'000;
constexpr std::int64_t kMinute = 60'000;
constexpr int kTextTag = 1;
constexpr float kTextTop = 238;

TextStyle runStyle(Color color) { return {.fontFile = std::string(kGameFont), .fontSize = 28, .color = color}; }

}  // namespace

Ref<BedWakeUpView> BedWakeUpView::create() {
    return createView<BedWakeUpView>("game/bed/wakeUpView.csb", {"plist/bedRecover.plist"});
}

void BedWakeUpView::initUI() { adaptiveMaskLayer("bglayout"); }

void BedWakeUpView::bindEvents() {
    onTap("yesBtn", [this] { yes(); });
    onTap("noBtn", [this] { no(); });
}

void BedWakeUpView::getData(int card) {
    cardId = card;
    const std::int64_t left = std::max<std::int64_t>(SleepManager::instance->getLeftWakeUp(card), 0);
    Node& frame = widget<Node>("frame");
    // The view can be filled again, so the last sentence goes first; otherwise the texts would lie
    // over each other.
    frame.removeChildByTag(kTextTag);
    auto& text = frame.add<ui::RichText>();
    text.setTag(kTextTag);
    text.addRun("还需要", runStyle(kBlack));
    // 5,430,000 ms reads as 1 hour 30 minutes, since part minutes are dropped; under a minute
    // shows 0 and 0.
    text.addRun(fmt::format("{}小时{}分", left / kHour, left % kHour / kMinute), runStyle({125, 151, 160}));
    text.addRun("休息恢复，是否唤醒？", runStyle(kBlack));
    text.setAnchor({0.5f, 1});
    text.setPosition({frame.size().width / 2, kTextTop});
}

void BedWakeUpView::yes() { SleepManager::instance->wakeUpCard(cardId); }

void BedWakeUpView::no() { UIViewMgr::getInstance()->hideView(UINAME::BedWakeUp); }

}  // namespace kyv
