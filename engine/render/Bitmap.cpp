/*
 * Reads PNG files into pixels and writes them. Decoding takes the size from the header first, then
 * either inflates the rows here, one at a time, or leaves other kinds to stb, which holds the
 * whole image. Both ways hand the pixels on in strips from the top down, and `decode` copies those
 * strips into one bitmap. Writing produces the kind that is decoded here. A decode that fails may
 * already have handed on some strips, so they count only when it returns true.
 */
#include "engine/render/Bitmap.h"

#include <stb_image.h>
#include <zlib.h>

#include <cstdlib>
#include <cstring>

#include "engine/io/Files.h"
#include "engine/render/Texture.h"

namespace engine {
namespace {

constexpr std::size_t kSignatureLength = 8;
// Four bytes of length, four of name and four of checksum; the length counts none of them.
constexpr std::size_t kChunkFrame = 12;

std::uint32_t bigEndian(std::string_view bytes, std::size_t at) {
    std::uint32_t value = 0;
    // `unsigned char` keeps bytes from 0x80 up positive, or their sign would spill into the higher
    // bits. The bytes 00 00 01 2c give 300.
    for (const unsigned char byte : bytes.substr(at, 4)) {
        value = value << 8 | byte;
    }
    return value;
}

/// A PNG that is decoded here, as the baker writes them: eight bits a channel, RGB or RGBA, not interlaced, with no
/// transparent colour. Its compressed data lies in `parts`, in order.
struct PlainPng {
    int width = 0;
    int height = 0;
    int channels = 0;
    std::vector<std::string_view> parts;
};

/// Whether each chunk up to the end lies within the bytes. stb takes a chunk's length at its word and makes room for
/// the whole of its data before it reads any: a file of a few bytes could have it ask for gigabytes.
bool chunksFit(std::string_view bytes) {
    for (std::size_t at = kSignatureLength; at + kChunkFrame <= bytes.size();) {
        const std::size_t length = bigEndian(bytes, at);
        // Written as a subtraction, which the loop's condition keeps from going below zero. With
        // 57 bytes and a chunk at 33, 12 bytes of data still fit and 13 do not.
        if (length > bytes.size() - at - kChunkFrame) {
            return false;
        }
        if (bytes.substr(at + 4, 4) == "IEND") {
            return true;
        }
        at += kChunkFrame + length;
    }
    return true;
}

/// Nothing for any other PNG, which stb decodes whole, and for bytes whose chunks run past their end.
std::optional<PlainPng> plainPng(std::string_view bytes, Size size) {
    // The signature, then the header chunk's length, name, width and height: 8 + 16 = 24. The
    // colour type is at 25, and the bytes at 26 to 28, for compression, filter method and
    // interlacing, must be 0.
    constexpr std::size_t kDepthAt = kSignatureLength + 16;
    if (bytes.size() < kDepthAt + 5 || bytes[kDepthAt] != 8 || bytes[kDepthAt + 2] != 0 || bytes[kDepthAt + 3] != 0 ||
        bytes[kDepthAt + 4] != 0) {
        return std::nullopt;
    }
    constexpr char kRgb = 2;
    constexpr char kRgba = 6;
    const char type = bytes[kDepthAt + 1];
    if (type != kRgb && type != kRgba) {
        return std::nullopt;
    }
    PlainPng png{static_cast<int>(size.width), static_cast<int>(size.height), type == kRgba ? 4 : 3, {}};
    for (std::size_t at = kSignatureLength; at + kChunkFrame <= bytes.size();) {
        const std::size_t length = bigEndian(bytes, at);
        if (length > bytes.size() - at - kChunkFrame) {
            return std::nullopt;
        }
        const std::string_view name = bytes.substr(at + 4, 4);
        // tRNS gives transparency outside the pixels, and CgBI marks a non-standard variant, so
        // both are left to stb. The search for them runs on to IEND.
        if (name == "tRNS" || name == "CgBI") {
            return std::nullopt;
        }
        if (name == "IDAT") {
            // A view, not a copy: the file's bytes must outlive the result.
            png.parts.push_back(bytes.substr(at + 8, length));
        }
        if (name == "IEND") {
            break;
        }
        at += kChunkFrame + length;
    }
    return png.parts.empty() ? std::nullopt : std::optional(std::move(png));
}

// Picks the neighbour nearest to left + up - upLeft; on a tie left wins over up, and up over
// upLeft. For 50, 60 and 55 the guess is 55, at distances 5, 5 and 0, so the answer is 55.
int paeth(int left, int up, int upLeft) {
    const int guess = left + up - upLeft;
    const int toLeft = std::abs(guess - left);
    const int toUp = std::abs(guess - up);
    const int toUpLeft = std::abs(guess - upLeft);
    return toLeft <= toUp && toLeft <= toUpLeft ? left : toUp <= toUpLeft ? up : upLeft;
}

/// Undoes a row's filter in place, against the row above (zeros above the first). False for an unknown filter.
bool unfilter(unsigned filter, std::span<std::uint8_t> row, std::span<const std::uint8_t> above, int channels) {
    const auto step = static_cast<std::size_t>(channels);
    // Reads bytes that are already restored, which is why the rows are walked from left to right.
    // A step is one pixel, so red is predicted from red.
    const auto left = [&](std::size_t i) -> int { return i >= step ? row[i - step] : 0; };
    const auto upLeft = [&](std::size_t i) -> int { return i >= step ? above[i - step] : 0; };
    const auto add = [&](std::size_t i, int predicted) { row[i] = static_cast<std::uint8_t>(row[i] + predicted); };
    enum Filter : unsigned { None, Sub, Up, Average, Paeth };
    switch (filter) {
        case None: return true;
        case Sub:
            for (std::size_t i = step; i < row.size(); ++i) {
                add(i, row[i - step]);
            }
            return true;
        case Up:
            for (std::size_t i = 0; i < row.size(); ++i) {
                add(i, above[i]);
            }
            return true;
        case Average:
            for (std::size_t i = 0; i < row.size(); ++i) {
                // The sum is an int and does not wrap: 200 and 100 give 150.
                add(i, (left(i) + above[i]) / 2);
            }
            return true;
        case Paeth:
            for (std::size_t i = 0; i < row.size(); ++i) {
                add(i, paeth(left(i), above[i], upLeft(i)));
            }
            return true;
        default: return false;
    }
}

/// Inflates the rows of a plain PNG one at a time, so that only a row and a strip are held.
bool decodePlain(const PlainPng& png, int rowsPerStrip, const Bitmap::Strip& strip) {
    z_stream stream{};
    if (inflateInit(&stream) != Z_OK) {
        return false;
    }
    const std::unique_ptr<z_stream, decltype(&inflateEnd)> ending(&stream, inflateEnd);
    const auto width = static_cast<std::size_t>(png.width);
    const std::size_t stride = width * png.channels;
    std::vector<std::uint8_t> filtered(stride + 1);
    std::vector<std::uint8_t> above(stride);
    std::vector<Color> pixels(width * rowsPerStrip);
    std::size_t part = 0;
    const auto inflateRow = [&] {
        stream.next_out = filtered.data();
        stream.avail_out = static_cast<uInt>(filtered.size());
        while (stream.avail_out > 0) {
            // The parts form one zlib stream cut at arbitrary places, so a row may need several,
            // and input left over from one row serves the next. An empty part is just passed over.
            if (stream.avail_in == 0) {
                if (part == png.parts.size()) {
                    return false;
                }
                // zlib only reads its input.
                stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(png.parts[part].data()));
                stream.avail_in = static_cast<uInt>(png.parts[part++].size());
                continue;
            }
            const int result = inflate(&stream, Z_NO_FLUSH);
            // The end of the stream is fine only if the row is full by then; otherwise pixels are
            // missing.
            if (result != Z_OK && (result != Z_STREAM_END || stream.avail_out > 0)) {
                return false;
            }
        }
        return true;
    };
    for (int top = 0; top < png.height; top += rowsPerStrip) {
        const int rows = std::min(rowsPerStrip, png.height - top);
        for (int row = 0; row < rows; ++row) {
            const std::span<std::uint8_t> bytes = std::span(filtered).subspan(1);
            if (!inflateRow() || !unfilter(filtered[0], bytes, above, png.channels)) {
                return false;
            }
            Color* const target = pixels.data() + row * width;
            if (png.channels == 4) {
                std::memcpy(target, bytes.data(), stride);
            } else {
                for (std::size_t x = 0; x < width; ++x) {
                    target[x] = Color(bytes[3 * x], bytes[3 * x + 1], bytes[3 * x + 2]);
                }
            }
            // Kept after unfiltering, because the next row is predicted from restored bytes.
            std::ranges::copy(bytes, above.begin());
        }
        // `pixels` is reused for the next strip, so the receiver must take what it needs during
        // the call. At 40 rows and 16 a strip, the strips start at 0, 16 and 32, the last with 8
        // rows.
        strip(top, rows, std::span(pixels).first(rows * width));
    }
    return true;
}

}  // namespace

