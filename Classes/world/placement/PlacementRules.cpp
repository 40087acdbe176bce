/*
 * Decides where a held item would lie, which cells to show in which tint, and whether it may be
 * placed there. indicatorModeOf picks a mode from the item, and a Judge made for that one request
 * measures the footprint, shifts the anchor by the facing and runs the drawing method of the mode.
 * These methods collect cells in a shared result; things to place may also lower its verdict,
 * while trees, tools, seeds and range cells affect the picture alone.
 */
#include "world/placement/PlacementRules.h"

#include "foundation/Tables.h"
#include "systems/items/Item.h"
#include "world/GameMap.h"
#include "world/objects/buildings/BuildingDataProvider.h"
#include "world/objects/props/WallDecor.h"
#include "world/terrain/Autotile.h"

namespace kyv {
namespace {

using Mode = IndicatorMode;
using Tint = IndicatorCell::Tint;

constexpr std::array indicator1x1List{ItemType::Wall, ItemType::Wallpaper};
constexpr std::array modeTreeList{ItemType::WildSapling, ItemType::DugFruitTree, ItemType::DugWildTree,
                                  ItemType::Sapling};

/// No footprint or range from a table is taken to be longer than this.
constexpr int kLongestSide = 64;

/// Works out one placement.
class Judge {
public:
    // Keeps references to the request and its item, so both must outlive the judge. A temporary
    // request will do for judgePlacement, which finishes within the call.
    Judge(const GameMap& map, const PlacementRequest& request)
        : map_(map), request_(request), item_(request.item), facing_(request.facing) {}

    Placement run() {
        result_.mode = indicatorModeOf(item_.itemId);
        // Must come before the anchor is set, because the shift needs the width and height. It may
        // also turn the mode into Unbuildable.
        measure();
        // The footprint lies ahead of whoever places it.
        result_.anchor = request_.target;
        // The footprint grows right and up from its bottom-left anchor, so facing right or up
        // needs no shift. Facing left at column 10 with width 3 puts the anchor at 8, covering 8
        // to 10. Facing down at row 5 with height 2 puts it at row 6, covering 5 and 6.
        if (facing_ == Direction::Left) {
            result_.anchor.col -= result_.width - 1;
        } else if (facing_ == Direction::Down) {
            result_.anchor.row += result_.height - 1;
        }
        // Done after measuring, so that an item on the wrong kind of map is still shown refused in
        // its real size and shape.
        if (contains(map_.isOutdoor() ? indoorTypeList : outdoorTypeList, itemTypeOf(item_.itemId))) {
            result_.mode = Mode::Unbuildable;
        }
        draw();
        return std::move(result_);
    }

private:
    // A negative table value becomes 0 and one of 100 becomes 64, which bounds the loops over
    // footprints and ranges.
    int value(std::size_t index) const { return std::clamp(item_.value(index), 0, kLongestSide); }
    bool isSideways() const { return facing_ == Direction::Right || facing_ == Direction::Left; }

    void setFootprint(int width, int height) {
        result_.width = width;
        result_.height = height;
    }

    void measure() {
        switch (result_.mode) {
            case Mode::SingleCell:
            case Mode::Tree:
            case Mode::Road:
            case Mode::Seed:
            case Mode::FlowerSeed: return setFootprint(1, 1);
            case Mode::Carpet: return setFootprint(value(1), value(2));
            case Mode::Shovel:
            case Mode::Hoe:
            case Mode::WateringCan: {
                // A can's first value is its capacity.
                const std::size_t first = result_.mode == Mode::WateringCan ? 1 : 0;
                // The first value is the side across the facing and the second the depth along it.
                // With 3 and 1 the area is 3 wide and 1 high facing up, but 1 wide and 3 high
                // facing right.
                return isSideways() ? setFootprint(value(first + 1), value(first))
                                    : setFootprint(value(first), value(first + 1));
            }
            case Mode::WallDecor:
                if (const Ref<SpriteFrame> frame = frames::get(fmt::format("walldecor_{}", item_.itemId))) {
                    // A part of a tile counts as a whole one: a picture 1.5 tiles wide takes 2
                    // columns.
                    return setFootprint(static_cast<int>(std::ceil(frame->rect.width / kTileSize)),
                                        static_cast<int>(std::ceil(frame->rect.height / kTileSize)));
                }
                break;
            default:
                // Building, WaterWheel, Well and Scarecrow get here. The entry is kept because
                // drawFootprint later asks it which cells belong to the body.
                entry_ = BuildingDataProvider::instance->getById(item_.itemId);
                if (entry_) {
                    return setFootprint(entry_->mapOccupyWidth, entry_->mapOccupyHeight);
                }
        }
        // What has no known shape can go nowhere.
        setFootprint(1, 1);
        result_.mode = Mode::Unbuildable;
    }

