#pragma once

#include <array>
#include <filesystem>
#include <map>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "engine/render/Texture.h"
#include "foundation/Common.h"
#include "foundation/labels/MaxRectsBinPack.h"

struct FT_LibraryRec_;
struct FT_FaceRec_;
struct FT_StrokerRec_;

namespace kyv {

/// A glyph in the atlas. Lengths are in pixels.
struct GlyphData {
    /// Of the bitmap's top-left, top-right, bottom-left and bottom-right corners.
    std::array<Vec2, 4> uv;
    float advanceX = 0;
    float advanceY = 0;
    float bearingX = 0;
    float bearingY = 0;
    float lineHeight = 0;
    int width = 0;
    int rows = 0;
};

/// The one face of all labels, and the texture into which each of its glyphs is drawn once. Main thread.
class GlyphAtlas {
public:
    static constexpr int kLargestSize = 255;

    /// Stops the process when the font cannot be opened: without it the game cannot say anything.
    explicit GlyphAtlas(const std::string& fontPath);
    ~GlyphAtlas();
    GlyphAtlas(const GlyphAtlas&) = delete;
    GlyphAtlas& operator=(const GlyphAtlas&) = delete;

    /// With an `outline`, the ring of that width around the glyph. When the atlas is full, a new glyph is a blank.
    const GlyphData& glyph(char32_t code, int fontSize, int outline = 0);
    /// Draws a glyph before any label asks for it, so that the frame that first shows it need not. It counts towards
    /// `topBearing` only once a label has asked for it, as if it had been drawn then. False when it was there already.
    bool drawAhead(char32_t code, int fontSize, int outline = 0);
    /// How far the tallest glyph drawn so far at that size reaches above the baseline.
    float topBearing(int fontSize) { return fontSizeYOffMap_[fontSize]; }

    Texture* texture() const { return fontAtlas_; }
    float freeSpace() const { return 1 - binPack_.Occupancy(); }

private:
    struct Coverage;

    GlyphData renderChar(char32_t code, int fontSize, int outline);
    Coverage rasterise(int outline) const;
    void place(const Coverage& coverage, GlyphData& glyph);

    std::filesystem::path fontFile_;
    FT_LibraryRec_* library_ = nullptr;
    FT_FaceRec_* face_ = nullptr;
    FT_StrokerRec_* stroker_ = nullptr;
    Ref<Texture> fontAtlas_;
    rbp::MaxRectsBinPack binPack_;
    std::unordered_map<std::uint64_t, GlyphData> charInfoMap_;
    /// The keys of those drawn ahead that no label has asked for yet.
    std::unordered_set<std::uint64_t> drawnAhead_;
    std::map<int, float> fontSizeYOffMap_;
};

}  // namespace kyv
