/*
 * Shows the town's level, experience and age in a side panel. initUI() fills the texts once, so
 * that they are right before the first tick, and then starts update(), which counts down and calls
 * refresh() again every half second. A tap on the panel and the squad button both leave through
 * closeAction().
 */
#include "views/hud/CityInfoView.h"

#include "core/MainGame.h"
#include "engine/scene/Stage.h"
#include "foundation/Tables.h"
#include "foundation/events/EventMgr.h"
#include "net/WSManager.h"
#include "views/common/Progress.h"

namespace kyv {

Ref<CityInfoView> CityInfoView::create() {
    return createView<CityInfoView>("game/cityInfo/cityInfoView.csb", {"plist/demo.plist"});
}

// The view manager slides the view half a window to the right, so all of it starts that much further left.
void CityInfoView::initUI() {
    const float width = windowSize().width;
    ui::Layout& mask = widget<ui::Layout>("layout_bg");
    adaptiveMaskLayer(&mask);
    mask.setSize({2 * width, mask.size().height});
    // With a window and a design both 1920 wide, this gives 960 - 1920 = -960, and the slide of
    // 960 brings the panel to 0.
    widget("panel_bg").setX(kDesignSize.width / 2 - width);
    refresh();
    scheduleUpdate();
}

void CityInfoView::bindEvents() {
    onTap("btn_duiwu", [this] {
        closeAction();
        postEvent(GameCustomEvent::OPEN_DUIWU_VIEW);
    });
    onRelease("panel_bg", [this] { closeAction(); });
    onTap("btn_clear", [] { WSManager::instance->clearData(static_cast<int>(MainGame::instance->userId)); });
}

void CityInfoView::closeAction() {
    // The sequence calls close() only once the 0.3 s slide has ended; closing at once would cut it
    // off.
    runAction(act::sequence({act::moveBy(0.3f, {-windowSize().width / 2, 0}), act::call([this] { close(); })}));
}

void CityInfoView::update(float dt) {
    refreshTime_ -= dt;
    if (refreshTime_ <= 0) {
        refreshTime_ = kRefreshSeconds;
        refresh();
    }
}

void CityInfoView::refresh() {
    const MainGame& game = *MainGame::instance;
    setText("txt_level", fmt::format("{}级", game.townLevel));
    const std::optional<int> needed = expToLeaveLevel(townLevelSplit, game.townLevel);
    // With a next level to reach it reads like "120/300"; without one, just "120".
    setText("txt_exp", needed ? fmt::format("{}/{}", game.townExp, *needed) : std::to_string(game.townExp));
    const std::int64_t age = -game.getWorldStartTs();
    const auto [days, hours] = getMailTime(age);
    // An age of 17 days is split into 2 weeks (17 / 7) and 3 days (17 % 7).
    setText("txt_time", fmt::format("{}星期{}天{}小时{}分", days / 7, days % 7, hours, getRecipeTime(age).minutes));
}

}  // namespace kyv
