#include "world/paths/Wave.h"

#include <algorithm>
#include <array>
#include <bit>
#include <vector>

namespace kyv {
namespace {

constexpr int kPlainCost = 10;
constexpr int kObstacleCost = 255;
/// Tile and road types from here on have no cost of their own, and count as plain ground.
constexpr int kCostedTypes = 100;

constexpr std::array<std::uint8_t, 256> flowCostMap = [] {
    std::array<std::uint8_t, 256> costs{10, 15,  13,  255, 10,  255, 13,  255, 255, 255, 255, 10,
                                        10, 255, 255, 10,  255, 13,  255, 255, 10,  255, 255};
    std::fill(costs.begin() + kCostedTypes, costs.end(), kPlainCost);
    return costs;
}();

constexpr std::array<std::uint8_t, 1024> roadCostMap = [] {
    std::array<std::uint8_t, 1024> costs{};
    costs.fill(kPlainCost);
    costs[1] = 1;
    std::fill(costs.begin() + 30, costs.begin() + kCostedTypes, 0);
    return costs;
}();

/// The cells that wait to be settled: a ring of first-in-first-out buckets, one for each distance. No step costs as
/// much as the ring is long, so the distances in it never meet.
class Frontier {
public:
    struct Entry {
        std::uint16_t col;
        std::uint16_t row;
    };

    Frontier(int distance, int dearestStep)
        : buckets_(std::bit_ceil(static_cast<unsigned>(dearestStep) + 1)),
          mask_(static_cast<int>(buckets_.size()) - 1),
          current_(distance & mask_) {}

    bool empty() const { return waiting_ == 0; }

    /// Whether a neighbour is wanted cannot be foreseen, and a wrong guess costs the processor more than all the rest
    /// of a step. So the entry is always written, and only counted when it is.
    void pushIf(bool wanted, int col, int row, int distance) {
        Bucket& bucket = buckets_[distance & mask_];
        if (bucket.used == bucket.entries.size()) {
            bucket.entries.resize(bucket.used * 2 + 64);
        }
        bucket.entries[bucket.used] = {static_cast<std::uint16_t>(col), static_cast<std::uint16_t>(row)};
        bucket.used += wanted;
        waiting_ += wanted;
    }

    Entry pop() {
        while (taken_ == buckets_[current_].used) {
            buckets_[current_].used = taken_ = 0;
            current_ = (current_ + 1) & mask_;
        }
        --waiting_;
        return buckets_[current_].entries[taken_++];
    }

private:
    struct Bucket {
        std::vector<Entry> entries;
        std::size_t used = 0;
    };

