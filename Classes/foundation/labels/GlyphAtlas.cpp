/*
 * Turns characters into glyphs on one shared texture and remembers where each lies. `glyph` and
 * `drawAhead` look in `charInfoMap_` first; a new key goes to `renderChar`, which takes the shape
 * from the store of earlier starts or draws it with FreeType and saves it there. `place` then
 * finds room, uploads the pixels and fills in the texture coordinates. Nothing is ever removed, so
 * the atlas only fills up.
 */
#include "foundation/labels/GlyphAtlas.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_STROKER_H

#include "engine/io/Files.h"
#include "engine/render/FontFile.h"
#include "engine/render/GlyphStore.h"

namespace kyv {
namespace {

constexpr int kSide = std::min(Texture::kMaxSide, 8192);
// FreeType gives lengths in 64ths of a pixel, so 96 units are 1.5 pixels.
constexpr int kUnitsPerPixel = 64;
/// Where the glyphs drawn for labels are kept for later starts.
constexpr std::string_view kStoreKind = "labels";

float pixels(FT_Pos length) { return static_cast<float>(length) / kUnitsPerPixel; }

// The outline takes the lowest 8 bits, the size the next 8 and the character those above. Size and
// outline must therefore stay within 0 to 255: a size of 256 would spill into the character and
// share another glyph's key.
std::uint64_t keyOf(char32_t code, int fontSize, int outline) {
    return std::uint64_t{code} << 16 | static_cast<unsigned>(fontSize << 8 | outline);
}

}  // namespace

/// How much of each pixel a shape covers, row by row from the top.
struct GlyphAtlas::Coverage {
    // `left` and `top` lead from the pen's position on the baseline to the top-left pixel, with
    // `top` counted upwards.
    int left = 0;
    int top = 0;
    int width = 0;
    int rows = 0;
    std::vector<std::uint8_t> bytes;

