/*
 * Draws one job of the progress list and routes its button. The cell holds a task id instead of a
 * job pointer and looks the job up again for each refresh and tap. setData fills the cell and runs
 * the first refresh; the list then calls updateTime, which draws the running state until the job
 * is done and the finished state once. Reaching the finished state also collects the sped-up jobs
 * through the list, which can remove this very cell.
 */
#include "views/crafting/GetBuildItem.h"

#include "engine/core/Utf8.h"
#include "engine/ui/Controls.h"
#include "foundation/Utilities.h"
#include "foundation/ui/Placing.h"
#include "foundation/ui/UIViewMgr.h"
#include "systems/crafting/CraftManager.h"
#include "systems/items/ItemProvider.h"
#include "views/common/ItemPictures.h"
#include "views/crafting/CraftParts.h"
#include "views/crafting/GetBuildView.h"

namespace kyv {
namespace {

constexpr int kFinishedTag = 1;
constexpr int kRunningTag = -1;
constexpr float kIconScale = 0.4f;
constexpr Vec2 kIconAt{55, 55};
constexpr float kUpgradeNameShift = 20;

const CraftQueue* jobOf(int taskId) { return CraftManager::instance->getCraftQueueByTaskId(taskId); }

GetBuildView* openList() { return UIViewMgr::getInstance()->getView<GetBuildView>(UINAME::GetBuild); }

std::string productName(const Item& product) {
    const Item* item = ItemProvider::instance->getTemplate(product.itemId);
    // The template's name is preferred; the name carried by the product serves when the item has
    // no template.
    return item ? item->name : product.name;
}

/// Collects the jobs that were sped up meanwhile, when the list is there to do it. The set is emptied either way.
void collectSpedUp() {
    std::set<int>& spedUp = CraftManager::instance->accelerated;
    // The set is swapped out before the loop because collecting can lead back here through other
    // cells, and a nested call must find no ids left. List and job are looked up anew for each id,
    // since the previous collect may have changed both.
    for (const int taskId : std::exchange(spedUp, {})) {
        GetBuildView* list = openList();
        if (list && jobOf(taskId)) {
            list->getBtnCallBack(taskId);
        }
    }
}

}  // namespace

Ref<GetBuildItem> GetBuildItem::create() {
    return createNode<GetBuildItem>("game/buildView/getBuildItem.csb", {"plist/selectCardUI.plist"});
}

void GetBuildItem::initUI() { widget("getBtn").setTouchEnabled(true); }

void GetBuildItem::bindEvents() {
    onTap("getBtn", [this] {
        GetBuildView* list = openList();
        // The job's state is read at the tap, not from the picture, which can be up to a refresh
        // old: a job that finished in between is collected rather than offered for speed-up.
        const CraftQueue* job = jobOf(taskId_);
        if (!list || !job) {
            return;
        }
        if (job->done) {
            list->getBtnCallBack(taskId_);
        } else {
            list->accelateSpeed(taskId_);
        }
    });
}

// Meant for one call on a fresh cell: each call adds another icon to the panel, and finishedShown_
// is not reset for a second job.
void GetBuildItem::setData(const CraftQueue* job) {
    if (!job) {
        return;
    }
    taskId_ = job->taskId;
    const std::string name = fmt::format("{}×{}", productName(job->product), job->product.amount);
    ui::Text& label = widget<ui::Text>("text_name");
    label.setString(name);
    label.setFontSize(checkTextLong(name));
    auto& icon = addAt<ui::Image>(widget("Panel_4"), kIconAt, kCenter, iconOf(job->product.itemId));
    icon.setScale(kIconScale);
    updateTime();
}

void GetBuildItem::updateTime() {
    const CraftQueue* job = jobOf(taskId_);
    // Once the finished state is drawn the cell stays as it is, which also keeps it from starting
    // another round of collecting.
    if (finishedShown_ || !job) {
        return;
    }
    updateBar(*job);
    if (job->done) {
        showFinished(*job);
        // This has to stay last: it can empty the list and take this cell out of its parent, and
        // the job may be gone from the queue afterwards.
        collectSpedUp();
    } else {
        showRunning(*job);
    }
}

void GetBuildItem::updateBar(const CraftQueue& job) {
    widget<ui::LoadingBar>("LoadingBar_1").setPercent(progressOf(job, currentTimeMillis()));
}

void GetBuildItem::showFinished(const CraftQueue& job) {
    setText("text_time", "已完成");
    setShown("tips", true);
    ui::Widget& button = widget("getBtn");
    setPicture("getBtn", "ui/select_card/yes_getbuild.png");
    button.setTag(kFinishedTag);
    finishedShown_ = true;
    updateBar(job);
}

void GetBuildItem::showRunning(const CraftQueue& job) {
    ui::Widget& button = widget("getBtn");
    // The tag records which picture the button carries, so the picture is not set again at each
    // refresh.
    if (button.tag() != kRunningTag) {
        setPicture("getBtn", "ui/select_card/no_getbuild.png");
        button.setTag(kRunningTag);
    }
    const std::string left = timeLeftOf(job);
    ui::Text& label = widget<ui::Text>("text_time");
    label.setString(left);
    label.setFontSize(checkTimeLong(left));
}

// Length counts characters, not bytes. The steps do not fall evenly: up to 7 gives 30, 8 and 9
// give 27, 11 gives 24, 13 and more give 22, while 10 and 12 go back to 30.
float GetBuildItem::checkTextLong(std::string_view text) {
    const std::size_t length = utf8::length(text);
    if (length <= 7 || length == 10 || length == 12) {
        return 30;
    }
    if (length <= 9) {
        return 27;
    }
    return length == 11 ? 24 : 22;
}

// 12分34秒 has 6 characters and gets 24; 100分30秒 has 7 and gets 22. Lengths 9, 10 and 12 fall
// through to 24 as well.
float GetBuildItem::checkTimeLong(std::string_view text) {
    const std::size_t length = utf8::length(text);
    if (length == 7 || length == 8) {
        return 22;
    }
    if (length == 11) {
        return 20;
    }
    return length >= 13 ? 18 : 24;
}

void GetBuildItem::setTip(std::string_view picture) {
    for (const char* name : {"text_name", "text_time", "Image_2", "img_b"}) {
        setShown(name, false);
    }
    setPicture("tip", picture);
    setShown("tip", true);
}

void GetBuildItem::setBuildingUpgrade() {
    const CraftQueue* job = jobOf(taskId_);
    if (!job) {
        return;
    }
    const std::string name = productName(job->product);
    std::string ascii;
    std::ranges::copy_if(name, std::back_inserter(ascii), [](unsigned char c) { return c < 0x80; });
    setShown("text_upgrade", false);
    setText("text_upgrade", ascii);
    ui::Text& label = widget<ui::Text>("text_name");
    label.setString(name);
    label.setPosition(label.position() + Vec2{kUpgradeNameShift, 0});
}

}  // namespace kyv
