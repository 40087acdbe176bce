/*
 * Exercises the running game as a whole: zoom and camera limits, map and portal ids, key states,
 * and what has to be forgotten between accounts and between launches. Controller tests start
 * inside a prepared game, while Launch tests start and stop the application themselves. Much of
 * the state lives in process-wide singletons, so the two long tests first fill them, then pass
 * through the login screen or a second launch, and finally look for remains. Server traffic is
 * simulated by feeding in numbered text messages, except for one real connection to a local
 * server.
 */
#include "core/GameApplication.h"
#include "core/InputManager.h"
#include "core/KyvLog.h"
#include "core/Zoom.h"
#include "engine/host/Host.h"
#include "engine/io/Files.h"
#include "engine/io/Json.h"
#include "engine/net/WebSocket.h"
#include "engine/render/SpriteFrame.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Stage.h"
#include "foundation/Tables.h"
#include "foundation/Tiles.h"
#include "foundation/Utilities.h"
#include "foundation/events/EventMgr.h"
#include "foundation/events/EventNames.h"
#include "foundation/labels/PLabel.h"
#include "foundation/ui/MsgMgr.h"
#include "net/LuaNetMgr.h"
#include "net/WSManager.h"
#include "systems/collection/CollectionSystem.h"
#include "systems/crafting/CraftManager.h"
#include "systems/friends/FriendModel.h"
#include "systems/furniture/JewelryBoxModel.h"
#include "systems/items/Backpack.h"
#include "systems/items/ItemProvider.h"
#include "systems/items/StorageModel.h"
#include "systems/social/MailModel.h"
#include "systems/social/TalkModel.h"
#include "systems/trade/DispatchCenterModel.h"
#include "systems/trade/NightMarketModel.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/game/ModelTest.h"
#include "views/common/UINodeManager.h"
#include "views/guides/NoviceGuideMgr.h"
#include "world/GameMap.h"
#include "world/mines/LightSystemController.h"
#include "world/objects/props/MapProp.h"

