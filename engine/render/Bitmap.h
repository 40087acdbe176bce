#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "engine/core/Geometry.h"

namespace engine {

/// Pixels in memory, row by row from the top.
class Bitmap {
public:
    Bitmap() = default;
    Bitmap(int width, int height, Color fill = kTransparent);
    /// What the header of a PNG says. Nothing when there is none, or the picture is too large for a texture.
    static std::optional<Size> pngSize(std::string_view bytes);
    /// Nothing when the bytes are not a PNG.
    static std::optional<Bitmap> decode(std::string_view bytes);
    /// A strip of decoded rows: the index of its top row, its number of rows, and their pixels row by row, which the
    /// receiver may change.
    using Strip = std::function<void(int top, int rows, std::span<Color> pixels)>;
    /// Decodes a PNG a strip of at most `rowsPerStrip` rows at a time, from the top, so that a large picture need not
    /// be held whole beside its copy in the driver. False when the bytes are not a PNG or are damaged; the strips
    /// handed on by then stay handed on.
    static bool decodeRows(std::string_view bytes, int rowsPerStrip, const Strip& strip);

    int width() const { return width_; }
    int height() const { return height_; }
    bool empty() const { return pixels_.empty(); }
    Color& at(int x, int y) { return pixels_[static_cast<std::size_t>(y) * width_ + x]; }
    Color at(int x, int y) const { return pixels_[static_cast<std::size_t>(y) * width_ + x]; }
    std::vector<Color>& pixels() { return pixels_; }
    const std::vector<Color>& pixels() const { return pixels_; }

    bool savePng(const std::filesystem::path& file) const;

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<Color> pixels_;
};

}  // namespace engine
