// The small map in the HUD's corner, with the avatar's dot and the pin of the tracked mission.

#include "actors/npc/Npc.h"
#include "core/MainGame.h"
#include "engine/ui/ScrollView.h"
#include "foundation/Tables.h"
#include "foundation/ui/Placing.h"
#include "views/hud/MainView.h"
#include "views/hud/TracingArrow.h"
#include "world/GameMap.h"
#include "world/minimap/Minimap.h"
#include "world/objects/buildings/Building.h"

namespace kyv {
namespace {

// Draws the small map and keeps its marks in place. updateMiniMap() builds the scroll window, the
// picture and three marks for a map; updateMiniMapPos() then scrolls to the avatar and moves its
// dot, and updateTrackNpcPos() sets the pin and, from it, the arrow. The marks live inside the
// scrolled content, so map positions go through toContent() first. Rebuilding replaces the window
// and the marks, and the member pointers to them are set anew in the same call.
constexpr Size kWindow{193, 193};
constexpr float kPictureScale = 0.28f;
// Converts map units to points of the scaled picture. The float factor comes first, so the
// division by the tile size keeps its fraction.
constexpr float kPointsPerPixel = kPictureScale * Minimap::kPixelsPerCell / kTileSize;
constexpr Size kPinSize{36, 36};
constexpr int kFirstFixedPlaceId = 10001;

// Map positions count y from the top and the content counts it from the bottom, hence the flip: y
// 0 on the map lands on the content's upper edge.
Vec2 toContent(const GameMap& map, Vec2 mapPosition) {
    return Vec2{mapPosition.x, static_cast<float>(map.height * kTileSize) - mapPosition.y} * kPointsPerPixel;
}

float scrollPercent(float fromStart, float window, float content) {
    // Puts the point in the middle of the window where the edges allow: point 296.5, window 193
    // and content 593 give 200 / 400, or 50 percent. Content that does not exceed the window
    // returns 100 and avoids a division by zero.
    return content > window ? std::clamp((fromStart - window / 2) / (content - window) * 100, 0.f, 100.f) : 100;
}

/// Where a tracing target shows on a map. Shown without a position, its pin stays as it is.
struct Bearing {
    bool shown = false;
    std::optional<Vec2> position;
};

// An NPC on this map is shown where it stands, one inside a house at that house, and one elsewhere
// at the portal that leads to its map.
Bearing bearingOfNpc(const Npc& npc, int mapId) {
    if (npc.mapIndex == mapId) {
        return {true, npc.getPos()};
    }
    if (const Building* house = valueOr(MainGame::instance->interiorMapBuildings, npc.mapIndex)) {
        // The house has to stand on the map being drawn; otherwise the pin is hidden.
        if (!house->parentMap || house->parentMap->mapId != mapId || !house->buildingEntry) {
            return {};
        }
        const BuildingEntry& shape = *house->buildingEntry;
        // Half the footprint to the right and its full height up, as map y grows downwards: a
        // house of 4 by 3 cells moves the pin 2 tiles right and 3 up.
        return {true, house->getPos() + Vec2{shape.mapOccupyWidth * kTileSize / 2, -shape.mapOccupyHeight * kTileSize}};
    }
    const auto* portals = findValue(portalMap, mapId);
    const Vec2* cell = portals ? findValue(*portals, npc.mapIndex) : nullptr;
    // Without a known portal the bearing is shown but has no position, so the pin is neither moved
    // nor hidden.
    return {true, cell ? std::optional(*cell * kTileSize) : std::nullopt};
}

Bearing bearingOf(int targetId, int mapId) {
    // Lower ids are NPCs, which are looked up live. From 10001 on they are fixed places, whose
    // template cell counts only on the place's own map.
    if (targetId < kFirstFixedPlaceId) {
        const Npc* npc = MainGame::instance->getNpcById(targetId);
        return npc ? bearingOfNpc(*npc, mapId) : Bearing{};
    }
    const NpcTemplate* place = findValue(Npc::npcTemplateMap, targetId);
    return place && place->mapId == mapId ? Bearing{true, Vec2{place->x, place->y} * kTileSize} : Bearing{};
}

}  // namespace

void MainView::updateMiniMap(int mapId, Building* building) {
    // Null when this map is already shown or has no picture. The id is stored only after this
    // test, so a failed map leaves the old display and is tried again at the next call.
    const Ref<Minimap> picture = miniMapShownId_ == mapId ? nullptr : Minimap::create(mapId);
    if (!picture) {
        return;
    }
    miniMapShownId_ = mapId;
    ui::Widget& frame = widget("minimap");
    frame.removeAllChildren();

    ui::ScrollView& window = addAt<ui::ScrollView>(frame, {6.6f, 6.2f}, {}, kWindow, ui::ScrollView::Axis::Both);
    const Size content = Size{picture->mapWidth, picture->mapHeight} * (kTileSize * kPointsPerPixel);
    // The window follows the avatar by code and is not to be dragged.
    window.setTouchEnabled(false);
    window.setInnerSize(content);
    picture->setScale(kPictureScale);
    picture->setPosition(content.center());
    window.addChild(picture);
    // updateMiniMapPos(), called below, returns at once without this pointer and writes to
    // avatarDot_, so both must be set before that call.
    miniMapScroll_ = &window;

    const auto addMark = [&window](std::string_view name, std::string_view look) {
        ui::Image& mark = window.add<ui::Image>(look);
        mark.setName(name);
        return &mark;
    };
    avatarDot_ = addMark("avatarDot", "mainUI/xiaoditudian.png");
    updateMiniMapPos(mapId, building, {});
    tracePin_ = addMark("tracePin", "mainUI/biaoshi.png");
    tracePin_->setSize(kPinSize);
    tracePin_->setVisible(false);
    traceArrow_ = addMark("traceArrow", "mainUI/xiaoditudian.png");
    traceArrow_->setColor({255, 0, 0});
    traceArrow_->setVisible(false);
}

void MainView::updateMiniMapPos(int mapId, Building* building, Vec2 offset) {
    // With a building, its parent map is used and mapId is ignored: the avatar is indoors, and the
    // dot marks the house outside.
    const GameMap* map = building ? building->parentMap.get() : MainGame::instance->getMapById(mapId);
    if (!miniMapScroll_ || !map) {
        return;
    }
    const Vec2 point = building ? toContent(*map, building->getPos() + offset) + Vec2{64, 32} * kPictureScale
                                : toContent(*map, Player::instance->pos);
    const Size content = miniMapScroll_->innerSize();
    miniMapScroll_->scrollToPercentHorizontal(scrollPercent(point.x, kWindow.width, content.width));
    // The vertical percent runs from the top while the point's y counts from the bottom, so it is
    // turned round first.
    miniMapScroll_->scrollToPercentVertical(scrollPercent(content.height - point.y, kWindow.height, content.height));
    avatarDot_->setPosition(point + Vec2{2, 2});
}

void MainView::updateTrackNpcPos(int mapId) {
    const GameMap* map = MainGame::instance->getMapById(mapId);
    // A target id of 0 means that nothing is tracked.
    if (!tracePin_ || !map || traceTargetId_ == 0 || !hasOwnMiniMap(MainGame::instance->getCurrentMapId())) {
        return;
    }
    const Bearing bearing = bearingOf(traceTargetId_, mapId);
    if (bearing.position) {
        tracePin_->setPosition(toContent(*map, *bearing.position));
    }
    // A position shows the pin. Without one, a shown bearing keeps the pin as it was, and any
    // other bearing hides it.
    tracePin_->setVisible(bearing.position || (bearing.shown && tracePin_->isVisible()));
    handleTracingTaskImg();
}

// Reads the scroll position, the dot and the pin, so it has to run after they are up to date. A
// hidden pin hides the arrow too.
void MainView::handleTracingTaskImg() {
    std::optional<Vec2> position;
    if (tracePin_->isVisible()) {
        position = tracingArrowPosition({miniMapScroll_->percentHorizontal(), miniMapScroll_->percentVertical()},
                                        miniMapScroll_->innerSize(), avatarDot_->position(), tracePin_->position());
    }
    traceArrow_->setVisible(position.has_value());
    traceArrow_->setPosition(position.value_or(Vec2{}));
}

}  // namespace kyv
