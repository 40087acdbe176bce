/*
 * Watches the avatar from update() and opens a prompt for the building it stands on or faces: a
 * dialog or ticket view at once, or an unlock button on the map that opens its dialog when tapped.
 * A prompt disarms the controller and records the building's position, and walking away from there
 * arms it again and clears up what was shown. An arrival position holds everything back until the
 * avatar has left it. The unlock callbacks run later than the prompt, so they hold the map weakly
 * and the building by id.
 */
#include "systems/prompts/AutoShowViewController.h"

#include "actors/player/Player.h"
#include "core/screens/popups/CommomPopView.h"
#include "core/screens/popups/CommonPop_Small.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "foundation/Tables.h"
#include "foundation/Utilities.h"
#include "foundation/ui/MsgMgr.h"
#include "foundation/ui/UIViewMgr.h"
#include "systems/game/GameHooks.h"
#include "systems/game/GuideHooks.h"
#include "systems/game/HudHooks.h"
#include "systems/game/RequestHooks.h"
#include "systems/missions/MissionSystem.h"
#include "systems/team/SocializeSystem.h"
#include "systems/visits/VisitSystem.h"
#include "world/GameMap.h"
#include "world/mines/MineSystemController.h"
#include "world/objects/buildings/Building.h"

namespace kyv {
namespace {

constexpr int kMineEntrance = 22064;
constexpr int kFriendsExit = 22065;
constexpr int kMailbox = 22079;

constexpr int kTeleportMission = 524;
constexpr int kMailboxMission = 526;
constexpr int kTeleportGuide = 61;
constexpr int kTeleportGuideIcon = 2;
constexpr int kMailboxGuideIcon = 11;

/// Only west and south count as away.
bool hasWalkedAway(Vec2 avatar, Vec2 from) { return from.x - avatar.x > 135 || avatar.y - from.y > 200; }

/// The building that the avatar stands on, or else faces.
Building* buildingAt(const GameMap& map, Player& player) {
    const Player::FaceCells ahead = player.getFace1and2Pos();
    const MAPBLOCK* own =
        map.getMapBlock(static_cast<int>(player.pos.x) / kTileSize, static_cast<int>(player.pos.y) / kTileSize);
    const MAPBLOCK* faced = map.getMapBlock(ahead.col1, ahead.row1);
    // Both cells must lie on the map. At its edge, facing outwards, the result is null even if the
    // avatar's own cell holds a building.
    if (!own || !faced) {
        return nullptr;
    }
    const MAPBLOCK* cell = own->tileType == TileType::Building ? own : faced;
    return cell->tileType == TileType::Building ? map.getBuildingById(cell->objectId) : nullptr;
}

void askToLeave() {
    auto* question = UIViewMgr::getInstance()->showView<CommomPopView>(UINAME::CommomPop);
    if (!question) {
        return;
    }
    const auto close = [] { UIViewMgr::getInstance()->hideView(UINAME::CommomPop, true); };
    question->setContent("要离开小伙伴的家吗？", 2);
    question->setContentFontSize(30);
    question->setZ(-3);
    question->setNoButtonCallBack(close);
    // The pop-up is hidden before the visit ends, so it is closed by the time leaveVisit runs.
    question->setOkButtonCallBack([close] {
        close();
        VisitSystem::instance->leaveVisit();
    });
}

void openMineTicket(const GameMap& map, const Building& entrance) {
    MineSystemController& mines = *MineSystemController::getInstance();
    // The three ids are stored before the view is shown, so whatever runs while it opens already
    // finds them.
    mines.entranceBuildingId = entrance.getId();
    mines.entranceMapId = map.mapId;
    mines.entrancePortalId = entrance.inPortalId;
    UIViewMgr::getInstance()->showView(UINAME::MineTicket);
}

void addGuideIcon(int icon) {
    if (auto* hud = UIViewMgr::getInstance()->getView<HudHooks>(UINAME::Main)) {
        hud->addGuideIcon(icon);
    }
}

// Empties the handle before the node leaves its parent. An empty handle is left alone, so calling
// this twice does no harm.
void remove(Weak<Node>& button) {
    if (Node* node = std::exchange(button, nullptr)) {
        node->removeFromParent();
    }
}

/// A button on the map that asks `question` and runs `unlock` when the player agrees.
struct UnlockButton {
    std::string_view caption;
    float captionX = 0;
    /// From the building's foot, upwards.
    Vec2 offset;
    void (CommonPop_Small::*question)(const std::string&) = nullptr;
    std::function<void()> unlock;

