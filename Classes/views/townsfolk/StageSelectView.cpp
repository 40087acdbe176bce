/*
 * Asks the server for the stage's cards while its events are being bound, and fills the scene's
 * numbered slots whenever the update event reports new data. Each avatar carries its card's id,
 * from which a tap finds the card and writes its name. Both the backdrop and the button end in
 * `dismiss`, the button also letting the map show its stage sprite.
 */
#include "views/townsfolk/StageSelectView.h"

#include "core/MainGame.h"
#include "foundation/events/EventNames.h"
#include "foundation/ui/MsgMgr.h"
#include "foundation/ui/UIViewMgr.h"
#include "net/WSManager.h"
#include "systems/cards/CharacterSystem.h"
#include "systems/cards/StageController.h"
#include "world/GameMap.h"

namespace kyv {
namespace {
constexpr float kAvatarScale = 0.6f;
}  // namespace

Ref<StageSelectView> StageSelectView::create() { return createView<StageSelectView>("game/stage/StageSelectView.csb"); }

void StageSelectView::initUI() { adaptiveMaskLayer("panel_bg"); }

void StageSelectView::bindEvents() {
    onRelease("panel_bg", [this] { dismiss(); });
    onRelease("btn", [this] { confirm(); });
    addEvent(GameCustomEvent::UPDATE_STAGE_DATA, [this] { initData(); });
    // Asked for last, when the listener for the answer is already in place.
    getCardList();
}

void StageSelectView::getCardList() {
    const GameMap* map = MainGame::instance->currentMap.get();
    // Without a current map the request names stage 0.
    stageId_ = map ? map->stageBuildingId : 0;
    WSManager::instance->request(WSCommand::GET_SING_CARD_LIST, stageId_);
}

void StageSelectView::getStageList() { WSManager::instance->request(WSCommand::GET_STAGE_LIST); }

void StageSelectView::initData() {
    const std::vector<CharacterCard*> cards = StageController::getInstance()->getStageCardList();
    for (int i = 0; i < std::ssize(cards); ++i) {
        // A card past the scene's slots has nowhere to stand.
        auto* slot = findWidget<Node>(fmt::format("card_{}", i + 1));
        if (!slot) {
            log::warning("the stage has no slot for its card {}", cards[i]->id);
            continue;
        }
        // The tag is the card's index, so a repeated update replaces the avatar in the slot
        // instead of laying a second one over it.
        slot->removeChildByTag(i);
        auto& avatar = slot->add<ui::Image>(cards[i]->avatarFrame);
        avatar.setAnchor(kCenter);
        avatar.setPosition(Vec2{slot->size().width, slot->size().height} / 2);
        avatar.setTag(i);
        // Stored as a plain int, the type that `cardCallBack` casts to; with another type the tap
        // would find no card.
        avatar.userData = cards[i]->id;
        avatar.setScale(kAvatarScale);
        avatar.setTouchEnabled(true);
        onRelease(avatar, [this, &avatar] { cardCallBack(avatar); });
    }
}

void StageSelectView::cardCallBack(const Node& touched) {
    // The pointer form of `any_cast` gives null for a node without an int, where the other form
    // would throw.
    const auto* cardId = std::any_cast<int>(&touched.userData);
    const CharacterCard* card = cardId ? CharacterSystem::instance->getById(*cardId) : nullptr;
    if (!card) {
        return;
    }
    Node& nameArea = widget<Node>("Text_1");
    nameArea.removeAllChildren();
    auto& name = nameArea.add<ui::Text>(card->name, "fonts/Huiwen-mincho.otf", 70);
    name.setTextColor(kBlack);
    name.setAnchor(kCenter);
    name.setPosition({2, -2});
    name.setName("stageText");
}

void StageSelectView::confirm() {
    showToast("选择!");
    // The view may be gone after this, so what follows uses the game's map and none of the view's
    // members.
    dismiss();
    if (GameMap* map = MainGame::instance->currentMap.get()) {
        map->showStageSprite();
    }
}

void StageSelectView::dismiss() {
    // The manager is asked to hide the view only when it holds this very one under the id; a view
    // that was added by hand closes itself.
    if (UIViewMgr::getInstance()->getView(UINAME::StageSelect) == this) {
        UIViewMgr::getInstance()->hideView(UINAME::StageSelect);
    } else {
        close();
    }
}

}  // namespace kyv