    void draw() {
        switch (result_.mode) {
            case Mode::Building:
            case Mode::SingleCell: return drawBuilding();
            case Mode::Tree: return drawTree();
            case Mode::Road: return drawRoad();
            case Mode::Carpet: return drawCarpet();
            case Mode::Shovel: return drawTool();
            case Mode::Seed: return drawSeed();
            case Mode::FlowerSeed: return drawFlowerSeed();
            case Mode::WallDecor: return drawWallDecor();
            case Mode::Hoe: return drawHoe();
            case Mode::WateringCan: return drawWaterTools();
            case Mode::Unbuildable: return drawUnbuildable();
            case Mode::WaterWheel:
                drawWaterwheel();
                // The range is added after the body and goes straight into the cells, so it has no
                // say in the verdict.
                return drawExtendedArea(Tint::WaterWheelRange, &FacilityRange::waterWheels);
            case Mode::Well: drawBuilding(); return drawExtendedArea(Tint::WellRange, &FacilityRange::wells);
            case Mode::Scarecrow:
                drawBuilding();
                return drawExtendedArea(Tint::ScarecrowRange, &FacilityRange::scarecrows);
        }
    }

    /// Null for a cell that is outside the map or locked.
    const MAPBLOCK* openBlock(MapCell cell) const {
        return map_.isLocked(cell.col, cell.row) ? nullptr : map_.getMapBlock(cell.col, cell.row);
    }

    // Roads and carpets are not looked at here, so callers that mind them test for them. True also
    // means that openBlock gives a block for this cell, which lets those callers use it without a
    // null check.
    bool isVacant(MapCell cell) const {
        const MAPBLOCK* block = openBlock(cell);
        return block && !block->blocked && block->tileType == TileType::None;
    }

    // Reads the map without the lock test, so a wall or tree on a locked cell still counts as a
    // neighbour. Outside the map the answer is false.
    bool holds(int col, int row, TileType type) const {
        const MAPBLOCK* block = map_.getMapBlock(col, row);
        return block && block->tileType == type;
    }

    void show(MapCell cell, bool allowed) { result_.cells.push_back({cell, allowed ? Tint::Allowed : Tint::Refused}); }

    /// Shows each cell of the body. One that is refused refuses the placement.
    template <class Test>
    void drawFootprint(Test accepts) {
        for (int up = 0; up < result_.height; ++up) {
            for (int right = 0; right < result_.width; ++right) {
                // Without a building entry the whole rectangle is body. With one, cells lacking
                // the body flag are neither tested nor shown.
                if (!entry_ || entry_->occupancyAt(right, up) & occupancy::kBody) {
                    const MapCell cell{result_.anchor.col + right, result_.anchor.row - up};
                    const bool allowed = accepts(cell);
                    show(cell, allowed);
                    // The verdict can only fall here, and the loop goes on after a refusal so that
                    // every body cell gets its own tint.
                    result_.allowed &= allowed;
                }
            }
        }
    }

    // For rules that judge the thing as one piece: the body gets a single tint, whichever cell
    // caused the refusal.
    void drawWhole(bool allowed) {
        result_.allowed = allowed;
        drawFootprint([allowed](MapCell) { return allowed; });
    }

    // Things that are placed

    void drawUnbuildable() { drawWhole(false); }

    void drawBuilding() {
        // Items in this list are also refused where a wall stands directly to the left or right of
        // a body cell.
        const bool needsElbowRoom = contains(clothesStandList, item_.itemId);
        drawFootprint([&](MapCell cell) {
            return isVacant(cell) && !(needsElbowRoom && (holds(cell.col - 1, cell.row, TileType::Wall) ||
                                                          holds(cell.col + 1, cell.row, TileType::Wall)));
        });
    }

    /// Only advice: the planting makes its own check.
    void drawTree() {
        const MapCell cell = result_.anchor;
        // Calls show rather than drawFootprint, which keeps the tint out of the verdict. A tree on
        // one of the neighbouring offsets is enough to tint the cell as refused.
        show(cell, isVacant(cell) && std::ranges::none_of(kNeighbourOffsets, [&](MapCell offset) {
                       return holds(cell.col + offset.col, cell.row + offset.row, TileType::Tree);
                   }));
    }

