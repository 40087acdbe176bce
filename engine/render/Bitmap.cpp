#include "engine/render/Bitmap.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include <cstring>

#include "engine/io/Files.h"
#include "engine/render/Texture.h"

namespace engine {

Bitmap::Bitmap(int width, int height, Color fill)
    : width_(width), height_(height), pixels_(static_cast<std::size_t>(width) * height, fill) {}

std::optional<Size> Bitmap::pngSize(std::string_view bytes) {
    constexpr std::size_t kWidthAt = 16;
    if (bytes.size() < kWidthAt + 8 || !bytes.starts_with("\x89PNG\r\n\x1a\n") || bytes.substr(12, 4) != "IHDR") {
        return std::nullopt;
    }
    const auto side = [&](std::size_t at) {
        std::uint32_t value = 0;
        for (const unsigned char byte : bytes.substr(at, 4)) {
            value = value << 8 | byte;
        }
        return value <= Texture::kMaxSide ? value : 0;
    };
    const Size size{side(kWidthAt), side(kWidthAt + 4)};
    return size.width > 0 && size.height > 0 ? std::optional(size) : std::nullopt;
}

std::optional<Bitmap> Bitmap::decode(std::string_view bytes) {
    if (!pngSize(bytes)) {
        return std::nullopt;
    }
    int width = 0;
    int height = 0;
    int channels = 0;
    stbi_uc* pixels = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()),
                                            static_cast<int>(bytes.size()), &width, &height, &channels, 4);
    if (!pixels) {
        return std::nullopt;
    }
    Bitmap bitmap(width, height);
    std::memcpy(bitmap.pixels_.data(), pixels, bitmap.pixels_.size() * sizeof(Color));
    stbi_image_free(pixels);
    return bitmap;
}

bool Bitmap::savePng(const std::filesystem::path& file) const {
    std::string bytes;
    const auto append = [](void* target, void* data, int size) {
        static_cast<std::string*>(target)->append(static_cast<const char*>(data), static_cast<std::size_t>(size));
    };
    return !empty() && stbi_write_png_to_func(append, &bytes, width_, height_, 4, pixels_.data(), 0) != 0 &&
           files::writeAtomically(file, bytes);
}

}  // namespace engine
