#pragma once

#include <vector>

#include "engine/scene/Shapes.h"
#include "foundation/Common.h"
#include "world/MapBlock.h"

namespace kyv {

class GameMap;

enum class IndicatorMode {
    Building = 0,
    SingleCell = 1,
    Tree = 2,
    Road = 3,
    Carpet = 4,
    Shovel = 5,
    Seed = 6,
    FlowerSeed = 8,
    WaterWheel = 9,
    Well = 10,
    Scarecrow = 11,
    WallDecor = 12,
    Hoe = 13,
    WateringCan = 14,
    Unbuildable = 15,  ///< An indoor item outdoors, or an outdoor item indoors.
};

/// One square of the indicator.
struct IndicatorCell {
    enum class Tint { Allowed, Refused, WaterWheelRange, WellRange, ScarecrowRange };

    MapCell cell;
    Tint tint = Tint::Allowed;
    bool operator==(const IndicatorCell&) const = default;
};

/// Tints the cells that the held item would cover, by whether each can take it. Main thread.
class BuildIndicator : public MeshNode {
public:
    explicit BuildIndicator(GameMap& map) : map_(map) {}

    /// `facing` is 0 up, 1 right, 2 down, 3 left.
    void drawIndicator(int itemId, int col, int row, int facing);
    /// Leaves `placeable` as it is.
    void clear();

    const std::vector<IndicatorCell>& cells() const { return cells_; }

    /// The verdict of the last `drawIndicator`. The avatar clears it when it shows no indicator.
    bool placeable = false;
    IndicatorMode mode = IndicatorMode::Building;
    MapCell anchor;  ///< The bottom-left cell of the footprint.
    int footprintWidth = 0;
    int footprintHeight = 0;

protected:
    void draw(Canvas& canvas) override;

private:
    void generateSprite();

    GameMap& map_;  ///< Owns the indicator.
    std::vector<IndicatorCell> cells_;
    std::vector<IndicatorCell> meshCells_;  ///< What the mesh holds, so that an unchanged picture is not built again.
};

}  // namespace kyv
