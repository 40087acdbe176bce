#pragma once

namespace kyv {

/// One way onto a map. Portals come in pairs that name each other.
struct Portal {
    int id = 0;
    int mapId = 0;  ///< The map that it leads onto.
    int x = 0;      ///< Where one arrives there, in map pixels.
    int y = 0;
    int col = 0;  ///< The portal's own cell, filled in from the block grid.
    int row = 0;
    int linkedId = 0;
    bool flag = false;
};

}  // namespace kyv
