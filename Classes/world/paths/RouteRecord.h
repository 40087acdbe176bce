#pragma once

#include "world/MapBlock.h"

namespace kyv {

/// The arguments of one map's wave, as `GameMap::generateHeatMap` takes them.
struct WaveRequest {
    MapCell cell;
    int startDistance = 0;
    int fromMapId = -1;
    bool diag = false;
    bool allMaps = false;
    bool stopAtStart = false;
    int startMapId = -1;
    MapCell start{-1, -1};
    bool noRoadCost = false;
};

/// The best way into the avatar's map that its search across maps has found. Only that search touches it.
struct RouteRecord {
    // Set by the avatar before it searches.
    int routeSearchMapId = -1;
    MapCell routeSearchCell;
    bool routeReplaying = false;  ///< The best wave is being run again, so nothing is recorded.

    // Set by the waves.
    bool routeFound = false;
    int routeBestHeat = 0;
    int routeBestMapId = -1;
    WaveRequest routeBestWave;
};

}  // namespace kyv
