#include "world/paths/Wave.h"

#include <algorithm>
#include <array>
#include <bit>
#include <memory>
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
    Frontier(std::size_t distance, int dearestStep)
        : buckets_(std::bit_ceil(static_cast<std::size_t>(dearestStep) + 1)),
          mask_(buckets_.size() - 1),
          current_(distance & mask_) {}

    /// Whether a neighbour is wanted cannot be foreseen, and a wrong guess costs the processor more than all the rest
    /// of a step. So the entry is always written, and only counted when it is.
    void pushIf(bool wanted, std::uint32_t entry, std::size_t distance) {
        Bucket& bucket = buckets_[distance & mask_];
        if (bucket.used == bucket.room) [[unlikely]] {
            grow(bucket);
        }
        bucket.entries[bucket.used] = entry;
        bucket.used += wanted;
    }

    /// False once every bucket is empty.
    bool pop(std::uint32_t& entry) {
        Bucket* bucket = &buckets_[current_];
        for (std::size_t passed = 0; taken_ == bucket->used; ++passed) {
            if (passed > mask_) {
                return false;
            }
            bucket->used = taken_ = 0;
            current_ = (current_ + 1) & mask_;
            bucket = &buckets_[current_];
        }
        entry = bucket->entries[taken_++];
        return true;
    }

private:
    struct Bucket {
        std::unique_ptr<std::uint32_t[]> entries;
        std::size_t used = 0;
        std::size_t room = 0;
    };

    static void grow(Bucket& bucket) {
        const std::size_t room = bucket.room * 2 + 256;
        auto entries = std::make_unique_for_overwrite<std::uint32_t[]>(room);
        std::copy_n(bucket.entries.get(), bucket.used, entries.get());
        bucket.entries = std::move(entries);
        bucket.room = room;
    }

    std::vector<Bucket> buckets_;
    std::size_t mask_;
    std::size_t current_;
    std::size_t taken_ = 0;
};

bool isInside(const WaveGrid& grid, MapCell cell) {
    return cell.col >= 0 && cell.row >= 0 && cell.col < grid.width && cell.row < grid.height;
}

bool canStart(const WaveGrid& grid, std::span<const FlowBlock> heat, MapCell origin, int startDistance) {
    return isInside(grid, origin) && startDistance >= 0 &&
           static_cast<int>(heat[origin.row * grid.width + origin.col].distance) >= startDistance;
}

/// Where a grid's cells lie in an array of their own, row after row, with a border of `border` cells all round.
struct Layout {
    static Layout of(const WaveGrid& grid, int border) {
        const int stride = grid.width + 2 * border;
        return {grid.width, grid.height, border, stride, static_cast<std::size_t>(stride) * (grid.height + 2 * border)};
    }

    std::size_t indexOf(int col, int row) const {
        return static_cast<std::size_t>(row + border) * stride + static_cast<std::size_t>(col + border);
    }

    /// Calls `visit` with each cell's index in the grid and its place here, in order.
    template <typename Visit>
    void eachCell(Visit visit) const {
        for (int row = 0; row < height; ++row) {
            const std::size_t cell = static_cast<std::size_t>(row) * width;
            const std::size_t place = indexOf(0, row);
            for (std::size_t col = 0; col < static_cast<std::size_t>(width); ++col) {
                visit(cell + col, place + col);
            }
        }
    }

    /// Room for a value in each place, all of them to be written but the border's, which is 0.
    template <typename Value>
    std::unique_ptr<Value[]> make() const {
        auto values = std::make_unique_for_overwrite<Value[]>(size);
        if (border > 0) {
            // The top border and the first row's left, then each row's right and the next one's left, then the rest.
            std::fill_n(values.get(), indexOf(0, 0), Value{});
            for (int row = 0; row + 1 < height; ++row) {
                std::fill_n(values.get() + indexOf(width, row), 2 * border, Value{});
            }
            std::fill(values.get() + indexOf(width, height - 1), values.get() + size, Value{});
        }
        return values;
    }

    int width;
    int height;
    int border;
    int stride;
    std::size_t size;
};

void writeEntryCosts(const WaveGrid& grid, const WaveRules& rules, const Layout& layout, std::uint16_t* costs) {
    const int obstacle = rules.throughObstacles ? 0 : kNoPath;
    const MAPBLOCK* blocks = grid.blocks.data();
    const std::int8_t* locks = grid.lockCounts.data();
    const auto write = [&](auto costOf) {
        layout.eachCell([&](std::size_t cell, std::size_t place) {
            const int closed = blocks[cell].blocked | (locks[cell] > 0);
            costs[place] = static_cast<std::uint16_t>(costOf(blocks[cell]) | closed * obstacle);
        });
    };
    if (rules.weighted) {
        write([](const MAPBLOCK& block) { return stepCost(block); });
    } else {
        write([](const MAPBLOCK&) { return 1; });
    }
    for (const MapCell cell : rules.occupied) {
        if (isInside(grid, cell)) {
            costs[layout.indexOf(cell.col, cell.row)] |= obstacle;
        }
    }
}