    std::vector<Bucket> buckets_;
    int mask_;
    int current_;
    std::size_t taken_ = 0;
    int waiting_ = 0;
};

bool isInside(const WaveGrid& grid, MapCell cell) {
    return cell.col >= 0 && cell.row >= 0 && cell.col < grid.width && cell.row < grid.height;
}

bool canStart(const WaveGrid& grid, std::span<const FlowBlock> heat, MapCell origin, int startDistance) {
    return isInside(grid, origin) && startDistance >= 0 &&
           static_cast<int>(heat[origin.row * grid.width + origin.col].distance) >= startDistance;
}

}  // namespace

std::vector<std::uint16_t> entryCosts(const WaveGrid& grid, const WaveRules& rules) {
    std::vector<std::uint16_t> costs(grid.blocks.size());
    const bool weighted = rules.weighted;
    const int obstacle = rules.throughObstacles ? 0 : kNoPath;
    const MAPBLOCK* block = grid.blocks.data();
    const std::int8_t* locks = grid.lockCounts.data();
    for (std::uint16_t& cost : costs) {
        const int closed = block->blocked | (*locks++ > 0);
        cost = static_cast<std::uint16_t>((weighted ? stepCost(*block) : 1) | closed * obstacle);
        ++block;
    }
    for (const MapCell cell : rules.occupied) {
        if (isInside(grid, cell)) {
            costs[cell.row * grid.width + cell.col] |= obstacle;
        }
    }
    return costs;
}

int stepCost(const MAPBLOCK& block) {
    return roadCostMap[block.roadType] + flowCostMap[static_cast<std::uint8_t>(block.tileType)];
}

bool spreadWave(const WaveGrid& grid, std::span<FlowBlock> heat, MapCell origin, int startDistance,
                const WaveRules& rules) {
    return canStart(grid, heat, origin, startDistance) &&
           spreadWave(grid, entryCosts(grid, rules), heat, origin, startDistance, rules);
}

bool spreadWave(const WaveGrid& grid, std::span<const std::uint16_t> costTable, std::span<FlowBlock> heat,
                MapCell origin, int startDistance, const WaveRules& rules) {
    const int width = grid.width;
    const int height = grid.height;
    if (!canStart(grid, heat, origin, startDistance)) {
        return false;
    }
    heat[origin.row * width + origin.col].distance = startDistance;

    const std::uint16_t* const costs = costTable.data();
    const MapCell stop = rules.stopAt.value_or(MapCell{-1, -1});
    const bool followsPortals = static_cast<bool>(rules.onPortal);
    FlowBlock* const cells = heat.data();

    Frontier frontier(startDistance, rules.weighted ? kObstacleCost + kPlainCost : 1);
    frontier.pushIf(true, origin.col, origin.row, startDistance);
    while (!frontier.empty()) {
        const Frontier::Entry entry = frontier.pop();
        const int col = entry.col;
        const int row = entry.row;
        if (col == stop.col && row == stop.row) {
            break;
        }
        const int index = row * width + col;
        const int distance = cells[index].distance;
        if (followsPortals && grid.blocks[index].tileType == TileType::Portal) {
            rules.onPortal(grid.blocks[index].objectId, distance);
        }

        const auto reach = [&](int next, int nextCol, int nextRow) {
            const int known = cells[next].distance;
            const int total = distance + costs[next];
            cells[next].distance = std::min(known, total);
            frontier.pushIf(total < known, nextCol, nextRow, total);
        };
        if (row > 0) {
            reach(index - width, col, row - 1);
        }
        if (row + 1 < height) {
            reach(index + width, col, row + 1);
        }
        if (col > 0) {
            reach(index - 1, col - 1, row);
        }
        if (col + 1 < width) {
            reach(index + 1, col + 1, row);
        }
    }
    return true;
}

void pointDownhill(int width, int height, std::span<FlowBlock> heat, bool diagonals, MapCell straightOnly) {
    // Neither nearer than any cell, nor unreachable.
    constexpr int kOffMap = kNoPath + 1;
    constexpr int kFirstStraightCode = 2;
    FlowBlock* cell = heat.data();
    for (int row = 0; row < height; ++row) {
        for (int col = 0; col < width; ++col, ++cell) {
            cell->direction = 0;
            int nearest = cell->distance;
            if (nearest == kNoPath) {
                continue;
            }
            const bool up = row > 0;
            const bool down = row + 1 < height;
            const bool left = col > 0;
            const bool right = col + 1 < width;
            const auto at = [cell](bool inside, int offset) -> int { return inside ? cell[offset].distance : kOffMap; };
            // By direction code.
            int around[9] = {kOffMap, kOffMap,         at(up, -width), kOffMap,     at(right, 1),
                             kOffMap, at(down, width), kOffMap,        at(left, -1)};
            const bool corners = diagonals && !(col == straightOnly.col && row == straightOnly.row) &&
                                 around[2] != kNoPath && around[4] != kNoPath && around[6] != kNoPath &&
                                 around[8] != kNoPath;
            if (corners) {
                around[1] = at(up && left, -width - 1);
                around[3] = at(up && right, -width + 1);
                around[5] = at(down && right, width + 1);
                around[7] = at(down && left, width - 1);
            }
            for (int code = corners ? 1 : kFirstStraightCode; code < 9; code += corners ? 1 : 2) {
                if (around[code] < nearest) {
                    nearest = around[code];
                    cell->direction = code;
                }
            }
        }
    }
}

}  // namespace kyv
