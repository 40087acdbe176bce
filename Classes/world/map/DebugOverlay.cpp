/*
 * Draws developer aids over the map: object outlines, cell contents, facility ranges, path heat
 * and the player's direction. The constructor hangs four nodes in the map, `redraw` clears the
 * shapes and fills them again according to the flags, and the destructor takes the nodes out.
 * Shapes are made anew each time, whereas the text labels are pooled and merely hidden when not
 * needed. Map coordinates grow downwards and scene coordinates upwards, so y is negated on the way
 * to the nodes.
 */
#include "world/map/DebugOverlay.h"

#include "actors/player/Player.h"
#include "engine/scene/Shapes.h"
#include "engine/ui/Text.h"
#include "systems/game/GameHooks.h"
#include "world/GameMap.h"
#include "world/objects/MapObject.h"

namespace kyv {
namespace {

constexpr Color kYellow{255, 255, 0};

// A rectangle starts at its lower edge, hence the row plus one: row 0 covers y from `-kTileSize`
// to 0.
Rect boxOf(MapCell cell) { return {cell.col * kTileSize, -(cell.row + 1) * kTileSize, kTileSize, kTileSize}; }

Vec2 flipped(Vec2 mapPoint) { return {mapPoint.x, -mapPoint.y}; }

// A type without a colour comes back transparent, which `drawOccupant` takes as nothing to fill.
Color fillOf(TileType type) {
    switch (type) {
        case TileType::Farmland: return Color::unit(0.3f, 1, 0.3f, 0.3f);
        case TileType::Stump:
        case TileType::Tree: return Color::unit(0.2f, 0.7f, 0.2f, 0.3f);
        case TileType::Portal: return Color::unit(0.7f, 1, 0.7f, 0.3f);
        case TileType::Rock:
        case TileType::Resource:
        case TileType::Trunk: return Color::unit(0.5f, 0.5f, 0.5f, 0.3f);
        case TileType::Marker: return Color::unit(0.2f, 1, 0.7f, 1);
        case TileType::Building:
        case TileType::SolidBuilding:
        case TileType::Structure:
        case TileType::Fixture:
        case TileType::Wall:
        case TileType::Box: return Color::unit(0.5f, 0.5f, 1, 0.3f);
        default: return kTransparent;
    }
}

// The map holds the node as a child and the caller gets a reference of its own, so the node can
// still be reached for its removal.
template <class T>
Ref<T> addOverlayNode(GameMap& map, int order, float depth) {
    Ref<T> node = make<T>();
    node->setZ(depth);
    node->setCameraMask(kWorldCameraMask);
    map.addChild(node, order);
    return node;
}

}  // namespace

// `GameMap` builds and keeps the overlay by this answer. A new flag must be added here as well as
// in `redraw`, or it would draw nothing when set alone.
bool DebugOverlay::isWanted(const DebugOverlays& flags) {
    return flags.objectOutlines || flags.blockGrid || flags.pathHeat || flags.facilityRanges || flags.playerFacing;
}

DebugOverlay::DebugOverlay(GameMap& map)
    : map_(map),
      boundaries_(addOverlayNode<ShapeNode>(map, 65533, 2)),
      cells_(addOverlayNode<ShapeNode>(map, 65532, 3)),
      heatLines_(addOverlayNode<ShapeNode>(map, 65532, 3)),
      heatLabels_(addOverlayNode<Node>(map, 65533, 2)) {}

// Dropping the references would not be enough, as the map's own would keep the nodes in the scene.
DebugOverlay::~DebugOverlay() {
    boundaries_->removeFromParent();
    cells_->removeFromParent();
    heatLines_->removeFromParent();
    heatLabels_->removeFromParent();
}

void DebugOverlay::redraw(const DebugOverlays& flags) {
    boundaries_->clear();
    cells_->clear();
    heatLines_->clear();
    // Labels are handed out from the front again, and `drawHeat` counts them up.
    labelsShown_ = 0;

    if (flags.objectOutlines) {
        drawBoundaries();
    }
    if (flags.pathHeat) {
        drawGrid();
    }
    // The range is already cut to the grid, so the cell helpers below can rely on coordinates
    // inside the map.
    const auto [first, last] = map_.getVisibleCells();
    for (int row = first.row; row <= last.row; ++row) {
        for (int col = first.col; col <= last.col; ++col) {
            if (flags.blockGrid) {
                drawOccupant({col, row});
            }
            if (flags.facilityRanges) {
                drawFacilityRanges({col, row});
            }
            if (flags.pathHeat) {
                drawHeat({col, row});
            }
        }
    }
    // With 40 labels made and 25 used in this frame, those from 25 to 39 are hidden. When heat is
    // switched off, the count stays 0 and none is shown.
    for (std::size_t index = 0; index < labels_.size(); ++index) {
        labels_[index]->setVisible(index < labelsShown_);
    }
    if (const Player* player = Player::instance; player && flags.playerFacing) {
        boundaries_->line(flipped(player->pos), flipped(player->pos + player->moveDir * 64), Color{0, 255, 0});
    }
}

void DebugOverlay::drawBoundaries() {
    const ViewBoundary view = map_.getViewBoundary();
    // The view's bottom has the larger y on the map and becomes the lower edge here: top 100 and
    // bottom 500 give y -500 and height 400.
    const Rect seen{view.left, -view.bottom, view.right - view.left, view.bottom - view.top};
    for (int kind = 0; kind < kMapObjectKindCount; ++kind) {
        // Walks the registered objects themselves and not the culling index, so the cost grows
        // with the map.
        for (const auto& [id, object] : map_.objectsOf(static_cast<MapObjectKind>(kind))) {
            const Rect box{object->boundMinX, -object->boundMaxY, object->boundMaxX - object->boundMinX,
                           object->boundMaxY - object->boundMinY};
            if (object->isVisible() && box.intersects(seen)) {
                boundaries_->strokeRect(box, Color::unit(0.5f, 1, 0.5f));
            }
        }
    }
}

void DebugOverlay::drawOccupant(MapCell cell) {
    // The block is used without a null check, so the cell must lie inside the map.
    const MAPBLOCK& block = *map_.getMapBlock(cell.col, cell.row);
    const Rect box = boxOf(cell);
    if (const Color fill = fillOf(block.tileType); fill.a > 0) {
        cells_->fillRect(box, fill);
    }
    // Area locks are kept apart from the block's own flag, so both are asked; either one earns the
    // red cross.
    if (block.blocked || map_.isLocked(cell.col, cell.row)) {
        constexpr Color kRed = Color::unit(1, 0.3f, 0.3f);
        cells_->strokeRect(box, kRed);
        cells_->line(box.origin(), {box.maxX(), box.maxY()}, kRed);
        cells_->line({box.x, box.maxY()}, {box.maxX(), box.y}, kRed);
    }
}

void DebugOverlay::drawFacilityRanges(MapCell cell) {
    const FacilityRange range = map_.getFacilityRange(cell.col, cell.row);
    // The colours are translucent and laid over one another, so a cell served by several
    // facilities shows a blend.
    for (const auto& [count, color] :
         {std::pair{range.waterWheels, Color{170, 170, 235, 128}}, std::pair{range.wells, Color{170, 233, 235, 128}},
          std::pair{range.scarecrows, Color{170, 235, 194, 128}}}) {
        if (count > 0) {
            cells_->fillRect(boxOf(cell), color);
        }
    }
}

void DebugOverlay::drawGrid() {
    // One line more than there are columns, to close the far edge; the same goes for the rows.
    for (int col = 0; col <= map_.width; ++col) {
        heatLines_->line({col * kTileSize, 0}, {col * kTileSize, -map_.height * kTileSize}, kYellow);
    }
    for (int row = 0; row <= map_.height; ++row) {
        heatLines_->line({0, -row * kTileSize}, {map_.width * kTileSize, -row * kTileSize}, kYellow);
    }
}

void DebugOverlay::drawHeat(MapCell cell) {
    // The pool grows when this frame has used up its labels, so its size settles at the largest
    // number of cells seen at once.
    if (labelsShown_ == labels_.size()) {
        ui::Text& label = heatLabels_->add<ui::Text>("", "fonts/font.otf", 32.f);
        label.setOutline(kBlack, 2);
        label.setCameraMask(kWorldCameraMask);
        labels_.emplace_back(&label);
    }
    const Vec2 centre = boxOf(cell).center();
    const int heat = map_.getHeatValue(kPlayerPathfindingId, cell.col, cell.row);
    ui::Text& label = *labels_[labelsShown_++];
    label.setString(std::to_string(heat));
    label.setPosition(centre);
    // A cell without a path keeps its number but gets no direction line.
    if (heat != kNoPath) {
        heatLines_->line(centre, centre + flipped(map_.getPathVector(kPlayerPathfindingId, cell.col, cell.row)) * 60,
                         kYellow);
    }
}

}  // namespace kyv
