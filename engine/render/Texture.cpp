#include "engine/render/Texture.h"

#include <GLES3/gl3.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <fstream>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <numeric>
#include <system_error>
#include <thread>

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

/// `channel * alpha / 255`, rounded to the nearest, without a division.
std::uint8_t scaled(unsigned channel, unsigned alpha) {
    const unsigned product = channel * alpha + 128;
    return static_cast<std::uint8_t>((product + (product >> 8)) >> 8);
}

using Bytes = std::uint8_t __attribute__((vector_size(16)));
using HalfBytes = std::uint8_t __attribute__((vector_size(8)));
using Words = std::uint16_t __attribute__((vector_size(16)));

/// `scaled` for the channels of two pixels at once, each widened to 16 bits; the alphas stay as they are.
Words scaledPair(Words channels) {
    const Words alphas = __builtin_shufflevector(channels, channels, 3, 3, 3, 3, 7, 7, 7, 7);
    const Words product = channels * alphas + 128;
    const Words scaled = (product + (product >> 8)) >> 8;
    const Words isAlpha = {0, 0, 0, 0xffff, 0, 0, 0, 0xffff};
    return (scaled & ~isAlpha) | (channels & isAlpha);
}

/// Four pixels a step: the largest sheets spend a good share of their decoding here. Returns whether every pixel was
/// opaque.
bool premultiply(std::span<Color> pixels) {
    static_assert(sizeof(Color) == 4);
    std::size_t at = 0;
    Bytes all = {255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255};
    for (; at + 4 <= pixels.size(); at += 4) {
        Bytes bytes;
        std::memcpy(&bytes, &pixels[at], sizeof bytes);
        all &= bytes;
        const Words first =
            __builtin_convertvector(__builtin_shufflevector(bytes, bytes, 0, 1, 2, 3, 4, 5, 6, 7), Words);
        const Words second =
            __builtin_convertvector(__builtin_shufflevector(bytes, bytes, 8, 9, 10, 11, 12, 13, 14, 15), Words);
        const HalfBytes firstScaled = __builtin_convertvector(scaledPair(first), HalfBytes);
        const HalfBytes secondScaled = __builtin_convertvector(scaledPair(second), HalfBytes);
        bytes =
            __builtin_shufflevector(firstScaled, secondScaled, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
        std::memcpy(&pixels[at], &bytes, sizeof bytes);
    }
    bool opaque = (all[3] & all[7] & all[11] & all[15]) == 255;
    for (Color& pixel : pixels.subspan(at)) {
        opaque &= pixel.a == 255;
        pixel.r = scaled(pixel.r, pixel.a);
        pixel.g = scaled(pixel.g, pixel.a);
        pixel.b = scaled(pixel.b, pixel.a);
    }
    return opaque;
}

/// A picture from a file is decoded and handed to the driver a strip at a time, so that the largest sheet is never
/// held whole beside the driver's copy of it.
int rowsPerStrip(int width) {
    constexpr std::size_t kStripBytes = 1 << 19;
    return std::max(1, static_cast<int>(kStripBytes / (sizeof(Color) * width)));
}

/// The file's bytes, when they hold a picture of the texture's size.
std::optional<std::string> pictureBytes(const std::filesystem::path& file, int width, int height) {
    std::optional<std::string> bytes = files::read(file.string());
    const std::optional<Size> size = Bitmap::pngSize(bytes.value_or(""));
    return size && *size == Size{width, height} ? std::move(bytes) : std::nullopt;
}

void allocate(int width, int height) {
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
}

void uploadStrip(int width, int top, int rows, std::span<const Color> pixels) {
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, top, width, rows, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
}

bool uploadFile(const std::filesystem::path& file, int width, int height, bool& opaque) {
    const std::optional<std::string> bytes = pictureBytes(file, width, height);
    if (!bytes) {
        return false;
    }
    allocate(width, height);
    opaque = true;
    const bool decoded =
        Bitmap::decodeRows(*bytes, rowsPerStrip(width), [&](int top, int rows, std::span<Color> pixels) {
            opaque &= premultiply(pixels);
            uploadStrip(width, top, rows, pixels);
        });
    opaque &= decoded;
    return decoded;
}

/// The largest picture that is handed over decoded whole: as many bytes as the strips that a larger one may hold ahead.
constexpr double kPixelsHeldWhole = 1 << 20;

/// A picture decoded ahead of its upload, its texels premultiplied, row by row from the top.
struct Decoded {
    int width = 0;
    int height = 0;
    std::vector<Color> texels;
    bool opaque = false;
};

/// The pictures that `textures::decodeAhead` decodes, by where their files lie; each is taken by its first upload.
struct DecodedAhead {
    std::mutex mutex;
    std::map<std::filesystem::path, std::future<std::optional<Decoded>>> byFile;
};

/// A thread that decodes ahead, and whether it has ended, so that it can be joined at once.
struct AheadDecoder {
    std::shared_ptr<std::atomic<bool>> ended = std::make_shared<std::atomic<bool>>(false);
    std::jthread thread;
};

/// Those running or not yet joined. At exit they are joined before the files' statics go.
std::vector<AheadDecoder>& aheadDecoders() {
    static std::vector<AheadDecoder> decoders;
    return decoders;
}

std::optional<Decoded> decodeWhole(const std::filesystem::path& file) {
    const std::optional<std::string> bytes = files::read(file.string());
    const std::optional<Size> size = Bitmap::pngSize(bytes.value_or(""));
    if (!size) {
        return std::nullopt;
    }
    Decoded decoded{.width = static_cast<int>(size->width), .height = static_cast<int>(size->height), .opaque = true};
    // Each strip is appended where the one before ended, so the room is taken but never filled in advance.
    decoded.texels.reserve(static_cast<std::size_t>(size->width) * size->height);
    const bool good = Bitmap::decodeRows(*bytes, rowsPerStrip(decoded.width), [&](int, int, std::span<Color> pixels) {
        decoded.opaque &= premultiply(pixels);
        decoded.texels.insert(decoded.texels.end(), pixels.begin(), pixels.end());
    });
    return good ? std::optional(std::move(decoded)) : std::nullopt;
}

bool isDecodedAhead(const std::filesystem::path& file) {
    auto& ahead = lasting<DecodedAhead>();
    const std::scoped_lock lock(ahead.mutex);
    return ahead.byFile.contains(file.lexically_normal());
}

/// Whether the picture's decoding ahead has ended, well or not.
bool isDecodedAheadReady(const std::filesystem::path& file) {
    auto& ahead = lasting<DecodedAhead>();
    const std::scoped_lock lock(ahead.mutex);
    const auto found = ahead.byFile.find(file.lexically_normal());
    return found != ahead.byFile.end() && found->second.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

/// Waits for it when it is still being decoded. None when the picture was not decoded ahead, could not be, or is not
/// of the texture's size.
std::optional<Decoded> takeDecodedAhead(const std::filesystem::path& file, int width, int height) {
    std::future<std::optional<Decoded>> decoding;
    {
        auto& ahead = lasting<DecodedAhead>();
        const std::scoped_lock lock(ahead.mutex);
        auto node = ahead.byFile.extract(file.lexically_normal());
        if (!node) {
            return std::nullopt;
        }
        decoding = std::move(node.mapped());
    }
    std::optional<Decoded> decoded;
    try {
        decoded = decoding.get();
    } catch (const std::future_error&) {  // Its decoder could not be started.
        return std::nullopt;
    }
    const bool fits = decoded && decoded->width == width && decoded->height == height;
    return fits ? std::move(decoded) : std::nullopt;
}

/// Paths as `files::find` gives them, normalised.
void startDecodingAhead(std::vector<std::filesystem::path> paths) {
    auto& ahead = lasting<DecodedAhead>();
    const std::scoped_lock lock(ahead.mutex);
    std::erase_if(paths, [&](const std::filesystem::path& path) { return ahead.byFile.contains(path); });
    if (paths.empty()) {
        return;
    }
    constexpr std::size_t kMostDecoders = 4;
    const std::size_t decoders = std::min(paths.size(), kMostDecoders);
    std::vector<std::vector<std::pair<std::filesystem::path, std::promise<std::optional<Decoded>>>>> shares(decoders);
    for (std::size_t index = 0; index < paths.size(); ++index) {
        std::promise<std::optional<Decoded>> decoded;
        if (ahead.byFile.emplace(paths[index], decoded.get_future()).second) {
            shares[index % decoders].emplace_back(paths[index], std::move(decoded));
        }
    }
    std::vector<AheadDecoder>& running = aheadDecoders();
    std::erase_if(running, [](const AheadDecoder& decoder) { return decoder.ended->load(); });
    std::size_t started = 0;
    for (auto& share : shares) {
        AheadDecoder decoder;
        try {
            decoder.thread = std::jthread([share = std::move(share), ended = decoder.ended]() mutable {
                for (auto& [path, decoded] : share) {
                    decoded.set_value(decodeWhole(path));
                }
                *ended = true;
            });
            running.push_back(std::move(decoder));
            ++started;
        } catch (const std::system_error& error) {
            // Its pictures' promises are broken, and each is decoded when it is uploaded.
            log::warning("pictures are decoded ahead on {} threads instead of {}: {}", started, decoders, error.what());
        }
    }
}

void logUndecodable(const std::filesystem::path& file) { log::damaged("picture", file.string(), "cannot be decoded"); }

/// What a texture whose picture cannot be decoded shows.
void uploadBlank() {
    const Bitmap blank(1, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, blank.pixels().data());
}

/// Carries pictures from the threads that decode them to the one that uploads them. A decoding thread waits while
/// the line is full, so that only a few strips are held beside the driver's copies.
class StripLine {
public:
    enum class Kind { Begin, Rows, End };
    struct Piece {
        std::size_t picture = 0;
        Kind kind = Kind::Begin;
        /// For `Begin`, whether the file holds a picture of the texture's size; for `End`, whether it was decoded.
        bool good = false;
        /// For `End`, whether every pixel was opaque.
        bool opaque = false;
        int top = 0;
        int rows = 0;
        std::vector<Color> pixels;
    };

    explicit StripLine(std::size_t room) : room_(room) {}

    void send(Piece piece) {
        std::unique_lock lock(mutex_);
        roomLeft_.wait(lock, [&] { return pieces_.size() < room_; });
        pieces_.push_back(std::move(piece));
        arrived_.notify_one();
    }
    Piece receive() {
        std::unique_lock lock(mutex_);
        arrived_.wait(lock, [&] { return !pieces_.empty(); });
        Piece piece = std::move(pieces_.front());
        pieces_.pop_front();
        roomLeft_.notify_all();
        return piece;
    }

    /// Room for a strip's pixels, from one that was handed back when there is one: a strip as large as most, taken
    /// afresh, is memory that the system must map again.
    std::vector<Color> room() {
        const std::lock_guard lock(mutex_);
        if (spare_.empty()) {
            return {};
        }
        std::vector<Color> pixels = std::move(spare_.back());
        spare_.pop_back();
        return pixels;
    }
    void handBack(std::vector<Color> pixels) {
        const std::lock_guard lock(mutex_);
        spare_.push_back(std::move(pixels));
    }

private:
    std::vector<std::vector<Color>> spare_;
    std::mutex mutex_;
    std::condition_variable arrived_;
    std::condition_variable roomLeft_;
    std::deque<Piece> pieces_;
    std::size_t room_;
};

/// Returns whether every texel is opaque.
bool upload(Texture::Source& source, int width, int height) {
    if (source.intensityAlpha) {
        const std::vector<std::uint8_t> blank(static_cast<std::size_t>(width) * height * 2);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_LUMINANCE_ALPHA, width, height, 0, GL_LUMINANCE_ALPHA, GL_UNSIGNED_BYTE,
                     blank.data());
        return false;
    }
    Bitmap bitmap = std::move(source.bitmap);
    if (!source.file.empty()) {
        if (const std::optional<Decoded> decoded = takeDecodedAhead(source.file, width, height)) {
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                         decoded->texels.data());
            return decoded->opaque;
        }
        if (bool opaque = false; uploadFile(source.file, width, height, opaque)) {
            return opaque;
        }
        bitmap = Bitmap();
    }
    if (bitmap.empty()) {
        logUndecodable(source.file);
        uploadBlank();
        return false;
    }
    const bool opaque = premultiply(bitmap.pixels());
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, bitmap.width(), bitmap.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 bitmap.pixels().data());
    return opaque;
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
    const Gpu* gpu = Gpu::current();
    if (name_ != 0 && gpu && gpu->context() == context_) {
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

void Texture::uploadTogether(std::span<Texture* const> textures) {
    // Those decoded ahead need only be copied.
    for (Texture* texture : textures) {
        if (texture && texture->name_ == 0 && !texture->source_->file.empty() &&
            isDecodedAhead(texture->source_->file)) {
            texture->bind();
        }
    }
    std::vector<Texture*> waiting;
    for (Texture* texture : textures) {
        if (texture && texture->name_ == 0 && !texture->source_->file.empty() &&
            std::ranges::find(waiting, texture) == waiting.end()) {
            waiting.push_back(texture);
        }
    }
    // Small pictures are left to `bind`: handing them over would cost more than decoding them.
    constexpr double kPixelsWorthThreads = 1 << 20;
    const double pixels =
        std::transform_reduce(waiting.begin(), waiting.end(), 0.0, std::plus(),
                              [](const Texture* each) { return static_cast<double>(each->width_) * each->height_; });
    if (pixels < kPixelsWorthThreads) {
        return;
    }
    constexpr std::size_t kMostDecoders = 4;
    const std::size_t decoders = std::min(waiting.size(), kMostDecoders);
    // A strip holds half a mebibyte at most: eight let the decoders run ahead of the uploads by 4 MiB at most.
    constexpr std::size_t kStripsAhead = 8;
    StripLine line(kStripsAhead);
    std::atomic<std::size_t> next = 0;
    const auto decode = [&] {
        using enum StripLine::Kind;
        for (std::size_t picture = next++; picture < waiting.size(); picture = next++) {
            const Texture& texture = *waiting[picture];
            const std::optional<std::string> bytes =
                pictureBytes(texture.source_->file, texture.width_, texture.height_);
            line.send({.picture = picture, .kind = Begin, .good = bytes.has_value()});
            bool opaque = true;
            const bool decoded =
                bytes &&
                Bitmap::decodeRows(
                    *bytes, rowsPerStrip(texture.width_), [&](int top, int rows, std::span<Color> pixels) {
                        opaque &= premultiply(pixels);
                        std::vector<Color> strip = line.room();
                        strip.assign(pixels.begin(), pixels.end());
                        line.send(
                            {.picture = picture, .kind = Rows, .top = top, .rows = rows, .pixels = std::move(strip)});
                    });
            line.send({.picture = picture, .kind = End, .good = decoded, .opaque = decoded && opaque});
        }
    };
    // Those that cannot be decoded are logged in the order given, as `bind` would log them, not as they fail.
    std::vector<bool> undecodable(waiting.size());
    // A thread that cannot be started leaves its share to the others, and all of it to `bind` when none can.
    std::vector<std::jthread> threads;
    threads.reserve(decoders);
    try {
        while (threads.size() < decoders) {
            threads.emplace_back(decode);
        }
    } catch (const std::system_error& error) {
        log::warning("pictures are decoded on {} threads instead of {}: {}", threads.size(), decoders, error.what());
    }
    if (threads.empty()) {
        return;
    }
    for (std::size_t ended = 0; ended < waiting.size();) {
        StripLine::Piece piece = line.receive();
        Texture& texture = *waiting[piece.picture];
        if (piece.kind == StripLine::Kind::Begin) {
            glGenTextures(1, &texture.name_);
            texture.context_ = Gpu::current() ? Gpu::current()->context() : 0;
        }
        glBindTexture(GL_TEXTURE_2D, texture.name_);
        switch (piece.kind) {
            case StripLine::Kind::Begin:
                if (piece.good) {
                    allocate(texture.width_, texture.height_);
                }
                break;
            case StripLine::Kind::Rows:
                uploadStrip(texture.width_, piece.top, piece.rows, piece.pixels);
                line.handBack(std::move(piece.pixels));
                break;
            case StripLine::Kind::End:
                if (!piece.good) {
                    undecodable[piece.picture] = true;
                    uploadBlank();
                }
                texture.opaque_ = piece.opaque;
                glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
                glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
                ++ended;
                break;
        }
    }
    for (std::size_t picture = 0; picture < waiting.size(); ++picture) {
        if (undecodable[picture]) {
            logUndecodable(waiting[picture]->source_->file);
        }
    }
}

void Texture::handOverOne(std::span<Texture* const> textures) {
    Texture* next = nullptr;
    for (Texture* texture : textures) {
        if (texture && texture->name_ == 0) {
            if (!texture->source_->file.empty() && isDecodedAhead(texture->source_->file)) {
                next = texture;
                break;
            }
            next = next ? next : texture;
        }
    }
    if (!next) {
        return;
    }
    const std::filesystem::path& file = next->source_->file;
    if (file.empty()) {
        next->bind();
    } else if (isDecodedAhead(file)) {
        if (isDecodedAheadReady(file)) {
            next->bind();
        }
    } else if (static_cast<double>(next->width_) * next->height_ <= kPixelsHeldWhole) {
        startDecodingAhead({file.lexically_normal()});
    } else {
        uploadTogether(std::span(&next, 1));
        next->bind();
    }
}

void Texture::setSmooth(bool smooth) { filterPending_ |= std::exchange(smooth_, smooth) != smooth; }

unsigned Texture::bind() {
    const bool fresh = name_ == 0;
    if (fresh) {
        glGenTextures(1, &name_);
        context_ = Gpu::current() ? Gpu::current()->context() : 0;
    }
    glBindTexture(GL_TEXTURE_2D, name_);
    if (fresh) {
        opaque_ = upload(*source_, width_, height_);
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

void decodeAhead(std::span<const std::string> files) {
    std::vector<std::filesystem::path> paths;
    for (const std::string& file : files) {
        if (const std::optional<std::filesystem::path> path = find(file) ? std::nullopt : files::find(file)) {
            paths.push_back(path->lexically_normal());
        }
    }
    startDecodingAhead(std::move(paths));
}

void drop(std::string_view file) {
    auto& cache = lasting<TextureCache>();
    const std::scoped_lock lock(cache.mutex);
    cache.byFile.erase(std::string(file));
}

void dropAll() {
    auto& cache = lasting<TextureCache>();
    const std::scoped_lock lock(cache.mutex);
    cache.byFile.clear();
}

}  // namespace textures
}  // namespace engine
