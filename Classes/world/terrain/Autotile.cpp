#include "world/terrain/Autotile.h"

#include <algorithm>

#include <fmt/format.h>

namespace kyv {
namespace {

enum : int { kUpLeft = 1, kUp = 2, kUpRight = 4, kLeft = 8, kRight = 16, kDownLeft = 32, kDown = 64, kDownRight = 128 };

constexpr std::array wangOverlay{2, 8, 16, 64, 10, 18, 72, 80, 26, 74, 82, 88, 27, 30, 75, 86, 106, 120, 210, 216};
/// The base layer also has overlays on its four outer corners.
constexpr std::array wangOverlayBaseOnly{11, 22, 104, 208};

}  // namespace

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

bool hasOverlay(int reducedMask, bool base) {
    return reducedMask != kFullMask && (std::ranges::count(wangOverlay, reducedMask) > 0 ||
                                        (base && std::ranges::count(wangOverlayBaseOnly, reducedMask) > 0));
}

std::string tileFrameName(std::string_view ground, bool base, int reducedMask, int variant) {
    if (reducedMask != kFullMask) {
        return fmt::format("{}_{}", ground, reducedMask);
    }
    return base ? fmt::format("land_{}", variant) : fmt::format("{}_255_{}", ground, variant);
}

std::string overlayFrameName(std::string_view ground, int reducedMask) {
    return fmt::format("{}_overlay_{}", ground, reducedMask);
}

std::string waterFrameName(int variant) { return fmt::format("water_{}", variant); }

}  // namespace kyv