Bitmap::Bitmap(int width, int height, Color fill)
    : width_(width), height_(height), pixels_(static_cast<std::size_t>(width) * height, fill) {}

// Looks only at the first 24 bytes. A side above the texture limit counts as 0 and so makes the
// whole result empty, which keeps a header from asking for a huge buffer before any pixel is read.
std::optional<Size> Bitmap::pngSize(std::string_view bytes) {
    constexpr std::size_t kWidthAt = 16;
    if (bytes.size() < kWidthAt + 8 || !bytes.starts_with("\x89PNG\r\n\x1a\n") || bytes.substr(12, 4) != "IHDR") {
        return std::nullopt;
    }
    const auto side = [&](std::size_t at) {
        const std::uint32_t value = bigEndian(bytes, at);
        return value <= Texture::kMaxSide ? value : 0;
    };
    const Size size{side(kWidthAt), side(kWidthAt + 4)};
    return size.width > 0 && size.height > 0 ? std::optional(size) : std::nullopt;
}

std::optional<Bitmap> Bitmap::decode(std::string_view bytes) {
    const std::optional<Size> size = pngSize(bytes);
    if (!size) {
        return std::nullopt;
    }
    constexpr int kRowsPerStrip = 16;
    Bitmap bitmap(static_cast<int>(size->width), static_cast<int>(size->height));
    const auto copy = [&](int top, int, std::span<Color> pixels) {
        std::ranges::copy(pixels, bitmap.pixels_.begin() + static_cast<std::ptrdiff_t>(top) * bitmap.width_);
    };
    return decodeRows(bytes, kRowsPerStrip, copy) ? std::optional(std::move(bitmap)) : std::nullopt;
}

