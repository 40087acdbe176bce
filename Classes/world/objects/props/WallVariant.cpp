/*
 * Turns a wall's surroundings into a picture number: the four neighbour bits pick a row of the
 * table, and the wall's kind and the groundless sides pick the column.
 */
#include "world/objects/props/WallVariant.h"

#include <array>

namespace kyv {
namespace {

struct Variants {
    int outdoor, room, roomVoidLeft, roomVoidRight;
};

// Down and right give 4 + 1 = 5, the row {5, 5, 24, 25}; reordering the rows or bits breaks this.
constexpr int kRight = 1, kLeft = 2, kDown = 4, kUp = 8;

/// By the sum of the neighbours' bits.
constexpr std::array<Variants, 16> kVariants = {{
    {18, 18, 18, 18},
    {15, 15, 15, 15},
    {17, 17, 17, 17},
    {0, 0, 0, 0},  // a horizontal run goes by column
    {14, 16, 41, 42},
    {5, 5, 24, 25},
    {6, 6, 26, 27},
    {12, 12, 36, 37},
    {14, 14, 22, 23},
    {7, 7, 28, 29},
    {8, 8, 30, 31},
    {10, 10, 32, 33},
    {3, 3, 20, 21},
    {11, 11, 34, 35},
    {13, 13, 38, 39},
    {9, 9, 9, 9},
}};

constexpr std::array<int, 4> kHorizontalRun = {2, 19, 40, 1};
constexpr int kVerticalPost = 4;

}  // namespace

int wallVariant(bool outdoor, int col, int row, const WallSurroundings& around) {
    const int mask = around.up * kUp + around.down * kDown + around.left * kLeft + around.right * kRight;
    if (mask == kLeft + kRight) {
        // The last two bits repeat the run every four columns: column 5 gives 1, picture 19.
        return kHorizontalRun[col & 3];
    }
    const Variants& variants = kVariants[mask];
    if (outdoor) {
        // Every third row of an outdoor vertical run shows the post.
        return mask == kUp + kDown && row % 3 == 0 ? kVerticalPost : variants.outdoor;
    }
    if (around.voidOnLeft == around.voidOnRight) {
        return variants.room;
    }
    return around.voidOnLeft > around.voidOnRight ? variants.roomVoidLeft : variants.roomVoidRight;
}

}  // namespace kyv
