#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>

namespace engine {

/// Glyphs as FreeType drew them, kept in the cache folder beside the tables, so that a later start takes them from
/// there instead of drawing them again: a glyph costs some 70 µs in FreeType, and a start shows a few hundred. A store
/// holds the glyphs of one font file drawn one way, and is used only while the file's digest is the one that its glyphs
/// were drawn from; a store that is damaged, or of another font, starts empty. Main thread.
class GlyphStore {
public:
    struct Shape {
        int left = 0;  ///< From the pen's place, in pixels.
        int top = 0;   ///< Above the baseline.
        int width = 0;
        int rows = 0;
        float advanceX = 0;
        float advanceY = 0;
        float lineHeight = 0;
        /// How much of each pixel the glyph covers, `width` × `rows`, row by row from the top.
        std::span<const std::uint8_t> coverage;
    };

    /// The store of the glyphs drawn as `kind` (a word) from the font file `font`, read from the cache when first asked
    /// for.
    static GlyphStore& of(std::string_view kind, const std::filesystem::path& font);
    /// Writes each store that has gained glyphs since it was read or written.
    static void saveChanged();

    /// Kept in `file`.
    GlyphStore(std::filesystem::path file, std::filesystem::path font);

    /// The coverage that it gives lasts until the next `add`.
    std::optional<Shape> find(char32_t code, int size, int outline) const;
    void add(char32_t code, int size, int outline, const Shape& shape);
    /// Writes the store when it has gained glyphs. False when it could not.
    bool save();
    std::size_t size() const { return places_.size(); }

private:
    /// What is known of the font file without reading it: a file that keeps all of it has not been written since.
    struct Stamp {
        std::uint64_t device = 0;
        std::uint64_t inode = 0;
        std::uint64_t bytes = 0;
        std::uint64_t modified = 0;
        std::uint64_t changed = 0;
        bool operator==(const Stamp&) const = default;
    };

    static std::optional<Stamp> stampOf(const std::filesystem::path& font);
    void read();
    /// The font's digest, read once.
    const std::string& digest();

    std::filesystem::path file_;
    std::filesystem::path font_;
    std::optional<Stamp> stamp_;
    std::string digest_;
    /// The file's bytes: its header, then the glyphs' records one after another.
    std::string records_;
    std::unordered_map<std::uint64_t, std::size_t> places_;
    /// Whether the file must be written whole: it is not there, or is damaged, or of an older stamp.
    bool changed_ = false;
    /// How much of the records the file holds.
    std::size_t saved_ = 0;
};

}  // namespace engine
