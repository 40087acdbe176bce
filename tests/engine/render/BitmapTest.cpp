/*
 * Decodes and saves PNGs and holds the results against stb and zlib, which read the same bytes on
 * their own. Good pictures come from a repeatable byte pattern that stb encodes with a chosen row
 * filter; most damaged ones are put together by hand, chunk by chunk. Decoding whole and decoding
 * in strips get the same input and have to agree on the pixels or on refusing it. Saved files are
 * read back and walked through chunk by chunk.
 */
#include <gtest/gtest.h>
#include <stb_image.h>
#include <stb_image_write.h>
#include <zlib.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/render/Bitmap.h"
#include "engine/render/Texture.h"
#include "tests/support/Folders.h"

namespace {

using namespace engine;

/// Channels that vary along and across rows, so that every filter has something to predict.
std::vector<std::uint8_t> pattern(int width, int height, int channels) {
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(width) * height * channels);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        // The sum is cut to a byte, so it wraps at 256. With 37 pixels of 4 channels a row has 148
        // bytes, and byte 148, the first of row 1, is 1036 % 251 + 13 = 45.
        bytes[i] = static_cast<std::uint8_t>(i * 7 % 251 + (i / (width * channels)) * 13);
    }
    return bytes;
}

std::string encode(int width, int height, int channels, int filter) {
    const std::vector<std::uint8_t> pixels = pattern(width, height, channels);
    // The filter is a global of stb's writer, so it is put back to -1, stb's own choice row by
    // row, before returning; otherwise later encodes in the process would keep it.
    stbi_write_force_png_filter = filter;
    std::string png;
    stbi_write_png_to_func(
        [](void* target, void* data, int size) {
            static_cast<std::string*>(target)->append(static_cast<const char*>(data), static_cast<std::size_t>(size));
        },
        &png, width, height, channels, pixels.data(), 0);
    stbi_write_force_png_filter = -1;
    return png;
}

std::vector<Color> decodedByStb(const std::string& png) {
    int width = 0;
    int height = 0;
    int channels = 0;
    // Asking for 4 channels makes stb widen grey and RGB to RGBA with full alpha, which gives the
    // bytes the layout that the copy into Color needs.
    stbi_uc* pixels = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(png.data()), static_cast<int>(png.size()),
                                            &width, &height, &channels, 4);
    std::vector<Color> colors(static_cast<std::size_t>(width) * height);
    std::memcpy(colors.data(), pixels, colors.size() * sizeof(Color));
    stbi_image_free(pixels);
    return colors;
}

TEST(EngineBitmap, DecodesEveryFilterAndStripAsAWholeDecodeDoes) {
    constexpr int kWidth = 37;
    constexpr int kHeight = 23;
    // Grey goes through the whole decode; RGB and RGBA are inflated a row at a time.
    for (const int channels : {1, 3, 4}) {
        for (const int filter : {-1, 0, 1, 2, 3, 4}) {
            const std::string png = encode(kWidth, kHeight, channels, filter);
            const std::vector<Color> expected = decodedByStb(png);
            const std::optional<Bitmap> bitmap = Bitmap::decode(png);
            ASSERT_TRUE(bitmap) << channels << " channels, filter " << filter;
            EXPECT_EQ(bitmap->pixels(), expected) << channels << " channels, filter " << filter;

            // With 23 rows, strips of 5 come as four full ones and a last one of 3, while 23 and
            // 1000 both give a single strip of 23.
            for (const int rowsPerStrip : {1, 5, kHeight, 1000}) {
                std::vector<Color> joined;
                int nextTop = 0;
                EXPECT_TRUE(Bitmap::decodeRows(png, rowsPerStrip, [&](int top, int rows, std::span<Color> pixels) {
                    EXPECT_EQ(top, nextTop);
                    EXPECT_EQ(rows, std::min(rowsPerStrip, kHeight - top));
                    EXPECT_EQ(pixels.size(), static_cast<std::size_t>(rows) * kWidth);
                    nextTop += rows;
                    joined.insert(joined.end(), pixels.begin(), pixels.end());
                }));
                EXPECT_EQ(joined, expected) << channels << " channels, " << rowsPerStrip << " rows a strip";
            }
        }
    }
}

// What is saved reads back as it was, here and in another reader, and each chunk's checksum holds.
TEST(EngineBitmap, SavesAPngThatReadsBack) {
    constexpr int kWidth = 37;
    constexpr int kHeight = 23;
    const std::vector<std::uint8_t> bytes = pattern(kWidth, kHeight, 4);
    Bitmap bitmap(kWidth, kHeight);
    std::memcpy(bitmap.pixels().data(), bytes.data(), bytes.size());
    const test::TemporaryFolder folder;
    const std::filesystem::path file = folder.path() / "saved.png";
    ASSERT_TRUE(bitmap.savePng(file));
    std::ifstream in(file, std::ios::binary);
    const std::string png{std::istreambuf_iterator<char>(in), {}};

    EXPECT_EQ(decodedByStb(png), bitmap.pixels());
    const std::optional<Bitmap> decoded = Bitmap::decode(png);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->pixels(), bitmap.pixels());
    const auto bigEndian = [&png](std::size_t at) {
        return static_cast<std::uint32_t>(
            static_cast<std::uint8_t>(png[at]) << 24 | static_cast<std::uint8_t>(png[at + 1]) << 16 |
            static_cast<std::uint8_t>(png[at + 2]) << 8 | static_cast<std::uint8_t>(png[at + 3]));
    };
    std::string names;
    // The first chunk follows the 8 bytes of the signature. Each has 4 bytes of length, 4 of name,
    // its body and 4 of checksum, so an empty one takes 12.
    for (std::size_t at = 8; at + 12 <= png.size();) {
        const std::uint32_t length = bigEndian(at);
        ASSERT_LE(at + 12 + length, png.size());
        names += png.substr(at + 4, 4) + ' ';
        // The checksum covers name and body but not the length, hence the start at at + 4 and the
        // span of length + 4.
        EXPECT_EQ(bigEndian(at + 8 + length), crc32(0, reinterpret_cast<const Bytef*>(png.data() + at + 4), length + 4))
            << png.substr(at + 4, 4);
        at += 12 + length;
    }
    EXPECT_EQ(names, "IHDR IDAT IEND ");
    EXPECT_FALSE(Bitmap().savePng(folder.path() / "empty.png"));
}

