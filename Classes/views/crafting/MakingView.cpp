/*
 * Builds the list of crafting jobs once, when the view is set up, and lets finished ones be
 * collected from it. initUI copies the task ids, which decide between the empty notice and the
 * scroll area, then addRow lays out one row per id. Rows, taskIds_ and buttons_ share one index,
 * and a button press finds its job by it. Jobs are read through jobOf at the time of use, since
 * the queue may have changed meanwhile.
 */
#include "views/crafting/MakingView.h"

#include "engine/ui/Controls.h"
#include "engine/ui/ScrollView.h"
#include "foundation/ui/Placing.h"
#include "systems/cards/CharacterCard.h"
#include "systems/crafting/CraftManager.h"
#include "views/crafting/CraftParts.h"

namespace kyv {
namespace {

constexpr Size kRowSize{700, 100};
constexpr Color kRowColor{0, 0, 110};
constexpr Color kRowText{247, 236, 210};
constexpr Vec2 kTopLeft{0, 1};
constexpr Size kPictureSize{90, 90};
constexpr Vec2 kPictureAt{20, 95};
constexpr Vec2 kNameAt{130, 60};
constexpr Vec2 kCardAt{380, 70};
constexpr Vec2 kTimeAt{380, 30};
constexpr Vec2 kButtonAt{630, 50};
constexpr Size kButtonSize{70, 36};
constexpr float kSmallFont = 20;
constexpr float kNameFont = 26;

const CraftQueue* jobOf(int taskId) { return CraftManager::instance->getCraftQueueByTaskId(taskId); }

ui::Text& addRowText(Node& row, std::string_view text, Vec2 at, Vec2 anchor, float fontSize) {
    auto& label = addAt<ui::Text>(row, at, anchor, text, kGameFont, fontSize);
    label.setTextColor(kRowText);
    return label;
}

// Seconds are padded to two digits: 2 minutes and 5 seconds left reads 剩余时间：2分05秒.
std::string timeText(const CraftQueue& job) {
    return job.done ? "已完成" : fmt::format("剩余时间：{}分{:02}秒", job.minutesLeft, job.secondsLeft);
}

}  // namespace

Ref<MakingView> MakingView::create() {
    return createView<MakingView>("game/buildView/making_view.csb", {"plist/demo.plist"});
}

void MakingView::initUI() {
    scroll_ = &widget<ui::ScrollView>("scroll");
    for (const auto& job : CraftManager::instance->getQueueList()) {
        taskIds_.push_back(job->taskId);
    }
    set_text_nomaking();
    if (!taskIds_.empty()) {
        init_making_layout();
    }
}

void MakingView::bindEvents() {
    ui::Widget& mask = widget("panel_box");
    mask.setTouchEnabled(true);
    mask.setTouchHandler([this](ui::Widget&, const Touch&) { removeFromParent(); });
}

void MakingView::set_text_nomaking() {
    setShown("text_nomaking", taskIds_.empty());
    setShown("scroll", !taskIds_.empty());
}

// Grows the inner area but does not shrink it. With an inner height of 450, 5 jobs need 5 * 110 =
// 550 and raise it to 550, while 3 jobs need 330 and leave it at 450. taskIds_ must be filled
// before.
void MakingView::set_scroll() {
    const float rows = kRowHeight * static_cast<float>(taskIds_.size());
    const Size inner = scroll_->innerSize();
    if (rows > inner.height) {
        scroll_->setInnerSize({inner.width, rows});
    }
}

void MakingView::init_making_layout() {
    // The height is settled first, because rows are placed downwards from the top edge; growing it
    // afterwards would leave them away from the top.
    set_scroll();
    const float top = scroll_->innerSize().height;
    for (int index = 0; index < std::ssize(taskIds_); ++index) {
        addRow(index, top);
    }
}

void MakingView::addRow(int index, float top) {
    // A job that is already gone still gets a row, with blank texts and a dead button, so that row
    // numbers keep matching taskIds_.
    const CraftQueue* job = jobOf(taskIds_[index]);
    auto& row = addAt<ui::Layout>(*scroll_, Vec2{0, top - kRowHeight * static_cast<float>(index)}, kTopLeft);
    row.setSize(kRowSize);
    row.setBackgroundColor(kRowColor);
    addAt<ui::Image>(row, kPictureAt, kTopLeft).setSize(kPictureSize);
    const CharacterCard* card = job ? job->card() : nullptr;
    addRowText(row, job ? job->product.name : "", kNameAt, kTopLeft, kNameFont);
    addRowText(row, card ? card->name : "", kCardAt, kCenter, kSmallFont);
    timeTexts_.emplace_back(&addRowText(row, job ? timeText(*job) : "", kTimeAt, kCenter, kSmallFont));

    auto& button = addAt<ui::Button>(row, kButtonAt, kCenter, "demo/row.png");
    button.setSize(kButtonSize);
    button.title().setFontSize(kSmallFont);
    const bool done = job && job->done;
    button.setTitle(done ? "收取" : "未完成");
    button.setTouchEnabled(done);
    const std::size_t slot = buttons_.size();
    buttons_.emplace_back(&button);
    button.setTouchHandler([this, slot](ui::Widget&, const Touch& touch) {
        if (touch.phase == TouchPhase::Ended) {
            collect(slot);
        }
    });
}

// Looks the job up again on the press, as it may have gone since the row was built; a missing job
// or button ends the call.
void MakingView::collect(std::size_t row) {
    const CraftQueue* job = jobOf(taskIds_[row]);
    ui::Button* button = buttons_[row];
    if (!job || !button || !job->done) {
        return;
    }
    // When collectJob refuses, the button stays live for another try. Once it succeeds the job is
    // not read again, since collecting may have taken it out of the queue.
    if (!collectJob(*job)) {
        return;
    }
    button->setTouchEnabled(false);
    button->setTitle("已收取");
}

}  // namespace kyv
