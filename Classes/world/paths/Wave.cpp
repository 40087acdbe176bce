#include "world/paths/Wave.h"

#include <algorithm>
#include <array>
#include <bit>
#include <memory>
#include <vector>

namespace kyv {
namespace {

constexpr int kPlainCost = 10;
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
/// much as the ring is long, so the distances in it never meet. Every bucket has the same room, which is always more
/// than all the cells waiting, so no single entry needs a test for it.
class Frontier {
public:
    Frontier(std::size_t distance, int dearestStep)
        : mask_(std::bit_ceil(static_cast<std::size_t>(dearestStep) + 1) - 1),
          used_(mask_ + 1),
          current_(distance & mask_) {
        makeRoom(kFirstRoom);
    }

    /// Called before each cell's `pushEachIf`: whether a neighbour is wanted cannot be foreseen, so every entry
    /// offered is written into its bucket, and a cell offers at most `kOffered`. The current bucket also keeps the
    /// entries already taken.
    void readyForCell() {
        if (taken_ + waiting_ + kOffered > room_) [[unlikely]] {
            makeRoom(room_ * 2);
        }
    }

    /// Writes each entry at its distance and counts only the wanted ones, in their order. Each bucket's count is read
    /// once before any is written: entries of one bucket take their places from those before them, so no write
    /// waits on the one before, and a wrong guess of which are wanted cannot cost the processor a restart.
    template <std::size_t N>
    void pushEachIf(const std::array<bool, N>& wanted, const std::array<std::uint32_t, N>& entries,
                    const std::array<std::size_t, N>& distances) {
        static_assert(N <= kOffered);
        std::array<std::size_t, N> bucket;
        std::array<std::size_t, N> at;
        for (std::size_t each = 0; each < N; ++each) {
            bucket[each] = distances[each] & mask_;
            at[each] = used_[bucket[each]];
        }
        for (std::size_t each = 1; each < N; ++each) {
            for (std::size_t before = 0; before < each; ++before) {
                at[each] += static_cast<std::size_t>(bucket[before] == bucket[each]) & wanted[before];
            }
        }
        for (std::size_t each = 0; each < N; ++each) {
            entries_[(bucket[each] << roomShift_) + at[each]] = entries[each];
            used_[bucket[each]] = static_cast<std::uint32_t>(at[each] + wanted[each]);
            waiting_ += wanted[each];
        }
    }

    /// False once every bucket is empty.
    bool pop(std::uint32_t& entry) {
        if (waiting_ == 0) {
            return false;
        }
        while (taken_ == used_[current_]) {
            used_[current_] = 0;
            taken_ = 0;
            current_ = (current_ + 1) & mask_;
        }
        --waiting_;
        entry = entries_[(current_ << roomShift_) + taken_++];
        return true;
    }

private:
    static constexpr std::size_t kOffered = 4;
    static constexpr std::size_t kFirstRoom = 256;

    void makeRoom(std::size_t room) {
        room = std::max(room, std::bit_ceil(taken_ + waiting_ + kOffered));
        auto entries = std::make_unique_for_overwrite<std::uint32_t[]>((mask_ + 1) * room);
        for (std::size_t bucket = 0; entries_ && bucket <= mask_; ++bucket) {
            std::copy_n(entries_.get() + (bucket << roomShift_), used_[bucket], entries.get() + bucket * room);
        }
        entries_ = std::move(entries);
        room_ = room;
        roomShift_ = static_cast<std::size_t>(std::countr_zero(room));
    }

