/*
 * Shows the time left and the jade price of speeding up one job, and asks the craft manager to
 * finish it when the player pays. getData stores the task id, then initdata adds the title and
 * starts the per-frame update. The job is looked up by id each time, and the panel closes by
 * itself once the lookup fails.
 */
#include "views/crafting/MakeaccelateView.h"

#include "core/MainGame.h"
#include "engine/ui/Controls.h"
#include "foundation/Utilities.h"
#include "foundation/ui/MsgMgr.h"
#include "foundation/ui/Placing.h"
#include "foundation/ui/UIViewMgr.h"
#include "systems/crafting/CraftManager.h"
#include "views/crafting/CraftParts.h"

namespace kyv {
namespace {

constexpr Vec2 kTitleAt{60, 340};
constexpr float kTitleSize = 36;
constexpr Color kShortOfJade{255, 0, 0};

}  // namespace

Ref<MakeaccelateView> MakeaccelateView::create() {
    return createView<MakeaccelateView>("game/buildView/Makeaccelartion.csb", {"plist/makeaccelartion.plist"});
}

void MakeaccelateView::initUI() {
    // It swallows touches across the whole window, however wide.
    adaptiveMaskLayer("hide_bg");
    frame_ = &widget<Node>("frame");
    setShown("text_0_0", false);
}

void MakeaccelateView::bindEvents() {
    onRelease("hide_bg", [] { UIViewMgr::getInstance()->hideView(UINAME::Makeaccelate); });
    onRelease("supple_btn", [this] { finishAtonce(); });
}

// Only the id is kept, so the panel never holds a pointer to a job that has left the queue.
void MakeaccelateView::getData(const CraftQueue* job) { taskId_ = job ? job->taskId : -1; }

const CraftQueue* MakeaccelateView::job() const { return CraftManager::instance->getCraftQueueByTaskId(taskId_); }

void MakeaccelateView::initdata() {
    if (const CraftQueue* job = this->job()) {
        addAt<ui::Text>(*frame_, kTitleAt, kLeftMiddle, fmt::format("{}制作", job->product.name), kGameFont, kTitleSize)
            .setTextColor(kBlack);
    }
    refreshing_ = true;
    scheduleUpdate();
    // Fills time, bar and price at once instead of leaving the layout's placeholders until the
    // next frame.
    update(0);
}

void MakeaccelateView::update(float) {
    const CraftQueue* job = this->job();
    if (!job) {
        // Collected, or gone with a new login: there is nothing left to speed up.
        return close();
    }
    if (!refreshing_) {
        return;
    }
    updatatimetext(*job);
    setPercent(*job);
    // The price has to be renewed before setDiamondNeedText, which reads price_ for both the
    // number and the colour.
    price_ = getDiamondNeed();
    setDiamondNeedText();
    // A done job is drawn once more in its final state and then no longer. The update itself keeps
    // running, so the panel still notices when the job is collected.
    refreshing_ = !job->done;
}

void MakeaccelateView::updatatimetext(const CraftQueue& job) {
    setText("text_0", job.done ? "0分0秒" : timeLeftOf(job));
}

void MakeaccelateView::setPercent(const CraftQueue& job) {
    widget<ui::LoadingBar>("loadingBar").setPercent(progressOf(job, currentTimeMillis()));
}

int MakeaccelateView::getDiamondNeed() const {
    const CraftQueue* job = this->job();
    return job ? CraftManager::instance->getSpeedUpPrice(*job) : price_;
}

void MakeaccelateView::setDiamondNeedText() {
    const int jade = MainGame::instance->diamond;
    ui::Text& label = widget<ui::Text>("text");
    label.setString(fmt::format("X{}", price_));
    // At a price of 30, 29 jade shows red and 30 black. No jade at all counts as short even at a
    // price of 0, and finishAtonce applies the same test.
    label.setTextColor(jade != 0 && jade >= price_ ? kBlack : kShortOfJade);
}

void MakeaccelateView::finishAtonce() {
    const CraftQueue* job = this->job();
    if (!job) {
        return;
    }
    // The job can finish while the panel is open, so this comes before the jade test and nothing
    // is spent on it.
    if (job->done) {
        return showToast("已完成!");
    }
    const int jade = MainGame::instance->diamond;
    if (jade == 0 || jade < price_) {
        return showToast("宝玉不足!");
    }
    CraftManager::instance->finishByRealMoney(job);
    close();
}

}  // namespace kyv
