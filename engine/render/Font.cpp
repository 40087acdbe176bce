/*
 * Turns characters into places on texture pages that all fonts share. `Font::glyph` looks in the
 * font's own map first; on a miss, `render` takes the coverage from the font file's `GlyphStore`,
 * or has FreeType draw it and adds it there, and `Pages::place` uploads it. The fonts, the pages
 * and FreeType's library and stroker are shared through `lasting`. Glyphs hold bare pointers to
 * their pages, so `Pages` keeps even the retired ones.
 */
#include "engine/render/Font.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_STROKER_H

#include <deque>

#include "engine/core/Lasting.h"
#include "engine/core/Log.h"
#include "engine/core/StringMap.h"
#include "engine/io/Files.h"
#include "engine/render/FontFile.h"
#include "engine/render/GlyphStore.h"

namespace engine {
namespace {

/// The first page holds all the text of the farm and its usual screens; a page for more is larger.
constexpr int kFirstPageSide = 1024;
constexpr int kPageSide = 2048;
// Texels left free between glyphs and at a page's edges, so that linear sampling at a glyph's
// border does not take in its neighbour. The longest side that can be placed is thus 2048 - 2 * 2
// = 2044.
constexpr int kGap = 2;
constexpr int kUnitsPerPixel = 64;
/// Strokes are thickened by this share of the size, or they would break up in a window smaller than the stage.
constexpr int kSizePerExtraWeight = 48;

struct Fonts {
    Fonts() {
        FT_Init_FreeType(&library);
        FT_Stroker_New(library, &stroker);
    }

    FT_Library library = nullptr;
    FT_Stroker stroker = nullptr;
    // A deque, since `byFile` and the callers of `Font::get` hold addresses of its fonts, and
    // `emplace_back` on a deque moves none of them.
    std::deque<Font> all;
    StringMap<Font*> byFile;
};

/// Glyphs are set in rows, left to right; a full page is followed by a new one.
class Pages {
public:
    /// `coverage` is `width` × `height`, row by row.
    void place(const std::uint8_t* coverage, int width, int height, Font::Glyph& glyph) {
        // A blank such as a space, or a glyph too large for a page, keeps its null `page`; its box
        // and advance still stand.
        if (width == 0 || height == 0 || std::max(width, height) > kPageSide - 2 * kGap) {
            return;
        }
        // At x 1000 on a side of 1024, a width of 30 would end at 1032 with its gap, so a new row
        // starts below the tallest glyph of this one.
        if (x_ + width + kGap > side_) {
            x_ = kGap;
            y_ += std::exchange(rowHeight_, 0) + kGap;
        }
        // Asked after the row is chosen, as it may be the new row that no longer fits. Only a
        // first page can be the smaller one, and only if the glyph that opens it fits there.
        if (pages_.empty() || y_ + height + kGap > side_) {
            side_ = pages_.empty() && std::max(width, height) <= kFirstPageSide - 2 * kGap ? kFirstPageSide : kPageSide;
            pages_.push_back(Texture::intensityAlpha(side_, side_));
            x_ = y_ = kGap;
            rowHeight_ = 0;
        }
        // Two bytes a texel: the intensity stays 255 throughout, and the alpha alone carries the
        // glyph's shape.
        std::vector<std::uint8_t> texels(static_cast<std::size_t>(width) * height * 2, 255);
        for (int i = 0; i < width * height; ++i) {
            texels[2 * i + 1] = coverage[i];
        }
        pages_.back()->updateRegion(x_, y_, width, height, texels);
        glyph.page = pages_.back();
        const float texel = 1.f / static_cast<float>(side_);
        glyph.uv = Affine{texel, 0, 0, texel}.apply(Rect{x_, y_, width, height});
        x_ += width + kGap;
        rowHeight_ = std::max(rowHeight_, height);
    }

