#pragma once

#include <vector>

#include "foundation/Common.h"
#include "world/MapBlock.h"

namespace engine {
class Node;
class ShapeNode;
namespace ui {
class Text;
}
}  // namespace engine

namespace kyv {

class GameMap;
struct DebugOverlays;

/// What a map draws over its view for developers. Its nodes leave the map with it. Main thread.
class DebugOverlay {
public:
    static bool isWanted(const DebugOverlays& flags);

    explicit DebugOverlay(GameMap& map);
    ~DebugOverlay();

    void redraw(const DebugOverlays& flags);

private:
    void drawBoundaries();
    void drawOccupant(MapCell cell);
    void drawFacilityRanges(MapCell cell);
    void drawGrid();
    void drawHeat(MapCell cell);

    GameMap& map_;
    Ref<ShapeNode> boundaries_;
    Ref<ShapeNode> cells_;
    Ref<ShapeNode> heatLines_;
    Ref<Node> heatLabels_;
    std::vector<Ref<ui::Text>> labels_;  ///< Used again in each frame.
    std::size_t labelsShown_ = 0;
};

}  // namespace kyv
