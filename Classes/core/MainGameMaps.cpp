/*
 * Loads maps and asks the server for their contents, switches the current map, moves the player
 * through portals and collects buildings across the loaded maps. A map must be in mapTable before
 * it can be entered: createMap puts it there hidden, and setCurrentMap later shows it. A trip
 * through a portal runs transitionLoading while the old map is still current, then setCurrentMap,
 * and only then places the player. setCurrentMap in turn calls one handler before it replaces
 * currentMap and two after, so what getCurrentMapId() returns depends on where in that order it is
 * asked.
 */
#include "core/MainGame.h"

#include "actors/cutscenes/MovieShowMgr.h"
#include "actors/player/Player.h"
#include "actors/weather/WeatherController.h"
#include "core/LowestFreeId.h"
#include "foundation/Tables.h"
#include "foundation/ui/UIViewMgr.h"
#include "net/WSManager.h"
#include "systems/game/GuideHooks.h"
#include "systems/items/Backpack.h"
#include "systems/pets/AnimalModel.h"
#include "systems/team/SocializeSystem.h"
#include "views/hud/MainView.h"
#include "views/mines/MineCommonView.h"
#include "world/GameMap.h"
#include "world/areas/MapUnlockManager.h"
#include "world/mines/LightSystemController.h"
#include "world/mines/MineSystemController.h"
#include "world/objects/animals/AnimalHouse.h"
#include "world/objects/buildings/House.h"

