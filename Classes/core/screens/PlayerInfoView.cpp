/*
 * Shows the player's level, money, avatar and clock, and opens the other screens from its buttons.
 * `initUI` requests the user data, and the name is filled in when the event for its arrival comes;
 * the other figures are set by `initData`, which runs again at each update event. `update`
 * refreshes only the date and time. The red dots mirror the state that the HUD keeps, and the one
 * for friend coins is passed on to an open friend view.
 */
#include "core/screens/PlayerInfoView.h"

#include <ctime>

#include "actors/player/Player.h"
#include "actors/weather/WeatherController.h"
#include "core/MainGame.h"
#include "engine/core/Clock.h"
#include "foundation/RunOnce.h"
#include "foundation/Tables.h"
#include "foundation/Utilities.h"
#include "foundation/ui/MsgMgr.h"
#include "foundation/ui/UIViewMgr.h"
#include "systems/cards/CharacterSystem.h"
#include "systems/friends/FriendModel.h"
#include "views/album/MainCollectionView.h"
#include "views/cards/NewCardView.h"
#include "views/cards/NewSquadView.h"
#include "views/cards/SquadCardAvatarNode.h"
#include "views/hud/MainView.h"
#include "views/social/FriendView.h"

namespace kyv {
namespace {

constexpr int kFirstCardId = 1;
constexpr int kTopTownLevel = 60;

bool lit(TownSubBtn button) {
    // Without a HUD there is no state to read, and the button counts as unlit.
    const MainView* hud = MainGame::hud();
    return hud && valueOr(hud->townRedPoints, button);
}

template <class View>
void openAndFill(UINAME id) {
    // The data goes in only after the view is up, and not at all if `showView` gives none.
    if (auto* view = UIViewMgr::getInstance()->showView<View>(id)) {
        view->initData();
    }
}

}  // namespace

Ref<PlayerInfoView> PlayerInfoView::create() {
    return createView<PlayerInfoView>("game/info/PlayerInfoView.csb", {"plist/cityInfoUi.plist"});
}

void PlayerInfoView::initUI() {
    adaptiveMaskLayer("panel_bg");
    setShown("copy", false);
    FriendModel::getInstance()->reqGetUserInfo();
    // Needed for `update`, and with it the clock, to be called.
    scheduleUpdate();
}

void PlayerInfoView::bindEvents() {
    addEvent(GameCustomEvent::UPDATE_PLAYER_INFORMATION_VIEW, [this] { initData(); });
    addEvent(FriendEvent::UPDATE_USER_INFO, [this] {
        if (const PublicUserInfo* own = FriendModel::getInstance()->getUsesrInfo()) {
            setText("txt_cardName", own->username);
        }
    });
    // The event itself brings no name to this handler, so the data is requested anew; its arrival
    // then sets the text through the handler above.
    addEvent(FriendEvent::CHANGE_USERNAME_OK, [] { FriendModel::getInstance()->reqGetUserInfo(); });
    bindButtons();
}

void PlayerInfoView::bindButtons() {
    // The handlers run long after this method has returned, so they capture a copy of the pointer
    // and not a reference to the local.
    UIViewMgr* views = UIViewMgr::getInstance();
    onRelease("panel_bg", [this] { close(); });
    onTap("closeBtn", [this] { close(); });
    onTap("Image_duiwu", [this] { openSquads(); });
    onTap("Image_clear", [] {
        if (isChannelBuild()) {
            showToast("照片功能正在完善！");
        }
    });
    onTap("Image_jiaocheng", [] { showToast("暂未开放。"); });
    onTap("Image_licheng", [views] { views->showView(UINAME::LiChengMain); });
    onTap("Image_xiu", [views] { views->showView(UINAME::PlayerInfoSetName); });
    onTap("Image_shezhi", [views] { views->showView(UINAME::Set); });
    onTap("collection", [this] {
        openAndFill<MainCollectionView>(UINAME::MainCollection);
        runOnce(collectionGuideCallBack);
    });
    onTap("Image_chengjiu", [this, views] {
        runGuideButtonCallBack();
        runOnce(achievementGuideCallBack);
        views->showView(UINAME::Success);
    });
    onTap("Image_haoyou", [this, views] {
        close();
        views->showView(UINAME::Friend);
    });
    onTap("Image_vudize", [this] {
        openAndFill<NewCardView>(UINAME::NewCard);
        close();
    });
    onTap("Image_exit", [] { MainGame::instance->loginOut(); });
}

// Outside the unnamed namespace, so that it can be called without this view. The result tells
// whether the three conditions held: the first card has a house, and the player is neither fishing
// nor in a mine.
bool openSquadScreen() {
    const CharacterCard* hero = CharacterSystem::instance->getById(kFirstCardId);
    if (!hero || !hero->hasHouse()) {
        showToast("请先完成修复自宅任务！");
        return false;
    }
    if (Player::instance->isFishing()) {
        showToast("还在钓鱼！");
        return false;
    }
    if (Player::instance->isInMineMap()) {
        showToast("矿洞中不能编队！");
        return false;
    }
    openAndFill<NewSquadView>(UINAME::NewSquad);
    return true;
}

void PlayerInfoView::openSquads() {
    // A refusal leaves the view open and the guide's callback unused, so the player can try again
    // later.
    if (openSquadScreen()) {
        runOnce(squadGuideCallBack);
        close();
    }
}

void PlayerInfoView::initData() {
    updateRedPoint();
    if (const CharacterCard* card = CharacterSystem::instance->getCurrentCard()) {
        const Ref<SquadCardAvatarNode> avatar = SquadCardAvatarNode::create();
        avatar->setData(SquadAvatarType::Unselected, -1, card->id);
        // `initData` runs repeatedly, and without this the avatars would pile up on each other.
        widget<Node>("avatar").removeAllChildren();
        widget<Node>("avatar").addChild(avatar);
    }
    const MainGame& game = *MainGame::instance;
    // Level 1 reads index 0. A level of 0 wraps round to a huge index, which the bounds test below
    // turns into a limit of 0, as it does for levels past the table.
    const auto levelIndex = static_cast<std::size_t>(game.townLevel - 1);
    setText("txt_level", std::to_string(game.townLevel));
    setText("txt_exp",
            fmt::format("({}/{})", game.townExp, levelIndex < townLevelSplit.size() ? townLevelSplit[levelIndex] : 0));
    // From `kTopTownLevel` on, the experience is hidden.
    setShown("txt_exp", game.townLevel < kTopTownLevel);
    setText("txt_uid", std::to_string(game.userId));
    setText("moneyT", std::to_string(game.getMoney()));
    setText("moneyBoxWaring", fmt::format("钱箱上限{}", game.moneyCap));
    setText("baoyuT", std::to_string(game.diamond));
}

void PlayerInfoView::updateRedPoint() {
    // Leaves the dots as they are; going on would switch them all off, since `lit` is false
    // without a HUD.
    if (!MainGame::hud()) {
        return;
    }
    using enum TownSubBtn;
    setShown("haoyou_redPoint", lit(Friends) || lit(Chat) || lit(FriendCoins));
    setShown("chengjiu_redPoint", lit(Achievements));
    setShown("duiwu_redPoint", lit(Squads));
    setShown("collection_redPoint", lit(Collection));
    setShown("vudize_redPoint", lit(Cards));
    setShown("licheng_redPoint", lit(Milestones));
    subRedPointHandle();
}

void PlayerInfoView::subRedPointHandle() {
    // The friend view may not be open, in which case there is no dot to set.
    if (auto* friends = UIViewMgr::getInstance()->getView<FriendView>(UINAME::Friend)) {
        friends->setShouquRedPoint(lit(TownSubBtn::FriendCoins));
    }
}

void PlayerInfoView::update(float) { updateData(); }

// This is the device's own calendar, not the server's.
void PlayerInfoView::updateData() {
    static constexpr std::array kSeasons{"春季", "夏季", "秋季", "冬季"};
    const auto season = static_cast<std::size_t>(WeatherController::getInstance()->getSeason());
    const std::time_t seconds = Clock::millis() / 1000;
    std::tm now{};
    localtime_r(&seconds, &now);
    // A season outside the four names gives an empty text instead of a read past the array.
    // `tm_mon` counts from 0, so January needs the added 1.
    setText("txt_time", fmt::format("viz的{}{}月{}日 {}:{}", season < kSeasons.size() ? kSeasons[season] : "",
                                    now.tm_mon + 1, now.tm_mday, now.tm_hour, now.tm_min));
}

}  // namespace kyv
