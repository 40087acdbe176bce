// What opening and closing particular views, and the fade, set off in the rest of the game.

#include "actors/player/Player.h"
#include "core/MainGame.h"
#include "foundation/events/EventMgr.h"
#include "foundation/ui/UIViewMgr.h"
#include "systems/collection/CollectionSystem.h"
#include "systems/items/ItemProvider.h"
#include "systems/prompts/AutoShowViewController.h"
#include "views/crafting/BulidUpgradeView.h"
#include "views/crafting/SelectCraftView.h"
#include "views/guides/GuideSystemController.h"
#include "views/hud/MainView.h"
#include "world/objects/buildings/Building.h"

namespace kyv {
namespace {

// Without a controller the guide is skipped silently, and nothing remembers it for later.
void startGuide(int guideId) {
    if (GuideSystemController* guides = GuideSystemController::getInstance(true)) {
        guides->guideChecker(guideId);
    }
}

// Without a HUD the icon is dropped, so callers need no test of their own.
void addGuideIcon(int icon) {
    if (MainView* hud = MainGame::hud()) {
        hud->addGuideIcon(icon);
    }
}

}  // namespace

// Reacts to a view being shown; `guideHideViewHandle` is its counterpart for closing. The guide is
// started before its icon is added.
void UIViewMgr::guideShowViewHandle(UINAME id) {
    if (id == UINAME::UnLockMap) {
        startGuide(24);
        addGuideIcon(5);
    }
}

void UIViewMgr::showRedPointHandle(UINAME id) {
    if (MainView* hud = MainGame::hud(); hud && id == UINAME::Card) {
        hud->redPoint_vudize(false);
    }
}

void UIViewMgr::guideHideViewHandle(UINAME id) {
    if (id == UINAME::AnimalHouse) {
        startGuide(46);
        addGuideIcon(16);
    } else if (id == UINAME::SelectCraft) {
        // The view has to be still findable by its id here, because where it was opened from is
        // read from the view itself. If it is gone, the guide does not start.
        const auto* view = getView<SelectCraftView>(id);
        // The same view serves other origins too; only a choice begun at the pier goes on to this
        // guide.
        if (view && view->isFrom(FromView::PierVisit)) {
            startGuide(40);
        }
    } else if (id == UINAME::BulidUpgrade) {
        const auto* view = getView<BulidUpgradeView>(id);
        // The tests run left to right, so `buildingId` is read only when the view has a building.
        // Buildings without the home tag start nothing.
        if (view && view->building &&
            ItemProvider::instance->checkItemInTag(ItemTag::HomeBuilding, view->building->buildingId)) {
            startGuide(43);
        }
    }
}

void UIViewMgr::closeRedPointHandle(UINAME id) {
    if (id == UINAME::Friend) {
        // Closing the friend view is not enough to clear the chat dot: it stays while any talk is
        // unread.
        if (MainView* hud = MainGame::hud(); hud && !CollectionSystem::instance->checkTalkUnread()) {
            hud->setTownRedPointInfo(TownSubBtn::Chat, false, true);
        }
    } else if (id == UINAME::NewTask) {
        // Posted as an event, so this one does not depend on a HUD being there.
        postEvent(GameCustomEvent::REDPOINT_MISSION);
    }
}

// Pairs with `endFade`, which alone in these hooks lowers the flag again. Both need
// `MainGame::instance` to be set.
void UIViewMgr::beginFade() { MainGame::instance->fadeInProgress = true; }

void UIViewMgr::endFade() {
    MainGame::instance->fadeInProgress = false;
    // Without a player only the flag falls. Otherwise the place where the fade ends is recorded as
    // the arrival position, and the player is put to idle whatever the state was before.
    if (Player* player = Player::instance) {
        AutoShowViewController::getInstance()->arrivalPos = player->pos;
        player->setState(Player::PlayerState::IDLE);
    }
}

}  // namespace kyv
