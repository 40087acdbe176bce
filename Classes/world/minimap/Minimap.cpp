/*
 * Builds a still picture of a map as a stack of meshes, from the ground up to the buildings. For
 * every slot of `functionList` there is a `LayerPainter`, whose generate method walks the cells,
 * buildings or trees and hands each picture to `paint`, which adds a textured quad. The `Minimap`
 * constructor runs these methods first and then moves each painter's quads into a mesh node of its
 * own, in the order of the table. Positions are worked out in map direction, y downwards, and
 * turned over only in `paint`.
 */
#include "world/minimap/Minimap.h"

#include "engine/scene/Shapes.h"
#include "systems/game/GameHooks.h"
#include "systems/items/ItemProvider.h"
#include "world/GameMap.h"
#include "world/minimap/TestTools.h"
#include "world/objects/buildings/Building.h"
#include "world/objects/buildings/BuildingDataProvider.h"
#include "world/objects/nature/Tree.h"
#include "world/terrain/Quads.h"

namespace kyv {
namespace {

/// The layers are drawn at this many pixels for a cell, and shown at half that.
constexpr int kDrawnCell = 32;

/// Gathers one layer. It only reads the map.
class LayerPainter {
public:
    explicit LayerPainter(const GameMap& map) : map_(map) {}

    void generateGrassland() {
        paintCells("minimap_grass_{}", 1, [](const MAPBLOCK& block) {
            // A cell with a road is left to `generateFloortile`, so no grass or sand is painted
            // beneath the road.
            return !block.hasRoad() && (block.blockType == BlockType::Grass || block.blockType == BlockType::Meadow ||
                                        block.blockType == BlockType::Floor);
        });
    }
    void generateSand() {
        paintCells("minimap_sand_{}", 1,
                   [](const MAPBLOCK& block) { return !block.hasRoad() && block.blockType == BlockType::Sand; });
    }
    // `paintCells` calls its test through `std::invoke`, which is why a member function can be
    // passed as it is.
    void generateWater() { paintCells("minimap_water_{}", 1, &MAPBLOCK::isWater); }
    void generateFarm() { paintOccupants("minimap_farm_{}", 1, TileType::Farmland); }
    void generateFloortile() { paintCells("minimap_road_{}", 1, &MAPBLOCK::hasRoad); }
    void generateWall() { paintOccupants("minimap_wall_{}", 1, TileType::Wall); }
    // This name has no placeholder, so all nine variants resolve to the same picture; the same
    // goes for `generateGrass`.
    void generateRock() { paintOccupants("minimap_rock", 1.5f, TileType::Rock); }
    void generateGrass() { paintOccupants("minimap_grass", 1.5f, TileType::Grass); }

    void generateBridge() {
        for (const Building* building : map_.getBuildingList()) {
            // A building with both tags counts as a horizontal bridge.
            const bool across = hasTag(*building, ItemTag::MinimapHorizontalBridge);
            if (across || hasTag(*building, ItemTag::MinimapVerticalBridge)) {
                const Size size = footprintOf(*building);
                // The building's cell is taken as the lower left corner of its footprint, so the
                // middle lies to the right and up. A 4 by 2 bridge at column 10, row 8 is centred
                // on (12, 7), which is pixel (384, 224).
                paint(frames::get(across ? "minimap_bridge_h" : "minimap_bridge_v"),
                      Vec2{building->mapCol + size.width / 2, building->mapRow - size.height / 2} * kDrawnCell, 2);
            }
        }
    }

    void generateTree() {
        for (const Tree* tree : map_.getTreeList()) {
            paint(frames::get(fmt::format("minimap_tree_{}", tree->sizeClass + 1)),
                  centreOf(tree->mapCol, tree->mapRow), 1.2f);
        }
    }

    void generateBuilding() {
        constexpr int kLift = 336;
        for (const Building* building : map_.getBuildingList()) {
            if (!hasTag(*building, ItemTag::MinimapBuilding)) {
                continue;
            }
            const Ref<SpriteFrame> frame = frames::find(fmt::format("big_item_{}.png", building->buildingId));
            // Unlike the other layers, a missing picture is expected here: the id is noted for the
            // constructor to report, and `paint` skips the null frame.
            if (!frame) {
                unpictured.push_back(building->buildingId);
            }
            // y grows downwards, so subtracting the lift raises the picture by 336 / 32 = 10.5
            // cells: row 20 gives 640 - 336 = 304.
            paint(frame,
                  {(building->mapCol + footprintOf(*building).width / 2) * kDrawnCell,
                   building->mapRow * kDrawnCell - kLift},
                  1);
        }
    }

    Quads quads;
    Ref<Texture> texture;
    std::vector<int> unpictured;  ///< Item ids.

private:
    static Vec2 centreOf(int col, int row) { return Vec2{col + 0.5f, row + 0.5f} * kDrawnCell; }

    static bool hasTag(const Building& building, ItemTag tag) {
        return ItemProvider::instance->checkItemInTag(tag, building.buildingId);
    }

    static Size footprintOf(const Building& building) {
        const BuildingEntry* entry = building.buildingEntry;
        return entry ? Size{entry->mapOccupyWidth, entry->mapOccupyHeight} : Size{};
    }