    Node* placeOn(GameMap& map, const Building& building) const {
        const Ref<ui::Image> button = make<ui::Image>("Minimap/chuansongzdik.png");
        // Building positions grow downwards and node positions upwards, hence the negated y. A
        // building at (1000, 800) with the offset (365, 130) puts the button at (1365, -670).
        button->setPosition({building.getPos().x + offset.x, offset.y - building.getPos().y});
        button->setZ(-10);
        button->setTouchEnabled(true);
        // The handler copies the question and the callback because the UnlockButton is a temporary
        // that is gone once placeOn has returned.
        button->setTouchHandler([question = question, unlock = unlock](ui::Widget&, const Touch& touch) {
            if (touch.phase != TouchPhase::Ended) {
                return;
            }
            if (auto* view = UIViewMgr::getInstance()->showView<CommonPop_Small>(UINAME::CommonPopSmall)) {
                (view->*question)({});
                view->setOkButtonCallBack(unlock);
            }
        });

        const Ref<ui::Image> pin = make<ui::Image>("Minimap/didian.png");
        pin->setPosition({45, 40});
        pin->setScale(0.65f);
        button->addChild(pin);

        const Ref<ui::Text> label = make<ui::Text>(caption, "fonts/font.otf", 30);
        label->setTextColor(kBlack);
        label->setAnchor({0, 0.5f});
        label->setPosition({captionX, 43});
        button->addChild(label);

        button->setCameraMask(kWorldCameraMask);
        map.addChild(button, 10000);
        return button;
    }
};

}  // namespace

AutoShowViewController* AutoShowViewController::getInstance() {
    static AutoShowViewController controller;
    return &controller;
}

void AutoShowViewController::clear() {
    // The buttons go first: the assignment below empties the weak handles, and after that nothing
    // here could reach a button still on the map.
    getInstance()->removeButtons();
    *getInstance() = {};
}

void AutoShowViewController::update() {
    Player* player = Player::instance;
    if (!player) {
        return;
    }
    // While an arrival position is set, nothing else is looked at. From (1000, 1000) the avatar
    // has to get below x 865 or above y 1200. Even the update that notices this returns, so the
    // first prompt can open on the next one.
    if (arrivalPos != Vec2{}) {
        if (hasWalkedAway(player->pos, arrivalPos)) {
            armed_ = true;
            arrivalPos = {};
        }
        return;
    }
    if (!armed_) {
        return rearmOnceAway(player->pos);
    }
    GameMap* map = GameHooks::instance->currentMap;
    Building* building = map ? buildingAt(*map, *player) : nullptr;
    // A fade only postpones the prompt: the controller stays armed and tries again on the next
    // update.
    if (building && !GameHooks::instance->fadeInProgress) {
        prompt(*map, *building);
    }
}

// Distance is measured from the building of the last prompt, not from where the avatar stood. The
// three views are hidden whichever of them was opened, since the kind of prompt isn't recorded.
void AutoShowViewController::rearmOnceAway(Vec2 avatar) {
    if (!hasWalkedAway(avatar, promptPos_)) {
        return;
    }
    armed_ = true;
    for (const UINAME view : {UINAME::MineTicket, UINAME::CommomPop, UINAME::CommonPopSmall}) {
        UIViewMgr::getInstance()->hideView(view, true);
    }
    removeButtons();
}

// Each case disarms only once its own condition holds. Otherwise the controller stays armed and
// asks again on the next update, so an avatar that reaches the mine entrance sideways gets the
// ticket as soon as it turns up.
void AutoShowViewController::prompt(GameMap& map, Building& building) {
    const MissionSystem& missions = *MissionSystem::instance;
    switch (building.buildingId) {
        case kFriendsExit:
            if (SocializeSystem::instance->isGuest()) {
                disarmAt(building);
                askToLeave();
            }
            break;
        case kMineEntrance:
            if (getDirectionFromAngle(Player::instance->faceAngle) == Direction::Up) {
                disarmAt(building);
                openMineTicket(map, building);
            }
            break;
        case kTeleportCircleItemId:
            // The teleport circle can be unlocked during its mission or after it, the mailbox
            // below only while its mission is ongoing.
            if (!valueOr(map.unlockedTeleports, building.getId()) &&
                (missions.isInOngoingList(kTeleportMission) || missions.isMissionFinish(kTeleportMission))) {
                disarmAt(building);
                offerTeleportUnlock(map, building);
            }
            break;
        case kMailbox:
            if (!valueOr(map.unlockedMailboxes, building.getId()) && missions.isInOngoingList(kMailboxMission)) {
                disarmAt(building);
                offerMailboxUnlock(map, building);
            }
            break;
        default: break;
    }
}

void AutoShowViewController::disarmAt(Building& building) {
    armed_ = false;
    promptPos_ = building.getPos();
}

void AutoShowViewController::offerTeleportUnlock(GameMap& map, Building& building) {
    // Runs when the player agrees, perhaps long after the button was placed. If the map is gone by
    // then, nothing is sent or recorded.
    const auto unlock = [this, map = Weak<GameMap>(&map), id = building.getId()] {
        if (!map) {
            return;
        }
        RequestHooks::instance->request(WSCommand::TRANSFER_ARRAY_UNLOCK, id);
        // Marked at once, without waiting for a reply. The mark keeps prompt() from offering the
        // same circle again after the next rearming.
        map->unlockedTeleports[id] = true;
        MissionSystem::instance->unLockTp(map->mapId);
        remove(teleportButton_);
        GuideHooks::check(kTeleportGuide);
        addGuideIcon(kTeleportGuideIcon);
        showToast("解锁成功。");
    };
    // The handle holds one button, so an earlier one has to leave the map before it is
    // overwritten, or removeButtons could no longer find it.
    remove(teleportButton_);
    teleportButton_ =
        UnlockButton{"开启传送阵", 70, {365, 130}, &CommonPop_Small::unLockTp, unlock}.placeOn(map, building);
}

void AutoShowViewController::offerMailboxUnlock(GameMap& map, Building& building) {
    // Follows the same course as the teleport unlock, but without a toast or a guide check.
    const auto unlock = [this, map = Weak<GameMap>(&map), id = building.getId()] {
        if (!map) {
            return;
        }
        RequestHooks::instance->request(WSCommand::MAIL_BOX_UNLOCK, id);
        map->unlockedMailboxes[id] = true;
        MissionSystem::instance->unLockMail();
        remove(mailboxButton_);
        addGuideIcon(kMailboxGuideIcon);
    };
    remove(mailboxButton_);
    mailboxButton_ =
        UnlockButton{"解锁信箱", 80, {500, 100}, &CommonPop_Small::unLockMail, unlock}.placeOn(map, building);
}

void AutoShowViewController::removeButtons() {
    remove(teleportButton_);
    remove(mailboxButton_);
}

}  // namespace kyv
