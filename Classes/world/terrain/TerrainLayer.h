#pragma once

namespace kyv {

/// The drawn layers of the ground, from the bottom up. Each main layer is followed by its overlay.
enum class TerrainLayer { Base, BaseOverlay, Terrain, TerrainOverlay, Farm, FarmOverlay, Road, RoadOverlay };

inline constexpr int kTerrainLayerCount = 8;

constexpr TerrainLayer overlayOf(TerrainLayer layer) { return static_cast<TerrainLayer>(static_cast<int>(layer) + 1); }

}  // namespace kyv