    void drawRoad() {
        const bool isOutdoorRoad = item_.value(1) == 1;
        const MAPBLOCK* block = openBlock(result_.anchor);
        // The road's kind must match the map, outdoor with outdoor and indoor with indoor.
        // isVacant has to stand before the uses of block, which is null on a locked cell.
        drawWhole(isOutdoorRoad == map_.isOutdoor() && isVacant(result_.anchor) && !block->hasRoad() &&
                  block->carpetId == 0);
    }

    void drawCarpet() {
        drawFootprint([this](MapCell cell) { return isVacant(cell) && openBlock(cell)->carpetId == 0; });
    }

    void drawWaterwheel() {
        bool onLand = false;
        bool inWater = false;
        // This first pass looks at the full rectangle, including cells outside the body, since the
        // wheel needs at least one land cell and one water cell. The second pass needs both
        // answers before it can tint its first cell.
        for (int up = 0; up < result_.height; ++up) {
            for (int right = 0; right < result_.width; ++right) {
                const MapCell cell{result_.anchor.col + right, result_.anchor.row - up};
                if (const MAPBLOCK* block = openBlock(cell)) {
                    onLand |= map_.checkBase(cell.col, cell.row, 0);
                    inWater |= block->blockType == BlockType::Water;
                }
            }
        }
        result_.allowed = onLand && inWater;
        drawFootprint([&](MapCell cell) {
            const MAPBLOCK* block = openBlock(cell);
            // With land or water lacking, every body cell is refused. Otherwise a cell fails if it
            // is locked, has no ground, is deep water or already holds something; unlike isVacant,
            // this does not test the blocked flag.
            return onLand && inWater && block && block->blockType != BlockType::None &&
                   block->blockType != BlockType::DeepWater && block->tileType == TileType::None;
        });
    }

    void drawWallDecor() {
        const auto [col, row] = result_.anchor;
        // One unit short of whole tiles, so that decorations side by side do not count as
        // overlapping. In row 4 with height 2 the area runs from 3 tiles plus 1 down to 5 tiles,
        // which covers rows 3 and 4.
        const Size size{result_.width * kTileSize - 1, result_.height * kTileSize - 1};
        const Rect area{{col * kTileSize, (row + 1) * kTileSize - size.height}, size};
        bool allowed = facing_ == Direction::Up;
        for (const auto& [id, object] : map_.objectsOf(MapObjectKind::WallDecor)) {
            const auto* other = dynamic_cast<const WallDecor*>(object.get());
            allowed &= !other || !other->decorRect.intersects(area);
        }
        // Wall is required under the bottom row alone; the rows above it are checked just against
        // other decorations.
        for (int right = 0; right < result_.width; ++right) {
            allowed &= holds(col + right, row, TileType::Wall);
        }
        drawWhole(allowed);
    }

    void drawExtendedArea(Tint tint, std::int8_t FacilityRange::*counter) {
        const auto [col, row] = result_.anchor;
        // Tests the footprint grown by reach on all four sides. With anchor (10, 10), 2 by 1 cells
        // and reach 1, that is columns 9 to 12 and rows 9 to 11; reach 0 gives the footprint
        // itself.
        const auto isWithin = [this, col = col, row = row](int x, int y, int reach) {
            return x >= col - reach && x < col + result_.width + reach && y <= row + reach &&
                   y > row - result_.height - reach;
        };
        const int reach = value(1);
        // Adds the ring that the new facility would serve, leaving out its own footprint: 12 - 2 =
        // 10 cells in the example above.
        for (int y = row + reach; y > row - result_.height - reach; --y) {
            for (int x = col - reach; x < col + result_.width + reach; ++x) {
                if (!isWithin(x, y, 0)) {
                    result_.cells.push_back({{x, y}, tint});
                }
            }
        }
        // Then adds the visible cells that facilities of the same kind serve already. Those within
        // the new range are skipped, as a second translucent square on a cell would darken it.
        const auto [first, last] = map_.getVisibleCells();
        for (int y = first.row; y <= last.row; ++y) {
            for (int x = first.col; x <= last.col; ++x) {
                if (!isWithin(x, y, reach) && map_.getFacilityRange(x, y).*counter > 0) {
                    result_.cells.push_back({{x, y}, tint});
                }
            }
        }
    }

    // Tools and seeds. They show where they would work, and refuse nothing.

