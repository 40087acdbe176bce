#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace baker {

struct Box {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    auto operator<=>(const Box&) const = default;
};

/// Pixels as cairo keeps them: premultiplied ARGB, rows from the top.
struct Bitmap {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;

    Bitmap() = default;
    Bitmap(int width, int height) : width(width), height(height), pixels(static_cast<std::size_t>(width) * height) {}

    std::uint32_t& at(int x, int y) { return pixels[static_cast<std::size_t>(y) * width + x]; }
    std::uint32_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }

    /// Around everything that is not fully transparent; one pixel in the middle when nothing is.
    Box inkBox() const;
    Bitmap cut(const Box& box) const;
    /// Repeats the picture's outermost pixels once around it, so that filtering at its edge meets no neighbour.
    void pasteExtruded(const Bitmap& picture, int x, int y);
    /// RGBA, not premultiplied.
    std::string toPng() const;
};

}  // namespace baker
