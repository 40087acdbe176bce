#include "engine/render/Texture.h"

#include <GLES3/gl3.h>

#include <fstream>
#include <mutex>

#include "engine/core/Lasting.h"
#include "engine/core/Log.h"
#include "engine/core/StringMap.h"
#include "engine/io/Files.h"
#include "engine/render/Bitmap.h"
#include "engine/render/Gpu.h"

namespace engine {

/// What has yet to be uploaded.
struct Texture::Source {
    struct Region {
        int x, y, width, height;
        std::vector<std::uint8_t> texels;
    };

    std::filesystem::path file;
    Bitmap bitmap;
    bool intensityAlpha = false;
    std::vector<Region> regions;
};

namespace {

struct TextureCache {
    std::mutex mutex;
    StringMap<Ref<Texture>> byFile;
};

std::uint8_t scaled(unsigned channel, unsigned alpha) {
    return static_cast<std::uint8_t>((channel * alpha + 127) / 255);
}

void premultiply(std::span<Color> pixels) {
    for (Color& pixel : pixels) {
        if (pixel.a != 255) {
            pixel.r = scaled(pixel.r, pixel.a);
            pixel.g = scaled(pixel.g, pixel.a);
            pixel.b = scaled(pixel.b, pixel.a);
        }
    }
}

/// A picture from a file is decoded and handed to the driver a strip at a time, so that the largest sheet is never
/// held whole beside the driver's copy of it.
bool uploadFile(const std::filesystem::path& file, int width, int height) {
    const std::optional<std::string> bytes = files::read(file.string());
    const std::optional<Size> size = Bitmap::pngSize(bytes.value_or(""));
    if (!size || *size != Size{width, height}) {
        return false;
    }
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    constexpr std::size_t kStripBytes = 1 << 19;
    const int rowsPerStrip = std::max(1, static_cast<int>(kStripBytes / (sizeof(Color) * width)));
    return Bitmap::decodeRows(*bytes, rowsPerStrip, [&](int top, int rows, std::span<Color> pixels) {
        premultiply(pixels);
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, top, width, rows, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    });
}

void upload(Texture::Source& source, int width, int height) {
    if (source.intensityAlpha) {
        const std::vector<std::uint8_t> blank(static_cast<std::size_t>(width) * height * 2);
        return glTexImage2D(GL_TEXTURE_2D, 0, GL_LUMINANCE_ALPHA, width, height, 0, GL_LUMINANCE_ALPHA,
                            GL_UNSIGNED_BYTE, blank.data());
    }
    Bitmap bitmap = std::move(source.bitmap);
    if (!source.file.empty()) {
        if (uploadFile(source.file, width, height)) {
            return;
        }
        bitmap = Bitmap();
    }
    if (bitmap.empty()) {
        log::damaged("picture", source.file.string(), "cannot be decoded");
        bitmap = Bitmap(1, 1);
    }
    premultiply(bitmap.pixels());
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, bitmap.width(), bitmap.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 bitmap.pixels().data());
}

/// Reads only the header: the pixels are decoded when the picture is first drawn, which many never are.
std::optional<Size> sizeOfPicture(const std::filesystem::path& file) {
    char header[24] = {};
    std::ifstream(file, std::ios::binary).read(header, sizeof header);
    return Bitmap::pngSize({header, sizeof header});
}

}  // namespace

Texture::Texture(int width, int height, std::unique_ptr<Source> source)
    : width_(width), height_(height), source_(std::move(source)) {}

Texture::~Texture() {
    if (name_ != 0 && Gpu::current()) {
        glDeleteTextures(1, &name_);
    }
}

Ref<Texture> Texture::fromBitmap(Bitmap bitmap) {
    const int width = bitmap.width();
    const int height = bitmap.height();
    return make<Texture>(width, height, std::make_unique<Source>(Source{.bitmap = std::move(bitmap)}));
}

Ref<Texture> Texture::intensityAlpha(int width, int height) {
    return make<Texture>(width, height, std::make_unique<Source>(Source{.intensityAlpha = true}));
}

void Texture::updateRegion(int x, int y, int width, int height, std::span<const std::uint8_t> texels) {
    if (!source_->intensityAlpha || x < 0 || y < 0 || width < 0 || height < 0 || width > width_ - x ||
        height > height_ - y || texels.size() != static_cast<std::size_t>(width) * height * 2) {
        return log::error("a region of {} x {} at {}, {} does not fit its texture", width, height, x, y);
    }
    std::vector<std::uint8_t> premultiplied(texels.begin(), texels.end());
    for (std::size_t i = 0; i < premultiplied.size(); i += 2) {
        premultiplied[i] = scaled(texels[i], texels[i + 1]);
    }
    source_->regions.push_back({x, y, width, height, std::move(premultiplied)});
}

void Texture::setSmooth(bool smooth) { filterPending_ |= std::exchange(smooth_, smooth) != smooth; }

unsigned Texture::bind() {
    const bool fresh = name_ == 0;
    if (fresh) {
        glGenTextures(1, &name_);
    }
    glBindTexture(GL_TEXTURE_2D, name_);
    if (fresh) {
        upload(*source_, width_, height_);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    }
    if (std::exchange(filterPending_, false)) {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, smooth_ ? GL_LINEAR : GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, smooth_ ? GL_LINEAR : GL_NEAREST);
    }
    for (const Source::Region& region : std::exchange(source_->regions, {})) {
        glTexSubImage2D(GL_TEXTURE_2D, 0, region.x, region.y, region.width, region.height, GL_LUMINANCE_ALPHA,
                        GL_UNSIGNED_BYTE, region.texels.data());
    }
    return name_;
}

namespace textures {

Ref<Texture> find(std::string_view file) {
    auto& cache = lasting<TextureCache>();
    const std::scoped_lock lock(cache.mutex);
    const auto found = cache.byFile.find(file);
    return found == cache.byFile.end() ? nullptr : found->second;
}

Ref<Texture> load(std::string_view file) {
    if (Ref<Texture> cached = find(file)) {
        return cached;
    }
    const std::optional<std::filesystem::path> path = files::find(file);
    if (!path) {
        log::missing("picture", file);
        return nullptr;
    }
    const std::optional<Size> size = sizeOfPicture(*path);
    if (!size) {
        log::damaged("picture", file, "not a PNG of a usable size");
        return nullptr;
    }
    const Ref<Texture> texture = make<Texture>(static_cast<int>(size->width), static_cast<int>(size->height),
                                               std::make_unique<Texture::Source>(Texture::Source{.file = *path}));
    auto& cache = lasting<TextureCache>();
    const std::scoped_lock lock(cache.mutex);
    return cache.byFile.emplace(file, texture).first->second;
}

void drop(std::string_view file) {
    auto& cache = lasting<TextureCache>();
    const std::scoped_lock lock(cache.mutex);
    cache.byFile.erase(std::string(file));
}

}  // namespace textures
}  // namespace engine
