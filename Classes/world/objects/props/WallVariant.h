#pragma once

namespace kyv {

/// What stands around one wall segment.
struct WallSurroundings {
    bool up = false;
    bool down = false;
    bool left = false;
    bool right = false;
    int voidOnLeft = 0;  ///< Cells without ground among the three on that side.
    int voidOnRight = 0;
};

/// The number of the picture that joins a wall on the given cell to its neighbours.
int wallVariant(bool outdoor, int col, int row, const WallSurroundings& around);

}  // namespace kyv
