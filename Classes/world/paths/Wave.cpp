#include "world/paths/Wave.h"

#include <array>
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

/// The cells that wait to be settled: a ring of first-in-first-out lists, one for each distance. No step costs as
/// much as the ring is long, so the distances in it never meet.
class Frontier {
public:
    struct Entry {
        std::uint16_t col;
        std::uint16_t row;
        std::int32_t next;
    };

    Frontier(int distance, std::size_t expected) : current_(distance & kMask) {
        entries_.reserve(expected);
        first_.fill(kNone);
    }

    bool empty() const { return waiting_ == 0; }

    void push(int col, int row, int distance) {
        const int bucket = distance & kMask;
        const auto entry = static_cast<std::int32_t>(entries_.size());
        entries_.push_back({static_cast<std::uint16_t>(col), static_cast<std::uint16_t>(row), kNone});
        (first_[bucket] == kNone ? first_[bucket] : entries_[last_[bucket]].next) = entry;
        last_[bucket] = entry;
        ++waiting_;
    }

    Entry pop() {
        while (first_[current_] == kNone) {
            current_ = (current_ + 1) & kMask;
        }
        const Entry entry = entries_[first_[current_]];
        first_[current_] = entry.next;
        --waiting_;
        return entry;
    }

private:
    static constexpr int kBuckets = 512;
    static constexpr int kMask = kBuckets - 1;
    static constexpr std::int32_t kNone = -1;
    static_assert(kBuckets > kObstacleCost + kPlainCost);

    std::vector<Entry> entries_;
    std::array<std::int32_t, kBuckets> first_;
    std::array<std::int32_t, kBuckets> last_{};
    int current_;
    int waiting_ = 0;
};

bool isInside(const WaveGrid& grid, MapCell cell) {
    return cell.col >= 0 && cell.row >= 0 && cell.col < grid.width && cell.row < grid.height;
}

std::vector<bool> markOccupied(const WaveGrid& grid, std::span<const MapCell> cells) {
    std::vector<bool> marks(grid.blocks.size());
    for (const MapCell cell : cells) {
        if (isInside(grid, cell)) {
            marks[cell.row * grid.width + cell.col] = true;
        }
    }
    return marks;
}

}  // namespace

int stepCost(const MAPBLOCK& block) {
    return roadCostMap[block.roadType] + flowCostMap[static_cast<std::uint8_t>(block.tileType)];
}

bool spreadWave(const WaveGrid& grid, std::span<FlowBlock> heat, MapCell origin, int startDistance,
                const WaveRules& rules) {
    const int width = grid.width;
    const int height = grid.height;
    if (!isInside(grid, origin) || startDistance < 0 ||
        heat[origin.row * width + origin.col].distance < startDistance) {
        return false;
    }
    heat[origin.row * width + origin.col].distance = startDistance;

    const std::vector<bool> occupied = markOccupied(grid, rules.occupied);
    const MapCell stop = rules.stopAt.value_or(MapCell{-1, -1});
    const bool followsPortals = static_cast<bool>(rules.onPortal);
    const bool weighted = rules.weighted;
    const bool heedsObstacles = !rules.throughObstacles;
    const MAPBLOCK* const blocks = grid.blocks.data();
    const std::int8_t* const lockCounts = grid.lockCounts.data();
    FlowBlock* const cells = heat.data();

    Frontier frontier(startDistance, heat.size());
    frontier.push(origin.col, origin.row, startDistance);
    while (!frontier.empty()) {
        const Frontier::Entry entry = frontier.pop();
        const int col = entry.col;
        const int row = entry.row;
        if (col == stop.col && row == stop.row) {
            break;
        }
        const int index = row * width + col;
        const int distance = cells[index].distance;
        if (followsPortals && blocks[index].tileType == TileType::Portal) {
            rules.onPortal(blocks[index].objectId, distance);
        }

        const auto reach = [&](int next, int nextCol, int nextRow) {
            if (cells[next].distance <= distance) {
                return;
            }
            const int total = distance + (weighted ? stepCost(blocks[next]) : 1);
            if (cells[next].distance <= total ||
                (heedsObstacles && (blocks[next].blocked || lockCounts[next] > 0 || occupied[next]))) {
                return;
            }
            cells[next].distance = total;
            frontier.push(nextCol, nextRow, total);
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