    /// `position` has y growing downwards, as on the map.
    void paint(const SpriteFrame* frame, Vec2 position, float scale) {
        if (!frame) {
            return;
        }
        const Size size = frame->rect.size();
        const Vec2 anchor = frame->anchor.value_or(kCenter);
        // The top left corner, still with y downwards; the anchor has y upwards, hence `1 -
        // anchor.y`. A 32 by 32 picture anchored at its middle, without offset and at scale 1,
        // placed at (48, 48), has its corner at (32, 32).
        const Vec2 corner = position - (size.at({anchor.x, 1 - anchor.y}) + frame->offset) * scale;
        // Turns y over for the scene. On a map 10 cells high, 320 pixels, the corner (32, 32)
        // becomes (32, 288), and the quad runs down from there to (64, 256).
        const Vec2 topLeft{corner.x, map_.height * kDrawnCell - corner.y};
        quads.add(topLeft, topLeft + Vec2{size.width, -size.height} * scale, frame->uv());
        // The whole layer becomes one mesh with one texture, that of its first picture. All
        // pictures of a layer must therefore lie in the same texture, or the later ones show the
        // wrong part of it.
        if (!texture) {
            texture = frame->texture;
        }
    }

    /// The pictures of a ground repeat every three cells.
    template <class Test>
    void paintCells(std::string_view frameFormat, float scale, Test test) {
        std::array<Ref<SpriteFrame>, 9> variants;
        for (int row = 0; row < map_.height; ++row) {
            for (int col = 0; col < map_.width; ++col) {
                // The result is dereferenced unchecked: every cell within the map's width and
                // height must have a block.
                if (!std::invoke(test, *map_.getMapBlock(col, row))) {
                    continue;
                }
                // Row 4, column 5 gives 1 * 3 + 2 = 5, hence picture number 6. Each picture is
                // looked up when its variant first occurs and then reused for the rest of the
                // layer.
                const int variant = row % 3 * 3 + col % 3;
                if (!variants[variant]) {
                    variants[variant] = frames::get(fmt::format(fmt::runtime(frameFormat), variant + 1));
                }
                paint(variants[variant], centreOf(col, row), scale);
            }
        }
    }

    void paintOccupants(std::string_view frameFormat, float scale, TileType type) {
        paintCells(frameFormat, scale, [type](const MAPBLOCK& block) { return block.tileType == type; });
    }

    // A reference, so the map must outlive the painter; the painters exist only within the
    // `Minimap` constructor.
    const GameMap& map_;
};

/// From the bottom up. The layers of decorations, great walls and mountains stay empty.
constexpr std::array<void (LayerPainter::*)(), 14> functionList{
    &LayerPainter::generateGrassland,
    &LayerPainter::generateSand,
    &LayerPainter::generateWater,
    &LayerPainter::generateFarm,
    &LayerPainter::generateFloortile,
    &LayerPainter::generateBridge,
    &LayerPainter::generateWall,
    nullptr,
    nullptr,
    nullptr,
    &LayerPainter::generateRock,
    &LayerPainter::generateGrass,
    &LayerPainter::generateTree,
    &LayerPainter::generateBuilding,
};

}  // namespace

Ref<Minimap> Minimap::create(int mapId) {
    // `GameHooks::instance` must exist; only a map that is not loaded is answered with null.
    const GameMap* map = GameHooks::instance->getMapById(mapId);
    return map ? make<Minimap>(*map) : nullptr;
}

Minimap::Minimap(const GameMap& map) : mapId(map.mapId), mapWidth(map.width), mapHeight(map.height) {
    // A layer of the window's size would scale about the window's middle instead of the picture's.
    setSize({});

    // One after another on the calling thread: a whole map's layers take well under a millisecond, and starting a
    // thread for each took several, on the very frame that changes maps.
    std::vector<LayerPainter> painters(functionList.size(), LayerPainter(map));
    for (std::size_t index = 0; index < functionList.size(); ++index) {
        // An empty slot paints nothing but still gets a node below, so the nodes keep the
        // positions of the table.
        if (functionList[index]) {
            (painters[index].*functionList[index])();
        }
    }

    for (LayerPainter& painter : painters) {
        MeshNode& layer = add<MeshNode>(painter.texture);
        layer.setGeometry(std::move(painter.quads.vertices), std::move(painter.quads.indices));
        layer.setSize({mapWidth * kDrawnCell, mapHeight * kDrawnCell});
        layer.setAnchor(kCenter);
        // 16 / 32 = 0.5: a map 100 cells wide has 3200 drawn pixels and shows 1600. The scaling is
        // about the middle because of the anchor above.
        layer.setScale(static_cast<float>(kPixelsPerCell) / kDrawnCell);
        for (const int itemId : painter.unpictured) {
            const Item* item = ItemProvider::instance->getTemplate(itemId);
            // An item without a template is recorded with an empty name. The record is kept by id,
            // so several buildings of one kind make a single entry.
            TestTools::getInstance()->addTempMap(itemId, item ? item->name : std::string());
        }
    }
}

}  // namespace kyv