namespace kyv {
namespace {

constexpr int kMapOrder = 5;

// The list is filled at run time and can hold the mine entrance as well as the layers, which is
// why requestMapContents excludes the entrance by itself.
bool isMineMap(int mapId) { return contains(minemapIdList, mapId); }

/// What the player is told on first reaching a layer with a puzzle; empty for other layers.
std::string_view mineHint(int layer, int fromMapId) {
    // The rooms behind the last layer's wrong doors lead back to it.
    const bool fromSideRoom = fromMapId == 180 || fromMapId == 181;
    switch (layer) {
        case 5: return "你要先破解机关,才能进入下一层,墙上的灯笼可能是线索?";
        case 10: return "向下的通道是关闭着的，你要再这一层找到可能被石头压着的钥匙...";
        case 15: return "这一层是个迷宫，到达下一层需要解锁对应的机关……才能打开下一层的入口。";
        case 20:
            return "把对应的龙骨推到合适的位置上，才能解锁下一层的入口……要小心不要推到死路，否则只能等待第二天重来了。";
        case 25: return "入口被石头挡着，你需要推开它……如果被你敲碎了，那只能等待第二天重来了。";
        // An empty text counts as no hint, so coming back from a side room opens no notice.
        case 30: return fromSideRoom ? "" : "有3个铜门，你要找到对应的3个钥匙才行……只有其中一个是下一层的入口。";
        default: return {};
    }
}

void showMineHint(int mapId, int fromMapId) {
    const MineSystemController& mines = *MineSystemController::getInstance();
    const int layer = mines.layerOf(mapId);
    const std::string_view hint = mineHint(layer, fromMapId);
    // Layers up to archiveLevel stay silent: with archiveLevel 10, layer 10 shows nothing and
    // layer 15 shows its hint.
    if (layer <= mines.archiveLevel || hint.empty()) {
        return;
    }
    if (auto* notice = UIViewMgr::getInstance()->showView<MineCommonView>(UINAME::MineCommon)) {
        notice->setTitle("注意");
        notice->setContent(fmt::format("        {}", hint), "好的", 1, true);
    }
}

}  // namespace

// Ids from kFirstFlexibleMapId on take their layout from a template, so several maps can share one
// file; lower ids have a file of their own and ignore templateId. A map that is already loaded, or
// a flexible id with template 0, is left alone, so repeated calls send no second round of
// requests.
void MainGame::createMap(int mapId, int templateId, bool request) {
    const bool flexible = mapId >= kFirstFlexibleMapId;
    if (mapTable.contains(mapId) || (flexible && templateId == 0)) {
        return;
    }
    const Ref<GameMap> map = GameMap::create();
    map->setCameraMask(kWorldCameraMask);
    map->mapId = mapId;
    map->loadTmj(flexible ? fmt::format("maps/template_{}.tmj", templateId) : fmt::format("maps/map_{}.tmj", mapId));
    // Stays hidden until setCurrentMap shows it, since several loaded maps are children at the
    // same order.
    map->setVisible(false);
    addChild(map, kMapOrder);
    mapTable[mapId] = map;

    // The flag governs only this one request; the contents are asked for either way.
    if (request) {
        WSManager::instance->getMap(mapId);
    }
    requestMapContents(mapId);
}

// Only sends the requests and waits for no reply. The mine data is left out for the entrance, and
// the lists guarded by loadOwnWorld are left out when that flag is off.
void MainGame::requestMapContents(int mapId) {
    WSManager& server = *WSManager::instance;
    if (mapId != kMineEntranceMapId && isMineMap(mapId)) {
        MineSystemController& mines = *MineSystemController::getInstance();
        server.getMineList(mapId);
        LightSystemController::getInstance()->getLightStateList(mapId);
        mines.getGearInfo(mapId);
        mines.getDoorInfo(mapId);
        mines.getLayerConfig(mapId);
    }
    server.request(WSCommand::GET_TREASURE_BOX_LIST, mapId);
    server.getMapScopeList(mapId);
    server.getFarmList(mapId);
    server.getFlowerList(mapId);
    server.getTreeList(mapId);
    server.getRockList(mapId);
    if (loadOwnWorld) {
        server.getPickableList(mapId);
    }
    server.getBuildingList(mapId, ItemType::Building);
    server.getBuildingList(mapId, ItemType::Wall);
    if (loadOwnWorld) {
        server.getCatchCrabsTaskList(mapId);
    }
    server.getTreeStumpList(mapId);
    server.getHangingDecorationList(mapId);
    server.getHangerMap(mapId);
    server.getCarpetPositionList(mapId);
    if (loadOwnWorld) {
        // Takes no map id, so the same request goes out again for each map created.
        server.getHuntingTrapList();
    }
    AnimalModel::getInstance()->reqGetPetHouseList(mapId);
    server.sendEcho(WSEcho::MapPieceLoaded);
    server.request(WSCommand::GET_TRANSFER_ARRAY_DATA, mapId);
    server.request(WSCommand::GET_MAIl_BOX_DATA, mapId);
}

// The hooks capture nothing and look up the game and the player when called, so they do nothing
// harmful if either is gone by then.
void MainGame::fillMineHooks() {
    MineSystemController::layerHooks = {
        .stopAvatar =
            [] {
                if (MainGame::instance && MainGame::instance->player_) {
                    MainGame::instance->player_->setState(Player::PlayerState::IDLE);
                }
            },
        .showNotice =
            [](const std::string& title, const std::string& text, const std::string& button) {
                if (auto* notice = UIViewMgr::getInstance()->showView<MineCommonView>(UINAME::MineCommon)) {
                    notice->setTitle(title);
                    notice->setContent(text, button, 1, true);
                }
            },
    };
}

// The pointer is borrowed from mapTable; null means the map is not loaded.
GameMap* MainGame::getMapById(int mapId) const {
    const auto found = mapTable.find(mapId);
    return found == mapTable.end() ? nullptr : found->second.get();
}

// Gives 0 before the first switch, which setCurrentMap then passes on as the old map's id.
int MainGame::getCurrentMapId() const { return currentMap ? currentMap->mapId : 0; }

// Reserves nothing: two calls with no createMap between them give the same id.
int MainGame::getNewFlexibleMapId() const { return lowestFreeId(mapTable, kFirstFlexibleMapId); }

// Needs player_ to exist. An unknown id is logged and leaves the current map and the player as
// they were.
void MainGame::setCurrentMap(int mapId) {
    GameMap* map = getMapById(mapId);
    if (!map) {
        return log::warning("There is no map {} to switch to", mapId);
    }
    // Must be read before currentMap is replaced, or both handlers would see the new id as the old
    // one.
    const int oldMapId = getCurrentMapId();
    preSwitchMapHandler(oldMapId, mapId);
    if (currentMap) {
        // Hiding comes before showing, so that switching to the map that is already current still
        // ends with it visible.
        currentMap->setVisible(false);
        currentMap->clearAllVisible();
    }

    currentMap = map;
    player_->setMap(map);
    map->setVisible(true);
    player_->setServerMoveTimer(0);
    updateCameraOnSetMap();

    MapUnlockManager::instance->removeAllCloud();
    MapUnlockManager::instance->createCloud();
    WeatherController::getInstance()->setWeatherVisiable(hasWeather(mapId));
    // Elsewhere the icons are always turned off. On the team home they are turned on for a player
    // who will join the party, and otherwise keep the state they had.
    if (mapId != kTeamHomeMapId) {
        player_->setPartyIconsetVisible(false);
    } else if (SocializeSystem::instance->willJoinParty(userId)) {
        player_->setPartyIconsetVisible(true);
    }

    switchedMapHandler(mapId, oldMapId);
    guideEnterMapHandle(mapId);
    // Only a click move is cut short by the switch; other states carry over to the new map.
    if (player_->state == Player::PlayerState::CLICK_MOVE) {
        player_->setState(Player::PlayerState::IDLE);
    }
}

// Takes the mine display down only on leaving the mine maps altogether. Going from one mine map to
// another keeps the shader and the mine UI.
void MainGame::preSwitchMapHandler(int oldMapId, int newMapId) {
    if (MainView* view = hud(); view && isMineMap(oldMapId) && !isMineMap(newMapId)) {
        view->clearExitLabel();
        LightSystemController::getInstance()->releaseShader();
        view->isShowMineUI(false, 0);
    }
}

// Runs after currentMap is set, so getCurrentMapId() equals newMapId here. The old id is needed
// only to choose the mine hint.
void MainGame::switchedMapHandler(int newMapId, int oldMapId) {
    MainView* view = hud();
    if (view && hasOwnMiniMap(newMapId)) {
        view->updateMiniMap(getCurrentMapId(), nullptr);
    }
    if (view && isMineMap(newMapId)) {
        view->isShowMineUI(true, newMapId);
        view->createExitLabel();
        showMineHint(newMapId, oldMapId);
    }
}

// Starts the guide and adds the icon tied to a map, where 0 in a row means that there is none. The
// first home map, for example, checks guide 9 but only while the backpack holds item 36202, and
// the first flexible map has no guide and just adds icon 10.
void MainGame::guideEnterMapHandle(int mapId) {
    struct Lesson {
        int mapId;
        int guide;
        int icon;
        int neededItemId;
    };
    static constexpr Lesson kLessons[] = {
        {kFirstHomeMapId, 9, 0, 36202},   {kMineEntranceMapId, 25, 9, 0},
        {kFirstMineLayerMapId, 26, 0, 0}, {137, 27, 0, 0},
        {kFirstFlexibleMapId, 0, 10, 0},
    };
    const auto* lesson = std::ranges::find(kLessons, mapId, &Lesson::mapId);
    // The test for the end comes first because the rest reads the row. A missing item holds back
    // both the guide and the icon.
    if (lesson == std::end(kLessons) ||
        (lesson->neededItemId != 0 && Backpack::instance->getItemListByItemId(lesson->neededItemId).empty())) {
        return;
    }
    if (lesson->guide != 0) {
        GuideHooks::check(lesson->guide);
    }
    if (MainView* view = hud(); view && lesson->icon != 0) {
        view->addGuideIcon(lesson->icon);
    }
}

// Adding a known id again overwrites the portal but keeps its col and row, which are read from the
// old entry before the assignment. A new id starts with the defaults of Portal for both.
void MainGame::addPortal(int id, int mapId, int x, int y, int linkedId, bool flag) {
    Portal& portal = portalTable[id];
    portal = {id, mapId, x, y, portal.col, portal.row, linkedId, flag};
}

Portal* MainGame::getPortal(int id) {
    const auto found = portalTable.find(id);
    return found == portalTable.end() ? nullptr : &found->second;
}

int MainGame::getNewPortalId() const { return lowestFreeId(portalTable); }

// Ignored while a show is running and for unknown portals.
void MainGame::portalTo(int portalId) {
    if (MovieShowMgr::getInstance()->getCurShowId() != 0 || !portalTable.contains(portalId)) {
        return;
    }
    // A copy, so the target stays the same even if the switch changes portalTable.
    const Portal portal = portalTable.at(portalId);
    // setCurrentMap would also refuse a missing map, but the lines after it would still move the
    // player to the target's coordinates on the old map.
    if (!getMapById(portal.mapId)) {
        return log::warning("Portal {} leads to map {}, which is not loaded", portalId, portal.mapId);
    }
    // Portals without a recorded building, or with one of another type, give null here. The
    // following animals are handed over before the player leaves the map.
    auto* house = dynamic_cast<AnimalHouse*>(valueOr(entryPortalBuildings, portalId).get());
    if (house && contains(animalHouseTypes, house->buildingId)) {
        house->putAnimal(player_->followAnimals);
    }
    // Has to come before the switch, because it compares the current map with the target.
    transitionLoading(portal);
    setCurrentMap(portal.mapId);
    // The position is set after the map, and the followers are placed after the player. The camera
    // is updated once more because its update inside setCurrentMap still saw the old position.
    player_->setPos({portal.x, portal.y});
    player_->initFollowPos();
    updateCamera();
}

// Covers the switch with a background only when both maps have weather. The fade into the first
// mine layer is decided separately.
void MainGame::transitionLoading(const Portal& portal) {
    if (hasWeather(getCurrentMapId()) && hasWeather(portal.mapId)) {
        // Holds the position the player is going to, not the one being left.
        player_->savedPos = {portal.x, portal.y};
        if (MainView* view = hud()) {
            view->showSwitchMapBg(true);
        }
    }
    if (portal.mapId == kFirstMineLayerMapId) {
        UIViewMgr::getInstance()->transitionFade();
    }
}

// Searches the loaded maps, hidden ones included, in the order of mapTable. The pointers are
// borrowed from the maps and must not be kept beyond their buildings' lives.
std::vector<Building*> MainGame::buildingsWhere(const std::function<bool(const Building&)>& wanted) const {
    std::vector<Building*> buildings;
    for (const auto& [id, map] : mapTable) {
        std::ranges::copy_if(map->getBuildingList(), std::back_inserter(buildings),
                             [&](const Building* building) { return wanted(*building); });
    }
    return buildings;
}

std::vector<Building*> MainGame::getAllBuildingsByItemId(int itemId) const {
    return buildingsWhere([itemId](const Building& building) { return building.buildingId == itemId; });
}

std::vector<Building*> MainGame::getPathfindBuildingList() const {
    return buildingsWhere([](const Building& building) { return contains(pathfindBuildingList, building.buildingId); });
}

// Reads the separate house lists, which already hold House pointers, so no cast is needed as it
// would be with buildingsWhere.
std::vector<House*> MainGame::getAllHouses() const {
    std::vector<House*> houses;
    for (const auto& [id, map] : mapTable) {
        std::ranges::copy(map->getHouseList(), std::back_inserter(houses));
    }
    return houses;
}

}  // namespace kyv