    std::size_t mask_;
    std::vector<std::uint32_t> used_;
    std::unique_ptr<std::uint32_t[]> entries_;
    std::size_t room_ = 0;
    std::size_t roomShift_ = 0;
    std::size_t current_;
    std::size_t taken_ = 0;
    std::size_t waiting_ = 0;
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

/// Writes what entering each cell costs through `costAt(place)`, a reference to the place's cost.
template <typename CostAt>
void writeEntryCosts(const WaveGrid& grid, const WaveRules& rules, const Layout& layout, CostAt costAt) {
    const int obstacle = rules.throughObstacles ? 0 : kNoPath;
    const MAPBLOCK* blocks = grid.blocks.data();
    const std::int8_t* locks = grid.lockCounts.data();
    const auto write = [&](auto costOf) {
        layout.eachCell([&](std::size_t cell, std::size_t place) {
            const int closed = blocks[cell].blocked | (locks[cell] > 0);
            costAt(place) = static_cast<std::uint16_t>(costOf(blocks[cell]) | closed * obstacle);
        });
    };
    if (rules.weighted) {
        write([](const MAPBLOCK& block) { return stepCost(block); });
    } else {
        write([](const MAPBLOCK&) { return 1; });
    }
    for (const MapCell cell : rules.occupied) {
        if (isInside(grid, cell)) {
            costAt(layout.indexOf(cell.col, cell.row)) |= obstacle;
        }
    }
}

/// A cell as the wave works on it: what entering it costs beside its distance, so that a step reads one word. No
/// distance that a wave writes passes `kNoPath`, which is the most that a step may lower.
struct Place {
    std::uint16_t cost;
    std::uint16_t distance;
};

/// The wave over the places of a grid with a border of one cell, where no step needs a test at the map's edge: the
/// border lies at distance 0, which no step lowers. The places' costs are written; their distances are copied from
/// `heat`, which gets back those that the wave lowered.
void spreadBordered(const WaveGrid& grid, const Layout& bordered, Place* places, std::span<FlowBlock> heat,
                    MapCell origin, int startDistance, const WaveRules& rules) {
    // The dearest step that can be taken sets how many distances the frontier holds at once.
    int dearest = 1;
    bordered.eachCell([&](std::size_t cell, std::size_t place) {
        places[place].distance = static_cast<std::uint16_t>(std::min<std::uint32_t>(heat[cell].distance, kNoPath));
        const int cost = places[place].cost;
        dearest = std::max(dearest, cost < kNoPath ? cost : 0);
    });
    const std::size_t start = bordered.indexOf(origin.col, origin.row);
    places[start].distance = static_cast<std::uint16_t>(std::min(startDistance, kNoPath));
    const auto portals = rules.onPortal ? bordered.make<bool>() : nullptr;
    if (portals) {
        bordered.eachCell([&](std::size_t cell, std::size_t place) {
            portals[place] = grid.blocks[cell].tileType == TileType::Portal;
        });
    }
    // The first place is the border's, which is never settled.
    const std::size_t stop =
        rules.stopAt && isInside(grid, *rules.stopAt) ? bordered.indexOf(rules.stopAt->col, rules.stopAt->row) : 0;

    const std::size_t stride = bordered.stride;
    Frontier frontier(places[start].distance, dearest);
    frontier.pushEachIf<1>({true}, {static_cast<std::uint32_t>(start)}, {places[start].distance});
    for (std::uint32_t place = 0; frontier.pop(place) && place != stop;) {
        frontier.readyForCell();
        const std::size_t from = places[place].distance;
        if (portals && portals[place]) {
            const auto row = static_cast<int>(place / stride) - 1;
            const auto col = static_cast<int>(place % stride) - 1;
            rules.onPortal(grid.blocks[row * grid.width + col].objectId, static_cast<int>(from));
        }
        const std::array<std::uint32_t, 4> next{static_cast<std::uint32_t>(place - stride),
                                                static_cast<std::uint32_t>(place + stride), place - 1, place + 1};
        std::array<bool, 4> wanted;
        std::array<std::size_t, 4> total;
        for (std::size_t each = 0; each < 4; ++each) {
            Place& step = places[next[each]];
            const std::size_t known = step.distance;
            total[each] = from + step.cost;
            wanted[each] = total[each] < known;
            step.distance = static_cast<std::uint16_t>(wanted[each] ? total[each] : known);
        }
        frontier.pushEachIf(wanted, next, total);
    }

    bordered.eachCell([&](std::size_t cell, std::size_t place) {
        // A distance beyond `kNoPath` was read as that, and stays unless the wave lowered it.
        const std::uint32_t known = heat[cell].distance;
        const std::uint32_t reached = places[place].distance;
        heat[cell].distance = reached == kNoPath ? std::max<std::uint32_t>(known, kNoPath) : reached;
    });
    heat[static_cast<std::size_t>(origin.row) * grid.width + origin.col].distance = startDistance;
}

}  // namespace

std::vector<std::uint16_t> entryCosts(const WaveGrid& grid, const WaveRules& rules) {
    std::vector<std::uint16_t> costs(grid.blocks.size());
    writeEntryCosts(grid, rules, Layout::of(grid, 0),
                    [&costs](std::size_t place) -> std::uint16_t& { return costs[place]; });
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
    const auto places = bordered.make<Place>();
    writeEntryCosts(grid, rules, bordered,
                    [&places](std::size_t place) -> std::uint16_t& { return places[place].cost; });
    spreadBordered(grid, bordered, places.get(), heat, origin, startDistance, rules);
    return true;
}

bool spreadWave(const WaveGrid& grid, std::span<const std::uint16_t> costTable, std::span<FlowBlock> heat,
                MapCell origin, int startDistance, const WaveRules& rules) {
    if (!canStart(grid, heat, origin, startDistance)) {
        return false;
    }
    const Layout bordered = Layout::of(grid, 1);
    const auto places = bordered.make<Place>();
    bordered.eachCell([&](std::size_t cell, std::size_t place) { places[place].cost = costTable[cell]; });
    spreadBordered(grid, bordered, places.get(), heat, origin, startDistance, rules);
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
