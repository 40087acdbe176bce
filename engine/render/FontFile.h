#pragma once

#include <filesystem>

struct FT_FaceRec_;
struct FT_LibraryRec_;

namespace engine {

/// Opens a font file for FreeType without mapping it: FreeType reads what it needs as glyphs need it, since a mapped
/// file of Chinese is some 15 MiB and the pages that the system reads ahead around each glyph soon make most of it
/// resident, though a screen uses a few hundred glyphs. Null when the file cannot be opened or holds no font; the face
/// keeps the file open until `FT_Done_Face`.
FT_FaceRec_* openFontFile(FT_LibraryRec_* library, const std::filesystem::path& file);

}  // namespace engine