/// An RGBA PNG, of one pixel unless told otherwise, whose filtered rows (each with its filter's byte first) are `row`.
std::string onePixel(std::string_view row, std::uint32_t width = 1, std::uint32_t height = 1) {
    std::string data(compressBound(row.size()), '\0');
    uLongf length = data.size();
    compress(reinterpret_cast<Bytef*>(data.data()), &length, reinterpret_cast<const Bytef*>(row.data()), row.size());
    data.resize(length);
    const auto chunk = [](std::string_view name, std::string_view body) {
        const auto size = static_cast<std::uint32_t>(body.size());
        std::string bytes{static_cast<char>(size >> 24), static_cast<char>(size >> 16), static_cast<char>(size >> 8),
                          static_cast<char>(size)};
        // Four zeros stand where the checksum goes. The tests below count on the decoders not
        // turning a picture down for that.
        return bytes.append(name).append(body).append(4, '\0');
    };
    using namespace std::string_literals;
    std::string header;
    for (const std::uint32_t side : {width, height}) {
        header += {static_cast<char>(side >> 24), static_cast<char>(side >> 16), static_cast<char>(side >> 8),
                   static_cast<char>(side)};
    }
    // Bit depth 8 and colour type 6, RGBA, then zeros for the compression, filter and interlace
    // methods. The s suffix matters: without it the string would end at the first zero.
    return "\x89PNG\r\n\x1a\n"s + chunk("IHDR", header + "\x08\x06\0\0\0"s) + chunk("IDAT", data) + chunk("IEND", "");
}

TEST(EngineBitmap, DamagedPicturesAreRefused) {
    using namespace std::string_literals;
    // The helper's sound picture has to decode first, so that the refusals below come from the
    // damage and not from how the helper builds its files.
    ASSERT_EQ(Bitmap::decode(onePixel("\0\x10\x20\x30\x40"s))->pixels(), std::vector{Color(0x10, 0x20, 0x30, 0x40)});
    const std::string png = encode(40, 30, 4, 0);
    std::string longChunk = png;
    longChunk[png.find("IDAT") - 4] = '\x7f';
    // The picture that is too wide carries a complete row for its width, one filter byte and 4
    // bytes a pixel, so that only its size can be the reason for refusing it.
    for (const auto& [name, bytes] :
         {std::pair{"cut in its data", png.substr(0, png.size() / 2)},
          std::pair{"an unknown filter", onePixel("\x09\x10\x20\x30\x40"s)},
          std::pair{"a row cut short", onePixel("\0\x10\x20"s)}, std::pair{"a chunk longer than the file", longChunk},
          std::pair{"no width", onePixel("\0"s, 0)},
          std::pair{"wider than a texture may be",
                    onePixel(std::string(1 + 4 * (Texture::kMaxSide + 1), '\0'), Texture::kMaxSide + 1)},
          std::pair{"no PNG", "not a picture"s}}) {
        EXPECT_FALSE(Bitmap::decode(bytes)) << name;
        EXPECT_FALSE(Bitmap::decodeRows(bytes, 4, [](int, int, std::span<Color>) {})) << name;
    }
}

/// The most address space that the process has held so far, as the kernel counts it.
std::size_t peakAddressSpace() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.starts_with("VmPeak:")) {
            // VmPeak is given in kB. stoul skips the blanks after the name and stops at the unit.
            return std::stoul(line.substr(7)) * 1024;
        }
    }
    return 0;
}

// A file of a few dozen bytes whose data chunk says it holds 2 GB is refused before anything is set aside for it,
// whichever decoder would have read it.
TEST(EngineBitmap, AChunkLongerThanItsFileIsRefusedWithoutRoomBeingMadeForIt) {
    using namespace std::string_literals;
    for (const auto& [name, type] : {std::pair{"RGBA", '\6'}, std::pair{"grey", '\0'}}) {
        std::string png = onePixel("\0\x10\x20\x30\x40"s);
        // Byte 25 is the colour type: 8 bytes of signature, 8 of length and name, 4 each of width
        // and height, and 1 of bit depth come before it.
        png[25] = type;
        const std::size_t data = png.find("IDAT") - 4;
        png.replace(data, 4, "\x7f\0\0\0"s);
        // The peak never falls, so it is read anew for each type. Room for 0x7f000000 bytes,
        // nearly 2 GiB, would push it past the 1 GiB allowed here.
        const std::size_t before = peakAddressSpace();
        ASSERT_GT(before, 0U);
        EXPECT_FALSE(Bitmap::decode(png)) << name;
        EXPECT_FALSE(Bitmap::decodeRows(png, 4, [](int, int, std::span<Color>) {})) << name;
        EXPECT_LT(peakAddressSpace(), before + (std::size_t{1} << 30)) << name;
    }
}

}  // namespace
