// The HUD's buttons: those that open screens, and those that make the avatar act.

#include "core/MainGame.h"
#include "engine/ui/TextField.h"
#include "foundation/Fields.h"
#include "foundation/Tables.h"
#include "foundation/Utilities.h"
#include "foundation/ui/MsgMgr.h"
#include "foundation/ui/UIViewMgr.h"
#include "net/WSManager.h"
#include "systems/items/Backpack.h"
#include "systems/mailbox/MailBoxSystem.h"
#include "views/animals/AnimalInfoView.h"
#include "views/cards/NewCardView.h"
#include "views/crafting/TerrainSelectView.h"
#include "views/guides/GuideSystemController.h"
#include "views/guides/NoviceGuideMgr.h"
#include "views/hud/MainView.h"
#include "views/missions/NewTaskView.h"
#include "views/townsfolk/SendNpcGiftView.h"
#include "world/GameMap.h"
#include "world/mines/LightSystemController.h"
#include "world/mines/MineSystemController.h"

namespace kyv {
namespace {

constexpr float kPressedScale = 1.1f;
// Measured from one lift to the next, and each lift starts it anew. With lifts at 1000, 1300 and
// 1900 ms, the second is held back (300) and the third counts (600, from 1300). A gap of exactly
// 500 is still too short.
constexpr std::int64_t kRepeatPauseMillis = 500;
constexpr int kTabOfMission = 999;
constexpr int kPetAnimal = 2;

template <class View = Node>
View* open(UINAME id) {
    return UIViewMgr::getInstance()->showView<View>(id);
}

void openMailbox() {
    // Both mailbox buttons come through here, so the mail is asked for again whenever the box is
    // opened from the HUD.
    MailBoxSystem::instance->reqData();
    open(UINAME::MailBox);
}

void useIfHeld(ItemType type) {
    // Looks up the held item afresh at each call, since an earlier use may have changed what is in
    // the hand. An empty hand or another type does nothing.
    if (Item* held = Backpack::instance->heldItem(); held && held->type == type) {
        Backpack::instance->use(held);
    }
}

}  // namespace

bool MainView::hasUnlockedMailbox() {
    const GameMap* farm = MainGame::instance->getMapById(kHomeFarmMapId);
    // One unlocked mailbox is enough. Without the farm map, or with no mailboxes on it, the answer
    // is false.
    return farm && std::ranges::any_of(farm->unlockedMailboxes, [](const auto& mailbox) { return mailbox.second; });
}

bool MainView::refuseWhileFishing() {
    const bool fishing = Player::instance->isFishing();
    // Returns true when the caller has to stop, with the message already shown. There must be an
    // avatar, as it is not checked for null.
    if (fishing) {
        showToast("还在钓鱼！");
    }
    return fishing;
}

void MainView::bindScreenButtons() {
    onTap("lichengIcon", [] { open(UINAME::LiChengMain); });
    onTap("btn_chongzhi", [] { open(UINAME::Recharge); });
    onTap("Image_daily_reward", [] { open(UINAME::MonthCardDailyConfirm); });
    onTap("Image_guide", [] { NoviceGuideMgr::getInstance()->goContinueGuide(); });
    // The screen opens before the hook runs, so a tutorial step waiting on this button finds the
    // screen already asked for. The other screen buttons with hooks keep the same order.
    onTap("btn_yingzao", [this] {
        open(UINAME::Build);
        runOnce(buildHook);
    });
    onTap("minimap", [this] {
        open(UINAME::MiniMap);
        runOnce(miniMapHook);
    });
    onTap("btn_kachi", [this] {
        open(UINAME::ExtractCard);
        runOnce(cardPoolHook);
    });
    onTap("btn_vudize", [this] {
        if (auto* cards = open<NewCardView>(UINAME::NewCard)) {
            cards->initData();
        }
        runOnce(cardsHook);
    });
    onTap("townBtn", [this] {
        WSManager::instance->getCollectionData();
        WSManager::instance->getAchievementData();
        open(UINAME::PlayerInfo);
        // The list is emptied before the first callback runs. A callback may thus add new ones
        // without disturbing this loop, and those wait for the next tap.
        for (Hook& callback : std::exchange(townCallbacks, {})) {
            runOnce(callback);
        }
    });
    onTap("taskIcon", [this] {
        if (auto* journal = open<NewTaskView>(UINAME::NewTask)) {
            // The tracked mission may be null here.
            journal->showAllMission(kTabOfMission, trackedMission());
        }
        runOnce(taskButtonHook);
    });
    onTap("mailbox", [] { hasUnlockedMailbox() ? openMailbox() : showToast("信箱未解锁。"); });
    onTap("mailPanel", [] {
        // Opening the box counts as having seen the news, so the flag is cleared first.
        MailBoxSystem::instance->anythingNew = false;
        openMailbox();
    });
    onTap("Image_jindu", [this] {
        open(UINAME::GetBuild);
        runGuideButtonCallBack();
        runOnce(workProgressHook);
    });
    onTap("btn_beibao", [this] {
        // The accessories are listed before the bag opens, so that the screen can count on them.
        Backpack::instance->addItemAccessoriesList();
        open(UINAME::Bag);
        runGuideButtonCallBack();
        runOnce(bagHook);
    });
    // The number in the widget's name is also the kind handed to the picker, so the two must stay
    // in step.
    for (int kind = 1; kind <= 4; ++kind) {
        onTap(fmt::format("Image_czdx{}", kind), [this, kind] {
            // The hook below may close the picker again. The weak handle then turns null and
            // setData() is skipped, where a plain pointer would dangle.
            const Weak<TerrainSelectView> picker = open<TerrainSelectView>(UINAME::TerrainSelect);
            if (kind == static_cast<int>(TerrainSelectData::Kind::Ground)) {
                runOnce(terrainHook);
            }
            if (picker) {
                picker->setData(kind);
            }
        });
    }
}

void MainView::bindActionButtons() {
    // These two need the press and the lift separately, which a tap handler does not tell apart.
    onTouch(widget("btn_caiji"), [this](const Touch& touch) { onGatherTouch(touch.phase); });
    onTouch(widget("Image_gongjubg"), [this](const Touch& touch) { onToolTouch(touch.phase); });
    setShown("Panel_zhuaqu", false);
    onTap("Panel_zhuaqu", [this] { take(); });
    onTap("fishIcon", [this] { reelIn(); });
    onTap("fireBg", [this] { toggleTorch(); });
    onTap("Button_2", [] { MineSystemController::getInstance()->exitMineMap(); });
    for (int slot = 0; slot < 3; ++slot) {
        // Widgets are numbered from 1 and slots from 0: "seed_1" is slot 0, "layout_card3" is slot
        // 2. The tabs below follow the same rule, so "itemType4" is tab 3.
        onTap(fmt::format("seed_{}", slot + 1), [this, slot] { chooseSeedPattern(slot); });
        onRelease(fmt::format("layout_card{}", slot + 1), [this, slot] { switchToCard(slot); });
    }
    for (int tab = 0; tab < 4; ++tab) {
        onRelease(fmt::format("itemType{}", tab + 1), [this, tab] { setItemTypeBagScroll(tab); });
    }
}

void MainView::bindDeveloperControls() {
    for (const auto& [name, number] : {std::pair{"TextField_num1", &debugNumber1}, {"TextField_num2", &debugNumber2}}) {
        ui::TextField& field = widget<ui::TextField>(name);
        // The pointer leads straight into the view's debugNumber1 or debugNumber2, which is why
        // the typed number is at hand for the button below.
        field.onChange = [&field, target = number](ui::TextField::Change) { *target = leadingInt(field.string()); };
    }
    onTap("Text_debug", [] { open(UINAME::DebugLayer); });
    onTap("guideBtn", [this] {
        // Below 100, the initial 0 included, the button sets up the guides; from 100 on, the
        // number goes to the mine handler, so 120 is passed as 120.
        if (debugNumber1 < 100) {
            GuideSystemController::getInstance()->initGuidingList();
        } else {
            MineSystemController::getInstance()->goNextLayerHandler(debugNumber1);
        }
    });
}

// The avatar gathers for as long as the flag is up.
void MainView::onGatherTouch(TouchPhase phase) {
    // A move is not a press, so going on would lower the flag and stop the gathering under a
    // finger that is still down.
    if (phase == TouchPhase::Moved) {
        return;
    }
    // Only a true lift runs the hooks. A cancelled touch skips them but still lowers the flag and
    // restores the size below.
    if (phase == TouchPhase::Ended && currentTimeMillis() - lastGatherRelease_ > kRepeatPauseMillis) {
        runGuideButtonCallBack();
        runOnce(gatherHook);
    }
    gatherButtonPressed = phase == TouchPhase::Began;
    widget("btn_caiji").setScale(gatherButtonPressed ? kPressedScale : 1);
    if (!gatherButtonPressed) {
        lastGatherRelease_ = currentTimeMillis();
    }
}

void MainView::onToolTouch(TouchPhase phase) {
    if (phase == TouchPhase::Began || phase == TouchPhase::Moved) {
        toolButtonReleased = false;
    }
    if (phase == TouchPhase::Moved) {
        return;
    }
    if (phase == TouchPhase::Ended) {
        // The pause holds back useToolButton() alone. The flags, the hoe and the watering can
        // below are handled at every lift, however quick.
        if (currentTimeMillis() - lastToolRelease_ > kRepeatPauseMillis) {
            useToolButton();
        }
        toolButtonReleased = true;
        toolButtonHeld = false;
        // These two are charged while the finger is down, and used when it lifts.
        useIfHeld(ItemType::Hoe);
        useIfHeld(ItemType::WateringCan);
        MainGame::instance->updateXuLiUI(false, 0);
    }
    // A cancelled touch lands here too: it clears both flags and restores the size, but uses
    // nothing and does not set toolButtonReleased.
    toolButtonPressed = toolButtonHeld = phase == TouchPhase::Began;
    widget("Image_gongjubg").setScale(toolButtonPressed ? kPressedScale : 1);
    if (!toolButtonPressed) {
        lastToolRelease_ = currentTimeMillis();
    }
}

// The avatar itself uses the items that repeat, while the button is down.
void MainView::useToolButton() {
    Backpack& backpack = *Backpack::instance;
    Item* held = backpack.heldItem();
    // A chosen ground type goes before whatever is held. With another kind chosen and an empty
    // hand, none of the three branches applies. The index must lie within terrainModifierList, as
    // it is not checked here.
    if (terrainSelection_ && terrainSelection_->kind == TerrainSelectData::Kind::Ground) {
        Player::instance->editMap(static_cast<BlockType>(terrainModifierList[terrainSelection_->index].kind));
    } else if (held && !contains(repeatUseType, held->type)) {
        backpack.use(held);
    } else if (!held && !terrainSelection_) {
        Player::instance->harvestTool(kPetAnimal);
    }
    runGuideButtonCallBack();
    // The hook is emptied as it runs, so a tutorial hears of one use only.
    runOnce(selectFlagHook, false);
    useIfHeld(ItemType::Shovel);
}

void MainView::showPetInfo(int petHouseId, int mapId) {
    if (auto* panel = open<AnimalInfoView>(UINAME::AnimalInfo)) {
        panel->setMapData(petHouseId, 0, mapId, true);
    }
}

void MainView::take() {
    // Here the hook runs before the action, unlike with the screen buttons.
    runOnce(takeHook);
    if (takeMode_ == Player::ObjectCollisionType::KnockAnimal) {
        Player::instance->knockAnimal();
    } else if (auto* picker = open<SendNpcGiftView>(UINAME::SendNpcGift)) {
        // The id comes from the last showTakeBtn() call for a gift, and is -1 until there has been
        // one.
        picker->initData(takeNpcId_);
    }
}

void MainView::toggleTorch() {
    const auto& slot = widget("fireBg").children();
    // The torch picture is the slot's first child. An empty slot, or a child that is not an image,
    // means there is nothing to light.
    auto* torch = slot.empty() ? nullptr : dynamic_cast<ui::Image*>(slot.front().get());
    if (!torch) {
        return;
    }
    LightSystemController& light = *LightSystemController::getInstance();
    // The picture shows the state after the tap, so it is picked while torchOn still tells the old
    // one. A burning torch with tag 7 gets "mainUI/7_off.png" and is then put out; the same tag is
    // handed on when lighting it.
    torch->setPicture(fmt::format("mainUI/{}_{}.png", torch->tag(), light.torchOn ? "off" : "on"));
    if (light.torchOn) {
        light.closePlayerFire();
    } else {
        light.usePlayerFire(torch->tag());
    }
}

}  // namespace kyv
