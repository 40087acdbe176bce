#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <vector>

#include "world/MapBlock.h"
#include "world/paths/Flow.h"

// Distance fields over a grid of cells. Any thread.
namespace kyv {

/// One map as a wave sees it. Both grids are row-major and `width` by `height`.
struct WaveGrid {
    int width = 0;
    int height = 0;
    std::span<const MAPBLOCK> blocks;
    std::span<const std::int8_t> lockCounts;
};

struct WaveRules {
    bool weighted = false;  ///< A step costs `stepCost` of the cell that it enters, instead of 1.
    bool throughObstacles = false;
    std::span<const MapCell> occupied;  ///< By other movers.
    std::optional<MapCell> stopAt;
    /// Hears of each portal cell as it is settled.
    std::function<void(int portalId, int distance)> onPortal;
};

/// What entering the cell costs the player: 20 on plain ground, 11 on the best road.
int stepCost(const MAPBLOCK& block);

/// What entering each cell of `grid` costs under `rules`. A step into an obstacle costs `kNoPath`, so it is never
/// the shorter way.
std::vector<std::uint16_t> entryCosts(const WaveGrid& grid, const WaveRules& rules);

/// Lowers the distances in `heat` to those from `origin`, which counts as `startDistance`. Cells are settled by
/// distance, and equal ones in the order that they were reached. A distance beyond `kNoPath` counts as that. False,
/// with nothing changed, when `origin` lies outside the grid or is nearer already.
bool spreadWave(const WaveGrid& grid, std::span<FlowBlock> heat, MapCell origin, int startDistance,
                const WaveRules& rules);
/// The same with the `entryCosts` worked out before. Only a wave that hears of portals reads `grid`'s cells.
bool spreadWave(const WaveGrid& grid, std::span<const std::uint16_t> costs, std::span<FlowBlock> heat, MapCell origin,
                int startDistance, const WaveRules& rules);

/// Points each reachable cell at its nearest neighbour. With `diagonals` that may be a corner, except beside an
/// unreachable cell and on `straightOnly`.
void pointDownhill(int width, int height, std::span<FlowBlock> heat, bool diagonals, MapCell straightOnly);

}  // namespace kyv
