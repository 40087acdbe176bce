#pragma once

#include <span>

#include "tools/baker/Bitmap.h"

namespace baker {

inline constexpr int kLargestPage = 4096;
/// Kept free on each side of a picture, for its repeated edge.
inline constexpr int kMargin = 1;

struct Slot {
    int page = 0;
    int x = 0;
    int y = 0;
};

struct Packing {
    std::vector<Box> pages;
    std::vector<Slot> slots;  ///< In the order of the sizes.
};

/// Places pictures of these sizes on as few and as small pages as it can. Each must fit a page with its margins.
Packing pack(std::span<const Box> sizes);

}  // namespace baker
