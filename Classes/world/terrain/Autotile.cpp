/*
 * Turns a mask of like neighbours into the name of a picture. A caller reduces the mask with
 * `reduceMask` first, since the overlay test and the names expect a mask without loose corners.
 */
#include "world/terrain/Autotile.h"

#include <algorithm>
#include <string>

namespace kyv {
namespace {

enum : int { kUpLeft = 1, kUp = 2, kUpRight = 4, kLeft = 8, kRight = 16, kDownLeft = 32, kDown = 64, kDownRight = 128 };

constexpr std::array wangOverlay{2, 8, 16, 64, 10, 18, 72, 80, 26, 74, 82, 88, 27, 30, 75, 86, 106, 120, 210, 216};
/// The base layer also has overlays on its four outer corners.
constexpr std::array wangOverlayBaseOnly{11, 22, 104, 208};

/// "stem_number", made without a formatter: a map's ground names a few hundred pictures.
std::string numbered(std::string_view stem, int number) {
    std::string name;
    name.reserve(stem.size() + 5);
    name += stem;
    name += '_';
    name += std::to_string(number);
    return name;
}

}  // namespace

// Edges are only read and corners only cleared, so the order of the four calls does not matter.
// Mask 7, the whole row above, becomes 2: without left and right, both corners go.
int reduceMask(int mask) {
    const auto needs = [&mask](int edge, int corners) {
        if (!(mask & edge)) {
            mask &= ~corners;
        }
    };
    needs(kUp, kUpLeft | kUpRight);
    needs(kDown, kDownLeft | kDownRight);
    needs(kLeft, kUpLeft | kDownLeft);
    needs(kRight, kUpRight | kDownRight);
    return mask;
}

// Mask 11, made of up-left, up and left, has an overlay on the base and none elsewhere.
bool hasOverlay(int reducedMask, bool base) {
    return reducedMask != kFullMask && (std::ranges::count(wangOverlay, reducedMask) > 0 ||
                                        (base && std::ranges::count(wangOverlayBaseOnly, reducedMask) > 0));
}

std::string tileFrameName(std::string_view ground, bool base, int reducedMask, int variant) {
    if (reducedMask != kFullMask) {
        return numbered(ground, reducedMask);
    }
    // Only a whole cell varies by position: "farm" with variant 8 gives "farm_255_8", the base
    // "land_8".
    return base ? numbered("land", variant) : numbered(numbered(ground, kFullMask), variant);
}

std::string overlayFrameName(std::string_view ground, int reducedMask) {
    return numbered(std::string(ground) + "_overlay", reducedMask);
}

std::string waterFrameName(int variant) { return numbered("water", variant); }

}  // namespace kyv