bool Bitmap::decodeRows(std::string_view bytes, int rowsPerStrip, const Strip& strip) {
    const std::optional<Size> size = pngSize(bytes);
    if (!size || rowsPerStrip < 1) {
        return false;
    }
    rowsPerStrip = std::min(rowsPerStrip, static_cast<int>(size->height));
    if (const std::optional<PlainPng> png = plainPng(bytes, *size)) {
        return decodePlain(*png, rowsPerStrip, strip);
    }
    // Files with overrunning chunks also come here, since `plainPng` gives nothing for them, and
    // are refused before stb sees them.
    if (!chunksFit(bytes)) {
        return false;
    }
    int width = 0;
    int height = 0;
    int channels = 0;
    // The last argument asks stb for four channels whatever the file has, so its output can be
    // viewed as `Color`; `channels` gets the file's own count and is not used.
    stbi_uc* const decoded = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()),
                                                   static_cast<int>(bytes.size()), &width, &height, &channels, 4);
    const std::unique_ptr<stbi_uc, decltype(&stbi_image_free)> freeing(decoded, stbi_image_free);
    if (!decoded || width != static_cast<int>(size->width) || height != static_cast<int>(size->height)) {
        return false;
    }
    const std::span pixels(reinterpret_cast<Color*>(decoded), static_cast<std::size_t>(width) * height);
    for (int top = 0; top < height; top += rowsPerStrip) {
        const int rows = std::min(rowsPerStrip, height - top);
        strip(top, rows, pixels.subspan(static_cast<std::size_t>(top) * width, static_cast<std::size_t>(rows) * width));
    }
    return true;
}