namespace kyv {
namespace {

using Controller = test::ModelTest;
using Launch = test::Harness;
using testing::Contains;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::Not;

TEST(Zoom, APinchSettlesOnTheNearestLevel) {
    // A value halfway between two levels goes to the higher one: 0.625 lies between 0.5 and 0.75
    // and gives 0.75, as 1.75 gives 2. 0.86 is 0.11 from 0.75 but 0.14 from 1, so it settles on
    // 0.75. Values beyond either end take the outermost level.
    const std::pair<float, float> cases[] = {{0.1f, 0.5f}, {0.625f, 0.75f}, {0.86f, 0.75f}, {1.24f, 1},
                                             {1.3f, 1.5f}, {1.75f, 2},      {9, 2}};
    for (const auto& [zoom, level] : cases) {
        EXPECT_EQ(nearestZoomLevel(zoom), level) << zoom;
    }
}

TEST_F(Controller, TheViewStaysInsideTheMapAndCentresOneThatIsSmaller) {
    const Ref<GameMap> map = GameMap::create();
    // With cells of 128 the map measures 2560 by 3840.
    map->setGridSize(20, 30);
    game().currentMap = map;
    game().createCameras();
    // At zoom 1 the view is 1920 by 1080, so the centre may lie from 960 to 1600 across and from
    // 540 to 3300 up. Zoom 2 halves the view, and 3840 - 270 gives 3570. At zoom 0.5 the view is
    // 3840 wide, more than the map, so x becomes the map's middle, 1280, while y is still held at
    // 1080.
    const struct {
        float zoom;
        Vec2 wanted;
        Vec2 center;
    } cases[] = {
        {1, {1200, 2000}, {1200, 2000}}, {1, {10, 10}, {960, 540}},      {1, {2500, 3800}, {1600, 3300}},
        {2, {10, 3800}, {480, 3570}},    {0.5f, {10, 10}, {1280, 1080}},
    };
    for (const auto& [zoom, wanted, center] : cases) {
        game().zoom = zoom;
        game().cameraCenter = wanted;
        // Writes the limited centre back into cameraCenter, which is why the wanted value has to
        // be set again for each case.
        game().updateCamera();
        EXPECT_EQ(game().cameraCenter, center);
        // The screen's origin is its top left corner and map y points up, hence -960 and +540.
        // Dividing by the zoom turns screen units into map units.
        const Vec2 corner = center + Vec2{-960, 540} / zoom;
        EXPECT_EQ(game().screenToMap({0, 0}), corner);
        // The world camera's y points down, so the same corner appears there with its y negated.
        EXPECT_EQ(game().worldCamera->screenToWorld({0, 0}), Vec2(corner.x, -corner.y));
    }
}

TEST_F(Controller, IdsAreTheLowestFreeAndAPortalKeepsItsCell) {
    for (const int id : {1, 2, 4}) {
        game().addPortal(id, 5, 0, 0, -1, true);
    }
    EXPECT_EQ(game().getNewPortalId(), 3);
    // A column changed by hand shows whether adding the id again builds a fresh portal or updates
    // the one there: the map id becomes 6, but the column stays 7.
    game().getPortal(2)->col = 7;
    game().addPortal(2, 6, 100, 200, 1, true);
    EXPECT_EQ(std::tuple(game().getPortal(2)->mapId, game().getPortal(2)->col), std::tuple(6, 7));

    // No template exists for this map, so nothing is created and 20001 remains the lowest free id.
    game().createMap(20001, 0, true);
    EXPECT_EQ(game().getNewFlexibleMapId(), 20001) << "a flexible map needs a template";
    EXPECT_THAT(sent(), ElementsAre());
}

TEST_F(Controller, APackageTableIsReplacedWhole) {
    // Id 1 appears twice. The later entry replaces the earlier one instead of being merged into
    // it, so the width of 5 is lost and falls back to 0.
    game().initMoveCollisionData(R"([{"id": 1, "width": 5}, {"id": 2, "high": 3}, {"id": 1, "offsetX": -4}])");
    ASSERT_EQ(game().getMoveCollisionInfoMap().size(), 2u);
    const MoveCollisionInfo first = game().getMoveCollisionInfoMap().at(1);
    EXPECT_EQ(std::pair(first.offsetX, first.width), std::pair(-4, 0));
    // Unreadable text also replaces the table: it leaves it empty and does not keep the previous
    // entries.
    game().initMoveCollisionData("[{");
    EXPECT_TRUE(game().getMoveCollisionInfoMap().empty());
}

// Whoever logs in at the login screen may be another account: it sees nothing of the one that left, neither its
// friends, its own name, its mails, its chats, its chest, its orders, the night market nor its new dots, and a
// receipt that the one who left asked and never heard of does not take the answer to the next one's.
TEST_F(Controller, TheLoginScreenForgetsTheAccountThatLeft) {
    loadSampleData();
    TalkModel& talk = *TalkModel::getInstance();
    FriendModel& friends = *FriendModel::getInstance();
    MailModel& mails = *MailModel::getInstance();
    DispatchCenterModel& orders = *DispatchCenterModel::getInstance();
    receive(R"(0120 [{"uid":7,"username":"阿青"}])");
    receive(R"(0193 [{"uid":6}])");
    receive("0216 3");
    receive(R"(0210 {"uid":9,"username":"老王"})");
    friends.setHasSendAddFriend(8);
    receive(R"(0154 [{"id":1,"title":"邻居的问候","canReceive":true}])");
    // This request stays unanswered on purpose. It is the one that must not take the answer given
    // at the end of the test.
    mails.reqReceiveMailItem(1);
    receive(R"(0129 [{"id":7,"userInfo":{"uid":7,"username":"阿青"}}])");
    StorageModel::getInstance()->processedGetItemInBox(R"([{"id":4,"itemId":12001,"amount":60}])");
    receive(R"(0215 {"listEntrusts":[{"id":1,"require":{"money":10},"reward":{"money":80}}]})");
    NightMarketModel::getInstance()->processedGetNightMarketGoodsList(R"([{"id":1,"itemId":12001,"amount":5}])");
    CollectionSystem::instance->setTalkUnread(7, true);
    CollectionSystem::instance->setGuideTipsUnread(3, true);
    // Shows that the models really were filled; otherwise the checks for emptiness below would
    // pass without anything having been cleared.
    ASSERT_EQ(friends.getUsesrInfo()->username, "老王");
    ASSERT_EQ(orders.getEntrustList().size(), 1u);
    ASSERT_EQ(talk.getTalkPlayerListData().size(), 1u);

    // Setting the state directly stands for reaching the login screen; a single update, even with
    // no time passing, has to do all the clearing.
    game().bootState = BootState::ShowLogin;
    game().update(0);
    EXPECT_THAT(friends.getFriendListData(), IsEmpty());
    EXPECT_THAT(friends.getSearchUserData(), IsEmpty());
    EXPECT_EQ(friends.getUsesrInfo(), nullptr);
    EXPECT_EQ(friends.getFriendCoinGetNum(), 0);
    EXPECT_FALSE(friends.isHasSendAddFriend(8));
    EXPECT_THAT(mails.getMailList(), IsEmpty());
    EXPECT_FALSE(mails.isReceiptAsked(1));
    EXPECT_THAT(talk.getTalkPlayerListData(), IsEmpty());
    EXPECT_THAT(StorageModel::getInstance()->getItemList(), IsEmpty());
    EXPECT_THAT(orders.getEntrustList(), IsEmpty());
    EXPECT_THAT(NightMarketModel::getInstance()->getGoodsListData(), IsEmpty());
    EXPECT_FALSE(CollectionSystem::instance->checkTalkUnread());
    EXPECT_THAT(CollectionSystem::instance->unreadIds(UnReadType::GuideTips), IsEmpty());

    receive(R"(0154 [{"id":2,"title":"欢迎","canReceive":true}])");
    mails.reqReceiveMailItem(2);
    // The answer names no mail, so it goes to a request that is still waiting. Were the one for
    // mail 1 still remembered, it would take this answer and mail 2 would stay receivable.
    receive("0156 Ok");
    ASSERT_TRUE(mails.getMail(2));
    EXPECT_FALSE(mails.getMail(2)->canReceive);
}

TEST_F(Controller, AKeyIsPressedForOneFrameThenHeldThenReleased) {
    InputManager* keys = InputManager::create();
    keys->schedule();
    struct Watcher : Node {
        void update(float) override {
            // Tested in this order, so each frame adds exactly one letter, and a press would win
            // over a hold reported in the same frame.
            const InputManager& in = *InputManager::instance;
            states += in.getKeyPress(Key::A) ? 'P' : in.getKeyHold(Key::A) ? 'H' : in.getKeyRelease(Key::A) ? 'R' : '-';
        }
        std::string states;
    }& watcher = scene().add<Watcher>();
    watcher.scheduleUpdate();
    pressKey(Key::A, 3);
    step();
    // Three frames with the key down give P, H, H. The release shows for one frame, and the next
    // one reports nothing.
    EXPECT_EQ(watcher.states, "PHHR-");
}

TEST_F(Launch, TheDesignHeightIsFixedAndBackgroundPausesTheStage) {
    Stage::get().setFrameSize({1560, 720});
    Application& application = *kyvEntry();
    ASSERT_TRUE(application.launch());
    // The height is fixed at 1080, so a 720 high frame is scaled by 1.5 and its width of 1560
    // becomes 2340.
    EXPECT_NEAR(windowSize().width, 2340, 0.01);
    EXPECT_EQ(windowSize().height, 1080);

    application.enterBackground();
    // The change takes effect in a frame, not within the call, so both directions need a step
    // before the instance is checked.
    step();
    EXPECT_EQ(MainGame::instance, nullptr);
    application.enterForeground();
    step();
    EXPECT_NE(MainGame::instance, nullptr);
    shutDown(&application);
}

/// The item of the prop that a one-cell map file draws with the tile of gid 0, read with the gid table given.
int propOfGidZero(test::Harness& harness, int itemId) {
    harness.provideFile("maps/gidmap.xml", fmt::format(R"(<GidMap><entry gid="0" itemId="{}"/></GidMap>)", itemId));
    // Tile data holds four bytes per cell, lowest byte first, so this is tile 50. The tileset's
    // firstgid is also 50, which leaves 0 as the number within the set.
    const std::string wall = b64encode(std::string{50, 0, 0, 0});
    harness.provideFile("maps/cell.tmj", fmt::format(R"({{"width":1,"height":1,"tilewidth":128,"tileheight":128,
        "tilesets":[{{"source":"objects.tsx","firstgid":50}}],"layers":[{{"name":"Wall Layer","data":"{}"}}]}})",
                                                     wall));
    // Registers a picture under the prop's name by borrowing an existing frame, as the item has
    // none of its own here.
    frames::add(fmt::format("prop_{}", itemId), frames::find("common/jiantou.png").get());
    const Ref<GameMap> map = GameMap::create();
    map->loadTmj("maps/cell.tmj");
    const auto* prop = dynamic_cast<const MapProp*>(map->getObject(MapObjectKind::Prop, 1));
    const int type = prop ? prop->propType : 0;
    map->eradicate();
    return type;
}

