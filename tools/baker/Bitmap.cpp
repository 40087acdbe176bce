/*
 * Trims, cuts and pastes pictures of 32-bit pixels and writes them as PNG. A pixel has alpha in
 * its top byte, then red, green and blue, already multiplied by alpha. `inkBox` gives a box that
 * `cut` can take, `pasteExtruded` sets a picture into a larger one, and `toPng` divides the alpha
 * out again, because PNG stores plain colours.
 */
#include "tools/baker/Bitmap.h"

#include <algorithm>

#include <zlib.h>

namespace baker {
namespace {

void appendBigEndian(std::string& out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) {
        out += static_cast<char>(value >> shift);
    }
}

// The text must begin with the four letters of the type. The length leaves them out, but the
// checksum covers them.
void appendChunk(std::string& png, const std::string& typeAndData) {
    appendBigEndian(png, typeAndData.size() - 4);
    png += typeAndData;
    appendBigEndian(png, crc32(0, reinterpret_cast<const Bytef*>(typeAndData.data()), typeAndData.size()));
}

}  // namespace

Box Bitmap::inkBox() const {
    int left = width, right = -1, top = height, bottom = -1;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (at(x, y) >> 24) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = y;
            }
        }
    }
    // A blank picture gets one pixel at its middle, so a cut is never empty.
    return right < 0 ? Box{width / 2, height / 2, 1, 1} : Box{left, top, right - left + 1, bottom - top + 1};
}

Bitmap Bitmap::cut(const Box& box) const {
    Bitmap part(box.width, box.height);
    for (int y = 0; y < box.height; ++y) {
        std::copy_n(&pixels[static_cast<std::size_t>(box.y + y) * width + box.x], box.width, &part.at(0, y));
    }
    return part;
}

// Repeats the outermost pixels once around the picture, so that smoothing at its edge meets its
// own colours. It writes from x - 1 and y - 1, so there must be room for that border on every
// side.
void Bitmap::pasteExtruded(const Bitmap& picture, int x, int y) {
    for (int row = -1; row <= picture.height; ++row) {
        for (int column = -1; column <= picture.width; ++column) {
            at(x + column, y + row) =
                picture.at(std::clamp(column, 0, picture.width - 1), std::clamp(row, 0, picture.height - 1));
        }
    }
}

std::string Bitmap::toPng() const {
    // No row filter and light compression: flat art packs well as it is, and such files are the quickest to load.
    std::vector<Bytef> rows((static_cast<std::size_t>(width) * 4 + 1) * height);
    Bytef* out = rows.data();
    for (int y = 0; y < height; ++y) {
        *out++ = 0;
        for (int x = 0; x < width; ++x) {
            const std::uint32_t pixel = at(x, y);
            const std::uint32_t alpha = pixel >> 24;
            for (int shift = 16; shift >= 0; shift -= 8) {
                // Rounds to the nearest: 64 at alpha 128 gives (16320 + 64) / 128 = 128. An alpha
                // of 0 must not be divided by, and 255 changes nothing.
                const std::uint32_t value = (pixel >> shift) & 255;
                *out++ = alpha == 0 || alpha == 255 ? value : std::min(255U, (value * 255 + alpha / 2) / alpha);
            }
            *out++ = alpha;
        }
    }
    // Room for the worst case; compress2 then sets the true size, to which the chunk is cut down.
    uLongf size = compressBound(rows.size());
    std::string data = "IDAT" + std::string(size, '\0');
    compress2(reinterpret_cast<Bytef*>(data.data() + 4), &size, rows.data(), rows.size(), 2);
    data.resize(4 + size);

    std::string header = "IHDR";
    appendBigEndian(header, width);
    appendBigEndian(header, height);
    header.append({8, 6, 0, 0, 0});  // 8 bits a channel, RGBA

    std::string png = "\x89PNG\r\n\x1a\n";
    appendChunk(png, header);
    appendChunk(png, data);
    appendChunk(png, "IEND");
    return png;
}

}  // namespace baker
