/*
 * Shows the squares that an item would cover on the map and keeps the verdict for whoever acts on
 * it. drawIndicator has judgePlacement work out footprint, verdict and tinted cells, then copies
 * them into the fields. draw later compares the cells with those in the mesh and builds a new mesh
 * when they differ.
 */
#include "world/placement/BuildIndicator.h"

#include "foundation/ui/UIViewMgr.h"
#include "systems/game/HudHooks.h"
#include "systems/items/ItemProvider.h"
#include "world/placement/PlacementRules.h"
#include "world/terrain/Quads.h"

namespace kyv {
namespace {

/// By `IndicatorCell::Tint`.
constexpr std::array<Color, 5> kTints{
    {{14, 19, 26, 128}, {151, 14, 14, 102}, {103, 139, 181, 76}, {184, 135, 90, 102}, {37, 37, 37, 76}}};

// Without the main view the charge is 1. Modes other than hoe and can get the seed pattern, which
// the judge ignores unless seeds are held.
int chargeFor(IndicatorMode mode) {
    const auto* hud = UIViewMgr::getInstance()->getView<HudHooks>(UINAME::Main);
    if (!hud) {
        return 1;
    }
    return mode == IndicatorMode::Hoe           ? hud->hoeCharge
           : mode == IndicatorMode::WateringCan ? hud->waterCharge
                                                : hud->seedPattern;
}

}  // namespace

void BuildIndicator::drawIndicator(int itemId, int col, int row, int facing) {
    const Item* item = ItemProvider::instance->getTemplate(itemId);
    if (!item) {
        // An unknown item refuses and shows nothing, but mode, anchor and footprint keep their
        // last values.
        placeable = false;
        return clear();
    }
    Placement placement =
        judgePlacement(map_, {*item, {col, row}, static_cast<Direction>(facing), chargeFor(indicatorModeOf(itemId))});
    placeable = placement.allowed;
    mode = placement.mode;
    anchor = placement.anchor;
    footprintWidth = placement.width;
    footprintHeight = placement.height;
    cells_ = std::move(placement.cells);
}

void BuildIndicator::clear() { cells_.clear(); }

void BuildIndicator::draw(Canvas& canvas) {
    if (cells_.empty()) {
        return;
    }
    // It is cleared and drawn again in every frame, mostly the same.
    if (cells_ != meshCells_) {
        generateSprite();
    }
    MeshNode::draw(canvas);
}

void BuildIndicator::generateSprite() {
    meshCells_ = cells_;
    const Ref<SpriteFrame> frame = frames::get("indicatorblock");
    if (!frame) {
        return;
    }
    Quads quads;
    for (const auto& [cell, tint] : cells_) {
        // Rows count downwards and y upwards, so row 3 starts at y = -3 tiles and ends at -4.
        const Vec2 topLeft = Vec2{cell.col, -cell.row} * kTileSize;
        quads.add(topLeft, topLeft + Vec2{kTileSize, -kTileSize}, insetUv(*frame, 1),
                  kTints[static_cast<std::size_t>(tint)]);
    }
    setTexture(frame->texture);
    setGeometry(std::move(quads.vertices), std::move(quads.indices));
}

}  // namespace kyv
