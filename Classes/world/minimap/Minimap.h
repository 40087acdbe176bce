#pragma once

#include "engine/scene/Layers.h"
#include "foundation/Common.h"

namespace kyv {

class GameMap;

/// The overview picture of one map as it is now, centred on the node's origin. It is never updated: make a new one.
/// Main thread.
class Minimap : public Layer {
public:
    /// Before the node's own scale.
    static constexpr int kPixelsPerCell = 16;

    /// Null when the map is not loaded.
    static Ref<Minimap> create(int mapId);
    explicit Minimap(const GameMap& map);

    const int mapId;
    const int mapWidth;  ///< In cells.
    const int mapHeight;
};

}  // namespace kyv
