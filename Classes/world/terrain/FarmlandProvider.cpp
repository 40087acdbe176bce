/*
 * Finds a farmland frame by walking a table of links, from the frame without neighbours to the one
 * that has taken in all the neighbours that fit. `getFarmlandFrame` puts the number it reaches
 * into a frame name and looks that up.
 */
#include "world/terrain/FarmlandProvider.h"

namespace kyv {
namespace {

/// One more neighbour turns frame `from` into frame `to`.
struct Link {
    int from;
    int neighbour;
    int to;
};

constexpr Link kLinks[] = {
    {1, 2, 2},   {1, 4, 3},   {1, 6, 5},   {1, 8, 4},   {2, 4, 11},  {2, 6, 10},  {2, 8, 7},   {3, 2, 11},  {3, 6, 6},
    {3, 8, 8},   {4, 2, 7},   {4, 4, 8},   {4, 6, 9},   {5, 2, 10},  {5, 4, 6},   {5, 8, 9},   {6, 2, 14},  {6, 8, 12},
    {7, 4, 15},  {7, 6, 13},  {8, 2, 15},  {8, 6, 12},  {8, 7, 16},  {9, 2, 13},  {9, 4, 12},  {9, 9, 17},  {10, 3, 19},
    {10, 4, 14}, {10, 8, 13}, {11, 1, 18}, {11, 6, 14}, {11, 8, 15}, {12, 2, 28}, {12, 7, 21}, {12, 9, 20}, {13, 3, 25},
    {13, 4, 28}, {13, 9, 24}, {14, 1, 22}, {14, 3, 23}, {14, 8, 28}, {15, 1, 26}, {15, 6, 28}, {15, 7, 27}, {16, 2, 21},
    {16, 6, 27}, {17, 2, 24}, {17, 4, 20}, {18, 6, 22}, {18, 8, 26}, {19, 4, 23}, {19, 8, 25}, {20, 2, 34}, {20, 7, 29},
    {21, 2, 33}, {21, 9, 29}, {22, 3, 31}, {22, 8, 36}, {23, 1, 31}, {23, 8, 35}, {24, 3, 30}, {24, 4, 34}, {25, 4, 35},
    {25, 9, 30}, {26, 6, 36}, {26, 7, 32}, {27, 1, 32}, {27, 6, 33}, {28, 1, 36}, {28, 3, 35}, {28, 7, 33}, {28, 9, 34},
    {29, 2, 39}, {30, 4, 40}, {31, 8, 37}, {32, 6, 38}, {33, 1, 38}, {33, 3, 42}, {33, 9, 39}, {34, 1, 41}, {34, 3, 40},
    {34, 7, 39}, {35, 1, 37}, {35, 7, 42}, {35, 9, 40}, {36, 3, 37}, {36, 7, 38}, {36, 9, 41}, {37, 7, 44}, {37, 9, 43},
    {38, 3, 44}, {38, 9, 45}, {39, 1, 45}, {39, 3, 46}, {40, 1, 43}, {40, 7, 46}, {41, 3, 43}, {41, 7, 45}, {42, 1, 44},
    {42, 9, 46}, {43, 7, 47}, {44, 9, 47}, {45, 3, 47}, {46, 1, 47},
};

/// 0 when the frame has no link for that neighbour.
int follow(int from, int neighbour) {
    for (const Link& link : kLinks) {
        if (link.from == from && link.neighbour == neighbour) {
            return link.to;
        }
    }
    return 0;
}

}  // namespace

FarmlandProvider* FarmlandProvider::getInstance() {
    static FarmlandProvider provider;
    return &provider;
}

// Starts at frame 1, which is also the answer for an empty list. With {7, 4, 8}, frame 1 has no
// link for 7, so 4 leads to 3; back at the start 7 still fails and 8 leads to 8; then 7 fits and
// gives 16. A corner whose two edges are not both there finds no link and is ignored.
int FarmlandProvider::getFarmlandNumber(std::vector<int> neighbours) {
    int number = 1;
    for (auto neighbour = neighbours.begin(); neighbour != neighbours.end();) {
        if (const int next = follow(number, *neighbour)) {
            // A corner that was passed over may fit now.
            number = next;
            // Erasing invalidates the iterator, so the scan restarts from `begin()`. Each restart
            // shortens the list, which is why the loop ends.
            neighbours.erase(neighbour);
            neighbour = neighbours.begin();
        } else {
            ++neighbour;
        }
    }
    return number;
}

Ref<SpriteFrame> FarmlandProvider::getFarmlandFrame(std::vector<int> neighbours) const {
    return frames::get(fmt::format("farm{}", getFarmlandNumber(std::move(neighbours))));
}

}  // namespace kyv