// The game's models live in the process. A game launched after another one there meets none of the first one's jobs,
// stacks, mails, receipts asked, server link, events, tutorials, lights, toasts, commands for its scripts, jewelry box,
// mine layers, gid table, shared nodes or labels' glyphs, and its tutorials and toasts run again although the engine's
// end took their schedules and their sheet.
TEST_F(Launch, AGameLaunchedAfterAnotherMeetsNothingOfIt) {
    // These ids exist only in the tables loaded below, so finding them after the second launch
    // means that the first game's tables survived.
    constexpr int kChest = 35001;
    constexpr int kChestRecipe = 40;
    Application* first = kyvEntry();
    ASSERT_TRUE(first->launch());
    step();
    ItemProvider::instance->loadJson(Json::parse(R"([{"itemId": 35001, "type": 35, "name": "木箱"}])"));
    CraftManager::instance->loadJson(Json::parse(
        R"([{"id": 40, "type": 2, "output": {"itemId": 35001, "amount": 1}, "recipe": "", "time": 60000}])"));
    ASSERT_TRUE(CraftManager::instance->addQueue(kChestRecipe, 1, currentTimeMillis(), 7, 0, 0, 0));
    Backpack::init();
    Backpack::instance->exchange(0, ItemProvider::instance->spawnItem(kChest));
    NoviceGuideMgr& tutorials = *NoviceGuideMgr::getInstance();
    // Moves away from the starting point (1, 0), which the second game has to show again.
    tutorials.setStageId(99, 3);
    Node& target = scene().add<Node>();
    target.setSize({40, 40});
    tutorials.showGuide(&target, 0, {100, 100}, -1);
    ASSERT_EQ(tutorials.maskCount(), 1);
    LightSystemController::getInstance()->torchOn = true;
    constexpr int kScriptsCommand = 4242;
    LuaNetMgr::getInstance()->addMsgId(kScriptsCommand);
    showToast("first");
    MailModel::getInstance()->processedGetMailList(R"([{"id": 1, "title": "邻居的问候"}])");
    ASSERT_EQ(MailModel::getInstance()->getMailList().size(), 1u);
    // Posted to no listener of this test; the one bound between the two launches must not receive
    // it late.
    postEvent(GameCustomEvent::UPDATE_NET_COMMAND_DATA, std::string("0000 "));
    WSManager::init();
    WSManager& link = *WSManager::instance;
    test::LoopbackServer server;
    link.endpoint = server.url("ws", "/", "127.0.0.1");
    // The local server only accepts the connection, so no login is sent when it opens.
    link.loginOnOpen = false;
    link.connect();
    // A real socket needs real time; simulated frames alone would not bring the connection about.
    ASSERT_TRUE(waitInRealTime([&] { return link.connected; }));
    // Left unanswered, so that the second game can be asked whether it still counts mail 1 as
    // requested.
    MailModel::getInstance()->reqReceiveMailItem(1);
    JewelryBoxModel::getInstance()->setTableid(40);
    minemapIdList.push_back(137);
    EXPECT_EQ(propOfGidZero(*this, 12001), 12001);
    UINodeManager::init();
    // The temporary reference is gone after this statement. The node then lives only through the
    // manager, and the weak reference below tells when the manager has let go of it.
    UINodeManager::instance->addNodeMap(NODENAME::CollectionItem, make<Node>(), 1);
    const Weak<Node> sharedNode = UINodeManager::instance->nodeMap[NODENAME::CollectionItem][1].get();
    const Weak<Texture> labelsAtlas = PLabel::getTestSprite()->frame()->texture.get();
    host::shutDown(first);
    EXPECT_TRUE(sharedNode.gone());
    // Read through the reference taken before the shutdown, since the question is what became of
    // the first game's link.
    EXPECT_FALSE(link.connected);
    EXPECT_NE(link.getWSState(), static_cast<int>(net::WebSocket::State::Open)) << "the first game's link stays open";
    // Bound before the second launch, so that an event left over from the first game would be
    // counted during the second one's first frame.
    int heard = 0;
    const Subscription listening =
        EventMgr::getInstance()->bindEvent(GameCustomEvent::UPDATE_NET_COMMAND_DATA, [&](const Event&) { ++heard; });

    Application* second = kyvEntry();
    ASSERT_TRUE(second->launch());
    step();
    EXPECT_FALSE(ItemProvider::instance->getTemplate(kChest));
    EXPECT_FALSE(CraftManager::instance->getRecipe(kChestRecipe));
    EXPECT_THAT(CraftManager::instance->getQueueList(), IsEmpty());
    Backpack::init();
    EXPECT_FALSE(Backpack::instance->at(0));
    const NoviceGuideMgr& again = *NoviceGuideMgr::getInstance();
    EXPECT_TRUE(again.idle());
    EXPECT_EQ(std::pair(again.tutorialId(), again.step()), std::pair(1, 0));
    EXPECT_EQ(again.maskCount(), 0);
    // The picture comes from a sheet that went with the first game, so finding it shows that the
    // second launch loaded the sheet again.
    EXPECT_TRUE(frames::find("common/jiantou.png"));
    EXPECT_FALSE(LightSystemController::getInstance()->torchOn);
    EXPECT_THAT(MailModel::getInstance()->getMailList(), IsEmpty());
    EXPECT_EQ(heard, 0);
    EXPECT_THAT(LuaNetMgr::getInstance()->registeredCommands(), Not(Contains(kScriptsCommand)));
    EXPECT_FALSE(MailModel::getInstance()->isReceiptAsked(1));
    EXPECT_EQ(JewelryBoxModel::getInstance()->tableId, 0);
    // The 137 added by the first game is gone and only the entrance is left: the list is reset,
    // not emptied.
    EXPECT_THAT(minemapIdList, ElementsAre(kMineEntranceMapId));
    // A gid table kept from the first game would still lead to 12001.
    EXPECT_EQ(propOfGidZero(*this, 12002), 12002);
    EXPECT_TRUE(labelsAtlas.gone()) << "the second game keeps the first one's glyph atlas";
    showToast("second");
    runFor(0.1f);
    std::vector<std::string> toasts;
    // Collects the labels in the toast layer. A toast left over from the first game would appear
    // next to the new one.
    for (const Ref<Node>& child : UIViewMgr::getInstance()->getUIUPLayer()->children()) {
        if (auto* label = dynamic_cast<PLabel*>(child.get())) {
            toasts.push_back(label->getString());
        }
    }
    EXPECT_THAT(toasts, ElementsAre("second"));
    shutDown(second);
}

TEST_F(Launch, TheFileLogStartsEmptyInEachRun) {
    files::writeAtomically(KyvLog::getLogFilePath(), "an earlier run");
    KyvLog::getInstance()->print("a{}", 5);
    KyvLog::getInstance()->print("a{}", 6);
    // The first print discards what the file held and the second adds to it. The line break comes
    // before each entry, so the text starts with one and ends without.
    EXPECT_EQ(files::read(KyvLog::getLogFilePath().string()), "\na5\na6");
}

}  // namespace
}  // namespace kyv
