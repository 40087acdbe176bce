/*
 * Builds the HUD and connects it to the rest of the game. create() loads the scene, binds the
 * buttons and events, and only then runs initUI(), which hides what is not needed yet, places the
 * widgets, asks for the player's data and starts the frame updates. After that, control comes in
 * through the events bound here, each handed to a method that refreshes one part of the HUD. The
 * take button's state is set here and read when the button is tapped.
 */
#include "views/hud/MainView.h"

#include "core/MainGame.h"
#include "core/screens/PlayerInfoView.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Stage.h"
#include "net/WSManager.h"
#include "systems/friends/FriendModel.h"
#include "systems/furniture/JewelryBoxModel.h"
#include "systems/mailbox/MailBoxSystem.h"
#include "systems/missions/MissionSystem.h"
#include "systems/trade/DispatchCenterModel.h"
#include "systems/visits/VisitSystem.h"
#include "views/cards/ExtractCardModel.h"
#include "views/trade/RechargeModel.h"

namespace kyv {
namespace {

// Inclusive: map 200 is still dark, map 201 is not.
constexpr int kLastDarkMapId = 200;

enum class Side { Left, Middle, Right };

/// Where a widget stands in a window of the design size. In a wider one it keeps to its side.
struct Placement {
    std::string_view name;
    Side side;
    Vec2 position;
    bool fromTop = false;
};

constexpr Placement kPlacements[] = {
    {"node_lefttop", Side::Left, {116, 993}, true},
    {"node_leftbottom", Side::Left, {101, 87}},
    {"newItemNode", Side::Left, {60, 587}},
    {"obtainNode", Side::Left, {330, 560}},
    {"townBtn", Side::Left, {158.75f, 974.5f}},
    {"minimap", Side::Left, {158.46f, 803.57f}},
    {"task_bg", Side::Left, {158.41f, 620}},
    {"taskIcon", Side::Left, {74.5f, 700}},
    {"Image_jindu", Side::Left, {292, 89}},
    {"btn_yingzao", Side::Left, {440, 89}},
    {"node_righttop", Side::Right, {1802, 993}, true},
    {"btn_vudize", Side::Right, {1606, 960}, true},
    {"btn_kachi", Side::Right, {1762, 960}, true},
    {"node_rightbottom", Side::Right, {1686, 444}},
    {"Image_gongjubg", Side::Right, {1568, 193}},
    {"autoTools", Side::Right, {1456.5f, 258.3f}},
    {"fishIcon", Side::Right, {1568, 193}},
    {"btn_caiji", Side::Right, {1696, 336}},
    {"Panel_zhuaqu", Side::Right, {1598.37f, 421}},
    {"node_bottom", Side::Middle, {960, 79}},
    {"ScrollView_bag", Side::Middle, {960, 115}},
    {"Panel_bagBg", Side::Middle, {910, 80}},
    {"itemType", Side::Middle, {550, 148}},
    {"btn_beibao", Side::Middle, {1440, 95}},
};

/// The view models that read their replies from the frame stream. They are up as the game starts, so that no reply
/// finds its reader missing.
void bringUpModels() {
    // The results are dropped on purpose; the call itself is what creates a model that does not
    // exist yet.
    RechargeModel::getInstance();
    DispatchCenterModel::getInstance();
    ExtractCardModel::getInstance();
    JewelryBoxModel::getInstance();
}

/// What a notch takes from the window's side.
float sideInset() {
    const Rect safe = Stage::get().safeArea();
    // In a window 2400 wide whose safe area ends at 2320, the inset is 80.
    const float inset = windowSize().width - safe.maxX();
    return inset != 0 ? inset : safe.y;
}

}  // namespace

Ref<MainView> MainView::create() {
    Ref<MainView> view = make<MainView>();
    view->init("game/main/mainView.csb",
               {"plist/mainUI.plist", "plist/bag.plist", "plist/guide.plist", "plist/task.plist", "plist/tips.plist",
                "plist/MiniMapViewPlist.plist", "plist/common.plist", "plist/icon.plist"});
    // Without a scene there are no widgets to bind or place, so the caller gets null and has to
    // check for it.
    if (!view->sceneRoot()) {
        return nullptr;
    }
    // Binding goes before initUI(), so the event handlers are in place when initUI() sends its
    // requests.
    view->bindEvents();
    view->initUI();
    return view;
}

MainView::~MainView() {
    // The handle is weak, so the label may already be gone. If it is still there it has to be
    // taken off its parent here, or it could stay on screen after the HUD.
    if (mineFloorLabel_) {
        mineFloorLabel_->removeFromParent();
    }
}

void MainView::initUI() {
    for (const char* name : {"ScrollView_bag", "TextField_num1", "TextField_num2", "guideBtn", "lichengIcon",
                             "Text_debug", "fishBarBg", "fishIcon", "Node_cz", "Panel_shuipan"}) {
        setShown(name, false);
    }
    placeWidgets();

    // The HUD can be built before there is an avatar; the mine's exit button and torch slot then
    // stay hidden.
    const bool inMine = Player::instance && Player::instance->isInMineMap();
    setShown("Button_2", inMine);
    setShown("fireBg", inMine);
    // The layer may be absent. Its visibility is set both ways, so a HUD built outside the dark
    // maps also turns off darkness left on before.
    if (Node* darkness = MainGame::instance->getDarkLayer()) {
        const int mapId = MainGame::instance->getCurrentMapId();
        darkness->setVisible(mapId >= kMineEntranceMapId && mapId <= kLastDarkMapId);
    }
    updateTownData();

    // A guest skips only the pending rewards; the mail and the user's own data are asked for
    // either way.
    if (!VisitSystem::instance->isGuest()) {
        WSManager::instance->request(WSCommand::GET_PENDING_REWARD_LIST);
    }
    MailBoxSystem::instance->reqData();
    initScroll();
    setItemTypeBagScroll(0);
    initTaskPanel();
    initYaoGan();
    showVisitProgress();
    FriendModel::getInstance()->reqGetUserInfo();
    bringUpModels();
    scheduleUpdate();
}

void MainView::placeWidgets() {
    const Size window = windowSize();
    const Vec2 margin = window.center() - kDesignSize.center();
    // How far a side widget moves from its design position. For a window of 2400 x 1080, a design
    // of 1920 x 1080 and an inset of 80, the margin is 240 and this is 160: left widgets move by
    // -160, right ones by +160, middle ones not at all, and with equal heights dy is 0.
    const float outwards = margin.x - sideInset();
    for (const auto& [name, side, position, fromTop] : kPlacements) {
        const float dx = side == Side::Left ? -outwards : side == Side::Right ? outwards : 0;
        const float dy = fromTop ? margin.y + window.height - kDesignSize.height : -margin.y;
        widget<Node>(name).setPosition(position + Vec2{dx, dy});
    }

    // What is placed by the window's own size hangs from this node, which stands in the window's corner.
    if (Node* corner = getUIChildByName("node_window")) {
        corner->setX(-margin.x);
    }
    widget("fireBg").setPosition({window.width, 0});
    widget("animPigeons").setPosition(window.center() - Vec2{100, 290 + margin.y});
}

void MainView::bindEvents() {
    bindScreenButtons();
    bindActionButtons();
    bindDeveloperControls();

    // An event that carries no number looks up mission 0, and whatever the lookup returns goes on
    // to the handler.
    const auto missionOf = [](const Event& event) { return MissionSystem::instance->getMissionById(event.valueOr(0)); };
    addEvent(GameCustomEvent::UPDATE_BACK_PACK, [this] {
        showTabOfHeldItem();
        createNewItemNode();
    });
    addEvent(GameCustomEvent::MAIN_OBTAIN, [this] { creatObtainList(); });
    addEvent(GameCustomEvent::UPDATE_DUIWU_LIST_VIEW, [this] { updateActiveSquadBtns(); });
    // The town panel's squad button closes the panel and asks for the squad screen.
    addEvent(GameCustomEvent::OPEN_DUIWU_VIEW, [] { openSquadScreen(); });
    addEvent(GameCustomEvent::UPDATE_TASK_PANEL_DATA,
             [this, missionOf](const Event& event) { setTraceTask(missionOf(event)); });
    addEvent(GameCustomEvent::COMPLETE_TASK_TARGET, [this](const Event& event) { updateTaskNode(event.valueOr(0)); });
    addEvent(GameCustomEvent::COMPLETE_TASK,
             [this, missionOf](const Event& event) { completeMissionUI(missionOf(event)); });
    addEvent(GameCustomEvent::UPDATE_TERRAIN_SELECT_ID,
             [this](const Event& event) { chooseTerrain(TerrainSelectData::fromNumber(event.valueOr(0))); });
    addEvent(GameCustomEvent::RESTART_FISH, [this] { snakeNode(&widget("fishIcon")); });
    addEvent(GameCustomEvent::REDPOINT_MISSION, [this] {
        redPoint_mission();
        initLicheng_redPoint();
    });
    addEvent(GameCustomEvent::REDPOINT_TALK, [this] { initTalk_redPoint(); });
    addEvent(GameCustomEvent::GUIDE_TIPS, [this] { initGuideIconData(); });
}

void MainView::onTouch(ui::Widget& target, std::function<void(const Touch&)> handler) {
    target.setTouchEnabled(true);
    // The widget keeps this handler and may outlive the view, while the wrapped handlers hold a
    // plain `this`. The weak handle is therefore tested at each touch, and a touch that comes
    // after the view is gone does nothing.
    target.setTouchHandler(
        [view = Weak<MainView>(this), handler = std::move(handler)](ui::Widget&, const Touch& touch) {
            if (view) {
                handler(touch);
            }
        });
}

// Undoes the hiding of the bag strip in initUI().
void MainView::showTaskAndBag() { setShown("ScrollView_bag", true); }

void MainView::setVisiableMonthCardDailyBtn(bool on) { setShown("Image_daily_reward", on); }

void MainView::showTakeBtn(bool show, Player::ObjectCollisionType kind, int npcId) {
    // The mode is stored together with the picture so that take() does what the button shows.
    // Hiding the button, or showing it for any other kind, keeps the last picture and mode. The
    // townsfolk id is stored for gifts only.
    setShown("Panel_zhuaqu", show);
    if (show && kind == Player::ObjectCollisionType::NpcGift) {
        setPicture("equipImg", "mainUI/pic_maininterface_gift.png");
        takeMode_ = kind;
        takeNpcId_ = npcId;
    } else if (show && kind == Player::ObjectCollisionType::KnockAnimal) {
        setPicture("equipImg", "mainUI/knockAnimalIcon.png");
        takeMode_ = kind;
    }
}

}  // namespace kyv
