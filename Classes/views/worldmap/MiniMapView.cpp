/*
 * Joins the minimaps into one large map that scrolls and zooms as a whole. createLayers builds a
 * container with the maps, and above them the layers for names, markers and avatars. Boxes and
 * points are kept in the container's unscaled coordinates, so they are multiplied by the zoom on
 * the way to the scroll view and divided by it on the way back. Each frame follows the movers and
 * then hides the maps outside the window.
 */
#include "views/worldmap/MiniMapView.h"

#include "engine/io/Settings.h"
#include "engine/scene/Stage.h"
#include "foundation/Tiles.h"
#include "foundation/labels/PLabel.h"
#include "foundation/ui/Placing.h"
#include "world/minimap/Minimap.h"

namespace kyv {
namespace {

constexpr const char* kGuideSeenKey = "miniMapGuide";
// Each id here has its line in arrange. A new id needs one too, or its box stays at 0, 0.
constexpr int kShownMaps[] = {9, 5, 10, 7, 8, 11, 14, 6, 12, 13};
// Zoom is counted in whole tenths, so repeated steps add up exactly.
constexpr int kLeastZoomTenths = 5;
constexpr int kMostZoomTenths = 25;

/// Puts each box, which has its size, in its place among the others.
void arrange(std::map<int, Rect>& box) {
    // Keeps a box's size and sets its lower left corner. The order of the calls below matters,
    // since most read the corners of boxes placed before them. If map 9 is 400 wide and map 10 is
    // 300 high, 9 goes to 10, 300 and 5 to 410, 300.
    const auto place = [&](int mapId, float left, float bottom) { box[mapId] = {{left, bottom}, box[mapId].size()}; };
    // Needs only the width, so it works before the box has a place: a box 200 wide centred on 500
    // starts at 400.
    const auto leftWhenCentredOn = [&](int mapId, float x) { return x - box[mapId].width / 2; };
    place(9, 10, box[10].height);
    place(5, box[9].maxX(), box[10].height);
    place(10, leftWhenCentredOn(10, box[5].center().x - 160), 0);
    place(7, leftWhenCentredOn(7, box[5].center().x + 80), box[5].maxY());
    place(8, box[7].x - box[8].width, box[5].center().y + box[9].height / 2);
    place(11, box[8].maxX(), box[7].maxY());
    place(14, box[10].maxX(), 0);
    place(6, box[5].maxX(), box[14].height);
    place(12, box[11].maxX(), box[6].maxY());
    place(13, box[6].maxX(), box[12].y - box[13].height);
}

/// With nothing to scroll a percentage is no number.
float finitePercent(float percent) { return std::isnan(percent) ? 100 : std::isinf(percent) ? 0 : percent; }

}  // namespace

Ref<MiniMapView> MiniMapView::create() {
    return createView<MiniMapView>("game/minimap/miniMap.csb", {"plist/MiniMapViewPlist.plist"});
}

void MiniMapView::initUI() {
    adaptiveMaskLayer("panel_bg");
    setShown("selfHome", false);
    scroll_ = &widget<ui::ScrollView>("ScrollView");
    scroll_->setAxis(ui::ScrollView::Axis::Both);

    // As narrow as one character, so the two stand one above the other.
    PLabel& title = addLabel(widget("bg"), "地图", 42, {59, 805.4f});
    title.setMaxLineWidth(42);
    title.setLineSpacing(-10);

    showGuideMask();
    // The container, the map boxes and the three upper layers exist only after this call, so it
    // comes before the steps that fill the map.
    createLayers();
    placePlayer();
    generateByBuild();
    generateLockArea();
    generateNpcList();
    markTraps();
    cullLayers();
    scheduleUpdate();
}

void MiniMapView::bindEvents() {
    onRelease("panel_bg", [this] { close(); });
    onTap("closeBtn", [this] { close(); });
    onTap("reset", [this] { scrollBothToCenter(focusPoint_); });
    onTap("down", [this] { zoomBy(-1); });
    onTap("up", [this] { zoomBy(1); });
    scroll_->setTouchHandler([this](ui::Widget&, const Touch& touch) { onMapTouch(touch); });
    // An event without a value counts as map 0.
    addEvent(GameCustomEvent::UNLOCK_MAP, [this](const Event& event) { deletLockMask(event.valueOr(0)); });
}

void MiniMapView::update(float) {
    followMovers();
    cullLayers();
}

void MiniMapView::showGuideMask() {
    // The key is written only when the mask is tapped, so closing the view before that brings the
    // guide back next time.
    if (settings::getInt(kGuideSeenKey) != 0) {
        return;
    }
    ui::Layout& mask = addAt<ui::Layout>(*this, kDesignSize.center(), kCenter, windowSize());
    mask.setName("guideMask");
    mask.setBackgroundColor(kBlack.withAlpha(204));
    mask.setZ(-100);
    mask.setLocalOrder(100);

    // Weak because the mask keeps the handler that holds this list, and the list names the mask
    // itself; strong references would keep them alive in a circle.
    std::vector<Weak<Node>> parts{&mask};
    for (const auto& [picture, position, order] : {std::tuple("res/bg/duihuak1.png", Vec2{117, 60}, 99),
                                                   {"res/bg/duihuak2.png", {1200, 20}, 99},
                                                   {"res/bg/xinshouyindao.png", {600, 225}, 101}}) {
        Sprite& hint = addAt<Sprite>(*this, position, {}, picture);
        hint.setZ(-200);
        hint.setLocalOrder(order);
        parts.emplace_back(&hint);
    }
    onReleaseOf(mask, [this, parts] {
        settings::setInt(kGuideSeenKey, 1);
        for (Node* part : parts) {
            removeChild(part);
        }
    });
}

void MiniMapView::createLayers() {
    mapContainer_ = &addAt<ui::Widget>(*scroll_, {}, {});
    std::map<int, Rect> boxes;
    for (const int mapId : kShownMaps) {
        if (const Ref<Minimap> layer = Minimap::create(mapId)) {
            boxes[mapId] = {0, 0, layer->mapWidth * Minimap::kPixelsPerCell,
                            layer->mapHeight * Minimap::kPixelsPerCell};
            // A map that can't be created gets no entry, so pointOf finds no place on it.
            mapLayers_[mapId].node = layer;
            mapContainer_->addChild(layer);
        }
    }
    arrange(boxes);
    for (auto& [mapId, layer] : mapLayers_) {
        layer.box = boxes[mapId];
        layer.node->setPosition(layer.box.center());
    }
    // Takes the right edge from map 13 and the top edge from map 12, so a change to arrange must
    // keep these two outermost.
    mapContainer_->setSize({boxes[13].maxX(), boxes[12].maxY()});
    scroll_->setInnerSize(mapContainer_->size());

    // Added after the maps, and in this order, so that names lie above the maps, then markers,
    // then avatars.
    nameLayer_ = &mapContainer_->add<ui::Layout>();
    markerLayer_ = &mapContainer_->add<Node>();
    avatarLayer_ = &mapContainer_->add<Node>();
}

// Turns a position on a map into a point in the container, or nothing if the map has no layer. The
// position counts y downwards from the top left corner, the container upwards, hence the
// subtraction. In a box at 410, 300 that is 200 high, 30, 50 from the corner becomes 440, 450.
std::optional<Vec2> MiniMapView::pointOf(int mapId, Vec2 position) const {
    const auto layer = mapLayers_.find(mapId);
    if (layer == mapLayers_.end()) {
        return std::nullopt;
    }
    const Vec2 fromCorner = position * (static_cast<float>(Minimap::kPixelsPerCell) / kTileSize);
    return Vec2{layer->second.box.x + fromCorner.x, layer->second.box.maxY() - fromCorner.y};
}

void MiniMapView::scrollBothToCenter(Vec2 point) {
    // With a scroll view of 1000 by 600 and a zoom of 2, the point 400, 200 gives 500 - 800, 300 -
    // 400, so the inner position is -300, -100.
    scroll_->setInnerPosition(scroll_->size().center() - point * zoom());
    cullLayers();
}

void MiniMapView::zoomBy(int steps) {
    if (const int tenths = zoomTenths_ + steps; tenths < kLeastZoomTenths || tenths > kMostZoomTenths) {
        return;
    }
    // Read before the inner size changes, because the percentages depend on it and are restored
    // afterwards.
    const Vec2 percent{finitePercent(scroll_->percentHorizontal()), finitePercent(scroll_->percentVertical())};
    zoomTenths_ += steps;
    mapContainer_->setScale(zoom());
    scroll_->setInnerSize(mapContainer_->size() * zoom());
    // Zooming in from 0 percent on both axes goes to the focus point instead of staying in that
    // corner.
    if (steps > 0 && percent == Vec2{}) {
        return scrollBothToCenter(focusPoint_);
    }
    scroll_->scrollToPercentHorizontal(percent.x);
    scroll_->scrollToPercentVertical(percent.y);
}

void MiniMapView::cullLayers() {
    // The visible part in unscaled coordinates: an inner position of -300, -100 at zoom 2 in a
    // view of 1000 by 600 gives a window at 150, 50 of 500 by 300.
    const Rect window{-scroll_->innerPosition() / zoom(), scroll_->size() * (1 / zoom())};
    for (const auto& [mapId, layer] : mapLayers_) {
        layer.node->setVisible(layer.box.intersects(window));
    }
}

}  // namespace kyv
