/*
 * Races the game's heat map against Boost's Dijkstra on one map and reports how many times faster
 * the heat map is. The map is made once and turned into a graph, then both jobs fill in the
 * distances from the same middle cell, taking turns. Before the ratio is reported, the two must
 * agree on every cell, so a quick but wrong wave can't pass.
 */
#include <gtest/gtest.h>

#include <boost/graph/compressed_sparse_row_graph.hpp>
#include <boost/graph/dijkstra_shortest_paths.hpp>

#include "bench/Figure.h"
#include "engine/core/Random.h"
#include "world/GameMap.h"
#include "world/paths/Wave.h"

namespace bench {
namespace {

using namespace kyv;

constexpr int kSide = 256;
// Column and row 128 are multiples of 16, so the target lies on a crossing of roads and is never
// blocked.
constexpr MapCell kTarget{kSide / 2, kSide / 2};
constexpr int kRuns = 200;

/// Grass with a grid of roads, strewn with fields and obstacles.
std::vector<MAPBLOCK> countryside() {
    // A fixed seed, so that the map and the digest of its distances repeat from one process to the
    // next.
    Random random(1);
    std::vector<MAPBLOCK> blocks(kSide * kSide);
    for (int index = 0; index < kSide * kSide; ++index) {
        MAPBLOCK& block = blocks[index];
        block.roadType = index % kSide % 16 == 0 || index / kSide % 16 == 0;
        // The draw is made for road cells too, so each cell uses up one number. Off the roads, 0
        // to 14 gives a blocked tree, 15 to 29 a field that can be crossed, and the rest stays as
        // it was.
        if (const int draw = random.below(100); !block.hasRoad() && draw < 30) {
            block.blocked = draw < 15;
            block.tileType = block.blocked ? TileType::Tree : TileType::Farmland;
        }
    }
    return blocks;
}

struct Step {
    int cost = 0;
};
/// The library's fastest form of graph. Building it is not measured.
using Graph = boost::compressed_sparse_row_graph<boost::directedS, boost::no_property, Step, boost::no_property,
                                                 std::uint32_t, std::uint32_t>;

// An edge costs what the cell it enters costs. Blocked cells get no edges into them, so they are
// never reached, though edges lead out of them. The outer loop goes up by source cell, which is
// the order that `edges_are_sorted` promises.
Graph graphOf(const GameMap& map) {
    std::vector<std::pair<std::uint32_t, std::uint32_t>> edges;
    std::vector<Step> steps;
    for (int index = 0; index < kSide * kSide; ++index) {
        for (const MapCell step : {MapCell{0, -1}, MapCell{0, 1}, MapCell{-1, 0}, MapCell{1, 0}}) {
            const MAPBLOCK* next = map.getMapBlock(index % kSide + step.col, index / kSide + step.row);
            if (next && !next->blocked) {
                edges.emplace_back(index, index + step.row * kSide + step.col);
                steps.push_back({stepCost(*next)});
            }
        }
    }
    return {boost::edges_are_sorted, edges.begin(), edges.end(), steps.begin(), kSide * kSide};
}

TEST(WorldFigure, path) {
    const Ref<GameMap> map = GameMap::create();
    map->setGridSize(kSide, kSide);
    map->setBlocks(countryside());
    const Graph graph = graphOf(*map);
    std::vector<int> distances(kSide * kSide);

    const Pair millis = fastestMillis(
        kRuns,
        [&] {
            // Drops the last run's heat, so that each run does the whole work again.
            map->clearHeat(kPlayerPathfindingId);
            map->generateHeatMap(kPlayerPathfindingId, kTarget.col, kTarget.row, 0, -1, true, false, false, -1, -1, -1,
                                 false);
        },
        [&] {
            // `distance_inf` gives unreached cells `kNoPath`, which the comparison below expects
            // of the heat map as well. `distances` is allocated outside the job and filled anew by
            // each call.
            boost::dijkstra_shortest_paths(graph, kTarget.row * kSide + kTarget.col,
                                           boost::weight_map(boost::get(&Step::cost, graph))
                                               .distance_map(boost::make_iterator_property_map(
                                                   distances.begin(), boost::get(boost::vertex_index, graph)))
                                               .distance_inf(kNoPath));
        });
    std::string results;
    for (int index = 0; index < kSide * kSide; ++index) {
        ASSERT_EQ(map->getHeatValue(kPlayerPathfindingId, index % kSide, index / kSide), distances[index]) << index;
        fmt::format_to(std::back_inserter(results), "{}\n", distances[index]);
    }
    digest("path", results);
    // Dijkstra's time is on top, so higher is better: 8 ms against 2 ms gives 4, which just
    // passes.
    report("path", millis.second / millis.first, Bound::AtLeast, 4, "x",
           fmt::format("{:.2f} ms for the wave, {:.2f} ms for Dijkstra, the fastest of {} runs of each", millis.first,
                       millis.second, kRuns));
}

}  // namespace
}  // namespace bench
