#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "engine/core/Geometry.h"
#include "engine/core/Ref.h"

namespace engine {

class Bitmap;

/// A picture for drawing, clamped at its edges. Texture coordinates run from (0, 0) at its top-left corner to (1, 1).
/// It needs no GL until it is drawn. Main thread; its size can be read anywhere.
class Texture : public Object {
public:
    /// The longest side that a texture may have.
    static constexpr int kMaxSide = 4096;

    static Ref<Texture> fromBitmap(Bitmap bitmap);
    /// Blank, with two bytes for each texel: intensity and alpha. Fill it with `updateRegion`.
    static Ref<Texture> intensityAlpha(int width, int height);

    struct Source;
    Texture(int width, int height, std::unique_ptr<Source> source);
    ~Texture() override;

    Size size() const { return {width_, height_}; }
    /// Replaces a rectangle of an intensity and alpha texture, given row by row from its top.
    void updateRegion(int x, int y, int width, int height, std::span<const std::uint8_t> texels);
    /// Whether every texel is known to be opaque: only once it has been uploaded, and never for intensity and alpha.
    bool isOpaque() const { return opaque_; }
    /// Smooth, the default, filters linearly; otherwise the nearest texel is taken.
    void setSmooth(bool smooth);

    /// Binds it in GL, uploading first what is still waiting. Returns its GL name.
    unsigned bind();
    /// Uploads the pictures from files that these textures still wait for side by side: they are decoded on other
    /// threads while this one hands their strips to the driver, so that even one picture is decoded while the driver
    /// copies it. Small pictures, and the rest, are left to `bind`.
    static void uploadTogether(std::span<Texture* const> textures);
    /// Hands one of these textures, not drawn yet, to the driver. A picture of up to a mebipixel is decoded whole on
    /// another thread first, and a later call, or its first draw, uploads it; one that is being decoded goes first, so
    /// that only one is held decoded at a time. A larger one is handed over as `uploadTogether` does, so that only a
    /// few of its strips are ever held beside the driver's copy.
    static void handOverOne(std::span<Texture* const> textures);

private:
    /// It draws into textures, whose texels are then no longer those uploaded.
    friend class Gpu;

    int width_;
    int height_;
    unsigned name_ = 0;
    /// The GL context that `name_` was made in: another context's name of that number is not this texture.
    std::uint64_t context_ = 0;
    bool smooth_ = true;
    bool filterPending_ = true;
    bool opaque_ = false;
    std::unique_ptr<Source> source_;
};

/// Textures by the name of their file. Any thread.
namespace textures {

/// From the cache, or else from the file. Null, and logged, when it is missing or damaged.
Ref<Texture> load(std::string_view file);
/// From the cache only; silent.
Ref<Texture> find(std::string_view file);
/// Decodes these pictures on a few other threads, so that the first upload of each finds its texels ready instead of
/// decoding them then. For pictures that are drawn soon: the texels are held until then. Those missing are left to
/// `load` to report.
void decodeAhead(std::span<const std::string> files);
/// Those who use the texture keep it.
void drop(std::string_view file);
/// Empties the cache, as at the engine's end; those who use a texture keep it.
void dropAll();

}  // namespace textures
}  // namespace engine
