#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <vector>

#include "server/rules/world/World.h"

namespace server {

/// What the tables say about a seed or sapling.
struct Species {
    /// A crop that bears again has one stage more than its table says.
    int lastStage() const { return static_cast<int>(thresholds.size()); }
    /// The growth with which a stage begins, in milliseconds.
    std::int64_t growthAt(int stage) const { return stage > 0 ? thresholds.at(stage - 1) : 0; }
    /// The axe power that a tree takes at that stage.
    int hardnessAt(int stage) const { return stage == lastStage() ? hardness : 0; }

    std::set<int> seasons;
    /// Item ids by season.
    std::map<int, std::vector<int>> yields;
    /// The growth that ends each stage.
    std::vector<std::int64_t> thresholds;
    /// From one harvest to the next; 0 for a plant that bears once.
    std::int64_t regrowth = 0;
    int cardExp = 0;

    // Flowers
    int beauty = 0;
    std::set<Ground> grounds;

    // Trees; hit points are by stage.
    int wood = 0;
    int hardness = 0;
    std::vector<int> hp;
    std::vector<int> stumpHp;
};

/// An item that is no plant refuses the request.
const Species& speciesOf(const Request& request, int itemId);

/// A plant that starts to count now. Stage -1 is the last.
Plant newPlant(const Request& request, int itemId, Cell cell, int stage = 0);

/// The record of a tree or flower, but for its id and cell.
Json describePlant(const Request& request, const Plant& plant);

/// The plant of that map as it is now.
Plant grown(Request& request, int mapId, Plant plant);

/// Brings the map's crops, flowers and trees up to now. Call it before judging by a stage, and before a change to what
/// waters crops.
MapState& growPlants(Request& request, int mapId);

}  // namespace server