    template <class Test>
    void drawToolArea(int charge, Test accepts) {
        // Counted to the right of the anchor and up from it.
        MapCell first = isSideways() ? MapCell{0, -(result_.height / 2)} : MapCell{-(result_.width / 2), 0};
        MapCell last = isSideways() ? MapCell{result_.width - 1, result_.height / 2}
                                    : MapCell{result_.width / 2, result_.height - 1};
        // These refer into last, so raising them widens or deepens the area whichever way the tool
        // faces.
        int& across = isSideways() ? last.row : last.col;
        int& along = isSideways() ? last.col : last.row;
        const bool deep = charge == 6 || charge == 9;
        // Starting from 1 by 1 and facing up, a charge of 3 gives 3 across and 1 deep, 6 gives 3
        // by 2, and 9 gives 3 by 3, because 9 / 3 - 1 adds two rows.
        across += charge == 3 || deep ? 2 : 0;
        along += deep ? charge / 3 - 1 : 0;
        // The extra depth must lead away from the player, so deep patterns are mirrored when
        // facing left or down. The shallow ones keep counting right and up from the anchor.
        const int right = deep && facing_ == Direction::Left ? -1 : 1;
        const int up = deep && facing_ == Direction::Down ? -1 : 1;
        for (int y = first.row; y <= last.row; ++y) {
            for (int x = first.col; x <= last.col; ++x) {
                const MapCell cell{result_.anchor.col + right * x, result_.anchor.row - up * y};
                show(cell, accepts(cell));
            }
        }
    }

    /// Seeds have no pattern of six.
    int seedCharge() const { return request_.charge == 6 ? 1 : request_.charge; }

    void drawTool() {
        drawToolArea(1, [](MapCell) { return true; });
    }

    void drawWaterTools() {
        drawToolArea(request_.charge, [](MapCell) { return true; });
    }

    void drawHoe() {
        drawToolArea(request_.charge, [this](MapCell cell) {
            const MAPBLOCK* block = openBlock(cell);
            // Tilling needs an unlocked cell that allows farming and has no road, carpet or other
            // thing on it.
            return block && !block->noFarm && !block->hasRoad() && block->tileType == TileType::None &&
                   block->carpetId == 0;
        });
    }

    void drawSeed() {
        drawToolArea(seedCharge(), [this](MapCell cell) {
            const MAPBLOCK* block = openBlock(cell);
            // Seeds need farmland that holds no object yet, whereas flower seeds below take vacant
            // ground.
            return block && !block->blocked && block->tileType == TileType::Farmland && !block->noFarm &&
                   block->objectId == 0;
        });
    }

    void drawFlowerSeed() {
        drawToolArea(seedCharge(), [this](MapCell cell) { return isVacant(cell); });
    }

    const GameMap& map_;
    const PlacementRequest& request_;
    const Item& item_;
    const Direction facing_;
    // Stays null for modes measured without the building table, and drawFootprint then fills the
    // whole rectangle.
    const BuildingEntry* entry_ = nullptr;
    Placement result_;
};

}  // namespace

IndicatorMode indicatorModeOf(int itemId) {
    // The id lists go before the type, since a well whose type has no case below would end up as
    // Building and lose its range. Pointers spare copying the lists.
    for (const auto& [list, mode] : {std::pair{&scarecrowList, Mode::Scarecrow}, std::pair{&wellList, Mode::Well},
                                     std::pair{&waterWheelList, Mode::WaterWheel}}) {
        if (contains(*list, itemId)) {
            return mode;
        }
    }
    const ItemType type = itemTypeOf(itemId);
    switch (type) {
        case ItemType::Hoe: return Mode::Hoe;
        case ItemType::WateringCan: return Mode::WateringCan;
        case ItemType::Seed: return Mode::Seed;
        case ItemType::Shovel: return Mode::Shovel;
        case ItemType::Road1x1: return Mode::Road;
        case ItemType::FlowerSeed: return Mode::FlowerSeed;
        case ItemType::Carpet: return Mode::Carpet;
        case ItemType::WallDecoration: return Mode::WallDecor;
        default:
            // A type found in neither list counts as a building, so an item without a building
            // entry becomes Unbuildable in measure.
            return contains(indicator1x1List, type) ? Mode::SingleCell
                   : contains(modeTreeList, type)   ? Mode::Tree
                                                    : Mode::Building;
    }
}

Placement judgePlacement(const GameMap& map, const PlacementRequest& request) { return Judge(map, request).run(); }

}  // namespace kyv
