#include "engine/render/FontFile.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <fcntl.h>
#include <unistd.h>

namespace engine {
namespace {

unsigned long readFontFile(FT_Stream stream, unsigned long offset, unsigned char* buffer, unsigned long count) {
    if (count == 0) {
        return 0;  // A seek, which the next read makes.
    }
    const ssize_t read = pread(static_cast<int>(stream->descriptor.value), buffer, count, static_cast<off_t>(offset));
    return read < 0 ? 0 : static_cast<unsigned long>(read);
}

/// FreeType does not touch a stream of its caller's after closing it.
void closeFontFile(FT_Stream stream) {
    close(static_cast<int>(stream->descriptor.value));
    delete stream;
}

}  // namespace

FT_Face openFontFile(FT_Library library, const std::filesystem::path& file) {
    std::error_code error;
    const auto size = std::filesystem::file_size(file, error);
    const int descriptor = error ? -1 : open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0) {
        return nullptr;
    }
    auto* stream = new FT_StreamRec{};
    stream->size = static_cast<unsigned long>(size);
    stream->descriptor.value = descriptor;
    stream->read = readFontFile;
    stream->close = closeFontFile;
    const FT_Open_Args arguments{.flags = FT_OPEN_STREAM, .stream = stream};
    FT_Face face = nullptr;
    // A failed open closes the stream itself.
    return FT_Open_Face(library, &arguments, 0, &face) == 0 ? face : nullptr;
}

}  // namespace engine