namespace {

void appendBigEndian(std::string& bytes, std::uint32_t value) {
    // Highest byte first: 800 becomes the hex bytes 00 00 03 20.
    for (int shift = 24; shift >= 0; shift -= 8) {
        bytes += static_cast<char>(value >> shift & 0xff);
    }
}

/// Its length, its name, its data and the checksum of name and data.
void appendChunk(std::string& png, std::string_view name, std::string_view data) {
    appendBigEndian(png, static_cast<std::uint32_t>(data.size()));
    png += name;
    png += data;
    // The second call goes on from the first one's sum, so name and data count as one run; the
    // length is left out of it.
    uLong sum = crc32(0, reinterpret_cast<const Bytef*>(name.data()), static_cast<uInt>(name.size()));
    sum = crc32(sum, reinterpret_cast<const Bytef*>(data.data()), static_cast<uInt>(data.size()));
    appendBigEndian(png, static_cast<std::uint32_t>(sum));
}

}  // namespace

// Every row is stored as it differs from the row above, and packed for speed: a screen packs about as small as by
// trying each filter on each row and packing harder, in a fifth of the time or less, which snapshots spend by the
// hundred.
bool Bitmap::savePng(const std::filesystem::path& file) const {
    static_assert(sizeof(Color) == 4);
    if (empty()) {
        return false;
    }
    constexpr char kUp = 2;
    const std::size_t stride = static_cast<std::size_t>(width_) * sizeof(Color);
    const auto* const pixels = reinterpret_cast<const std::uint8_t*>(pixels_.data());
    // A filter byte and the pixels for each row: a 2 by 2 image takes 2 * (8 + 1) = 18 bytes.
    std::string rows(static_cast<std::size_t>(height_) * (stride + 1), '\0');
    for (std::size_t y = 0; y < static_cast<std::size_t>(height_); ++y) {
        char* const out = rows.data() + y * (stride + 1);
        const std::uint8_t* const row = pixels + y * stride;
        out[0] = kUp;
        if (y == 0) {
            std::memcpy(out + 1, row, stride);
            continue;
        }
        const std::uint8_t* const above = row - stride;
        for (std::size_t i = 0; i < stride; ++i) {
            // Wraps at 256, as the addition in `unfilter` does: 3 - 250 is stored as 9, and 9 +
            // 250 comes back as 3.
            out[i + 1] = static_cast<char>(row[i] - above[i]);
        }
    }
    // zlib's upper bound for the packed size, so the buffer cannot be too small. `compress2`
    // replaces it with the true length, to which the string is then cut.
    uLongf packedSize = compressBound(static_cast<uLong>(rows.size()));
    std::string packed(packedSize, '\0');
    if (compress2(reinterpret_cast<Bytef*>(packed.data()), &packedSize, reinterpret_cast<const Bytef*>(rows.data()),
                  static_cast<uLong>(rows.size()), Z_BEST_SPEED) != Z_OK) {
        return false;
    }
    packed.resize(packedSize);

    // Eight bits a channel, RGBA, not interlaced.
    std::string header;
    appendBigEndian(header, static_cast<std::uint32_t>(width_));
    appendBigEndian(header, static_cast<std::uint32_t>(height_));
    header += std::string_view("\x08\x06\x00\x00\x00", 5);
    std::string png("\x89PNG\r\n\x1a\n", kSignatureLength);
    appendChunk(png, "IHDR", header);
    appendChunk(png, "IDAT", packed);
    appendChunk(png, "IEND", "");
    return files::writeAtomically(file, png);
}

}  // namespace engine