    // The shapes are aligned by their common origin, not by their corners. With this one at left
    // -2, top 22 and the inner at 0, 20, the inner's first pixel falls on (2, 2) here.
    void subtract(const Coverage& inner) {
        for (int row = 0; row < inner.rows; ++row) {
            for (int column = 0; column < inner.width; ++column) {
                const int x = column + inner.left - left;
                const int y = row + top - inner.top;
                if (x >= 0 && x < width && y >= 0 && y < rows) {
                    std::uint8_t& own = bytes[y * width + x];
                    // Taking off no more than is there keeps the unsigned byte from wrapping round
                    // to a high value.
                    own -= std::min(own, inner.bytes[row * inner.width + column]);
                }
            }
        }
    }
};

GlyphAtlas::GlyphAtlas(const std::string& fontPath)
    : fontAtlas_(Texture::intensityAlpha(kSide, kSide)), binPack_(kSide, kSide, true) {
    const std::optional<std::filesystem::path> file = files::find(fontPath);
    // The order matters: the face and the stroker are both made from the library, so each step
    // runs only if those before it succeeded.
    if (!file || FT_Init_FreeType(&library_) != 0 || !(face_ = openFontFile(library_, *file)) ||
        FT_Stroker_New(library_, &stroker_) != 0) {
        const std::string sentence = fmt::format("The game's font, {}, cannot be opened.", fontPath);
        log::error("{}", sentence);
        fmt::print(stderr, "{}\n", sentence);
        std::_Exit(EXIT_FAILURE);
    }
    fontFile_ = *file;
}

GlyphAtlas::~GlyphAtlas() {
    // The stroker goes before the library it came from. The face needs no call of its own, as
    // closing the library discards it.
    FT_Stroker_Done(stroker_);
    FT_Done_FreeType(library_);
}

const GlyphData& GlyphAtlas::glyph(char32_t code, int fontSize, int outline) {
    const std::uint64_t key = keyOf(code, fontSize, outline);
    const auto found = charInfoMap_.find(key);
    // A glyph drawn ahead is erased from `drawnAhead_` at its first request and goes on to the
    // height count below; later requests return here.
    if (found != charInfoMap_.end() && drawnAhead_.erase(key) == 0) {
        return found->second;
    }
    // References into an `unordered_map` survive its growth, so callers may keep the result. A
    // glyph that failed is stored as a blank too, and is not tried again.
    const GlyphData& glyph =
        found != charInfoMap_.end() ? found->second : charInfoMap_[key] = renderChar(code, fontSize, outline);
    // Rings are left out, since they reach higher than the plain glyph and would raise
    // `topBearing`.
    if (outline == 0) {
        float& tallest = fontSizeYOffMap_[fontSize];
        tallest = std::max(tallest, glyph.bearingY);
    }
    return glyph;
}

bool GlyphAtlas::drawAhead(char32_t code, int fontSize, int outline) {
    const std::uint64_t key = keyOf(code, fontSize, outline);
    const auto [place, added] = charInfoMap_.try_emplace(key);
    if (added) {
        place->second = renderChar(code, fontSize, outline);
        drawnAhead_.insert(key);
    }
    return added;
}

// Works on the glyph that `renderChar` has just loaded into the face. `FT_Get_Glyph` makes a copy,
// so stroking leaves the loaded glyph intact for a second call.
GlyphAtlas::Coverage GlyphAtlas::rasterise(int outline) const {
    FT_Glyph shape = nullptr;
    if (FT_Get_Glyph(face_->glyph, &shape) != 0) {
        return {};
    }
    if (outline > 0) {
        FT_Stroker_Set(stroker_, FT_Fixed{outline} * kUnitsPerPixel, FT_STROKER_LINECAP_ROUND,
                       FT_STROKER_LINEJOIN_ROUND, 0);
        // This keeps only the outer border, which is filled when drawn: the result is a fattened
        // glyph, not yet a ring.
        FT_Glyph_StrokeBorder(&shape, stroker_, false, true);
    }
    Coverage coverage;
    if (FT_Glyph_To_Bitmap(&shape, FT_RENDER_MODE_NORMAL, nullptr, true) == 0) {
        const auto* picture = reinterpret_cast<FT_BitmapGlyph>(shape);
        const FT_Bitmap& bitmap = picture->bitmap;
        coverage = {picture->left, picture->top, static_cast<int>(bitmap.width), static_cast<int>(bitmap.rows)};
        for (int row = 0; row < coverage.rows; ++row) {
            // Rows are copied one by one because `pitch`, the distance between them, can exceed
            // the width.
            std::copy_n(bitmap.buffer + row * bitmap.pitch, coverage.width, std::back_inserter(coverage.bytes));
        }
    }
    FT_Done_Glyph(shape);
    return coverage;
}

GlyphData GlyphAtlas::renderChar(char32_t code, int fontSize, int outline) {
    engine::GlyphStore& store = engine::GlyphStore::of(kStoreKind, fontFile_);
    GlyphData glyph;
    if (const std::optional<engine::GlyphStore::Shape> kept = store.find(code, fontSize, outline)) {
        glyph = {.advanceX = kept->advanceX,
                 .advanceY = kept->advanceY,
                 .bearingX = static_cast<float>(kept->left),
                 .bearingY = static_cast<float>(kept->top),
                 .lineHeight = kept->lineHeight};
        place({kept->left, kept->top, kept->width, kept->rows, {kept->coverage.begin(), kept->coverage.end()}}, glyph);
        return glyph;
    }
    // `FT_LOAD_NO_BITMAP` insists on the vector shape, which the stroker needs. A character the
    // font lacks has index 0, the font's own missing-glyph shape.
    if (FT_Set_Pixel_Sizes(face_, 0, fontSize) != 0 ||
        FT_Load_Glyph(face_, FT_Get_Char_Index(face_, code), FT_LOAD_NO_BITMAP) != 0) {
        return {};
    }
    Coverage coverage = rasterise(outline);
    if (outline > 0) {
        coverage.subtract(rasterise(0));
    }
    // The advances come from the plain glyph, so an outline does not widen the text. The descender
    // is negative: 1280 - (-320) units make a line of 25 pixels.
    glyph = {.advanceX = pixels(face_->glyph->metrics.horiAdvance),
             .advanceY = pixels(face_->glyph->metrics.vertAdvance),
             .bearingX = static_cast<float>(coverage.left),
             .bearingY = static_cast<float>(coverage.top),
             .lineHeight = pixels(face_->size->metrics.ascender - face_->size->metrics.descender)};
    // Saved before `place`, so the shape is kept for later starts even when the atlas has no room.
    store.add(code, fontSize, outline,
              {.left = coverage.left,
               .top = coverage.top,
               .width = coverage.width,
               .rows = coverage.rows,
               .advanceX = glyph.advanceX,
               .advanceY = glyph.advanceY,
               .lineHeight = glyph.lineHeight,
               .coverage = coverage.bytes});
    place(coverage, glyph);
    return glyph;
}

void GlyphAtlas::place(const Coverage& coverage, GlyphData& glyph) {
    // A blank column and row keep neighbours from bleeding into each other.
    const rbp::Rect room =
        binPack_.Insert(coverage.width + 1, coverage.rows + 1, rbp::FreeRectChoiceHeuristic::BestShortSideFit);
    // The glyph keeps its advances while its width and rows stay 0, so the text keeps its spacing.
    if (room.height == 0) {
        return log::warning("the glyph atlas is full");
    }
    // A 10 by 20 glyph asks for 11 by 21; a room 21 wide means that the packer has laid it on its
    // side.
    const bool turned = room.width != coverage.width + 1;
    std::vector<std::uint8_t> texels(static_cast<std::size_t>(room.width) * room.height * 2);
    for (int row = 0; row < coverage.rows; ++row) {
        for (int column = 0; column < coverage.width; ++column) {
            // In a turned room the glyph's columns run down: column 3, row 5 in a room 21 wide is
            // texel 3 * 21 + 5 = 68.
            const int texel = turned ? column * room.width + row : row * room.width + column;
            texels[2 * texel] = 255;
            texels[2 * texel + 1] = coverage.bytes[row * coverage.width + column];
        }
    }
    fontAtlas_->updateRegion(room.x, room.y, room.width, room.height, texels);

    const Vec2 corner{room.x, room.y};
    // The corners follow the glyph and not the room, so whoever draws it need not know of the
    // turn. For a turned 10 by 20 glyph at (100, 50), the top-right is (100, 60) and the
    // bottom-left (120, 50).
    const Vec2 across = turned ? Vec2{0, coverage.width} : Vec2{coverage.width, 0};
    const Vec2 down = turned ? Vec2{coverage.rows, 0} : Vec2{0, coverage.rows};
    glyph.uv = {corner / kSide, (corner + across) / kSide, (corner + down) / kSide, (corner + across + down) / kSide};
    glyph.width = coverage.width;
    glyph.rows = coverage.rows;
}

}  // namespace kyv
