/*
 * Turns touches on the world map into answers. onMapTouch tells taps from drags, clickHandle finds
 * the map and cell, and tapCell decides between the offer to unlock, a building's description, a
 * teleport and a walking target. Where nothing else answers, a picture shows for a few seconds
 * whether the place can be reached. tp also serves the circle icons made by createTpTips.
 */
#include "actors/player/Player.h"
#include "core/MainGame.h"
#include "core/screens/popups/CommonPop_Small.h"
#include "foundation/Tables.h"
#include "foundation/Utilities.h"
#include "foundation/ui/MsgMgr.h"
#include "foundation/ui/Placing.h"
#include "foundation/ui/UIViewMgr.h"
#include "net/WSManager.h"
#include "views/hud/MainView.h"
#include "views/worldmap/BuildingDesView.h"
#include "views/worldmap/MiniMapView.h"
#include "views/worldmap/UnLockMapView.h"
#include "world/GameMap.h"
#include "world/areas/MapUnlockManager.h"
#include "world/minimap/Minimap.h"
#include "world/objects/buildings/Building.h"

namespace kyv {
namespace {

constexpr std::int64_t kLongestTapMillis = 499;
constexpr int kFeedbackOrder = 8;

/// The locked area whose inside, without its border cells, holds the cell.
const MapUnlockEntry* lockedAreaAt(int mapId, int col, int row) {
    // The bounds are strict: an area from column 10 to 40 answers for columns 11 to 39. A tap on
    // its border cells is treated as one on open land.
    for (const auto& [id, area] : MapUnlockManager::instance->entries) {
        if (area.mapId == mapId && !area.unlocked && area.start.col < col && col < area.end.col &&
            area.start.row < row && row < area.end.row) {
            return &area;
        }
    }
    return nullptr;
}

void teleportTo(int mapId, Building& circle) {
    MainGame& game = *MainGame::instance;
    // The cover for changing maps is needed only when the circle is on another map than the
    // player.
    if (MainView* hud = MainGame::hud(); hud && mapId != game.getCurrentMapId()) {
        hud->showSwitchMapBg(false);
    }
    // Set before the request goes out, so it is in place whenever the answer arrives.
    game.teleportTarget = &circle;
    WSManager::instance->tp(mapId, circle.getId());
    UIViewMgr::getInstance()->hideView(UINAME::MiniMap);
}

}  // namespace

void MiniMapView::onMapTouch(const Touch& touch) {
    if (touch.phase == TouchPhase::Began) {
        tapStart_ = currentTimeMillis();
        tapValid_ = true;
    } else if (touch.phase == TouchPhase::Moved) {
        // A single move event ends the tap, so dragging the map never counts as one.
        tapValid_ = false;
    } else if (touch.phase == TouchPhase::Ended && tapValid_ && currentTimeMillis() - tapStart_ <= kLongestTapMillis) {
        // The container's local points are unzoomed, which is what the boxes of mapLayers_ are
        // given in.
        clickHandle(mapContainer_->toLocal(touch.start));
    }
}

void MiniMapView::clickHandle(Vec2 point) {
    const Vec2 feedbackPoint = point + Vec2{1, -12};
    for (const auto& [mapId, layer] : mapLayers_) {
        if (const GameMap* map = MainGame::instance->getMapById(mapId); map && layer.box.contains(point)) {
            // Rows count down from the map's top edge while y goes up. In a box with left edge 320
            // and top 800, the point (400, 700) is 80 right and 100 down, which at 16 points a
            // cell is column 5, row 6.
            const Vec2 cell = Vec2{point.x - layer.box.x, layer.box.maxY() - point.y} / Minimap::kPixelsPerCell;
            return tapCell(*map, static_cast<int>(cell.x), static_cast<int>(cell.y), feedbackPoint);
        }
    }
    showClickErrorImg(feedbackPoint);
}

// The locked area is asked about first, so nothing under the clouds can be reached by a tap.
void MiniMapView::tapCell(const GameMap& map, int col, int row, Vec2 feedbackPoint) {
    UIViewMgr* views = UIViewMgr::getInstance();
    if (const MapUnlockEntry* area = lockedAreaAt(map.mapId, col, row)) {
        if (auto* offer = views->showView<UnLockMapView>(UINAME::UnLockMap)) {
            offer->generateData(area->id);
        }
        return;
    }
    const MAPBLOCK* block = map.getMapBlock(col, row);
    if (!block || block->isWater()) {
        return showClickErrorImg(feedbackPoint);
    }
    // An object id that no longer leads to a building leaves null, and the cell is then treated as
    // ground.
    Building* building = block->tileType == TileType::Building ? map.getBuildingById(block->objectId) : nullptr;
    if (!building) {
        const bool reachable = Player::instance->setCompassTargetBody(map.mapId, col, row, true, false, false);
        return reachable ? showTargetPosImg(feedbackPoint) : showClickErrorImg(feedbackPoint);
    }
    // Despite its name, the list holds the buildings that answer a tap.
    if (!contains(minimapBanClickList, building->buildingId)) {
        return showClickErrorImg(feedbackPoint);
    }
    if (building->buildingId == kTeleportCircleItemId) {
        return tp(map.mapId, *building);
    }
    if (auto* description = views->showView<BuildingDesView>(UINAME::BuildingDes)) {
        description->initData(*building);
    }
}

void MiniMapView::showClickErrorImg(Vec2 point) { showFeedback(errorImage_, "Minimap/cilubutong.png", point); }
void MiniMapView::showTargetPosImg(Vec2 point) { showFeedback(targetImage_, "Minimap/didian.png", point); }

void MiniMapView::showFeedback(Weak<Node>& image, std::string_view picture, Vec2 point) {
    // Each of the two pictures is shown once at a time: a new tap moves it instead of adding
    // another.
    mapContainer_->removeChild(image);
    image = &addAt<ui::Image>(*mapContainer_, point, {0.5f, 0}, picture);
    image->setName(picture.substr(picture.find('/') + 1));
    image->setLocalOrder(kFeedbackOrder);
    // The picture is gone after five seconds, and the weak reference empties with it.
    image->runAction(act::sequence({act::delay(2), act::fadeOut(3), act::removeSelf()}));
}

void MiniMapView::tp(int mapId, Building& circle) {
    // The callback is taken out before it runs, so it runs once even if it leads back here. It
    // runs for a circle that is still locked, too.
    if (const std::function<void()> guide = std::exchange(tpGuideCallback, nullptr)) {
        guide();
    }
    const GameMap* map = MainGame::instance->getMapById(mapId);
    if (!map || !valueOr(map->unlockedTeleports, circle.getId())) {
        return showToast("“传送阵”未解锁，请前往解锁。");
    }
    if (auto* question = UIViewMgr::getInstance()->showView<CommonPop_Small>(UINAME::CommonPopSmall)) {
        question->initTpUI();
        // The question stays open for as long as the player likes, so the building is held weakly
        // and looked at again on the answer.
        question->setOkButtonCallBack([mapId, target = Weak<Building>(&circle)] {
            if (target) {
                teleportTo(mapId, *target);
            }
        });
    }
}

}  // namespace kyv