/// The wave over the costs of a grid with a border of one cell, where no step needs a test at the map's edge: the
/// border lies at distance 0, which no step lowers. So it works on a copy of the distances, which it writes back.
void spreadBordered(const WaveGrid& grid, const Layout& bordered, const std::uint16_t* cost, std::span<FlowBlock> heat,
                    MapCell origin, int startDistance, const WaveRules& rules) {
    const auto distances = bordered.make<std::uint32_t>();
    std::uint32_t* const distance = distances.get();
    bordered.eachCell([&](std::size_t cell, std::size_t place) { distance[place] = heat[cell].distance; });
    const std::size_t start = bordered.indexOf(origin.col, origin.row);
    distance[start] = startDistance;
    const auto portals = rules.onPortal ? bordered.make<bool>() : nullptr;
    if (portals) {
        bordered.eachCell([&](std::size_t cell, std::size_t place) {
            portals[place] = grid.blocks[cell].tileType == TileType::Portal;
        });
    }
    // The first place is the border's, which is never settled.
    const std::size_t stop =
        rules.stopAt && isInside(grid, *rules.stopAt) ? bordered.indexOf(rules.stopAt->col, rules.stopAt->row) : 0;

    const auto reach = [cost, distance](Frontier& frontier, std::size_t next, std::size_t from) {
        const std::size_t known = distance[next];
        const std::size_t total = from + cost[next];
        const bool wanted = total < known;
        distance[next] = static_cast<std::uint32_t>(wanted ? total : known);
        frontier.pushIf(wanted, static_cast<std::uint32_t>(next), total);
    };
    const std::size_t stride = bordered.stride;
    Frontier frontier(static_cast<std::size_t>(startDistance), rules.weighted ? kObstacleCost + kPlainCost : 1);
    frontier.pushIf(true, static_cast<std::uint32_t>(start), startDistance);
    for (std::uint32_t place = 0; frontier.pop(place) && place != stop;) {
        const std::size_t from = distance[place];
        if (portals && portals[place]) {
            const auto row = static_cast<int>(place / stride) - 1;
            const auto col = static_cast<int>(place % stride) - 1;
            rules.onPortal(grid.blocks[row * grid.width + col].objectId, static_cast<int>(from));
        }
        reach(frontier, place - stride, from);
        reach(frontier, place + stride, from);
        reach(frontier, place - 1, from);
        reach(frontier, place + 1, from);
    }

    bordered.eachCell([&](std::size_t cell, std::size_t place) { heat[cell].distance = distance[place]; });
}

}  // namespace

std::vector<std::uint16_t> entryCosts(const WaveGrid& grid, const WaveRules& rules) {
    std::vector<std::uint16_t> costs(grid.blocks.size());
    writeEntryCosts(grid, rules, Layout::of(grid, 0), costs.data());
    return costs;
}

int stepCost(const MAPBLOCK& block) {
    return roadCostMap[block.roadType] + flowCostMap[static_cast<std::uint8_t>(block.tileType)];
}

bool spreadWave(const WaveGrid& grid, std::span<FlowBlock> heat, MapCell origin, int startDistance,
                const WaveRules& rules) {
    if (!canStart(grid, heat, origin, startDistance)) {
        return false;
    }
    const Layout bordered = Layout::of(grid, 1);
    const auto costs = bordered.make<std::uint16_t>();
    writeEntryCosts(grid, rules, bordered, costs.get());
    spreadBordered(grid, bordered, costs.get(), heat, origin, startDistance, rules);
    return true;
}

bool spreadWave(const WaveGrid& grid, std::span<const std::uint16_t> costTable, std::span<FlowBlock> heat,
                MapCell origin, int startDistance, const WaveRules& rules) {
    if (!canStart(grid, heat, origin, startDistance)) {
        return false;
    }
    const Layout bordered = Layout::of(grid, 1);
    const auto costs = bordered.make<std::uint16_t>();
    bordered.eachCell([&](std::size_t cell, std::size_t place) { costs[place] = costTable[cell]; });
    spreadBordered(grid, bordered, costs.get(), heat, origin, startDistance, rules);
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
