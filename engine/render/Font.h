#pragma once

#include <filesystem>
#include <string_view>
#include <unordered_map>

#include "engine/render/Texture.h"

struct FT_FaceRec_;

namespace engine {

/// A font file, whose glyphs are drawn once for each size and outline into pages that all fonts share. Main thread.
class Font {
public:
    static constexpr std::string_view kDefaultFile = "fonts/font.otf";

    struct Glyph {
        Texture* page = nullptr;  ///< Null for a blank.
        Rect box;                 ///< From the pen's place on the baseline, y up.
        Rect uv;
        float advance = 0;
    };

    /// A file that is missing or damaged is logged and stands for the default font. Without that, glyphs are blank.
    static Font& get(std::string_view file);
    /// Forgets where every glyph lies, as at the engine's end: the pages were uploaded to that run's GL context, which
    /// goes with its window, so an engine started again in the same process places its glyphs on new pages.
    static void dropPlaces();

    /// `file` is where the face was read from; glyphs drawn from it are kept for later starts.
    Font(FT_FaceRec_* face, std::filesystem::path file) : face_(face), file_(std::move(file)) {}

    float ascent(int size) const;
    float descent(int size) const;
    /// With an `outline`, the glyph grown by that many pixels.
    const Glyph& glyph(char32_t code, int size, int outline = 0);

private:
    Glyph render(char32_t code, int size, int outline);

    FT_FaceRec_* face_;
    std::filesystem::path file_;
    std::unordered_map<std::uint64_t, Glyph> glyphs_;
};

}  // namespace engine
