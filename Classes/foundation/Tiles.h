#pragma once

namespace kyv {

/// The side of a map cell in pixels. Map y grows downward, so a map position (x, y) is drawn at (x, -y).
inline constexpr int kTileSize = 128;

/// Where something faces on a map. `Up` is towards lower rows.
enum class Direction : int { Up = 0, Right = 1, Down = 2, Left = 3 };

/// The camera mask of everything that scrolls with the map.
inline constexpr unsigned short kWorldCameraMask = 2;

inline constexpr int kHomeFarmMapId = 5;
inline constexpr int kFirstHomeMapId = 101;
inline constexpr int kTeamHomeMapId = 131;
inline constexpr int kMineEntranceMapId = 132;
inline constexpr int kFirstMineLayerMapId = 133;
/// Maps from this id on are interiors made from a template, one for each building.
inline constexpr int kFirstFlexibleMapId = 20001;

/// Whether the map lies under the open sky.
constexpr bool hasWeather(int mapId) { return mapId < 100; }
/// Whether the HUD's mini-map shows this map itself, and not the one around it.
constexpr bool hasOwnMiniMap(int mapId) { return mapId >= 5 && mapId <= 17; }

}  // namespace kyv