    /// Starts on new pages. The old ones stay, for what was laid out on them, though nothing is placed there again.
    void retire() {
        std::ranges::move(pages_, std::back_inserter(retired_));
        pages_.clear();
        side_ = kFirstPageSide;
        x_ = y_ = kGap;
        rowHeight_ = 0;
    }

private:
    std::vector<Ref<Texture>> pages_;
    std::vector<Ref<Texture>> retired_;
    int side_ = kFirstPageSide;
    int x_ = kGap;
    int y_ = kGap;
    int rowHeight_ = 0;
};

/// Where the glyphs drawn for a font of that file are kept.
constexpr std::string_view kStoreKind = "text";

FT_Face openFace(std::string_view file, std::filesystem::path& found) {
    const std::optional<std::filesystem::path> path = files::find(file);
    if (!path) {
        log::missing("font", file);
        return nullptr;
    }
    FT_Face face = openFontFile(lasting<Fonts>().library, *path);
    if (!face || !FT_IS_SCALABLE(face)) {
        log::damaged("font", file, "not a scalable font");
        FT_Done_Face(std::exchange(face, nullptr));
    }
    found = *path;
    return face;
}

}  // namespace

Font& Font::get(std::string_view file) {
    if (file.empty()) {
        file = kDefaultFile;
    }
    auto& fonts = lasting<Fonts>();
    if (const auto found = fonts.byFile.find(file); found != fonts.byFile.end()) {
        return *found->second;
    }
    std::filesystem::path found;
    FT_Face face = openFace(file, found);
    // The default font is made even without a face, which ends the recursion. The name asked for
    // is entered below in either case, so a bad file is looked for and logged once.
    Font& font = face || file == kDefaultFile ? fonts.all.emplace_back(face, face ? found : std::filesystem::path())
                                              : get(kDefaultFile);
    fonts.byFile.emplace(file, &font);
    return font;
}

float Font::ascent(int size) const {
    return std::round(static_cast<float>(size) *
                      (face_ ? static_cast<float>(face_->ascender) / face_->units_per_EM : 0.9f));
}

float Font::descent(int size) const {
    // FreeType's descender is negative below the baseline, hence the minus: -200 in an em of 1000
    // gives 6 pixels at size 30.
    return std::round(static_cast<float>(size) *
                      (face_ ? static_cast<float>(-face_->descender) / face_->units_per_EM : 0.25f));
}

void Font::dropPlaces() {
    for (Font& font : lasting<Fonts>().all) {
        font.glyphs_.clear();
    }
    lasting<Pages>().retire();
}

const Font::Glyph& Font::glyph(char32_t code, int size, int outline) {
    // Code, size and outline in separate bits: 0x41 at size 24 with outline 2 is 0x41'0018'0002.
    // Size and outline must each fit 16 bits, or keys would run into each other.
    const std::uint64_t key = std::uint64_t{code} << 32 | static_cast<std::uint32_t>(size << 16 | outline);
    const auto found = glyphs_.find(key);
    // A failed glyph is kept too, and so not tried again. References into the map outlast later
    // insertions, but not `dropPlaces`.
    return found != glyphs_.end() ? found->second : glyphs_[key] = render(code, size, outline);
}

Font::Glyph Font::render(char32_t code, int size, int outline) {
    Glyph glyph{.advance = static_cast<float>(size)};
    if (!face_) {
        return glyph;
    }
    GlyphStore& store = GlyphStore::of(kStoreKind, file_);
    if (const std::optional<GlyphStore::Shape> kept = store.find(code, size, outline)) {
        glyph.advance = kept->advanceX;
        // `top` is measured up from the baseline, and the box starts at its lower edge: a top of
        // 20 with 25 rows starts at -5.
        glyph.box = {kept->left, kept->top - kept->rows, kept->width, kept->rows};
        lasting<Pages>().place(kept->coverage.data(), kept->width, kept->rows, glyph);
        return glyph;
    }
    FT_Glyph shape = nullptr;
    if (FT_Set_Pixel_Sizes(face_, 0, size) != 0 ||
        FT_Load_Char(face_, code, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0 ||
        FT_Get_Glyph(face_->glyph, &shape) != 0) {
        return glyph;
    }
    glyph.advance = std::round(static_cast<float>(face_->glyph->advance.x) / kUnitsPerPixel);
    if (shape->format == FT_GLYPH_FORMAT_OUTLINE) {
        // In 64ths of a pixel: size 24 is thickened by 24 * 64 / 48 = 32, half a pixel. The
        // advance stays as it was.
        FT_Outline_Embolden(&reinterpret_cast<FT_OutlineGlyph>(shape)->outline,
                            size * kUnitsPerPixel / kSizePerExtraWeight);
    }
    if (outline > 0) {
        FT_Stroker stroker = lasting<Fonts>().stroker;
        FT_Stroker_Set(stroker, FT_Fixed{outline} * kUnitsPerPixel, FT_STROKER_LINECAP_ROUND, FT_STROKER_LINEJOIN_ROUND,
                       0);
        // Takes the outer border alone, which is filled when drawn, and frees the shape it
        // replaces.
        FT_Glyph_StrokeBorder(&shape, stroker, false, true);
    }
    if (FT_Glyph_To_Bitmap(&shape, FT_RENDER_MODE_NORMAL, nullptr, true) == 0) {
        const auto* picture = reinterpret_cast<FT_BitmapGlyph>(shape);
        const FT_Bitmap& bitmap = picture->bitmap;
        const int width = static_cast<int>(bitmap.width);
        const int rows = static_cast<int>(bitmap.rows);
        std::vector<std::uint8_t> coverage;
        coverage.reserve(static_cast<std::size_t>(width) * static_cast<std::size_t>(rows));
        for (int row = 0; row < rows; ++row) {
            // Row by row, since `pitch`, the step between rows, may be more than `width`.
            std::copy_n(bitmap.buffer + row * bitmap.pitch, width, std::back_inserter(coverage));
        }
        glyph.box = {picture->left, picture->top - rows, width, rows};
        lasting<Pages>().place(coverage.data(), width, rows, glyph);
        store.add(code, size, outline,
                  {.left = picture->left,
                   .top = picture->top,
                   .width = width,
                   .rows = rows,
                   .advanceX = glyph.advance,
                   .coverage = coverage});
    }
    FT_Done_Glyph(shape);
    return glyph;
}

}  // namespace engine
